#include "App/Tax/TaxHubState.h"

#include "Persistence/LedraVault.h"
#include "Services/Tax/TaxIntelligenceService.h"

namespace quillfen {

void TaxHubState::observe(ledra::LedraVault& vault) {
    keep(vault.taxHub().observeSnapshot(
        this, [this](const ledra::TaxHubSnapshot& snapshot) { setSnapshot(snapshot); },
        [this](const QString& message) { reportError(message); }));
}

void TaxHubState::clear() { setSnapshot(std::nullopt); }

const ledra::TaxHubSnapshot& TaxHubState::snapshotInUse() const {
    return m_snapshot ? *m_snapshot : ledra::TaxHubSnapshot::empty();
}

// Replaced, and its readers told, only when the new snapshot differs from the one held.
void TaxHubState::setSnapshot(const std::optional<ledra::TaxHubSnapshot>& snapshot) {
    if (snapshot == m_snapshot)
        return;
    m_snapshot = snapshot;
    Q_EMIT taxHubSnapshotChanged();
}

} // namespace quillfen
