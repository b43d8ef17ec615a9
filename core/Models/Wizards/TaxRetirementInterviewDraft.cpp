/*
 * Turns the interview's answers into the planners' inputs. The answers are laid over a saved plan
 * or the standard assumptions to give the advanced input, and the simple input is then derived
 * from an advanced one. Monthly figures become yearly on the way, through helpers that hold sums
 * and products at the ends of the money range and bring them to whole cents.
 */
#include "Models/Wizards/TaxRetirementInterviewDraft.h"

#include "Models/Loans/LoanArithmetic.h"
#include "Models/Values/Decimal.h"

#include <limits>

namespace ledra {

namespace {

// Whole cents half away from zero; an amount within a cent of the range's ends is cut to whole
// cents toward zero instead, where rounding up would leave the range.
MoneyAmount centsHeld(MoneyAmount amount) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() - 100;
    const std::int64_t raw = amount.rawValue();
    // A cent is 100 raw units, and integer division truncates toward zero, so 9223372036854775799
    // becomes 9223372036854775700 and its negative is cut likewise.
    if (raw > kLargest || raw < -kLargest)
        return MoneyAmount::fromRaw(raw / 100 * 100);
    return amount.roundedToCents();
}

} // namespace

// The product is held at the range's end before centsHeld sees it, which is why centsHeld must
// cope with amounts there.
MoneyAmount twelveTimesInCents(MoneyAmount monthly) { return centsHeld(LoanArithmetic::saturatingTimes(monthly, 12)); }

// 100.00 a year gives 8.3333, then 8.33. Twelve times that is 99.96, so a yearly figure does not
// always survive the trip to months and back.
MoneyAmount twelfthInCents(MoneyAmount annual) {
    return centsHeld(MoneyAmount::decimal(annual.decimalValue().divided(Decimal(12), 4, RoundingMode::halfEven)));
}

AdvancedRetirementPlanInput standardAdvancedRetirementInput() {
    AdvancedRetirementPlanInput input;
    input.annualTaxableContribution = MoneyAmount::zero();
    input.annualPensionTodayDollars = MoneyAmount::zero();
    input.preRetirementReturnPct = 7.0;
    input.postRetirementReturnPct = 5.5;
    input.inflationPct = 2.5;
    input.annualVolatilityPct = 13.5;
    input.enableRMDs = true;
    input.rothConversionCeilingBracketPct = 22.0;
    return input;
}

AdvancedRetirementPlanInput TaxRetirementInterviewDraft::toAdvancedRetirementInput() const {
    return appliedOver(savedAdvancedInput);
}

// Starts from a full plan and overwrites only what the interview asks, so the return rates,
// pension and other unasked figures of the base carry through. A new interview answer must be
// assigned here to reach the planner.
AdvancedRetirementPlanInput
TaxRetirementInterviewDraft::appliedOver(const std::optional<AdvancedRetirementPlanInput>& base) const {
    AdvancedRetirementPlanInput input = base.value_or(standardAdvancedRetirementInput());
    input.currentAge = currentAge;
    input.retirementAge = retirementAge;
    input.lifeExpectancy = lifeExpectancy;
    input.filingStatus = filingStatus;
    input.effectiveStateTaxRatePct = stateTaxRatePct;
    input.taxDeferredBalance = taxDeferredBalance;
    input.rothTaxFreeBalance = rothTaxFreeBalance;
    input.taxableBrokerageBalance = taxableBrokerageBalance;
    input.annualTaxDeferredContribution = annual401kContribution;
    // The advanced input gets both as one figure: 4,000 HSA and 7,000 Roth IRA become 11,000.
    input.annualRothContribution =
        centsHeld(LoanArithmetic::saturatingSum(annualHSAContribution, annualRothIRAContribution));
    input.annualEmployerMatch = annualEmployerMatch;
    input.annualRetirementSpendingTodayDollars = twelveTimesInCents(monthlyRetirementSpendingTodayDollars);
    // An empty answer clears the payoff age of the base instead of keeping it.
    input.mortgagePayoffAge = mortgagePayoffAge ? std::optional<std::int64_t>(*mortgagePayoffAge) : std::nullopt;
    input.annualMortgagePIExpense = annualMortgagePIExpense;
    input.socialSecurityFRAMonthly = primarySocialSecurityMonthlyAt67;
    input.socialSecurityClaimAge = primaryClaimAge;
    input.spouseSocialSecurityFRAMonthly = spouseSocialSecurityMonthlyAt67;
    input.spouseClaimAge = spouseClaimAge;
    input.enableRothConversions = enableRothConversions;
    return input;
}

// Takes the totals from the advanced input's own methods, so both projections start from the same
// portfolio and contributions. Claim ages are not passed on.
RetirementPlanInput simpleRetirementInput(const AdvancedRetirementPlanInput& input) {
    RetirementPlanInput simple;
    simple.currentAge = input.currentAge;
    simple.retirementAge = input.retirementAge;
    simple.lifeExpectancy = input.lifeExpectancy;
    simple.currentPortfolio = input.totalStartingPortfolio();
    simple.annualContribution = input.totalAnnualContribution();
    simple.annualRetirementSpendingTodayDollars = input.annualRetirementSpendingTodayDollars;
    // Adds the two monthly benefits first, then takes twelve months: 2,500 and 1,200 give 44,400 a
    // year.
    simple.annualSocialSecurityTodayDollars = twelveTimesInCents(
        LoanArithmetic::saturatingSum(input.socialSecurityFRAMonthly, input.spouseSocialSecurityFRAMonthly));
    simple.preRetirementReturn = input.preRetirementReturnPct;
    simple.postRetirementReturn = input.postRetirementReturnPct;
    simple.inflationRate = input.inflationPct;
    return simple;
}

} // namespace ledra
