#pragma once

#include "Models/Loans/DebtPayoffStrategy.h"
#include "Models/Loans/DebtReductionPlan.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/ObservationToken.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The state the loans and debt screen shares between its tabs: the live loan summaries, the loan
// chosen, the curtailment slider's simulated extra, and the debt planner's inputs and plan. Every
// write goes through the vault's services elsewhere; the summaries come back through the
// observation, which runs only while the screen is shown.
class LoansAndDebtViewModel : public QObject {
    Q_OBJECT

public:
    enum class Tab { loans, propertyEscrow, debtPlanner };
    // "Loans & Amortization", "Property, Escrow & Taxes", "Debt Reduction Planner".
    [[nodiscard]] static QString title(Tab tab);

    using TodayProvider = std::function<ledra::LocalDate()>;

    LoansAndDebtViewModel(AppState& state, ledra::LedraVault& vault, QObject* parent = nullptr,
                          TodayProvider today = &ledra::LocalDate::today);

    // The screen came into view: start (or restart) the observation, then rebuild the plan.
    void start();
    // The screen left the view.
    void stop();
    [[nodiscard]] bool isObserving() const { return m_observation.isActive(); }

    [[nodiscard]] const std::vector<ledra::LoanScheduleSummary>& loanSummaries() const { return m_summaries; }
    // The chosen loan, else the first (largest) one; none without loans.
    [[nodiscard]] const ledra::LoanScheduleSummary* activeLoan() const;
    [[nodiscard]] const std::optional<QString>& selectedLoanAccountId() const { return m_selectedLoanAccountId; }
    // Also restarts the curtailment slider at that loan's own extra principal.
    void selectLoan(const QString& accountId);

    [[nodiscard]] Tab selectedTab() const { return m_tab; }
    void setSelectedTab(Tab tab);

    [[nodiscard]] double simulatedExtraPrincipalDollars() const { return m_simulatedExtra; }
    void setSimulatedExtraPrincipalDollars(double dollars);

    [[nodiscard]] ledra::DebtPayoffStrategy strategy() const { return m_strategy; }
    void setStrategy(ledra::DebtPayoffStrategy strategy);
    [[nodiscard]] double extraMonthlyDollars() const { return m_extraMonthlyDollars; }
    void setExtraMonthlyDollars(double dollars);
    [[nodiscard]] double defaultCardAPR() const { return m_defaultCardAPR; }
    // Kept within 0 to 100 %: a rate outside it is no card's rate.
    void setDefaultCardAPR(double percent);
    [[nodiscard]] const std::optional<ledra::DebtReductionPlan>& debtPlan() const { return m_plan; }
    void recomputeDebtPlan();
    // The currency the planner's amounts are written in: that of the first debt it lists that is
    // a known account, else the first loan's, else US dollars.
    [[nodiscard]] QString plannerCurrency() const;

    // Asks the main window for the mortgage document workbench on the active loan's statements.
    void openMortgageWorkbench();

    [[nodiscard]] ledra::LocalDate today() const { return m_today(); }

Q_SIGNALS:
    void summariesChanged();
    void selectionChanged();
    void tabChanged();
    void simulationChanged();
    void debtPlanChanged();

private:
    void apply(const std::vector<ledra::LoanScheduleSummary>& summaries);
    void seedSimulation(const ledra::LoanScheduleSummary& loan);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    TodayProvider m_today;
    ledra::ObservationToken m_observation;
    std::vector<ledra::LoanScheduleSummary> m_summaries;
    std::optional<QString> m_selectedLoanAccountId;
    Tab m_tab = Tab::loans;
    double m_simulatedExtra = 0;
    ledra::DebtPayoffStrategy m_strategy = ledra::DebtPayoffStrategy::avalanche;
    double m_extraMonthlyDollars = 200.0;
    double m_defaultCardAPR = 19.99;
    std::optional<ledra::DebtReductionPlan> m_plan;
};

} // namespace quillfen
