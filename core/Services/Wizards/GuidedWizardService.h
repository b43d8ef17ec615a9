#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Wizards/BudgetWizardProposal.h"
#include "Models/Wizards/OnboardingApplyResult.h"
#include "Models/Wizards/OnboardingWizardPlan.h"
#include "Models/Wizards/TaxRetirementInterviewDraft.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

class AccountService;
class BudgetService;
class DbWriter;
class InvestmentService;
class LoanService;
class PlanningService;
class TaxIntelligenceService;

// The core half of the set-up wizards: builds their working values from what the vault holds and
// writes the user's answers back. Keeps two facts in the vault's key/value table: whether onboarding
// was completed, and the household's display name. Holds no state between calls; each apply is one
// write, so a failure leaves nothing behind and a retry never doubles what it writes.
class GuidedWizardService {
public:
    static constexpr const char* kOnboardingCompletedKey = "onboarding_wizard_completed";
    static constexpr const char* kHouseholdNameKey = "household_display_name";

    GuidedWizardService(DbWriter& writer, AccountService& accounts, LoanService& loans, BudgetService& budgets,
                        InvestmentService& investments, PlanningService& planning, TaxIntelligenceService& taxHub);

    // True while onboarding was never completed (the flag is not exactly "true") and the vault holds
    // no account, closed ones included.
    [[nodiscard]] bool shouldPromptOnboarding();
    // Sets the completed flag and, when the trimmed name is not blank, stores it as the household name.
    void markOnboardingCompleted(const std::optional<QString>& householdName);
    // The stored household name as stored; none when absent.
    [[nodiscard]] std::optional<QString> fetchHouseholdName();
    // Stores the trimmed name; a blank or missing one removes the stored name.
    void saveDisplayName(const std::optional<QString>& name);

    // In one write: the included, named accounts (debts opened negative, the rest positive), the
    // home and, with a balance owed, its mortgage account and loan terms (a balance part-way through
    // the term starts the loan where its original schedule reaches that balance), the tax-year
    // profile of onboardingTaxYear (a new one holds only the plan's answers; an existing one changes
    // only its filing status and state rate), the advanced retirement plan (a saved one changes only the
    // ages, filing status, state rate, the balances of the new investment accounts by tax bucket
    // and the mortgage's payment and payoff age) and the completed flag with the household name.
    // A failure leaves nothing written.
    OnboardingApplyResult applyOnboardingPlan(const OnboardingWizardPlan& plan, const LocalDate& openingDate);
    // The tax year onboarding configures: the one the tax hub shows on the opening date.
    [[nodiscard]] std::int64_t onboardingTaxYear(const LocalDate& openingDate);

    // A monthly budget from the 90 days up to `asOf` (both included): the detected monthly income
    // (used when at least 500.00, else `defaultMonthlyIncome`) and one row per spending template
    // that finds an expense category not already taken by an earlier template.
    [[nodiscard]] BudgetWizardProposal buildBudgetProposal(MoneyAmount defaultMonthlyIncome, const LocalDate& asOf);
    // Writes the income line and the included, non-zero rows as monthly items of the year's active
    // budget (created when missing), updating the items the budget already holds for those
    // categories. Returns the number of items written.
    int applyBudgetProposal(const BudgetWizardProposal& proposal, std::int64_t year);

    // The interview's answers as the vault already gives them: the saved advanced plan when there
    // is one (its Roth contribution less the year's HSA contribution, which the interview asks
    // for apart), else the simple plan's ages and spending and fixed starting figures; the balances
    // the vault's accounts hold; the tax profile of `taxYear`, or of the newest year with income.
    // A tax hub that cannot be read counts as holding nothing.
    [[nodiscard]] TaxRetirementInterviewDraft buildTaxRetirementInterviewDraft(std::int64_t taxYear);
    // In one write: the draft year's tax profile (a stored one keeps every field but the five the
    // interview asks; a new one holds only those), the advanced retirement plan (a saved one keeps
    // what the interview does not ask) and the simple plan that follows from it. A failure leaves
    // nothing written.
    void applyTaxRetirementInterview(const TaxRetirementInterviewDraft& draft);

private:
    DbWriter& m_writer;
    AccountService& m_accounts;
    LoanService& m_loans;
    BudgetService& m_budgets;
    InvestmentService& m_investments;
    PlanningService& m_planning;
    TaxIntelligenceService& m_taxHub;
};

} // namespace ledra
