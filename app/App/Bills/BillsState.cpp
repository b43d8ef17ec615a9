/*
 * Enters due bills into the vault and mirrors the upcoming occurrences that the vault's bills
 * service delivers. Deliveries and the emptying in clear() go through one setter, which signals
 * only when the list differs. Failures of both paths end in reportError().
 */
#include "App/Bills/BillsState.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Bills/BillsService.h"
#include "Services/Common/BackgroundTasks.h"

#include <exception>

namespace quillfen {

void BillsState::enterDueBills(ledra::LedraVault& vault, const ledra::LocalDate& today) {
    // Nothing can be stored in a read-only vault, and opening one already says so; the bills stay
    // due until it can be written.
    if (vault.isReadOnly())
        return;
    try {
        const int entered = vault.bills().processAutoEnterBills(today);
        // One entry gives "bill", two give "bills", and zero shows no toast.
        if (entered > 0)
            appState().showToast(QStringLiteral("Auto-entered %1 scheduled bill%2")
                                     .arg(entered)
                                     .arg(entered == 1 ? QString() : QStringLiteral("s")));
    } catch (const std::exception& error) {
        reportError(BackgroundTasks::describeFailure(error));
    }
}

void BillsState::observe(ledra::LedraVault& vault) {
    // keep() holds the token so that a later start() or stop() can end this observation.
    keep(vault.bills().observeUpcomingOccurrences(
        kUpcomingDays, this,
        [this](const std::vector<ledra::ScheduledOccurrence>& occurrences) { setUpcomingOccurrences(occurrences); },
        [this](const QString& message) { reportError(message); }));
}

void BillsState::clear() { setUpcomingOccurrences({}); }

void BillsState::setUpcomingOccurrences(const std::vector<ledra::ScheduledOccurrence>& occurrences) {
    // An equal delivery stops here, so listeners are not refreshed for nothing.
    if (occurrences == m_upcomingOccurrences)
        return;
    m_upcomingOccurrences = occurrences;
    Q_EMIT upcomingOccurrencesChanged();
}

} // namespace quillfen
