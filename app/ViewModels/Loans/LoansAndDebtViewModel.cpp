/*
 * Holds the state behind the loans and debt screen and keeps the debt plan in step with its
 * inputs. start() opens the observation, and each delivery passes through apply(), which replaces
 * the summaries and rebuilds the plan. The setters ignore a value that changes nothing; otherwise
 * they store it and then signal or recompute. recomputeDebtPlan() is the one place that writes the
 * plan. stop() ends the deliveries but keeps the last summaries and plan.
 */
#include "ViewModels/Loans/LoansAndDebtViewModel.h"

#include "App/AppSheet.h"
#include "App/AppState.h"
#include "ImportExport/Documents/MortgageDocumentKind.h"
#include "Persistence/LedraVault.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Loans/LoanPresentation.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace quillfen {

QString LoansAndDebtViewModel::title(Tab tab) {
    switch (tab) {
    case Tab::loans:
        return QStringLiteral("Loans & Amortization");
    case Tab::propertyEscrow:
        return QStringLiteral("Property, Escrow & Taxes");
    case Tab::debtPlanner:
        return QStringLiteral("Debt Reduction Planner");
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new tab has no title.
    return {};
}

LoansAndDebtViewModel::LoansAndDebtViewModel(AppState& state, ledra::LedraVault& vault, QObject* parent,
                                             TodayProvider today)
    : QObject(parent), m_state(state), m_vault(vault), m_today(std::move(today)) {
    // Any committed change to a balance can change what is owed.
    connect(&m_state, &AppState::accountSummariesChanged, this, [this] {
        // Changes made while the screen is hidden are skipped here; start() rebuilds the plan when
        // it returns.
        if (m_observation.isActive())
            recomputeDebtPlan();
    });
}

void LoansAndDebtViewModel::start() {
    // Ends an earlier observation first, so a restart does not leave two of them delivering.
    m_observation.cancel();
    m_observation = m_vault.loans().observeLoanSummaries(
        this, [this](const std::vector<ledra::LoanScheduleSummary>& summaries) { apply(summaries); },
        [this](const QString& error) { m_state.setErrorMessage(error); });
    recomputeDebtPlan();
}

void LoansAndDebtViewModel::stop() { m_observation.cancel(); }

void LoansAndDebtViewModel::apply(const std::vector<ledra::LoanScheduleSummary>& summaries) {
    const bool wasEmpty = m_summaries.empty();
    m_summaries = summaries;
    // Seeds only when the list goes from empty to filled. Later deliveries leave the slider where
    // the user put it.
    if (wasEmpty && !m_summaries.empty())
        seedSimulation(m_summaries.front());
    Q_EMIT summariesChanged();
    recomputeDebtPlan();
}

// The pointer refers into m_summaries, so it must not be kept past the next apply(), which
// replaces the contents.
const ledra::LoanScheduleSummary* LoansAndDebtViewModel::activeLoan() const {
    if (m_summaries.empty())
        return nullptr;
    if (m_selectedLoanAccountId) {
        const auto found = std::find_if(m_summaries.begin(), m_summaries.end(), [&](const auto& summary) {
            return summary.account.id == *m_selectedLoanAccountId;
        });
        if (found != m_summaries.end())
            return &*found;
    }
    // A chosen id that is no longer listed is not cleared; if that loan comes back, it is active
    // again.
    return &m_summaries.front();
}

void LoansAndDebtViewModel::selectLoan(const QString& accountId) {
    if (m_selectedLoanAccountId == accountId)
        return;
    m_selectedLoanAccountId = accountId;
    // Seeding comes before selectionChanged, so its listeners already read the new loan's slider
    // value.
    if (const ledra::LoanScheduleSummary* loan = activeLoan())
        seedSimulation(*loan);
    Q_EMIT selectionChanged();
}

void LoansAndDebtViewModel::seedSimulation(const ledra::LoanScheduleSummary& loan) {
    m_simulatedExtra = chartUnits(loan.terms.extraMonthlyPrincipal);
    Q_EMIT simulationChanged();
}

void LoansAndDebtViewModel::setSelectedTab(Tab tab) {
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

void LoansAndDebtViewModel::setSimulatedExtraPrincipalDollars(double dollars) {
    // NaN never equals itself, so without the finite test it would pass as a change on every call.
    if (!std::isfinite(dollars) || m_simulatedExtra == dollars)
        return;
    m_simulatedExtra = dollars;
    Q_EMIT simulationChanged();
}

void LoansAndDebtViewModel::setStrategy(ledra::DebtPayoffStrategy strategy) {
    if (m_strategy == strategy)
        return;
    m_strategy = strategy;
    recomputeDebtPlan();
}

void LoansAndDebtViewModel::setExtraMonthlyDollars(double dollars) {
    if (!std::isfinite(dollars) || m_extraMonthlyDollars == dollars)
        return;
    // The fraction is stored, but the plan counts whole units only: 200.75 is planned as 200.
    m_extraMonthlyDollars = dollars;
    recomputeDebtPlan();
}

void LoansAndDebtViewModel::setDefaultCardAPR(double percent) {
    if (!std::isfinite(percent))
        return;
    // Clamping before the comparison makes 150 count as no change when the rate is already 100.
    // NaN has to be refused earlier, as clamping does not remove it.
    percent = std::clamp(percent, 0.0, 100.0);
    if (m_defaultCardAPR == percent)
        return;
    m_defaultCardAPR = percent;
    recomputeDebtPlan();
}

void LoansAndDebtViewModel::recomputeDebtPlan() {
    try {
        m_plan = m_vault.loans().buildDebtReductionPlan(m_strategy, wholeUnits(m_extraMonthlyDollars), m_defaultCardAPR,
                                                        m_today());
    } catch (const std::exception&) {
        // The planner shows its empty state; there is nothing the user could act on.
        m_plan.reset();
    }
    // Sent after a failure too, so listeners let go of the previous plan.
    Q_EMIT debtPlanChanged();
}

QString LoansAndDebtViewModel::plannerCurrency() const {
    // The outer loop follows the plan's order, so the first listed debt with a known account
    // decides, whatever the order of the accounts.
    if (m_plan)
        for (const ledra::DebtItemPayoffResult& item : m_plan->itemResults)
            for (const ledra::AccountSummary& summary : m_state.accountSummaries())
                if (summary.account.id == item.id)
                    return summary.account.currencyCode;
    if (!m_summaries.empty())
        return m_summaries.front().account.currencyCode;
    return QStringLiteral("USD");
}

void LoansAndDebtViewModel::openMortgageWorkbench() {
    SheetPayload payload = SheetPayload::withMode(ledra::MortgageDocumentKind::monthlyStatement);
    // Without loans the sheet is still requested, just with no account filled in here.
    if (const ledra::LoanScheduleSummary* loan = activeLoan())
        payload.accountId = loan->account.id;
    m_state.requestSheet(AppSheet::mortgageDocumentWorkbench, payload);
}

} // namespace quillfen
