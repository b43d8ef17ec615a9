/*
 * Turns the import service's pending counts per account into the hash the property exposes, and
 * signals when that hash changes.
 */
#include "App/Import/ImportQueueState.h"

#include "Persistence/LedraVault.h"
#include "Services/Import/ImportService.h"

namespace quillfen {

void ImportQueueState::observe(ledra::LedraVault& vault) {
    keep(vault.imports().observePendingCountsByAccount(
        this,
        [this](const QHash<QString, std::int64_t>& counts) {
            // Counts of zero or less are dropped: 3 for one account and 0 for another leaves only
            // the first. A delivery that merely adds zero counts therefore equals the stored hash
            // and sends no signal.
            QHash<QString, qint64> converted;
            for (auto it = counts.begin(); it != counts.end(); ++it)
                if (it.value() > 0) converted.insert(it.key(), it.value());
            setPendingCounts(converted);
        },
        [this](const QString& message) { reportError(message); }));
}

void ImportQueueState::clear() {
    setPendingCounts({});
}

void ImportQueueState::setPendingCounts(const QHash<QString, qint64>& counts) {
    if (counts == m_pendingCounts) return;
    m_pendingCounts = counts;
    Q_EMIT pendingImportCountsByAccountChanged();
}

} // namespace quillfen
