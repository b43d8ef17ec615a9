/*
 * Holds the latest expense snapshot the vault's service delivered and derives the plain report
 * list from it on request. Observation and clear() share one setter, so a single signal announces
 * a change of both properties.
 */
#include "App/Expenses/ExpenseState.h"

#include "Persistence/LedraVault.h"
#include "Services/Expenses/ExpenseReportService.h"

namespace quillfen {

void ExpenseState::observe(ledra::LedraVault& vault) {
    keep(vault.expenses().observeDashboardSnapshot(
        this, [this](const ledra::ExpenseDashboardSnapshot& snapshot) { setSnapshot(snapshot); },
        [this](const QString& message) { reportError(message); }));
}

void ExpenseState::clear() {
    // An absent value, unlike a snapshot with no reports, marks that nothing is loaded.
    setSnapshot(std::nullopt);
}

void ExpenseState::setSnapshot(const std::optional<ledra::ExpenseDashboardSnapshot>& snapshot) {
    if (snapshot == m_snapshot) return;
    m_snapshot = snapshot;
    Q_EMIT expenseSnapshotChanged();
}

std::vector<ledra::ExpenseReport> ExpenseState::expenseReports() const {
    std::vector<ledra::ExpenseReport> reports;
    if (!m_snapshot) return reports;
    reports.reserve(m_snapshot->reports.size());
    for (const ledra::ExpenseReportSummary& summary : m_snapshot->reports)
        reports.push_back(summary.report);
    return reports;
}

} // namespace quillfen
