/*
 * Works out what the onboarding answers add up to before anything is written. Each account total
 * runs the included seeds through the opening-balance rule, so a projection uses the same signs as
 * that rule; net worth then combines the totals with the home equity.
 */
#include "Models/Wizards/OnboardingWizardPlan.h"

namespace ledra {

namespace {

bool isCashType(AccountType type) {
    return type == AccountType::checking || type == AccountType::savings || type == AccountType::cash;
}

// The included seeds' opening balances, as signed as they open, for the types that count.
template <typename Predicate>
MoneyAmount includedTotal(const std::vector<OnboardingAccountSeed>& seeds, Predicate counts) {
    MoneyAmount total;
    for (const OnboardingAccountSeed& seed : seeds)
        if (seed.include && counts(seed.type))
            total += onboardingOpeningBalance(seed.type, seed.balance);
    return total;
}

} // namespace

bool isOnboardingDebtType(AccountType type) {
    return type == AccountType::creditCard || type == AccountType::lineOfCredit || type == AccountType::liability ||
           type == AccountType::loan;
}

// A typed -50 stays -50 for checking; 50 or -50 becomes -50 for a credit card and 50 for a
// brokerage-like type. A new debt type must join isOnboardingDebtType or it opens positive.
MoneyAmount onboardingOpeningBalance(AccountType type, MoneyAmount typed) {
    if (isCashType(type))
        return typed.roundedToCents();
    const MoneyAmount magnitude = typed.magnitude().roundedToCents();
    return isOnboardingDebtType(type) ? -magnitude : magnitude;
}

MoneyAmount OnboardingWizardPlan::projectedCashTotal() const {
    return includedTotal(bankingAndCreditAccounts, isCashType);
}

MoneyAmount OnboardingWizardPlan::projectedCreditDebtTotal() const {
    // Debts open negative, so the sum is turned round: a card of 500 gives -500, reported as 500.
    return -includedTotal(bankingAndCreditAccounts, isOnboardingDebtType);
}

MoneyAmount OnboardingWizardPlan::projectedInvestmentTotal() const {
    return includedTotal(investmentAccounts, [](AccountType) { return true; });
}

MoneyAmount OnboardingWizardPlan::projectedHomeEquity() const {
    if (!includeHomeAndMortgage)
        return MoneyAmount();
    // Signs typed on either figure are ignored, and only the difference is rounded.
    return (homeEstimatedValue.magnitude() - mortgageCurrentBalance.magnitude()).roundedToCents();
}

MoneyAmount OnboardingWizardPlan::projectedStartingNetWorth() const {
    // Debt is subtracted because its total is positive; the mortgage is already inside the home
    // equity.
    return (projectedCashTotal() + projectedInvestmentTotal() + projectedHomeEquity() - projectedCreditDebtTotal())
        .roundedToCents();
}

} // namespace ledra
