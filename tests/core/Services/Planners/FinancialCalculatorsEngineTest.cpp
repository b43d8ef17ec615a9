/*
 * Checks the planners' arithmetic, starting with the conversion from double to money that the
 * expected amounts below lean on. Loan payments are compared with a closed formula worked out
 * here, and the affordable loan is checked by feeding its answer back into the payment. The car,
 * inflation, tax yield, paycheck and investment comparisons use hand-worked amounts and relations
 * between result members. Odd inputs such as NaN, infinity, negative amounts and zero terms are
 * compared with the ordinary input they count as. Dates are passed in, so no result hangs on the
 * day of the run.
 */
#include "Services/Planners/FinancialCalculatorsEngine.h"

#include "Models/Values/DoubleMoney.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ledra;
namespace calc = ledra::FinancialCalculatorsEngine;

namespace {

// Dereferences the parsed result unchecked, so the text must be a readable amount.
MoneyAmount usd(const char* text) { return *MoneyAmount::parsing(QString::fromLatin1(text)); }
MoneyAmount cents(std::int64_t value) { return MoneyAmount::cents(value); }

// The standard level payment P r / (1 - (1 + r)^-n), in cents half away from zero.
std::int64_t standardPaymentCents(double principal, double aprPercent, int months) {
    // The rate must not be zero, or the formula divides 0 by 0; the 0 % cases below are therefore
    // written out by hand. For 1,000 at 18 % over 12 months, r is 0.015 and the payment 15 /
    // 0.163613 = 91.68, returned as 9168.
    const double r = aprPercent / 100.0 / 12.0;
    return std::llround(principal * r / (1.0 - std::pow(1.0 + r, -months)) * 100.0);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(DoubleMoneyTest, RoundsThroughTheShortestTextAndHoldsAtTheRangeEnds) {
    // 0.125 is a tie at the cent only after the ten-thousandth step: half away from zero.
    EXPECT_EQ(DoubleMoney::toCents(0.125), cents(13));
    EXPECT_EQ(DoubleMoney::toCents(-0.125), cents(-13));
    // 1.00005 is exactly a ten-thousandth tie in its shortest text: half to even gives 1.0000.
    EXPECT_EQ(DoubleMoney::toCents(1.00005), cents(100));
    // The sum is 0.30000000000000004 in binary; the stray last digits must not reach the cents.
    EXPECT_EQ(DoubleMoney::toCents(0.1 + 0.2), cents(30));
    EXPECT_EQ(DoubleMoney::toCents(1e-300), MoneyAmount::zero());
    EXPECT_EQ(DoubleMoney::toCents(kNaN), MoneyAmount::zero());
    const MoneyAmount highest = DoubleMoney::toCents(kInf);
    // Money is stored in ten-thousandths, so a whole cent is a multiple of 100. Together with the
    // next check this leaves one possible value, 9223372036854775800, the largest whole cent that
    // fits in 64 bits.
    EXPECT_EQ(highest.rawValue() % 100, 0);
    EXPECT_GT(highest.rawValue(), std::numeric_limits<std::int64_t>::max() - 100);
    EXPECT_EQ(DoubleMoney::toCents(1e300), highest);
    // The low end mirrors the high one, so negating either end cannot overflow.
    EXPECT_EQ(DoubleMoney::toCents(-kInf), highest.negated());
    EXPECT_EQ(highest.roundedToCents(), highest);
}

TEST(FinancialCalculatorsTest, LoanPaymentMatchesTheStandardFormula) {
    struct Case {
        const char* principal;
        double apr;
        int months;
    };
    for (const Case& c :
         {Case{"250000", 6.5, 360}, Case{"31500", 7.25, 60}, Case{"1000", 18, 12}, Case{"1234567.89", 3.125, 180}}) {
        SCOPED_TRACE(c.principal);
        const calc::LoanPaymentResult result = calc::loanPayment(usd(c.principal), c.apr, c.months);
        const double principal = DoubleMoney::units(usd(c.principal));
        // The payment must match to the cent; the ratio below is a double and gets a small
        // tolerance instead.
        EXPECT_EQ(result.monthlyPayment, cents(standardPaymentCents(principal, c.apr, c.months)));
        EXPECT_EQ(result.totalInterest, result.totalPayments - usd(c.principal));
        EXPECT_NEAR(result.interestToPrincipalRatioPct, DoubleMoney::units(result.totalInterest) / principal * 100.0,
                    1e-9);
    }
    // 250,000 at 6.5 % over 30 years: the lender's 1,580.17 a month.
    EXPECT_EQ(calc::loanPayment(usd("250000"), 6.5, 360).monthlyPayment, usd("1580.17"));
}

TEST(FinancialCalculatorsTest, LoanPaymentEdges) {
    // 0 %: 33.3333 a month, whose three payments are 99.9999, to the cent 100.00.
    const calc::LoanPaymentResult zeroRate = calc::loanPayment(usd("100"), 0, 3);
    // The total comes from the payment before it is rounded to cents: three times 33.33 would be
    // 99.99 and leave an interest of -0.01.
    EXPECT_EQ(zeroRate.monthlyPayment, usd("33.33"));
    EXPECT_EQ(zeroRate.totalPayments, usd("100"));
    EXPECT_EQ(zeroRate.totalInterest, MoneyAmount::zero());
    EXPECT_EQ(zeroRate.interestToPrincipalRatioPct, 0);

    const calc::LoanPaymentResult oneMonth = calc::loanPayment(usd("1200"), 12, 1);
    // A term below one month counts as one month: 1,200 plus 1 % is 1,212.
    EXPECT_EQ(calc::loanPayment(usd("1200"), 12, 0), oneMonth);
    EXPECT_EQ(calc::loanPayment(usd("1200"), 12, -5), oneMonth);
    EXPECT_EQ(oneMonth.monthlyPayment, usd("1212"));
    // The sign of the principal is dropped, while a zero principal gives an empty result and so no
    // division by zero in the ratio.
    EXPECT_EQ(calc::loanPayment(usd("-1200"), 12, 1), oneMonth);
    EXPECT_EQ(calc::loanPayment(MoneyAmount::zero(), 12, 60), calc::LoanPaymentResult{});
    // Rates that are not numbers count as 0 %.
    EXPECT_EQ(calc::loanPayment(usd("100"), kNaN, 3), zeroRate);
    EXPECT_EQ(calc::loanPayment(usd("100"), -kInf, 3), zeroRate);
    // A negative rate also counts as 0 %, not as a loan that shrinks by itself.
    EXPECT_EQ(calc::loanPayment(usd("100"), -4, 3), zeroRate);
}

TEST(FinancialCalculatorsTest, MaxAffordableLoanInvertsThePayment) {
    EXPECT_EQ(calc::maxAffordableLoan(MoneyAmount::zero(), 6, 360), MoneyAmount::zero());
    // Without interest the loan is simply the payments added up, 500 × 48; the annuity formula
    // would divide by zero here.
    EXPECT_EQ(calc::maxAffordableLoan(usd("500"), 0, 48), usd("24000"));
    EXPECT_EQ(calc::maxAffordableLoan(usd("-500"), 5, 48), calc::maxAffordableLoan(usd("500"), 5, 48));
    EXPECT_EQ(calc::maxAffordableLoan(usd("500"), 5, 0), calc::maxAffordableLoan(usd("500"), 5, 1));
    // Borrowing the answer costs the budget again, to within a cent.
    const MoneyAmount principal = calc::maxAffordableLoan(usd("1580.17"), 6.5, 360);
    // The budget is a rounded payment, and half a cent a month is worth about 0.79 of principal at
    // this rate and term, so the original 250,000 comes back only approximately.
    EXPECT_NEAR(DoubleMoney::units(principal), 250000.0, 2.0);
    EXPECT_EQ(calc::loanPayment(principal, 6.5, 360).monthlyPayment, usd("1580.17"));
}

TEST(FinancialCalculatorsTest, BuyingAgainstLeasing) {
    const LocalDate today(2026, 3, 31);
    // 30,000 with 5,000 down at 6 % over 60 months, compared over 36 months against a lease.
    const calc::AutoBuyVsLeaseResult result = calc::compareAutoBuyVsLease(
        usd("30000"), usd("5000"), 6, 60, 36, usd("17000"), usd("2000"), usd("350"), usd("395"), today);
    // The amount borrowed is the price less the down payment, 30,000 - 5,000.
    const std::int64_t payment = standardPaymentCents(25000, 6, 60);
    EXPECT_EQ(result.buyMonthlyPayment, cents(payment));
    // The balance after the 36th payment, by the amortisation formula.
    const double r = 0.005;
    const double level = 25000 * r / (1 - std::pow(1 + r, -60));
    // The loan grown for 36 months, less the payments grown alongside it: about 10,905 is still
    // owed, which leaves an equity near 6,095 out of the 17,000 resale.
    const double balance = 25000 * std::pow(1 + r, 36) - level * (std::pow(1 + r, 36) - 1) / r;
    EXPECT_NEAR(DoubleMoney::units(result.buyEstimatedEquityAtEnd), 17000 - balance, 0.5);
    EXPECT_NEAR(DoubleMoney::units(result.buyTotalCashOutflow), 5000 + level * 36, 0.01);
    EXPECT_EQ(result.buyNetCost, result.buyTotalCashOutflow - result.buyEstimatedEquityAtEnd);
    // 2,000 + 36 × 350 + 395 = 14,995: the first and last amounts are paid once, the middle one
    // monthly.
    EXPECT_EQ(result.leaseTotalCashOutflow, usd("14995"));
    // A lease leaves nothing to sell, so no equity is taken off its cost.
    EXPECT_EQ(result.leaseNetCost, result.leaseTotalCashOutflow);
    EXPECT_EQ(result.netSavingsBuying, result.leaseNetCost - result.buyNetCost);

    // A down payment at the price borrows nothing: the equity is the resale value.
    const calc::AutoBuyVsLeaseResult cash = calc::compareAutoBuyVsLease(
        usd("30000"), usd("31000"), 6, 60, 36, usd("17000"), usd("0"), usd("350"), usd("0"), today);
    EXPECT_EQ(cash.buyMonthlyPayment, MoneyAmount::zero());
    // The down payment counts in full even though it exceeds the price by 1,000; the loan stops at
    // zero and does not turn negative.
    EXPECT_EQ(cash.buyTotalCashOutflow, usd("31000"));
    EXPECT_EQ(cash.buyEstimatedEquityAtEnd, usd("17000"));

    // A horizon past the loan's term: every payment made, nothing owed.
    const calc::AutoBuyVsLeaseResult paidOff = calc::compareAutoBuyVsLease(
        usd("30000"), usd("5000"), 6, 36, 48, usd("15000"), usd("0"), usd("350"), usd("0"), today);
    EXPECT_EQ(paidOff.buyEstimatedEquityAtEnd, usd("15000"));
    EXPECT_NEAR(DoubleMoney::units(paidOff.buyTotalCashOutflow),
                5000 + DoubleMoney::units(calc::loanPayment(usd("25000"), 6, 36).totalPayments), 0.01);

    // A resale below the balance owed: negative equity, a net cost above the cash spent.
    const calc::AutoBuyVsLeaseResult underwater = calc::compareAutoBuyVsLease(
        usd("30000"), usd("0"), 9, 72, 12, usd("5000"), usd("0"), usd("350"), usd("0"), today);
    // After 12 of the 72 payments about 26,050 is still owed against a resale of 5,000, an equity
    // near -21,050. Subtracting that negative figure raises the net cost.
    EXPECT_TRUE(underwater.buyEstimatedEquityAtEnd.isNegative());
    EXPECT_GT(underwater.buyNetCost, underwater.buyTotalCashOutflow);
}

TEST(FinancialCalculatorsTest, InflationYieldAndPaycheck) {
    const calc::InflationPowerResult flat = calc::inflationPurchasingPower(usd("1000"), -3, 0);
    // A negative rate over zero years must leave a factor of exactly 1, so the amounts stay put
    // and both percentages are 0.
    EXPECT_EQ(flat.futureEquivalentCost, usd("1000"));
    EXPECT_EQ(flat.futurePurchasingPower, usd("1000"));
    EXPECT_EQ(flat.pastEquivalentCost, usd("1000"));
    EXPECT_EQ(flat.cumulativeInflationPct, 0);
    EXPECT_EQ(flat.purchasingPowerLostPct, 0);
    const calc::InflationPowerResult tenYears = calc::inflationPurchasingPower(usd("1000"), 3, 10);
    // 1.03^10 is 1.343916: the future cost multiplies by it, while the purchasing power and the
    // past cost both divide by it.
    EXPECT_EQ(tenYears.futureEquivalentCost, usd("1343.92"));
    EXPECT_EQ(tenYears.futurePurchasingPower, usd("744.09"));
    EXPECT_EQ(tenYears.pastEquivalentCost, tenYears.futurePurchasingPower);

    const calc::TaxEquivalentYieldResult capped = calc::taxEquivalentYield(usd("10000"), 5, 3, 60, 25);
    // The sum of 60 and 25 would be 85, but the combined rate is held at 65. That keeps the
    // divisor below at 1 - 0.65 = 0.35, well away from zero.
    EXPECT_DOUBLE_EQ(capped.combinedMarginalTaxPct, 65);
    EXPECT_DOUBLE_EQ(capped.taxEquivalentYieldPct, 3 / 0.35);
    const calc::TaxEquivalentYieldResult yield = calc::taxEquivalentYield(usd("10000"), 5, 3, 24, 5);
    EXPECT_DOUBLE_EQ(yield.combinedMarginalTaxPct, 29);
    // The treasury yield bears the federal 24 % but no state tax, so it keeps 0.76 of itself;
    // dividing by 0.71 gives the fully taxed yield that would match it.
    EXPECT_DOUBLE_EQ(yield.treasuryStateExemptEquivPct, 5 * 0.76 / 0.71);
    // 10,000 at 5 % is 500, of which 71 % is left; the tax-free 3 % below is kept whole.
    EXPECT_EQ(yield.afterTaxAnnualIncomeTaxable, usd("355"));
    EXPECT_EQ(yield.afterTaxAnnualIncomeTaxFree, usd("300"));
    // A tax rate that is not a number counts as its upper limit.
    EXPECT_EQ(calc::taxEquivalentYield(usd("10000"), 5, 3, kNaN, kInf),
              calc::taxEquivalentYield(usd("10000"), 5, 3, 50, 20));

    const calc::PaycheckBreakdownResult pay = calc::paycheckBreakdown(usd("200000"), 0, 52, 80, 20, 5);
    // Worked on the full 200,000, not on what the deductions leave: 6.2 % of a wage base of
    // 176,100 is 10,918.20, and 1.45 % of the whole is 2,900.
    EXPECT_EQ(pay.estimatedFICAAnnual, usd("13818.20"));
    // Zero hours over 52 weeks count as one hour in total, which avoids a division by zero.
    EXPECT_EQ(pay.hourlyEquivalent, usd("200000"));
    // The 80 % asked for is held at 60 %. The income taxes are then taken from the remaining
    // 80,000, at 20 % and 5 %.
    EXPECT_EQ(pay.preTaxDeductionsAnnual, usd("120000"));
    EXPECT_EQ(pay.estimatedFederalAnnual, usd("16000"));
    EXPECT_EQ(pay.estimatedStateAnnual, usd("4000"));
    // 200,000 less 120,000, 16,000, 4,000 and 13,818.20; divided by 26 this gives the biweekly
    // amount below.
    EXPECT_EQ(pay.estimatedNetAnnual, usd("46181.80"));
    EXPECT_EQ(pay.netBiweekly, usd("1776.22"));
    EXPECT_EQ(calc::paycheckBreakdown(usd("52000"), 40, 52, 0, 0, 0).hourlyEquivalent, usd("25"));
    EXPECT_EQ(calc::paycheckBreakdown(MoneyAmount::zero(), 40, 52, 5, 10, 5).effectiveTakeHomePct, 0);
    // Here a rate that is not finite counts as 0, unlike the tax yield above, where it takes the
    // upper limit.
    EXPECT_EQ(calc::paycheckBreakdown(usd("52000"), kNaN, 52, kNaN, kInf, -kInf),
              calc::paycheckBreakdown(usd("52000"), 0, 52, 0, 0, 0));
}

TEST(FinancialCalculatorsTest, ThisOrThatForward) {
    const LocalDate today(2026, 3, 31);
    const calc::ThisOrThatForwardResult once =
        calc::thisOrThatForward(QStringLiteral("  "), usd("1000"), false, 12, 3, 0, today);
    // Zero years count as one, which gives a starting point and one yearly point.
    ASSERT_EQ(once.curvePoints.size(), 2U);
    EXPECT_EQ(once.itemName, QStringLiteral("Purchase"));
    EXPECT_EQ(once.curvePoints[0].label, QStringLiteral("Now"));
    EXPECT_EQ(once.curvePoints[1].label, QStringLiteral("Yr 1"));
    // The date moves a month at a time and carries the shortened day along: March 31 becomes April
    // 30, then February 28, and stays on the 28th. One step of twelve months would have given
    // March 31.
    EXPECT_EQ(once.curvePoints[1].date, LocalDate(2027, 3, 28));
    EXPECT_EQ(once.projectedInvestedNominal, usd("1126.83")); // 1.01^12
    EXPECT_EQ(once.totalCashSpent, usd("1000"));
    EXPECT_EQ(once.opportunityGainNominal, usd("126.83"));

    const calc::ThisOrThatForwardResult monthly =
        calc::thisOrThatForward(QStringLiteral(" Latte "), usd("5"), true, 0, 0, 3, today);
    // Blank text is replaced by a default name, but other text keeps its outer spaces.
    EXPECT_EQ(monthly.itemName, QStringLiteral(" Latte "));
    // Three years of 5 a month at 0 % is 36 × 5, so the invested and the spent amounts agree.
    EXPECT_EQ(monthly.projectedInvestedNominal, usd("180"));
    EXPECT_EQ(monthly.totalCashSpent, usd("180"));
    EXPECT_DOUBLE_EQ(monthly.growthMultiple, 1);
    // The 55 years are held at 40: the starting point plus 40 yearly ones.
    EXPECT_EQ(calc::thisOrThatForward(QStringLiteral("x"), usd("5"), true, 7, 2, 55, today).curvePoints.size(), 41U);
    // A runaway return is held at the top of the range of money instead of wrapping.
    const calc::ThisOrThatForwardResult runaway =
        calc::thisOrThatForward(QStringLiteral("x"), usd("1000000"), false, 1e6, 0, 40, today);
    EXPECT_EQ(runaway.projectedInvestedNominal, DoubleMoney::toCents(kInf));
}

TEST(FinancialCalculatorsTest, ThisOrThatHistorical) {
    EXPECT_FALSE(calc::thisOrThatHistorical(QStringLiteral("spy"), usd("100"), {}).has_value());
    // The first price is the divisor for the shares bought, so a zero there gives no result even
    // though a later price is usable.
    EXPECT_FALSE(
        calc::thisOrThatHistorical(QStringLiteral("spy"), usd("100"),
                                   {{LocalDate(2024, 1, 2), MoneyAmount::zero()}, {LocalDate(2024, 1, 3), usd("5")}})
            .has_value());

    const auto single =
        calc::thisOrThatHistorical(QStringLiteral("spy"), usd("100"), {{LocalDate(2024, 1, 2), usd("3")}});
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->symbol, QStringLiteral("SPY"));
    EXPECT_EQ(single->sharesBought, ShareQuantity::fromRaw(3'333'333'333)); // 33.33333333
    // The shares are cut to eight decimals, worth 99.99999999 at 3 each; rounding to cents
    // restores the full 100.
    EXPECT_EQ(single->endingValueToday, usd("100"));
    EXPECT_EQ(single->totalReturnPct, 0);
    // A single quote spans no time, so the yearly rate must be 0 and not the result of dividing by
    // zero years.
    EXPECT_EQ(single->annualizedCAGR, 0);
    EXPECT_EQ(single->curvePoints.size(), 1U);

    // 120 points out of order: sorted, sampled every second one (60), plus the last: 61.
    std::vector<FetchedQuotePoint> history;
    // Filled from the newest week to the oldest, so the right start and end prices depend on
    // sorting. The price rises by 0.50 a week, from 100.00 to 159.50.
    for (int i = 119; i >= 0; --i)
        history.push_back({LocalDate(2020, 1, 1).addingDays(i * 7), MoneyAmount::cents(10000 + 50 * i)});
    const auto sampled = calc::thisOrThatHistorical(QStringLiteral("vti"), usd("-1000"), history);
    ASSERT_TRUE(sampled.has_value());
    EXPECT_EQ(sampled->purchaseAmount, usd("1000"));
    EXPECT_EQ(sampled->startDate, LocalDate(2020, 1, 1));
    EXPECT_EQ(sampled->startPrice, usd("100"));
    EXPECT_EQ(sampled->endPrice, usd("159.50"));
    // The sign of -1,000 is dropped, 10 shares are bought at 100, and they end at 159.50 each.
    EXPECT_EQ(sampled->endingValueToday, usd("1595"));
    EXPECT_EQ(sampled->opportunityGain, usd("595"));
    ASSERT_EQ(sampled->curvePoints.size(), 61U);
    // yearIndex holds the position in the sorted history, not a year: sample 59 is point 118, and
    // the last point, 119, is added because a step of two skips it.
    EXPECT_EQ(sampled->curvePoints[59].yearIndex, 118);
    EXPECT_EQ(sampled->curvePoints[60].yearIndex, 119);
    EXPECT_EQ(sampled->curvePoints[0].label, QStringLiteral("2020-01-01"));
    // 120 weekly points span 119 weeks, or 833 days, about 2.28 years.
    const double years = 119.0 * 7 / 365.25;
    EXPECT_NEAR(sampled->annualizedCAGR, (std::pow(1.595, 1 / years) - 1) * 100, 1e-9);
}
