/*
 * Pins the loan and debt calculations to figures worked out by hand, along with how they treat
 * empty, negative, non-finite and extreme input. Small builders turn plain numbers into the
 * engine's input records, and each test passes those to free functions and checks the returned
 * values, so the tests share no state and can run in any order. Amortization schedules are the
 * common thread: they are checked on their own first, then compared with and without extra
 * principal, then handed to the equity analysis. The later tests cover yearly property costs
 * against the escrow collected, and month-by-month payoff plans for several debts.
 */
#include "Services/Loans/LoanAndDebtEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ledra;
namespace engine = ledra::LoanAndDebtEngine;

namespace {

// Raw amounts count ten-thousandths of a unit, so 1896.20 becomes 18'962'000. Rounding matters
// because most decimals have no exact double: the product can land just below the whole number,
// and a plain cast would then lose one raw unit and break the exact comparisons.
MoneyAmount usd(double units) {
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(std::llround(units * 10000)));
}

// Escrow, mortgage insurance, extra principal and purchase price stay at their defaults, so a test
// that needs one sets it on the returned copy. The fixed start date is what the expected dates
// count from when no first payment date is passed.
LoanTerms mortgage(double principal, double rate, std::int64_t months) {
    return LoanTerms{.originalPrincipal = usd(principal),
                     .annualInterestRate = rate,
                     .termMonths = months,
                     .startDate = LocalDate(2024, 1, 15)};
}

// Takes a pointer to the column to add up, so one helper serves principal, interest and insurance.
// An empty schedule sums to the default amount.
MoneyAmount sumOf(const std::vector<AmortizationRow>& rows, MoneyAmount AmortizationRow::*field) {
    MoneyAmount total;
    for (const AmortizationRow& row : rows)
        total += row.*field;
    return total;
}

// Costs count as paid through escrow unless the last argument says otherwise. That flag decides
// whether a cost enters the required escrow, while the trends count it either way.
PropertyCostRecord cost(PropertyCostType type, std::int64_t year, double amount, bool escrowed = true) {
    return PropertyCostRecord{.costType = type, .taxYear = year, .annualAmount = usd(amount), .paidViaEscrow = escrowed};
}

// The id doubles as the second text argument, so results can be matched by id alone. Rates are
// yearly percentages: 24 means 2 % a month.
DebtAccountInput debt(const char* id, double balance, double rate, double minimum) {
    return DebtAccountInput::make(QString::fromLatin1(id), QString::fromLatin1(id), usd(balance), rate, usd(minimum));
}

} // namespace

// Expected values are raw ten-thousandths. Without interest the payment is principal over months
// and keeps its sub-cent digits: 100000 / 360 gives 277.7778. With interest it is rounded to the
// cent, so 1896.204... becomes 1896.20, and every later row of a schedule builds on that rounded
// figure.
TEST(LoanAndDebtEngine, LevelPaymentMatchesTheStandardFormula) {
    const struct {
        double principal, rate;
        std::int64_t months;
        std::int64_t expectedRaw;
    } cases[] = {
        {100000, 0, 360, 2'777'778},         // sub-cent, half to even
        {300000, 6.5, 360, 18'962'000},      // 1896.204... to the cent
        {200000, 4.5, 360, 10'133'700},      // 1013.3706...
        {25000, 7.25, 60, 4'979'800},        // 497.9840...
        {0, 5, 360, 0},                      // nothing borrowed
        {-5000, 5, 12, 0},
        {100000, 5, 0, 0},                   // no term
    };
    for (const auto& c : cases) {
        // Names the failing case, since the expectation is one line shared by the whole table.
        SCOPED_TRACE(testing::Message() << c.principal << " at " << c.rate << " over " << c.months);
        EXPECT_EQ(engine::monthlyPrincipalAndInterest(usd(c.principal), c.rate, c.months).rawValue(), c.expectedRaw);
    }
    // Rates a crafted vault could hold give no payment rather than a crash or a wrapped figure.
    for (double rate : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_EQ(engine::monthlyPrincipalAndInterest(usd(100000), rate, 360), MoneyAmount::zero()) << rate;
}

TEST(LoanAndDebtEngine, ScheduleAmortisesToZeroOnItsTerm) {
    // Whatever the rounding of the level payment leaves, a lender's schedule ends on its term with
    // the principal repaid exactly.
    for (double rate : {2.875, 3.5, 4.125, 5.0, 6.5, 7.37, 9.99, 12.0})
        for (std::int64_t months : {60, 180, 360}) {
            SCOPED_TRACE(testing::Message() << rate << "% over " << months);
            // The odd cents make the rounded payment miss the exact one, so an error in handling
            // the leftover would show up in the final balance.
            const LoanTerms terms = mortgage(287654.32, rate, months);
            const auto rows = engine::buildAmortizationSchedule(terms.originalPrincipal, terms, std::nullopt, std::nullopt);
            // Must be an ASSERT: the checks below call back(), which is undefined on an empty
            // vector.
            ASSERT_EQ(static_cast<std::int64_t>(rows.size()), months);
            EXPECT_EQ(rows.back().remainingBalance, MoneyAmount::zero());
            EXPECT_EQ(sumOf(rows, &AmortizationRow::principalPaid), terms.originalPrincipal);
            // With no first payment date given, payments start one month after the start date, so
            // row n falls n months after it: 60 months from 2024-01-15 end on 2029-01-15.
            EXPECT_EQ(rows.back().date, engine::addingMonths(LocalDate(2024, 1, 15), months));
            // The running total is kept row by row, so it has to agree with an independent sum of
            // the column.
            EXPECT_EQ(rows.back().cumulativeInterest, sumOf(rows, &AmortizationRow::interestPaid));
        }
}

TEST(LoanAndDebtEngine, ScheduleRowsFollowTheLender) {
    LoanTerms terms = mortgage(300000, 6.5, 360);
    terms.startDate = LocalDate(2024, 2, 1);
    terms.monthlyPropertyTaxEscrow = usd(300);
    terms.monthlyInsuranceEscrow = usd(100);
    // The total equals its two parts, 300 and 100. The rows must charge 400, not 800, so the parts
    // are not added on top of the total.
    terms.monthlyEscrow = usd(400);
    const auto rows = engine::buildAmortizationSchedule(usd(-300000), terms, LocalDate(2024, 3, 1), std::nullopt);
    ASSERT_EQ(rows.size(), 360u);
    const AmortizationRow& first = rows.front();
    EXPECT_EQ(first.paymentNumber, 1);
    EXPECT_EQ(first.date, LocalDate(2024, 3, 1));
    // One month's interest is 300000 * 6.5 % / 12 = 1625. The level payment of 1896.20 leaves
    // 271.20 for principal and a balance of 299728.80, and escrow of 400 brings the total to
    // 2296.20.
    EXPECT_EQ(first.interestPaid, usd(1625));
    EXPECT_EQ(first.principalPaid, usd(271.20));
    EXPECT_EQ(first.escrowPaid, usd(400));
    EXPECT_EQ(first.totalPayment, usd(2296.20));
    EXPECT_EQ(first.remainingBalance, usd(299728.80));
    // No property value was passed, so there is nothing to divide the balance by and the ratio
    // stays empty rather than zero.
    EXPECT_EQ(first.ltvPercent, std::nullopt);
    EXPECT_EQ(rows[1].date, LocalDate(2024, 4, 1));
    EXPECT_EQ(rows.back().date, LocalDate(2054, 2, 1)) << "the term's last month";
    EXPECT_EQ(engine::buildAmortizationSchedule(usd(300000), terms, LocalDate(2024, 3, 1), std::nullopt), rows)
        << "a liability's negative balance is the same debt";
    EXPECT_TRUE(engine::buildAmortizationSchedule(MoneyAmount::zero(), terms, std::nullopt, std::nullopt).empty());
}

TEST(LoanAndDebtEngine, ScheduleDatesKeepTheClampedAnchorDay) {
    LoanTerms terms = mortgage(12000, 0, 12);
    // January 31 has no counterpart in February, so the first payment is clamped to the 29th.
    // Later rows count from that first payment, not from the start date, and therefore stay on the
    // 29th even in months with 31 days.
    terms.startDate = LocalDate(2024, 1, 31);
    const auto rows = engine::buildAmortizationSchedule(terms.originalPrincipal, terms, std::nullopt, std::nullopt);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].date, LocalDate(2024, 2, 29));
    EXPECT_EQ(rows[1].date, LocalDate(2024, 3, 29)) << "the first row's day is the anchor";
    EXPECT_EQ(rows[11].date, LocalDate(2025, 1, 29));
    EXPECT_EQ(rows[0].principalPaid, usd(1000));
}

TEST(LoanAndDebtEngine, ScheduleEdges) {
    // Extra principal beyond what is left pays only what is left.
    LoanTerms small = mortgage(1000, 0, 2);
    // The level payment is 1000 / 2 = 500, which leaves 500. The extra is cut from 5000 to that
    // 500, so the loan ends in a single row and the balance does not go negative.
    small.extraMonthlyPrincipal = usd(5000);
    const auto quick = engine::buildAmortizationSchedule(small.originalPrincipal, small, LocalDate(2024, 1, 1), std::nullopt);
    ASSERT_EQ(quick.size(), 1u);
    EXPECT_EQ(quick[0].principalPaid, usd(500));
    EXPECT_EQ(quick[0].extraPrincipalPaid, usd(500));
    EXPECT_EQ(quick[0].remainingBalance, MoneyAmount::zero());

    // Interest above the payment with no extra: nothing would ever be repaid.
    const LoanTerms underwater = mortgage(1000, 12, 360);
    // The payment comes from the original 1000, about 10.29 a month, while a balance of 500000
    // accrues 5000 a month at 1 %. The result is an empty schedule, not rows with a growing
    // balance.
    EXPECT_TRUE(engine::buildAmortizationSchedule(usd(500000), underwater, std::nullopt, std::nullopt).empty());

    // A balance far above the original loan runs to the row cap, never beyond.
    const LoanTerms behind = mortgage(100000, 1, 360);
    // The payment still follows the original 100000, about 321.64, so 150000 would need some 591
    // months. The final payment of the term absorbs a rounding remainder but not a gap this large,
    // so rows continue past month 360 until the cap of 480.
    EXPECT_EQ(engine::buildAmortizationSchedule(usd(150000), behind, std::nullopt, std::nullopt).size(), 480u);
    const LoanTerms longTerm = mortgage(100000, 1, 540);
    // A longer term gets a higher cap. At about 230 a month this balance would take over 900
    // months, and the schedule is cut at 600.
    EXPECT_EQ(engine::buildAmortizationSchedule(usd(150000), longTerm, std::nullopt, std::nullopt).size(), 600u);

    // Stored rates no loan can have end the schedule instead of producing garbage rows.
    for (double rate : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
        LoanTerms broken = mortgage(100000, 5, 360);
        broken.annualInterestRate = rate;
        EXPECT_TRUE(engine::buildAmortizationSchedule(usd(100000), broken, std::nullopt, std::nullopt).empty()) << rate;
    }
    LoanTerms huge = mortgage(100000, 5, 360);
    // The smallest 64-bit value has no positive counterpart, so turning a negative balance into a
    // debt must not simply negate it. Only the absence of an exception is checked here, not the
    // rows.
    EXPECT_NO_THROW((void)engine::buildAmortizationSchedule(
        MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()), huge, std::nullopt, std::nullopt));
}

TEST(LoanAndDebtEngine, MortgageInsuranceStopsAtSeventyEightPercent) {
    LoanTerms terms = mortgage(200000, 6, 360);
    terms.monthlyPMI = usd(100);
    // With no baseline value the 78 % test cannot be made, so insurance is charged in all 360
    // rows: 360 * 100 = 36000.
    const auto unbounded = engine::buildAmortizationSchedule(usd(200000), terms, LocalDate(2024, 2, 1), std::nullopt);
    EXPECT_EQ(sumOf(unbounded, &AmortizationRow::pmiPaid), usd(36000)) << "without a baseline every row pays it";

    const auto rows = engine::buildAmortizationSchedule(usd(200000), terms, LocalDate(2024, 2, 1), usd(250000));
    const MoneyAmount threshold = usd(195000); // 78 % of the baseline
    // Insurance depends on the balance before a row's payment, so the row that crosses the
    // threshold still pays it. The ratio in the same row uses the balance after the payment: the
    // first row leaves 199800.90, or 79.92 % of 250000.
    MoneyAmount before = usd(200000);
    for (const AmortizationRow& row : rows) {
        EXPECT_EQ(row.pmiPaid.isPositive(), before > threshold) << "row " << row.paymentNumber;
        ASSERT_TRUE(row.ltvPercent.has_value());
        EXPECT_DOUBLE_EQ(*row.ltvPercent, row.remainingBalance.rawValue() / 2'500'000'000.0 * 100.0);
        // Has to come after the checks, because this row's closing balance is the next row's
        // opening one.
        before = row.remainingBalance;
    }
}

// 1,000 over three months at 1 % a month: a level payment of 340.02. Alone it pays interest of
// 10.00, 6.70 and 3.37 (the last payment takes the cent of rounding left); with 200 more a month,
// 10.00 and 4.70, done in two. Mortgage insurance of 10 runs while the balance is above 78 % of
// 400 (312): all three months alone, two with the extra.
TEST(LoanAndDebtEngine, CurtailmentCountsWhatTheExtraSaves) {
    LoanTerms terms = mortgage(1000, 12, 3);
    // The baseline run must drop this 50 as well. Left in, the baseline would pay only 18.56 in
    // interest, and the saving against 14.70 would be 3.86 instead of 5.37.
    terms.extraMonthlyPrincipal = usd(50); // replaced, not added to
    terms.monthlyPMI = usd(10);
    // With no value passed as the last argument, this price becomes the baseline for both the 78 %
    // and the 80 % limit.
    terms.purchasePrice = usd(400);
    const auto impact =
        engine::analyzeCurtailmentImpact(usd(1000), terms, usd(-200), LocalDate(2024, 2, 1), std::nullopt);
    ASSERT_TRUE(impact.has_value());
    // The extra was passed as -200: its sign is ignored and the magnitude is reported back.
    EXPECT_EQ(impact->extraMonthlyPrincipal, usd(200));
    EXPECT_EQ(impact->monthsSaved, 1);
    EXPECT_EQ(impact->interestSaved, usd(5.37));
    EXPECT_EQ(impact->pmiSaved, usd(10));
    EXPECT_EQ(impact->baselinePayoffDate, LocalDate(2024, 4, 1));
    EXPECT_EQ(impact->acceleratedPayoffDate, LocalDate(2024, 3, 1));
    // 80 % of the purchase price is 320: the second payment clears it.
    EXPECT_EQ(impact->acceleratedPMI80Date, LocalDate(2024, 3, 1));

    // Without an extra payment, or without a balance, there is nothing to compare, so the result
    // is empty rather than a record of zeros.
    EXPECT_EQ(engine::analyzeCurtailmentImpact(usd(1000), terms, MoneyAmount::zero(), std::nullopt, std::nullopt),
              std::nullopt);
    EXPECT_EQ(engine::analyzeCurtailmentImpact(MoneyAmount::zero(), terms, usd(200), std::nullopt, std::nullopt),
              std::nullopt);
}

TEST(LoanAndDebtEngine, EquityAndMortgageInsuranceDates) {
    LoanTerms terms = mortgage(360000, 6, 360);
    terms.monthlyPMI = usd(150);
    const auto schedule = engine::buildAmortizationSchedule(usd(350000), terms, LocalDate(2024, 6, 1), usd(400000));
    // Two values are in play. Equity uses today's 450000, giving 100000 over the 350000 owed,
    // while the insurance limits use the original 400000: a ratio of 87.5 %, with 30000 to go to
    // reach 320000.
    const auto equity = engine::analyzeEquityAndPMI(std::nullopt, usd(450000), usd(400000), usd(-350000), terms,
                                                    schedule, {});
    ASSERT_TRUE(equity.has_value());
    EXPECT_EQ(equity->currentPropertyValue, usd(450000));
    EXPECT_EQ(equity->originalValueForPMI, usd(400000));
    EXPECT_EQ(equity->loanBalance, usd(350000));
    EXPECT_EQ(equity->equityAmount, usd(100000));
    EXPECT_DOUBLE_EQ(equity->originalValueLTVPercent, 87.5);
    EXPECT_EQ(equity->principalNeededFor80LTV, usd(30000));
    EXPECT_TRUE(equity->hasActivePMI);
    ASSERT_TRUE(equity->pmi80RequestableDate && equity->pmi78AutoDropDate);
    // The balance falls to 80 % of the original value (320000) before it falls to 78 % (312000),
    // so the request date must come first.
    EXPECT_LT(*equity->pmi80RequestableDate, *equity->pmi78AutoDropDate);
    EXPECT_TRUE(equity->isUnder80LTV()) << "of today's value, while insurance still runs on the original";

    // The same schedule is passed, and it still starts at 350000, but the balance of 300000 is
    // already 75 % of the value. Both dates must be empty, so the balance is consulted before the
    // schedule, and the principal still needed stops at zero instead of reaching -20000.
    const auto paidDown = engine::analyzeEquityAndPMI(std::nullopt, std::nullopt, usd(400000), usd(300000), terms,
                                                      schedule, {});
    ASSERT_TRUE(paidDown.has_value());
    EXPECT_EQ(paidDown->currentPropertyValue, usd(400000)) << "the purchase price stands in";
    EXPECT_EQ(paidDown->pmi80RequestableDate, std::nullopt);
    EXPECT_EQ(paidDown->pmi78AutoDropDate, std::nullopt);
    EXPECT_EQ(paidDown->principalNeededFor80LTV, MoneyAmount::zero());

    EXPECT_EQ(engine::analyzeEquityAndPMI(std::nullopt, std::nullopt, std::nullopt, usd(1), terms, schedule, {}),
              std::nullopt);
    EXPECT_EQ(engine::analyzeEquityAndPMI(std::nullopt, MoneyAmount::zero(), usd(400000), usd(1), terms, schedule, {}),
              std::nullopt)
        << "a value of zero does not fall back to the purchase price";
}

TEST(LoanAndDebtEngine, EscrowAnalysisOfPropertyCosts) {
    const LocalDate today(2025, 6, 1);
    {
        const auto summary = engine::analyzeEscrowAndPropertyCosts(
            {cost(PropertyCostType::propertyTax, 2023, 4800), cost(PropertyCostType::propertyTax, 2024, 5400)},
            usd(450), today);
        ASSERT_TRUE(summary.propertyTaxTrend.has_value());
        const auto& trend = *summary.propertyTaxTrend;
        ASSERT_EQ(trend.points.size(), 2u);
        EXPECT_EQ(trend.points[0].monthlyEquivalent, usd(400));
        EXPECT_EQ(trend.points[1].monthlyEquivalent, usd(450));
        EXPECT_DOUBLE_EQ(*trend.points[1].yearOverYearPercent, 12.5);
        EXPECT_DOUBLE_EQ(*trend.totalGrowthPercent, 12.5);
        // Over a single year the compound rate equals the plain growth. It is compared with a
        // tolerance because a root is not exact in floating point.
        EXPECT_NEAR(*trend.cagrPercent, 12.5, 1e-9);
        EXPECT_EQ(trend.latestYear, 2024);
    }
    {
        // Latest escrowed tax 6000 and insurance 1800 against 600 collected: 650 required.
        const auto summary = engine::analyzeEscrowAndPropertyCosts(
            {cost(PropertyCostType::propertyTax, 2024, 3000), cost(PropertyCostType::propertyTax, 2024, 3000),
             cost(PropertyCostType::homeownersInsurance, 2024, 1800), cost(PropertyCostType::propertyTax, 2023, 5000),
             cost(PropertyCostType::floodInsurance, 2023, 600),
             cost(PropertyCostType::homeownersInsurance, 2025, 2400, false)},
            usd(600), today);
        // Each kind of cost takes its own latest escrowed year, so the homeowners premium of 2024
        // is used although a directly paid one exists for 2025. Tax needs 6000 / 12 = 500 and
        // insurance (1800 + 600) / 12 = 200, or 700 a month in all.
        EXPECT_EQ(summary.requiredMonthlyTaxEscrow, usd(500)) << "two installments of one year are summed";
        EXPECT_EQ(summary.requiredMonthlyInsuranceEscrow, usd(200)) << "homeowners 2024 plus flood 2023, each its latest";
        EXPECT_EQ(summary.monthlyEscrowDelta, usd(-100));
        EXPECT_EQ(summary.projectedAnnualShortage, usd(1200));
        // The jump has two parts: the monthly gap of 100, and the yearly shortage of 1200 repaid
        // over twelve months, another 100.
        EXPECT_EQ(summary.estimatedMonthlyPaymentJump, usd(200));
        EXPECT_TRUE(summary.hasEscrowShortageWarning());
        ASSERT_TRUE(summary.insuranceTrend.has_value());
        EXPECT_EQ(summary.insuranceTrend->points.size(), 2u) << "homeowners only; the direct premium still counts";
        ASSERT_EQ(summary.combinedEscrowYears.size(), 3u);
        EXPECT_EQ(summary.combinedEscrowYears[0].insuranceAnnual, usd(600)) << "flood counts as insurance";
        EXPECT_EQ(summary.combinedEscrowYears[2].insuranceAnnual, usd(2400));
        EXPECT_EQ(summary.combinedEscrowYears[2].totalEscrowAnnual, MoneyAmount::zero()) << "paid directly";
        // Escrow drops from 7800 in 2024 to nothing in 2025, and a year without escrow gets no
        // growth figure instead of -100 %.
        EXPECT_EQ(summary.combinedEscrowYears[2].yearOverYearEscrowPercent, std::nullopt);
        // Records come back newest year first. Ties within a year are ordered by the name of the
        // cost type, which makes the order independent of the input.
        EXPECT_EQ(summary.records.front().taxYear, 2025);
        EXPECT_EQ(summary.records[1].costType, PropertyCostType::homeownersInsurance) << "2024 by case name";
    }
    {
        const auto summary = engine::analyzeEscrowAndPropertyCosts(
            {cost(PropertyCostType::propertyTax, 2024, 6000)}, usd(700), today);
        // Collecting 700 against 500 required is a surplus. It shows as a positive delta, while
        // the shortage and the payment jump stop at zero and do not go negative.
        EXPECT_EQ(summary.monthlyEscrowDelta, usd(200));
        EXPECT_EQ(summary.projectedAnnualShortage, MoneyAmount::zero());
        EXPECT_EQ(summary.estimatedMonthlyPaymentJump, MoneyAmount::zero());
        EXPECT_EQ(summary.propertyTaxTrend->cagrPercent, std::nullopt) << "one year has no growth";
        EXPECT_EQ(summary.combinedCAGRPercent, std::nullopt);
    }
    {
        const auto summary = engine::analyzeEscrowAndPropertyCosts(
            {cost(PropertyCostType::propertyTax, 2022, 4000), cost(PropertyCostType::propertyTax, 2024, 4840)},
            MoneyAmount::zero(), today);
        // With 2023 missing, growth is measured from the previous recorded year: 4840 / 4000 is 21
        // %. The compound rate divides by calendar years, not by the number of points, so two
        // years give the square root of 1.21, or 10 % a year.
        EXPECT_DOUBLE_EQ(*summary.propertyTaxTrend->points[1].yearOverYearPercent, 21.0) << "against 2022";
        EXPECT_NEAR(*summary.combinedCAGRPercent, 10.0, 1e-9) << "over two years";
    }
    // A shortage is repaid over twelve months, 1200 / 12 = 100, and counts as running when its
    // year is the current or the previous one, seen from June 2025.
    for (const auto& [year, active] : std::vector<std::pair<int, bool>>{{2023, false}, {2024, true}, {2025, true}}) {
        const auto summary = engine::analyzeEscrowAndPropertyCosts({cost(PropertyCostType::escrowShortage, year, 1200)},
                                                                   MoneyAmount::zero(), today);
        EXPECT_EQ(summary.activeMonthlyShortageRepayment, active ? usd(100) : MoneyAmount::zero()) << year;
    }
    const auto empty = engine::analyzeEscrowAndPropertyCosts({}, usd(321), today);
    EXPECT_EQ(empty.monthlyEscrowDelta, usd(321));
    EXPECT_TRUE(empty.combinedEscrowYears.empty());

    // Amounts from documents or crafted rows add up without wrapping.
    const MoneyAmount most = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    // Three records of the same type and year are summed into one figure, which exceeds 64 bits at
    // once. The smallest possible escrow amount then strains the subtraction as well.
    PropertyCostRecord big = cost(PropertyCostType::propertyTax, 2024, 0);
    big.annualAmount = most;
    EXPECT_NO_THROW((void)engine::analyzeEscrowAndPropertyCosts({big, big, big}, MoneyAmount::fromRaw(
                                                                    std::numeric_limits<std::int64_t>::min()), today));
}

TEST(LoanAndDebtEngine, DebtPlanHandWorked) {
    // Avalanche: the 24 % card first; freed minimums roll into the next debt.
    const auto plan = engine::simulateDebtReduction({debt("B", 1000, 12, 35), debt("A", 2000, 24, 60)},
                                                    DebtPayoffStrategy::avalanche, usd(100), LocalDate(2025, 1, 31));
    ASSERT_EQ(plan.itemResults.size(), 2u);
    EXPECT_EQ(plan.itemResults[0].id, QStringLiteral("A"));
    // Interest is added before the payment. In month 1, A grows to 2040 and gets its 60 plus the
    // extra 100, leaving 1880, while B goes from 1010 to 975. Once A is gone in month 15, the full
    // 195 goes to B, which ends in month 18.
    EXPECT_EQ(plan.itemResults[0].monthsToPayoff, 15);
    EXPECT_EQ(plan.itemResults[1].monthsToPayoff, 18);
    EXPECT_EQ(plan.totalMonths, 18);
    EXPECT_EQ(plan.totalInterestPaid, usd(457.33));
    // The baseline pays each debt its own minimum and does not pass freed minimums on, so A alone
    // takes 56 months. Rolling over B's 35 would shorten it and understate the savings.
    EXPECT_EQ(plan.baselineTotalMonths, 56);
    EXPECT_EQ(plan.baselineInterestPaid, usd(1512.43));
    EXPECT_EQ(plan.totalStartingDebt, usd(3000));
    EXPECT_EQ(plan.totalMinimumPayments, usd(95));
    EXPECT_EQ(plan.debtFreeDate, LocalDate(2026, 7, 31));
    EXPECT_EQ(plan.interestSaved(), usd(1055.10));
    // One starting point plus the 56 months of the longer run.
    ASSERT_EQ(plan.trajectory.size(), 57u);
    EXPECT_EQ(plan.trajectory[0].strategyRemainingDebt, usd(3000));
    EXPECT_EQ(plan.trajectory[1].date, LocalDate(2025, 2, 28));
    // Each date counts from the start date, not from the previous point, so the day returns to 31
    // after February's 28. Loan schedules, by contrast, keep the clamped day.
    EXPECT_EQ(plan.trajectory[2].date, LocalDate(2025, 3, 31));
    // The strategy is finished after month 18, but its points continue at zero so that both curves
    // cover the same months.
    EXPECT_EQ(plan.trajectory[30].strategyRemainingDebt, MoneyAmount::zero());
    EXPECT_TRUE(plan.trajectory[30].baselineRemainingDebt.isPositive());
}

TEST(LoanAndDebtEngine, SnowballPaysTheSmallestBalanceFirstWhateverItsRate) {
    // No interest, so every month is plain subtraction. 175 a month in all (100 extra and both
    // minimums): the 300 card takes its 25 and the rest of the 175 after the loan's 50, and is gone
    // in month 3 (275, 150, then 25 with 75 over for the loan); the loan, 1,050 after three
    // minimums, then takes 75 and 175 a month: 975, 800, 625, 450, 275, 100, 0 in month 9.
    const auto plan = engine::simulateDebtReduction({debt("loan", 1200, 0, 50), debt("card", 300, 0, 25)},
                                                    DebtPayoffStrategy::snowball, usd(100), LocalDate(2025, 1, 15));
    ASSERT_EQ(plan.itemResults.size(), 2u);
    // The loan was passed in first, so this also shows that results do not follow the input order.
    EXPECT_EQ(plan.itemResults[0].id, QStringLiteral("card"));
    EXPECT_EQ(plan.itemResults[0].monthsToPayoff, 3);
    EXPECT_EQ(plan.itemResults[0].payoffDate, LocalDate(2025, 4, 15));
    EXPECT_EQ(plan.itemResults[1].id, QStringLiteral("loan"));
    EXPECT_EQ(plan.itemResults[1].monthsToPayoff, 9);
    EXPECT_EQ(plan.totalMonths, 9);
    EXPECT_EQ(plan.totalInterestPaid, MoneyAmount::zero());
    ASSERT_GE(plan.trajectory.size(), 4u);
    // Only the loan is left: 1200 less three minimums of 50 is 1050, less the 75 the card did not
    // need in month 3.
    EXPECT_EQ(plan.trajectory[3].strategyRemainingDebt, usd(975));
}

TEST(LoanAndDebtEngine, DebtPlanOrderAndLimits) {
    const auto avalanche = engine::simulateDebtReduction({debt("big", 900, 18, 30), debt("small", 400, 18, 30)},
                                                         DebtPayoffStrategy::avalanche, usd(50), LocalDate(2025, 1, 1));
    EXPECT_EQ(avalanche.itemResults[0].id, QStringLiteral("small")) << "equal rates: smaller balance first";
    const auto snowball = engine::simulateDebtReduction({debt("low", 500, 9, 30), debt("high", 500, 22, 30)},
                                                        DebtPayoffStrategy::snowball, usd(50), LocalDate(2025, 1, 1));
    EXPECT_EQ(snowball.itemResults[0].id, QStringLiteral("high")) << "equal balances: higher rate first";

    // A debt with no balance is left out of the plan, so there are no results or trajectory
    // points, and both debt-free dates are the start date itself.
    const auto none = engine::simulateDebtReduction({debt("paid", 0, 10, 30)}, DebtPayoffStrategy::snowball,
                                                    usd(-25), LocalDate(2025, 5, 5));
    EXPECT_EQ(none.debtFreeDate, LocalDate(2025, 5, 5));
    EXPECT_EQ(none.baselineDebtFreeDate, LocalDate(2025, 5, 5));
    EXPECT_EQ(none.totalMonths, 0);
    EXPECT_TRUE(none.itemResults.empty() && none.trajectory.empty());
    EXPECT_EQ(none.extraMonthlyPayment, usd(-25)) << "kept as passed when there is nothing to plan";

    // With no extra money, the plan can gain only from the 50 freed when debt a is paid. Debt b
    // hardly moves without it: its first month's interest is 37.50 against a minimum of 40.
    const auto rollOnly = engine::simulateDebtReduction({debt("a", 300, 10, 50), debt("b", 3000, 15, 40)},
                                                        DebtPayoffStrategy::snowball, MoneyAmount::zero(),
                                                        LocalDate(2025, 1, 1));
    EXPECT_LE(rollOnly.totalMonths, rollOnly.baselineTotalMonths);

    // Minimums below the interest never pay off: both runs stop at 480 months.
    const auto stuck = engine::simulateDebtReduction({debt("stuck", 10000, 24, 100)}, DebtPayoffStrategy::avalanche,
                                                     MoneyAmount::zero(), LocalDate(2025, 1, 1));
    EXPECT_EQ(stuck.baselineTotalMonths, 480);
    // At 2 % a month the interest is 200 against a payment of 100, so the balance keeps growing. A
    // result of 480 months with a payoff date 40 years out therefore marks the limit, not a debt
    // that was repaid.
    EXPECT_EQ(stuck.itemResults[0].monthsToPayoff, 480);
    EXPECT_EQ(stuck.itemResults[0].payoffDate, LocalDate(2065, 1, 1));

    // Crafted rates and balances run to the month limit without overflowing.
    const MoneyAmount most = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    // Fifty balances at the largest amount overflow any plain 64-bit sum, and the rates alternate
    // between NaN and 1e300. The minimum of one raw unit is far too small to repay anything.
    std::vector<DebtAccountInput> crafted;
    for (int i = 0; i < 50; ++i)
        crafted.push_back(DebtAccountInput::make(QString::number(i), QStringLiteral("x"), most,
                                                 i % 2 ? 1e300 : std::nan(""), MoneyAmount::fromRaw(1)));
    DebtReductionPlan wild;
    ASSERT_NO_THROW(wild = engine::simulateDebtReduction(crafted, DebtPayoffStrategy::avalanche, most,
                                                         LocalDate(2025, 1, 1)));
    EXPECT_EQ(wild.baselineTotalMonths, 480);
    // A total that wrapped around would show up as a negative amount, so the sign is checked at
    // every point.
    for (const DebtTrajectoryPoint& point : wild.trajectory)
        EXPECT_FALSE(point.baselineRemainingDebt.isNegative());
}
