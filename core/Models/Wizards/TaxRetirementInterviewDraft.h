#pragma once

#include "Models/Planners/AdvancedRetirementPlanInput.h"
#include "Models/Planners/RetirementPlanInput.h"
#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>

namespace ledra {

// The tax-and-retirement interview's answers: the household's tax profile for one year, its
// workplace savings and balances, and its retirement lifestyle and Social Security. Built from
// the vault by GuidedWizardService; the interview sheet edits the fields and hands it back once.
struct TaxRetirementInterviewDraft {
    std::int64_t taxYear = 0;
    int currentAge = 40;
    int retirementAge = 65;
    int lifeExpectancy = 92;
    TaxFilingStatus filingStatus = TaxFilingStatus::single;
    int dependentsCount = 0;
    // Percent: 4.95 means 4.95 %.
    double stateTaxRatePct = 0;
    // Shown and edited only; nothing stores it.
    MoneyAmount estimatedAnnualGrossIncome{};
    MoneyAmount annual401kContribution{};
    MoneyAmount annualEmployerMatch{};
    MoneyAmount annualHSAContribution{};
    MoneyAmount annualRothIRAContribution{};
    MoneyAmount taxDeferredBalance{};
    MoneyAmount rothTaxFreeBalance{};
    MoneyAmount taxableBrokerageBalance{};
    MoneyAmount monthlyRetirementSpendingTodayDollars{};
    MoneyAmount primarySocialSecurityMonthlyAt67{};
    int primaryClaimAge = 67;
    MoneyAmount spouseSocialSecurityMonthlyAt67{};
    int spouseClaimAge = 67;
    // None without a mortgage.
    std::optional<int> mortgagePayoffAge{};
    MoneyAmount annualMortgagePIExpense{};
    bool enableRothConversions = false;
    // The advanced plan saved when the draft was built: the figures the interview does not ask
    // about (returns, inflation, volatility, pension, taxable contribution, RMDs, the conversion
    // ceiling) come from it, so neither the preview nor a save replaces them with defaults.
    std::optional<AdvancedRetirementPlanInput> savedAdvancedInput{};

    // The planner's input: the answers over the saved plan, or over the planner's standard
    // assumptions (7.0 % and 5.5 % returns, 2.5 % inflation, 13.5 % volatility, RMDs on, a 22 %
    // ceiling, no pension, no taxable contribution) without one. The Roth contribution is the
    // HSA and Roth IRA contributions together; the yearly spending is twelve months'.
    [[nodiscard]] AdvancedRetirementPlanInput toAdvancedRetirementInput() const;
    // The same answers over `base` in place of the plan saved when the draft was built.
    [[nodiscard]] AdvancedRetirementPlanInput appliedOver(const std::optional<AdvancedRetirementPlanInput>& base) const;

    bool operator==(const TaxRetirementInterviewDraft&) const = default;
};

// The simple projection's input that goes with an advanced one: its ages, totals and rates, and
// the two Social Security benefits as twelve months of today's money.
[[nodiscard]] RetirementPlanInput simpleRetirementInput(const AdvancedRetirementPlanInput& input);

// The planner's standard assumptions for a plan the household has not saved before.
[[nodiscard]] AdvancedRetirementPlanInput standardAdvancedRetirementInput();

// Twelve times the amount, in whole cents, held at the ends of the range of money.
[[nodiscard]] MoneyAmount twelveTimesInCents(MoneyAmount monthly);
// A twelfth of the amount: to ten-thousandths half to even, then to whole cents.
[[nodiscard]] MoneyAmount twelfthInCents(MoneyAmount annual);

} // namespace ledra
