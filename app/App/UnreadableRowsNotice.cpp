/*
 * Counts the unreadable rows of the open vault in the background and turns the result into a
 * sentence shown through the state's message. A vault change first discards the old task runner,
 * then vaultChanged() creates a new one and queues count() behind the state's first reads. Both
 * steps raise m_generation, and a queued start or a result carrying an older number is ignored.
 */
#include "App/UnreadableRowsNotice.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Vault/MaintenanceService.h"

namespace quillfen {

UnreadableRowsNotice::UnreadableRowsNotice(AppState& state, BackgroundTasks::Executor executor, QObject* parent)
    : QObject(parent), m_state(state), m_executor(std::move(executor)) {
    connect(&m_state, &AppState::vaultAboutToChange, this, &UnreadableRowsNotice::vaultAboutToChange);
    connect(&m_state, &AppState::vaultChanged, this, &UnreadableRowsNotice::vaultChanged);
    // A vault that was already open has had its vaultChanged signal, so its count is started
    // directly.
    if (m_state.vault())
        vaultChanged();
}

UnreadableRowsNotice::~UnreadableRowsNotice() = default;

QString UnreadableRowsNotice::sentence(const ledra::UnreadableRowCounts& counts) {
    if (!counts.any())
        return {};
    QString rows;
    if (counts.transactions > 0)
        rows = countedNoun(counts.transactions, "transaction", "transactions");
    if (counts.accounts > 0) {
        if (!rows.isEmpty())
            rows += QStringLiteral(" and ");
        rows += countedNoun(counts.accounts, "account", "accounts");
    }
    // The total over both kinds picks the grammar: one account alone gives "is" and "it", while
    // one transaction and one account make 2 and give "are" and "them".
    const bool one = counts.transactions + counts.accounts == 1;
    return rows + QStringLiteral(" in this vault could not be read and ") + QLatin1String(one ? "is" : "are") +
           QStringLiteral(" left out of the register, search, exports and account list. Run the integrity check in "
                          "Vault Tools to see ") +
           QLatin1String(one ? "it" : "them") + QStringLiteral(" and remove damaged transactions.");
}

void UnreadableRowsNotice::vaultAboutToChange() {
    // The count refers to the vault about to go: the work running on it is waited for.
    ++m_generation;
    // Raising the number first makes a start still queued behind the first reads fail its check
    // once the runner is gone.
    m_tasks.reset();
}

void UnreadableRowsNotice::vaultChanged() {
    ledra::LedraVault* vault = m_state.vault();
    if (!vault)
        return;
    const int generation = ++m_generation;
    m_tasks = std::make_unique<BackgroundTasks>(*this, m_executor);
    // A read of every line: after the first screen's own reads, not beside them.
    m_state.afterFirstReads(*this, [this, vault, generation] {
        // The vault may have gone while this waited, so its pointer is followed only if the
        // generation still matches.
        if (generation == m_generation && m_tasks)
            count(*vault, generation);
    });
}

void UnreadableRowsNotice::count(ledra::LedraVault& vault, int generation) {
    m_tasks->run<ledra::UnreadableRowCounts>([vault = &vault] { return vault->maintenance().countUnreadableRows(); },
                                             [this, generation](BackgroundResult<ledra::UnreadableRowCounts> result) {
                                                 // A count of a vault that has been replaced, or one that failed (the
                                                 // check will say why).
                                                 if (generation != m_generation || !result.value)
                                                     return;
                                                 const QString notice = sentence(*result.value);
                                                 if (notice.isEmpty())
                                                     return;
                                                 // The message is a single text, so one already
                                                 // waiting is kept and the notice is added below it
                                                 // after a blank line.
                                                 const std::optional<QString> waiting = m_state.errorMessage();
                                                 m_state.setErrorMessage(
                                                     waiting ? *waiting + QStringLiteral("\n\n") + notice : notice);
                                             });
}

} // namespace quillfen
