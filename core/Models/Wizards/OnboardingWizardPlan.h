#pragma once

#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Wizards/OnboardingAccountSeed.h"

#include <QString>

#include <vector>

namespace ledra {

// The onboarding wizard's answers: the household, its bank and credit accounts, an optional home
// with its mortgage, its investment accounts and a few tax and retirement facts. The projected
// totals read the plan alone (included seeds by type, whatever their names), each rounded to cents.
struct OnboardingWizardPlan {
    QString householdName{};
    int currentAge = 35;
    int targetRetirementAge = 65;
    TaxFilingStatus filingStatus = TaxFilingStatus::single;
    double stateTaxRatePct = 0;
    std::vector<OnboardingAccountSeed> bankingAndCreditAccounts{};
    bool includeHomeAndMortgage = false;
    QString homeName{};
    MoneyAmount homeEstimatedValue{};
    QString mortgageName{};
    QString mortgageLender{};
    MoneyAmount mortgageOriginalPrincipal{};
    MoneyAmount mortgageCurrentBalance{};
    double mortgageAPR = 0;
    int mortgageTermMonths = 360;
    MoneyAmount mortgageMonthlyTaxEscrow{};
    MoneyAmount mortgageMonthlyInsuranceEscrow{};
    MoneyAmount mortgageMonthlyHOA{};
    std::vector<OnboardingAccountSeed> investmentAccounts{};

    // Checking, savings and cash, with their signs: an overdrawn account lowers it.
    [[nodiscard]] MoneyAmount projectedCashTotal() const;
    // Credit cards, lines of credit, liabilities and loans: a positive amount owed.
    [[nodiscard]] MoneyAmount projectedCreditDebtTotal() const;
    [[nodiscard]] MoneyAmount projectedInvestmentTotal() const;
    // Zero without the home; negative when the mortgage exceeds the value.
    [[nodiscard]] MoneyAmount projectedHomeEquity() const;
    [[nodiscard]] MoneyAmount projectedStartingNetWorth() const;

    bool operator==(const OnboardingWizardPlan&) const = default;
};

// Whether an account of the type is money owed (its balance is stored negative).
[[nodiscard]] bool isOnboardingDebtType(AccountType type);
// The balance a seed's account opens with, in whole cents: checking, savings and cash keep the
// typed sign (an overdrawn account is below zero); money owed opens negative whichever sign was
// typed; any other account opens at the amount without its sign.
[[nodiscard]] MoneyAmount onboardingOpeningBalance(AccountType type, MoneyAmount typed);

} // namespace ledra
