// The what-if calculators of the planning service: pure functions of plain numbers.
#include "Services/Planners/PlanningService.h"

#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Planners/PlanningMoney.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ledra {

namespace {

using namespace PlanningMoney;

constexpr std::int64_t kMaxYears = 10000;

// A rate the calculators accept: a negative or not-a-number rate counts as none.
double heldRate(double percent) { return percent > 0 ? percent : 0.0; }

// The loans engine's level monthly payment, held at the top of the range of money like every
// other calculator result: the engine gives no payment for one it cannot hold, and a zero is
// otherwise impossible once the month's interest alone reaches half a cent.
MoneyAmount levelPayment(MoneyAmount principal, double annualPercent, std::int64_t termMonths) {
    // On 10,000 at 6 % the first month's interest alone is 50.00, so a zero payment means one that
    // could not be held, and the maximum is returned. On 0.50 the interest is 0.0025, below the
    // threshold, and a zero stands as it is.
    const MoneyAmount payment = LoanAndDebtEngine::monthlyPrincipalAndInterest(principal, annualPercent, termMonths);
    const double monthlyRate = annualPercent / 100.0 / 12.0;
    if (payment.isZero() && principal.isPositive() && termMonths > 0 && std::isfinite(monthlyRate) &&
        units(principal) * monthlyRate >= 0.005)
        return MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    return payment;
}

} // namespace

// Steps the balance month by month at a twelfth of the annual rate. Zero or negative years still
// run one month. The rate is used as given, so callers that want no negative rates pass it through
// heldRate first.
PlanningService::CompoundInterestResult PlanningService::compoundInterest(MoneyAmount initialDeposit,
                                                                          MoneyAmount monthlyContribution,
                                                                          double annualRatePercent,
                                                                          std::int64_t years) {
    // At most ten thousand years: far beyond any plan, and it bounds the monthly loop for a rate
    // so small that the balance neither settles nor overflows for billions of months.
    const std::int64_t months = std::clamp<std::int64_t>(years, 0, kMaxYears) * 12 == 0
                                    ? 1
                                    : std::clamp<std::int64_t>(years, 0, kMaxYears) * 12;
    const double r = annualRatePercent / 100.0 / 12.0;
    const double c = units(monthlyContribution);
    double balance = units(initialDeposit);
    if (r == 0) {
        balance += c * static_cast<double>(months);
    } else {
        for (std::int64_t m = 0; m < months; ++m) {
            // Interest comes before the contribution: 1,000 at 12 % with 100 a month becomes
            // 1,110.00 and then 1,221.10.
            const double next = c + (1 + r) * balance;
            // Past a fixed point, or once the value is no longer finite, further months change nothing.
            if (next == balance || !std::isfinite(next)) {
                balance = next;
                break;
            }
            balance = next;
        }
    }
    CompoundInterestResult result;
    result.futureValue = centsFromUnits(balance);
    result.totalContributions = saturatingAdd(initialDeposit, saturatingTimes(monthlyContribution, months));
    // A negative rate can leave the balance below what was paid in. That shows as no interest
    // earned, while the lower futureValue still reflects the loss.
    result.interestEarned =
        std::max(saturatingSubtract(result.futureValue, result.totalContributions), MoneyAmount::zero());
    return result;
}

// Both payments are worked out on the same balance and term, so the saving comes from the rate
// alone.
PlanningService::RefinanceResult PlanningService::refinanceBreakEven(MoneyAmount currentBalance, double currentAPR,
                                                                     double newAPR, std::int64_t termMonths,
                                                                     MoneyAmount closingCosts) {
    RefinanceResult result;
    result.currentMonthly = levelPayment(currentBalance, currentAPR, termMonths);
    result.newMonthly = levelPayment(currentBalance, newAPR, termMonths);
    result.monthlySavings = saturatingSubtract(result.currentMonthly, result.newMonthly);
    // Without a monthly saving the costs are never recovered, so breakEvenMonths keeps its
    // default. This also keeps zero out of the division below.
    if (!result.monthlySavings.isPositive())
        return result;
    if (!closingCosts.isPositive()) {
        result.breakEvenMonths = 0;
        return result;
    }
    // Both raw values are in the same unit, so it cancels out. A part of a month counts as a whole
    // one: costs of 3,000 at 125 saved a month take 24 months, 3,001 take 25.
    const double months = std::ceil(static_cast<double>(closingCosts.rawValue()) /
                                    static_cast<double>(result.monthlySavings.rawValue()));
    // The limit lies just under the largest 64-bit integer, because converting a larger double
    // would be undefined.
    result.breakEvenMonths = static_cast<std::int64_t>(std::min(months, 9.2e18));
    return result;
}

PlanningService::SavingsWithdrawalResult
PlanningService::savingsWithdrawalImpact(MoneyAmount withdrawalAmount, double annualAPYPercent,
                                         std::optional<std::int64_t> replenishMonths) {
    const double w = units(withdrawalAmount.magnitude());
    const double y = heldRate(annualAPYPercent) / 100.0;
    const double m = y / 12.0;
    SavingsWithdrawalResult result;
    // Money that is not put back misses monthly compounding for the full one and five years.
    // 10,000 at 4.8 % forgoes about 490.70 in the first year.
    if (!replenishMonths || *replenishMonths <= 0) {
        result.oneYearForgoneInterest = centsFromUnits(w * (std::pow(1 + m, 12.0) - 1));
        result.fiveYearOpportunityCost = centsFromUnits(w * (std::pow(1 + m, 60.0) - 1));
        return result;
    }
    // Month k (1...n) misses (n - k + 1) / n of the money; the sums of those shares are closed
    // forms, so a long period costs no loop.
    const double n = static_cast<double>(*replenishMonths);
    const double firstYear = std::min(n, 12.0);
    // For 12,000 at 6 % put back over 24 months, the first year's shares sum to (12 x 24 - 66) /
    // 24 = 9.25 full months and all of them to 300 / 24 = 12.5. At 60 of interest a month, that is
    // 555 and 750 lost.
    const double firstYearShares = firstYear * n - firstYear * (firstYear - 1) / 2;
    const double allShares = n * (n + 1) / 2;
    const double firstYearLost = m * w * firstYearShares / n;
    const double allLost = m * w * allShares / n;
    // The years left after the last repayment let the lost interest compound: 24 months leave 3
    // years, and 750 at 6 % grows to about 893.26. The floor keeps the exponent from turning
    // negative for periods beyond five years.
    const double remainingYears = std::max(5.0 - n / 12.0, 0.0);
    result.oneYearForgoneInterest = centsFromUnits(firstYearLost);
    result.fiveYearOpportunityCost = centsFromUnits(allLost * std::pow(1 + y, remainingYears));
    result.monthlyReplenishAmount = centsFromUnits(w / n);
    return result;
}

std::vector<PlanningService::LumpSumOptionResult>
PlanningService::compareLumpSumAllocation(MoneyAmount amount, double debtAPR, double hysaAPY,
                                          double investingReturnPercent, std::int64_t years) {
    const MoneyAmount lumpSum = amount.magnitude();
    const std::int64_t span = std::max<std::int64_t>(years, 1);
    std::vector<LumpSumOptionResult> options;
    // The result lists the rate as entered, while the growth uses the held one: -3 % is shown as
    // -3 but gains nothing.
    const auto option = [&](const char* id, const char* label, double rate) {
        const CompoundInterestResult grown = compoundInterest(lumpSum, MoneyAmount::zero(), heldRate(rate), span);
        options.push_back(LumpSumOptionResult{.id = QString::fromLatin1(id),
                                              .label = QString::fromLatin1(label),
                                              .ratePercent = rate,
                                              .projectedGain = grown.interestEarned,
                                              .endingValue = grown.futureValue});
    };
    // Paying off debt is modelled as a deposit growing at the debt's own rate, and it is left out
    // when that rate is not positive. The other two options are always listed, in this order.
    if (debtAPR > 0)
        option("debt", "Pay Off Debt", debtAPR);
    option("hysa", "High-Yield Savings", hysaAPY);
    option("invest", "Index Investing", investingReturnPercent);
    return options;
}

PlanningService::EmergencyRunwayResult PlanningService::emergencyFundRunway(MoneyAmount liquidCash,
                                                                            MoneyAmount monthlyEssentialSpending,
                                                                            std::int64_t targetMonths) {
    const MoneyAmount spending = monthlyEssentialSpending.magnitude();
    const MoneyAmount cash = std::max(liquidCash, MoneyAmount::zero());
    EmergencyRunwayResult result;
    result.targetAmount = saturatingTimes(spending, std::max<std::int64_t>(targetMonths, 1));
    // 12,000 of cash against 4,000 a month covers 3 months, and with a target of 6 the gap is
    // -12,000. Without any spending the ratio has no meaning, so a fixed 99 stands for having cash
    // and 0 for having none.
    if (spending.isPositive())
        result.monthsCovered = static_cast<double>(cash.rawValue()) / static_cast<double>(spending.rawValue());
    else
        result.monthsCovered = cash.isPositive() ? 99.0 : 0.0;
    result.surplusOrGap = saturatingSubtract(cash, result.targetAmount);
    return result;
}

PlanningService::APYUpgradeResult PlanningService::apyUpgradeImpact(MoneyAmount balance, double currentAPY,
                                                                    double targetAPY) {
    const MoneyAmount start = std::max(balance, MoneyAmount::zero());
    // Runs the growth with no contributions and keeps only the interest, already rounded to cents.
    // The differences below turn negative when the target rate is lower than the current one.
    const auto earned = [&](double rate, std::int64_t years) {
        return compoundInterest(start, MoneyAmount::zero(), heldRate(rate), years).interestEarned;
    };
    return APYUpgradeResult{
        .oneYearExtraInterest = saturatingSubtract(earned(targetAPY, 1), earned(currentAPY, 1)),
        .fiveYearExtraInterest = saturatingSubtract(earned(targetAPY, 5), earned(currentAPY, 5))};
}

} // namespace ledra
