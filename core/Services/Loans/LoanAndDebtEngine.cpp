/*
 * Computes loan schedules, equity and PMI figures, escrow needs and debt payoff plans from the
 * values passed in, without storing anything. The schedule builder is the base of the loan half:
 * the curtailment comparison runs it twice, and the equity analysis searches a finished schedule
 * for threshold dates. The debt planner runs one month-by-month simulation with the strategy and
 * one with bare minimums, then lines them up. Money is added with saturating helpers where totals
 * could grow large, and months are counted from a fixed start date so short months do not shift
 * later dates.
 */
#include "Services/Loans/LoanAndDebtEngine.h"

#include "Models/Loans/LoanArithmetic.h"
#include "Services/Bills/RecurrenceEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace ledra::LoanAndDebtEngine {

namespace {

using LoanArithmetic::fromCents;
using LoanArithmetic::monthlyInWholeCents;
using LoanArithmetic::saturatingDifference;
using LoanArithmetic::saturatingSum;
using LoanArithmetic::saturatingTimes;
using LoanArithmetic::scaledInWholeCents;
using LoanArithmetic::units;

// The smallest positive amount, so a test against it separates positive amounts from zero.
constexpr MoneyAmount kOneRaw = MoneyAmount::fromRaw(1);
// Fifty years of monthly rows; longer terms are cut off here.
constexpr std::int64_t kMaxScheduleRows = 600;
// Forty years; it ends runs in which the payments never catch up with the interest.
constexpr std::int64_t kMaxSimulatedMonths = 480;
// A debt that only grows stops accruing here (a trillion in currency units): far above any real
// balance, and low enough that a month's totals over thousands of debts still fit.
constexpr MoneyAmount kDebtCeiling = MoneyAmount::fromRaw(1'000'000'000'000LL * MoneyAmount::kScale);

// P / n of the zero-rate branch, taken to a decimal through its shortest round-trip text so the
// banker's rounding to ten-thousandths sees the value the double denotes, not its binary noise.
std::optional<MoneyAmount> fromUnitsHalfEven(double value) {
    // A principal of 1000 over 360 months is 2.7777..., which becomes 2.7778 and then the raw
    // value 27778.
    const std::optional<Decimal> decimal = Decimal::fromDouble(value, 4, RoundingMode::halfEven);
    if (!decimal)
        return std::nullopt;
    const std::optional<std::int64_t> raw = decimal->scaledInteger(4, RoundingMode::halfEven);
    if (!raw)
        return std::nullopt;
    return MoneyAmount::fromRaw(*raw);
}

MoneyAmount maxOf(MoneyAmount a, MoneyAmount b) { return a < b ? b : a; }
MoneyAmount minOf(MoneyAmount a, MoneyAmount b) { return a < b ? a : b; }

// Interest of one month on a balance, to whole cents; none when it cannot be represented.
std::optional<MoneyAmount> monthlyInterest(double annualRatePercent, MoneyAmount balance) {
    // The rate is a percentage per year: 6 becomes 0.005 a month, so a balance of 200,000 bears
    // 1,000.00 of interest.
    const double monthlyRate = annualRatePercent / 100.0 / 12.0;
    return fromCents(monthlyRate * units(balance) * 100.0);
}

// Turns zero and negative amounts into none, so that a value which passes can be divided by.
std::optional<MoneyAmount> positiveOrNone(std::optional<MoneyAmount> amount) {
    if (amount && *amount >= kOneRaw)
        return amount;
    return std::nullopt;
}

bool sameMonth(LocalDate a, LocalDate b) { return a.year == b.year && a.month == b.month; }

// The date of the loan's own last scheduled payment: the term's months counted from the month
// after its start.
LocalDate lastTermPaymentMonth(const LoanTerms& terms) {
    // A loan started on 15 January 2024 with 12 months pays first in February 2024 and last in
    // January 2025. The day is set to the 1st because callers compare only year and month.
    return addingMonths(LocalDate(terms.startDate.year, terms.startDate.month, 1), terms.termMonths);
}

// The most the level payment's rounding can leave owed after the term, in currency units: each
// month the payment and the interest are each rounded by at most half a cent, and what that
// leaves behind earns the loan's interest until the end. A balance above this after the term's
// last month is a real shortfall (a missed payment), not rounding.
double roundingResidueBound(double annualRatePercent, std::int64_t termMonths) {
    // At 6% over 360 months the factor is about 1004.5, giving a bound near 10.05. With a rate
    // near zero the closed formula would divide by almost nothing, so the months are simply
    // counted: 360 give 3.60.
    const double r = annualRatePercent / 100.0 / 12.0;
    const double n = static_cast<double>(termMonths);
    const double months = r <= 1e-9 ? n : (std::pow(1.0 + r, n) - 1.0) / r;
    return 0.01 * months;
}

// Rows with `pmiPaid` summed in 128 bits and held at the top of the range.
MoneyAmount totalPMI(const std::vector<AmortizationRow>& rows) {
    __int128 total = 0;
    for (const AmortizationRow& row : rows)
        total += row.pmiPaid.rawValue();
    if (total > std::numeric_limits<std::int64_t>::max())
        return MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(total));
}

// Relies on the rows being in payment order. A loan that begins at or below the threshold gets the
// first row's date, so callers that need to tell this apart must compare the opening balance
// themselves.
std::optional<LocalDate> firstDateAtOrBelow(const std::vector<AmortizationRow>& rows, MoneyAmount threshold) {
    for (const AmortizationRow& row : rows)
        if (row.remainingBalance <= threshold)
            return row.date;
    return std::nullopt;
}

std::optional<double> percentChange(MoneyAmount from, MoneyAmount to) {
    // There is no meaningful percentage from a zero or negative start. From 4,000 to 4,200 the
    // result is 5.
    if (!from.isPositive())
        return std::nullopt;
    return (units(to) - units(from)) / units(from) * 100.0;
}

// Average growth per year between two years, as a percentage: 1,000 in 2020 and 1,210 in 2022 give
// 10. Two different years are required, since the exponent divides by the gap.
std::optional<double> compoundGrowth(MoneyAmount first, std::int64_t firstYear, MoneyAmount last,
                                     std::int64_t lastYear) {
    if (firstYear >= lastYear || !first.isPositive())
        return std::nullopt;
    return (std::pow(units(last) / units(first), 1.0 / static_cast<double>(lastYear - firstYear)) - 1.0) * 100.0;
}

// Both conditions count: the record's own flag has no effect for a cost type that cannot be
// escrowed.
bool isEscrowed(const PropertyCostRecord& record) { return record.paidViaEscrow && isEscrowEligible(record.costType); }

std::optional<PropertyCostInflationTrend> buildTrend(const std::vector<PropertyCostRecord>& records,
                                                     PropertyCostType type) {
    // The map adds up several bills of one year and keeps the years ascending, which the
    // comparison with the previous point and the first and last lookups below depend on.
    std::map<std::int64_t, MoneyAmount> byYear;
    for (const PropertyCostRecord& record : records)
        if (record.costType == type)
            byYear[record.taxYear] = saturatingSum(byYear[record.taxYear], record.annualAmount);
    if (byYear.empty())
        return std::nullopt;

    PropertyCostInflationTrend trend{.costType = type};
    for (const auto& [year, amount] : byYear) {
        PropertyCostYearPoint point{.taxYear = year,
                                    .costType = type,
                                    .annualAmount = amount,
                                    .monthlyEquivalent = monthlyInWholeCents(amount)};
        // Compares with the previous year that has records, which need not be the calendar year
        // before: with bills in 2020 and 2023 only, the 2023 point holds the change over all three
        // years.
        if (!trend.points.empty())
            point.yearOverYearPercent = percentChange(trend.points.back().annualAmount, amount);
        trend.points.push_back(point);
    }
    const PropertyCostYearPoint& first = trend.points.front();
    const PropertyCostYearPoint& last = trend.points.back();
    trend.latestYear = last.taxYear;
    trend.latestAnnualAmount = last.annualAmount;
    trend.latestMonthlyEquivalent = last.monthlyEquivalent;
    trend.latestYoYPercent = last.yearOverYearPercent;
    // Overall growth needs two distinct years with positive amounts at both ends; otherwise both
    // growth fields stay empty while the latest figures are still filled.
    if (first.taxYear < last.taxYear && first.annualAmount.isPositive() && last.annualAmount.isPositive()) {
        trend.totalGrowthPercent = percentChange(first.annualAmount, last.annualAmount);
        trend.cagrPercent = compoundGrowth(first.annualAmount, first.taxYear, last.annualAmount, last.taxYear);
    }
    return trend;
}

// The escrowed records of the given types in their newest year, summed.
MoneyAmount latestEscrowedAnnual(const std::vector<PropertyCostRecord>& records,
                                 const std::set<PropertyCostType>& types) {
    // The newest year is found across the whole set of types before summing. A type whose last
    // bill is older than that year adds nothing, so callers that want each type's own newest year
    // ask for one type at a time.
    std::optional<std::int64_t> latestYear;
    for (const PropertyCostRecord& record : records)
        if (isEscrowed(record) && types.contains(record.costType))
            latestYear = std::max(latestYear.value_or(record.taxYear), record.taxYear);
    MoneyAmount total;
    if (!latestYear)
        return total;
    for (const PropertyCostRecord& record : records)
        if (isEscrowed(record) && types.contains(record.costType) && record.taxYear == *latestYear)
            total = saturatingSum(total, record.annualAmount);
    return total;
}

// Result of one simulated run. The item results follow the payoff order of the strategy, not the
// order in which the debts were passed in.
struct SimOutcome {
    std::int64_t months = 0;
    LocalDate debtFreeDate{};
    MoneyAmount totalInterest{};
    std::vector<DebtItemPayoffResult> itemResults{};
    // The total owed at the start, then after each simulated month.
    std::vector<MoneyAmount> monthlyTotals{};
};

MoneyAmount totalOf(const std::vector<MoneyAmount>& balances) {
    MoneyAmount total;
    for (MoneyAmount balance : balances)
        total = saturatingSum(total, balance);
    return total;
}

// Simulates all debts month by month. Each month first charges interest and pays the minimum on
// every open debt, then spends what is left of the budget on the debts in priority order. The
// debts are taken by value because they are sorted here. With rollFreedMinimums the minimum of a
// cleared debt keeps working on the others; without it only the extra amount is available beyond
// the minimums.
SimOutcome runSimulation(std::vector<DebtAccountInput> debts, DebtPayoffStrategy strategy, MoneyAmount extraMonthly,
                         bool rollFreedMinimums, LocalDate startDate) {
    // The order is fixed once from the opening figures and is not revised as balances change.
    // Avalanche takes the highest rate first and breaks ties by the smaller balance; the other
    // branch takes the smallest balance first and breaks ties by the higher rate.
    if (strategy == DebtPayoffStrategy::avalanche) {
        std::stable_sort(debts.begin(), debts.end(), [](const DebtAccountInput& a, const DebtAccountInput& b) {
            if (a.annualInterestRate != b.annualInterestRate)
                return a.annualInterestRate > b.annualInterestRate;
            return a.currentBalance < b.currentBalance;
        });
    } else {
        std::stable_sort(debts.begin(), debts.end(), [](const DebtAccountInput& a, const DebtAccountInput& b) {
            if (a.currentBalance != b.currentBalance)
                return a.currentBalance < b.currentBalance;
            return a.annualInterestRate > b.annualInterestRate;
        });
    }

    const std::size_t count = debts.size();
    std::vector<MoneyAmount> balances(count);
    std::vector<MoneyAmount> interestPaid(count);
    std::vector<std::optional<std::int64_t>> payoffMonth(count);
    // Starting at or below the ceiling keeps the headroom computed each month from being negative.
    for (std::size_t i = 0; i < count; ++i)
        balances[i] = minOf(debts[i].currentBalance, kDebtCeiling);

    SimOutcome outcome;
    outcome.monthlyTotals.push_back(totalOf(balances));

    // When minimums roll over, the budget is the extra plus every minimum and stays constant for
    // the whole run. With minimums of 50 and 30 and an extra of 20 it is 100; once the first debt
    // is gone, 30 still covers the second minimum and the other 70 goes to it as well.
    MoneyAmount monthlyBudget = extraMonthly;
    if (rollFreedMinimums)
        for (const DebtAccountInput& debt : debts)
            monthlyBudget = saturatingSum(monthlyBudget, debt.minimumMonthlyPayment);

    std::int64_t counter = 0;
    while (counter < kMaxSimulatedMonths &&
           std::any_of(balances.begin(), balances.end(), [](MoneyAmount b) { return b.isPositive(); })) {
        const std::int64_t month = counter + 1;
        MoneyAmount budgetLeft = monthlyBudget;
        for (std::size_t i = 0; i < count; ++i) {
            if (!balances[i].isPositive())
                continue;
            // Interest that cannot be represented, or that would carry the balance past the ceiling,
            // takes it to the ceiling: the run goes on to its month limit without overflowing.
            const MoneyAmount headroom = kDebtCeiling - balances[i];
            MoneyAmount interest = monthlyInterest(debts[i].annualInterestRate, balances[i]).value_or(headroom);
            // Interest below zero, as from a negative rate, is treated as zero, so a balance does
            // not shrink without a payment.
            interest = minOf(maxOf(interest, MoneyAmount::zero()), headroom);
            balances[i] += interest;
            interestPaid[i] = saturatingSum(interestPaid[i], interest);
            outcome.totalInterest = saturatingSum(outcome.totalInterest, interest);

            // Capped after interest has been added, so the last payment covers exactly what is
            // owed.
            MoneyAmount payment = minOf(debts[i].minimumMonthlyPayment, balances[i]);
            // In the month of the last scheduled payment a small remainder is treated as rounding
            // and paid along with it. At a zero rate with 360 payments left the bound is 3.60, so
            // 3.00 left over is cleared now instead of dragging the debt into another month. A
            // larger remainder stays owed.
            if (month == debts[i].scheduledPaymentsLeft) {
                const MoneyAmount left = balances[i] - payment;
                if (left.isPositive() &&
                    units(left) <= roundingResidueBound(debts[i].annualInterestRate, debts[i].scheduledPaymentsLeft))
                    payment = balances[i];
            }
            balances[i] -= payment;
            // A payment raised to clear a remainder can exceed the minimum and push the budget
            // below zero; the next loop then does not run.
            if (rollFreedMinimums)
                budgetLeft = saturatingDifference(budgetLeft, payment);
            if (balances[i].isZero() && !payoffMonth[i])
                payoffMonth[i] = month;
        }
        // Runs only after every minimum has been paid, so extra money cannot starve a later debt
        // of its minimum. Whatever the first open debt does not need moves on to the next within
        // the same month.
        for (std::size_t i = 0; i < count && budgetLeft.isPositive(); ++i) {
            if (!balances[i].isPositive())
                continue;
            const MoneyAmount payment = minOf(budgetLeft, balances[i]);
            balances[i] -= payment;
            budgetLeft -= payment;
            if (balances[i].isZero() && !payoffMonth[i])
                payoffMonth[i] = month;
        }
        // One total is added per month after the opening one, so the list has one entry more than
        // the months simulated, and its index is the month number.
        outcome.monthlyTotals.push_back(totalOf(balances));
        counter = month;
    }

    outcome.months = counter;
    // When the month limit ends the run, this is the date of the limit and debts may still be
    // owed.
    outcome.debtFreeDate = addingMonths(startDate, counter);
    for (std::size_t i = 0; i < count; ++i) {
        // A debt without a payoff month is still open at the limit and reports the last simulated
        // month.
        const std::int64_t months = payoffMonth[i].value_or(counter);
        outcome.itemResults.push_back(DebtItemPayoffResult{.id = debts[i].id,
                                                           .name = debts[i].name,
                                                           .startingBalance = debts[i].currentBalance,
                                                           .annualInterestRate = debts[i].annualInterestRate,
                                                           .minimumPayment = debts[i].minimumMonthlyPayment,
                                                           .payoffDate = addingMonths(startDate, months),
                                                           .monthsToPayoff = months,
                                                           .totalInterestPaid = interestPaid[i]});
    }
    return outcome;
}

} // namespace

// Moves a date by whole months and shortens the day to fit the target month: 31 January plus one
// month is the last day of February. Negative counts move backwards. Callers that step through a
// series should add to the original date each time, because a shortened day is not restored.
LocalDate addingMonths(LocalDate start, std::int64_t months) {
    // Month arithmetic on a zero-based month index; the range of a year keeps it far from overflow.
    const std::int64_t clamped = std::clamp<std::int64_t>(months, -1'000'000, 1'000'000);
    const std::int64_t index = start.year * 12 + (start.month - 1) + clamped;
    std::int64_t year = index / 12;
    std::int64_t month0 = index % 12;
    // Integer division rounds toward zero, so a negative index leaves a negative remainder. An
    // index of -1 gives year 0 and remainder -1, corrected to December of year -1.
    if (month0 < 0) {
        month0 += 12;
        year -= 1;
    }
    const std::int64_t month = month0 + 1;
    const std::int64_t day = std::min<std::int64_t>(start.day, RecurrenceEngine::daysInMonth(year, month));
    return LocalDate(year, month, day);
}

namespace {

// Whole calendar months from `from`'s month to `to`'s, held within a range where month arithmetic
// cannot overflow whatever years a stored date holds.
std::int64_t monthsBetween(LocalDate from, LocalDate to) {
    const __int128 months = (static_cast<__int128>(to.year) - from.year) * 12 + (to.month - from.month);
    return static_cast<std::int64_t>(std::clamp<__int128>(months, -1'000'000, 1'000'000));
}

} // namespace

LocalDate nextScheduledPayment(const LoanTerms& terms, LocalDate today) {
    const LocalDate& start = terms.startDate;
    // Whole months from the start's month to today's, then one on when that month's payment
    // date has passed; never before the first payment.
    const std::int64_t months = std::max<std::int64_t>(monthsBetween(start, today), 1);
    LocalDate next = addingMonths(start, months);
    // A payment due today still counts as the next one. Starting on 15 January, 20 March first
    // yields 15 March, which has passed, so the answer is 15 April. The second call again counts
    // from the start date, so a loan begun on the 31st returns to that day after a short month.
    if (next < today)
        next = addingMonths(start, months + 1);
    return next;
}

// Counts payments with both end months included: from November 2024 to a last payment in January
// 2025 there are 3. After the term has ended the result is zero.
std::int64_t termPaymentsFrom(const LoanTerms& terms, LocalDate nextPayment) {
    return std::max<std::int64_t>(0, monthsBetween(nextPayment, lastTermPaymentMonth(terms)) + 1);
}

// The level payment that clears the principal in the given number of months, rounded to cents:
// 200,000 at 6% over 360 months gives 1,199.10. Zero stands for input without a usable payment,
// and callers have to treat it that way.
MoneyAmount monthlyPrincipalAndInterest(MoneyAmount principal, double annualInterestRate, std::int64_t termMonths) {
    if (!principal.isPositive() || termMonths <= 0 || !std::isfinite(annualInterestRate))
        return MoneyAmount::zero();
    const double p = units(principal);
    const double r = annualInterestRate / 100.0 / 12.0;
    const double n = static_cast<double>(termMonths);
    // With a rate this small the factor f is practically 1 and the formula below would divide by
    // nearly zero, so the principal is split evenly. Negative rates take this path too.
    if (r <= 1e-9)
        return fromUnitsHalfEven(p / n).value_or(MoneyAmount::zero());
    const double f = std::pow(1.0 + r, n);
    const double payment = p * r * f / (f - 1.0);
    return LoanArithmetic::fromUnitsToCents(payment).value_or(MoneyAmount::zero());
}

// Lays out the remaining payments from startingBalance, while the level payment comes from the
// original principal and full term. It stops when the balance is cleared, the row limit is
// reached, the interest cannot be represented, or the payments no longer reduce the balance. The
// last row therefore does not always mean the loan is paid off; its remaining balance tells.
std::vector<AmortizationRow> buildAmortizationSchedule(MoneyAmount startingBalance, const LoanTerms& terms,
                                                       std::optional<LocalDate> firstPaymentDate,
                                                       std::optional<MoneyAmount> pmiBaselineValue) {
    std::vector<AmortizationRow> rows;
    // The sign is dropped, so a debt held as a negative balance gives the same schedule as a
    // positive one.
    MoneyAmount balance = startingBalance.magnitude();
    if (balance.isZero() || !std::isfinite(terms.annualInterestRate))
        return rows;
    const double rate = std::max(terms.annualInterestRate, 0.0);

    const MoneyAmount level = monthlyPrincipalAndInterest(terms.originalPrincipal, rate, terms.termMonths);
    const MoneyAmount escrow = terms.effectiveMonthlyEscrow();
    const MoneyAmount pmi = maxOf(terms.monthlyPMI, MoneyAmount::zero());
    const MoneyAmount extraPlanned = maxOf(terms.extraMonthlyPrincipal, MoneyAmount::zero());
    // A passed value takes precedence even when it is zero or negative: it then leaves the
    // baseline empty and does not fall back to the purchase price.
    const std::optional<MoneyAmount> baseline =
        positiveOrNone(pmiBaselineValue ? pmiBaselineValue : terms.purchasePrice);
    const LocalDate firstDate = firstPaymentDate ? *firstPaymentDate : addingMonths(terms.startDate, 1);
    const LocalDate termEnd = lastTermPaymentMonth(terms);
    const double residueBound = roundingResidueBound(rate, terms.termMonths);
    // Leaves 120 rows beyond the term for loans that are behind, within the overall limit: a term
    // of 360 allows 480 rows, one of 540 is held at 600. At least one row is allowed even for a
    // zero term.
    const std::int64_t rowCap =
        std::clamp<std::int64_t>(std::min(terms.termMonths, kMaxScheduleRows) + 120, 1, kMaxScheduleRows);

    MoneyAmount cumulativeInterest;
    LocalDate date = firstDate;
    for (std::int64_t k = 1;; ++k) {
        // Tested on the balance before this month's payment. With a baseline of 100,000, a balance
        // of 78,100 is charged and 77,900 is not. Without a baseline the ratio is unknown and the
        // charge stays on every row.
        const bool chargesPMI = pmi.isPositive() && (!baseline || units(balance) / units(*baseline) * 100.0 > 78.0);
        const MoneyAmount rowPMI = chargesPMI ? pmi : MoneyAmount::zero();
        const std::optional<MoneyAmount> interest = monthlyInterest(rate, balance);
        if (!interest)
            break;
        // The part of the level payment left after interest: 1,199.10 less 1,000.00 puts 199.10
        // toward principal. It is held at zero when interest exceeds the payment, and at the
        // balance in the final month.
        const MoneyAmount scheduled =
            minOf(maxOf(saturatingDifference(level, *interest), MoneyAmount::zero()), balance);
        MoneyAmount principal = scheduled;
        const MoneyAmount extra = minOf(extraPlanned, balance - scheduled);
        // With nothing going to principal and interest at or above the payment, further months
        // would not clear the loan. No row is added, so a loan in this state from the outset gives
        // an empty schedule.
        if ((scheduled + extra).isZero() && *interest >= level)
            break;
        balance = balance - scheduled - extra;
        // The end of the term is recognised by calendar month or by row count, as a schedule may
        // begin partway through the term or on a date of the caller's choosing.
        const bool lastTermPayment = sameMonth(date, termEnd) || k == terms.termMonths;
        // The rounding remainder joins this row's principal, so no tiny extra payment follows. A
        // balance above the bound is a real shortfall and keeps producing rows after the term.
        if (balance.isPositive() && units(balance) <= residueBound && lastTermPayment) {
            principal += balance;
            balance = MoneyAmount::zero();
        }

        AmortizationRow row{.paymentNumber = k,
                            .date = date,
                            .principalPaid = principal,
                            .interestPaid = *interest,
                            .escrowPaid = escrow,
                            .propertyTaxPaid = terms.monthlyPropertyTaxEscrow,
                            .insurancePaid = terms.monthlyInsuranceEscrow,
                            .pmiPaid = rowPMI,
                            .extraPrincipalPaid = extra,
                            .remainingBalance = balance};
        // The tax and insurance amounts in the row are a breakdown only; the total takes the
        // escrow figure and does not add them again.
        MoneyAmount total = principal;
        for (MoneyAmount part : {extra, *interest, escrow, rowPMI})
            total = saturatingSum(total, part);
        row.totalPayment = total;
        cumulativeInterest = saturatingSum(cumulativeInterest, *interest);
        row.cumulativeInterest = cumulativeInterest;
        // Uses the balance after the payment, whereas the PMI test above uses the one before it. A
        // row can thus show a ratio under 78 and still carry the charge.
        if (baseline)
            row.ltvPercent = units(balance) / units(*baseline) * 100.0;
        rows.push_back(row);

        if (k >= rowCap || balance < kOneRaw)
            break;
        // Counted from the first date, not the previous row: a series begun on 31 January goes to
        // the end of February and back to 31 March.
        date = addingMonths(firstDate, k);
    }
    return rows;
}

// Measures what an extra monthly payment saves by building the schedule with and without it. An
// extra already set in the terms is replaced in both copies, so the saving is against paying no
// extra at all, not against the current plan.
std::optional<CurtailmentImpactSummary> analyzeCurtailmentImpact(MoneyAmount startingBalance, const LoanTerms& terms,
                                                                 MoneyAmount extraMonthlyPrincipal,
                                                                 std::optional<LocalDate> firstPaymentDate,
                                                                 std::optional<MoneyAmount> pmiBaselineValue) {
    if (!startingBalance.isPositive() || extraMonthlyPrincipal.isZero())
        return std::nullopt;
    const MoneyAmount extra = extraMonthlyPrincipal.magnitude();
    LoanTerms baselineTerms = terms;
    baselineTerms.extraMonthlyPrincipal = MoneyAmount::zero();
    LoanTerms acceleratedTerms = terms;
    acceleratedTerms.extraMonthlyPrincipal = extra;

    const std::vector<AmortizationRow> baseline =
        buildAmortizationSchedule(startingBalance, baselineTerms, firstPaymentDate, pmiBaselineValue);
    const std::vector<AmortizationRow> accelerated =
        buildAmortizationSchedule(startingBalance, acceleratedTerms, firstPaymentDate, pmiBaselineValue);
    // Without extra principal the payment may not cover the interest, which leaves the baseline
    // empty and nothing to compare against.
    if (baseline.empty() || accelerated.empty())
        return std::nullopt;

    // Savings come from the last rows and the row counts: 360 rows against 300 save 60 months.
    // Each saving is held at zero or above.
    CurtailmentImpactSummary summary{
        .extraMonthlyPrincipal = extra,
        .baselinePayoffDate = baseline.back().date,
        .acceleratedPayoffDate = accelerated.back().date,
        .monthsSaved = std::max<std::int64_t>(0, static_cast<std::int64_t>(baseline.size() - accelerated.size())),
        .interestSaved =
            maxOf(baseline.back().cumulativeInterest - accelerated.back().cumulativeInterest, MoneyAmount::zero()),
        .pmiSaved = maxOf(saturatingDifference(totalPMI(baseline), totalPMI(accelerated)), MoneyAmount::zero()),
    };
    // The 80% date is measured against the same value the schedules use for PMI: for 250,000 it is
    // the first row with at most 200,000 left.
    const std::optional<MoneyAmount> pmiBase = pmiBaselineValue ? pmiBaselineValue : terms.purchasePrice;
    if (pmiBase && pmiBase->isPositive())
        summary.acceleratedPMI80Date = firstDateAtOrBelow(accelerated, scaledInWholeCents(*pmiBase, 0.8));
    return summary;
}

// Derives equity from today's value and the PMI thresholds from the original value. For a balance
// of 210,000, a purchase price of 250,000 and a current value of 300,000, equity is 90,000 (30%),
// the current ratio 70% and the original ratio 84%; the thresholds are 200,000 and 195,000, so
// 10,000 of principal is needed to reach 80%.
std::optional<AssetEquitySnapshot>
analyzeEquityAndPMI(const std::optional<Account>& linkedAssetAccount, std::optional<MoneyAmount> currentPropertyValue,
                    std::optional<MoneyAmount> purchasePrice, MoneyAmount loanBalance, const LoanTerms& terms,
                    const std::vector<AmortizationRow>& schedule, const std::vector<AssetValuation>& valuations) {
    // Each value stands in for the other when one is absent, and without a positive current value
    // there is no snapshot, since the percentages divide by it.
    const std::optional<MoneyAmount> current = currentPropertyValue ? currentPropertyValue : purchasePrice;
    if (!current || !current->isPositive())
        return std::nullopt;
    const MoneyAmount original = (purchasePrice ? *purchasePrice : *current).magnitude();
    const MoneyAmount balance = loanBalance.magnitude();
    const MoneyAmount threshold80 = scaledInWholeCents(original, 0.8);
    const MoneyAmount threshold78 = scaledInWholeCents(original, 0.78);
    // A positive value less a magnitude stays inside the range.
    const MoneyAmount equity = *current - balance;

    // The original value is raised to at least 1 in its ratio, because a purchase price of zero
    // would otherwise be a divisor.
    AssetEquitySnapshot snapshot{
        .linkedAssetAccount = linkedAssetAccount,
        .currentPropertyValue = *current,
        .originalValueForPMI = original,
        .loanBalance = balance,
        .equityAmount = equity,
        .equityPercent = units(equity) / units(*current) * 100.0,
        .currentLTVPercent = units(balance) / units(*current) * 100.0,
        .originalValueLTVPercent = units(balance) / std::max(units(original), 1.0) * 100.0,
        .principalNeededFor80LTV = maxOf(balance - threshold80, MoneyAmount::zero()),
        .valuations = valuations,
    };
    // The dates are looked up only while the balance is above the threshold. Below it the search
    // would return the schedule's first row as if the mark were still ahead, so the field stays
    // empty.
    if (balance > threshold80)
        snapshot.pmi80RequestableDate = firstDateAtOrBelow(schedule, threshold80);
    if (balance > threshold78)
        snapshot.pmi78AutoDropDate = firstDateAtOrBelow(schedule, threshold78);
    snapshot.hasActivePMI = snapshot.originalValueLTVPercent > 78.0 && terms.monthlyPMI.isPositive();
    return snapshot;
}

// Turns recorded property bills into trends per cost type, combined figures per year, and a
// comparison of the current escrow payment with what the newest bills require. The order of the
// input does not affect the yearly figures.
EscrowIntelligenceSummary analyzeEscrowAndPropertyCosts(const std::vector<PropertyCostRecord>& records,
                                                        MoneyAmount currentMonthlyEscrow, LocalDate today) {
    EscrowIntelligenceSummary summary;
    summary.records = records;
    // Newest year first, then by type name; records equal in both keep their input order.
    std::stable_sort(summary.records.begin(), summary.records.end(),
                     [](const PropertyCostRecord& a, const PropertyCostRecord& b) {
                         if (a.taxYear != b.taxYear)
                             return a.taxYear > b.taxYear;
                         return caseName(a.costType) < caseName(b.costType);
                     });
    summary.propertyTaxTrend = buildTrend(records, PropertyCostType::propertyTax);
    summary.insuranceTrend = buildTrend(records, PropertyCostType::homeownersInsurance);
    summary.hoaTrend = buildTrend(records, PropertyCostType::hoa);
    summary.shortageTrend = buildTrend(records, PropertyCostType::escrowShortage);

    std::map<std::int64_t, CombinedEscrowYearPoint> years;
    for (const PropertyCostRecord& record : records) {
        // The first record of a year creates its point. The map's ascending order carries over to
        // combinedEscrowYears, which the growth figures below need.
        CombinedEscrowYearPoint& point = years[record.taxYear];
        point.taxYear = record.taxYear;
        switch (record.costType) {
        case PropertyCostType::propertyTax:
            point.propertyTaxAnnual = saturatingSum(point.propertyTaxAnnual, record.annualAmount);
            break;
        case PropertyCostType::homeownersInsurance:
        // Flood cover counts as insurance here, while the insurance trend above holds homeowners
        // cover alone, so the two can differ for the same year.
        case PropertyCostType::floodInsurance:
            point.insuranceAnnual = saturatingSum(point.insuranceAnnual, record.annualAmount);
            break;
        case PropertyCostType::hoa:
            point.hoaAnnual = saturatingSum(point.hoaAnnual, record.annualAmount);
            break;
        case PropertyCostType::escrowShortage:
            point.shortageAnnual = saturatingSum(point.shortageAnnual, record.annualAmount);
            break;
        // A special assessment enters none of the four amounts, though its year still gets a
        // point.
        case PropertyCostType::specialAssessment:
            break;
        }
        // The amounts above include bills paid directly; this total holds only the escrowed ones,
        // so it can be smaller than their sum.
        if (isEscrowed(record))
            point.totalEscrowAnnual = saturatingSum(point.totalEscrowAnnual, record.annualAmount);
    }
    std::optional<MoneyAmount> comparison;
    for (auto& [year, point] : years) {
        point.totalMonthlyEscrow = monthlyInWholeCents(point.totalEscrowAnnual);
        // Years without escrow are skipped as a basis for comparison: with 3,600 in 2021, nothing
        // in 2022 and 3,960 in 2023, the 2023 point shows 10% against 2021.
        if (comparison && point.totalEscrowAnnual >= kOneRaw)
            point.yearOverYearEscrowPercent = percentChange(*comparison, point.totalEscrowAnnual);
        if (point.totalEscrowAnnual >= kOneRaw)
            comparison = point.totalEscrowAnnual;
        summary.combinedEscrowYears.push_back(point);
    }

    // Asked for separately so that each type uses its own newest year. If flood cover was last
    // billed a year before the homeowners policy, both still count toward the requirement.
    const MoneyAmount tax = latestEscrowedAnnual(records, {PropertyCostType::propertyTax});
    const MoneyAmount homeowners = latestEscrowedAnnual(records, {PropertyCostType::homeownersInsurance});
    const MoneyAmount flood = latestEscrowedAnnual(records, {PropertyCostType::floodInsurance});
    summary.requiredMonthlyTaxEscrow = monthlyInWholeCents(tax);
    summary.requiredMonthlyInsuranceEscrow = monthlyInWholeCents(saturatingSum(homeowners, flood));
    summary.requiredMonthlyEscrow = summary.requiredMonthlyTaxEscrow + summary.requiredMonthlyInsuranceEscrow;
    summary.currentMonthlyEscrow = currentMonthlyEscrow;
    // Negative when too little is being collected. Yearly bills of 2,400 tax and 1,200 insurance
    // need 300 a month; paying 250 gives -50, an annual shortage of 600 and a payment jump of 100.
    summary.monthlyEscrowDelta = saturatingDifference(currentMonthlyEscrow, summary.requiredMonthlyEscrow);
    if (summary.monthlyEscrowDelta.isNegative()) {
        const MoneyAmount shortfall = summary.monthlyEscrowDelta.magnitude();
        summary.projectedAnnualShortage = saturatingTimes(shortfall, 12);
        // Twice the gap equals the monthly shortfall plus one twelfth of the annual shortage.
        summary.estimatedMonthlyPaymentJump = saturatingTimes(shortfall, 2);
    }

    // Years with both tax and insurance are preferred, so that growth is not distorted by a year
    // in which one of them was not recorded. The pointers refer into combinedEscrowYears, which
    // must not change while they are in use.
    std::vector<const CombinedEscrowYearPoint*> chosen;
    for (const CombinedEscrowYearPoint& point : summary.combinedEscrowYears)
        if (point.propertyTaxAnnual.isPositive() && point.insuranceAnnual.isPositive())
            chosen.push_back(&point);
    // Growth needs two years, so with fewer complete ones the selection starts over with each year
    // that has an escrowed amount.
    if (chosen.size() < 2) {
        chosen.clear();
        for (const CombinedEscrowYearPoint& point : summary.combinedEscrowYears)
            if (point.totalEscrowAnnual.isPositive())
                chosen.push_back(&point);
    }
    // A first chosen year with nothing escrowed (bills recorded but paid directly) has no growth.
    if (!chosen.empty())
        summary.combinedCAGRPercent = compoundGrowth(chosen.front()->totalEscrowAnnual, chosen.front()->taxYear,
                                                     chosen.back()->totalEscrowAnnual, chosen.back()->taxYear);

    // A shortage counts as current when its newest record is from last year or later: in 2025, one
    // from 2024 qualifies and one from 2023 does not.
    if (summary.shortageTrend && summary.shortageTrend->latestYear &&
        *summary.shortageTrend->latestYear >= today.year - 1)
        summary.activeMonthlyShortageRepayment = summary.shortageTrend->latestMonthlyEquivalent;
    return summary;
}

// Compares a payoff strategy with paying only the minimums. Both runs use the same debts, order
// and start date; they differ in the extra payment and in whether freed minimums move to other
// debts.
DebtReductionPlan simulateDebtReduction(const std::vector<DebtAccountInput>& debts, DebtPayoffStrategy strategy,
                                        MoneyAmount extraMonthlyPayment, LocalDate startDate) {
    std::vector<DebtAccountInput> owing;
    MoneyAmount totalDebt;
    MoneyAmount totalMinimums;
    for (const DebtAccountInput& debt : debts) {
        // Settled debts and those in credit are left out, so their minimums add nothing to the
        // monthly budget.
        if (!debt.currentBalance.isPositive())
            continue;
        owing.push_back(debt);
        totalDebt = saturatingSum(totalDebt, debt.currentBalance);
        totalMinimums = saturatingSum(totalMinimums, debt.minimumMonthlyPayment);
    }
    DebtReductionPlan plan{.strategy = strategy,
                           .extraMonthlyPayment = extraMonthlyPayment,
                           .totalStartingDebt = totalDebt,
                           .totalMinimumPayments = totalMinimums,
                           .debtFreeDate = startDate,
                           .baselineDebtFreeDate = startDate};
    // With nothing owed the plan keeps the start date as both debt-free dates and has no
    // trajectory.
    if (owing.empty())
        return plan;

    // The sign of the extra payment is ignored, and the plan reports the amount actually used.
    const MoneyAmount extra = extraMonthlyPayment.magnitude();
    const SimOutcome run = runSimulation(owing, strategy, extra, true, startDate);
    const SimOutcome baseline = runSimulation(owing, strategy, MoneyAmount::zero(), false, startDate);
    plan.extraMonthlyPayment = extra;
    plan.debtFreeDate = run.debtFreeDate;
    plan.totalMonths = run.months;
    plan.totalInterestPaid = run.totalInterest;
    plan.baselineDebtFreeDate = baseline.debtFreeDate;
    plan.baselineTotalMonths = baseline.months;
    plan.baselineInterestPaid = baseline.totalInterest;
    plan.itemResults = run.itemResults;

    // The longer run sets the number of points. A run that ends sooner has cleared every debt
    // before the month limit, so zero is its true total from there on: with 24 months against 36
    // there are 37 points, and the strategy reads zero from month 24.
    const std::size_t points = std::max(run.monthlyTotals.size(), baseline.monthlyTotals.size());
    for (std::size_t i = 0; i < points; ++i) {
        const auto totalAt = [i](const SimOutcome& outcome) {
            return i < outcome.monthlyTotals.size() ? outcome.monthlyTotals[i] : MoneyAmount::zero();
        };
        plan.trajectory.push_back(DebtTrajectoryPoint{.monthIndex = static_cast<std::int64_t>(i),
                                                      .date = addingMonths(startDate, static_cast<std::int64_t>(i)),
                                                      .strategyRemainingDebt = totalAt(run),
                                                      .baselineRemainingDebt = totalAt(baseline)});
    }
    return plan;
}

// Returns a copy of the terms with the escrow amounts the analysis calls for; saving it is left to
// the caller. A required amount of zero, as when no escrowed bill is recorded, leaves the existing
// figure alone.
LoanTerms escrowSyncedTerms(const LoanTerms& terms, const EscrowIntelligenceSummary& analysis) {
    LoanTerms synced = terms;
    if (analysis.requiredMonthlyTaxEscrow.isPositive())
        synced.monthlyPropertyTaxEscrow = analysis.requiredMonthlyTaxEscrow;
    if (analysis.requiredMonthlyInsuranceEscrow.isPositive())
        synced.monthlyInsuranceEscrow = analysis.requiredMonthlyInsuranceEscrow;
    // Recomputed after the parts have been replaced, so the combined escrow matches the new
    // itemized amounts.
    if (synced.usesItemizedEscrow())
        synced.monthlyEscrow = synced.effectiveMonthlyEscrow();
    return synced;
}

} // namespace ledra::LoanAndDebtEngine
