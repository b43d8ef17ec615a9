/*
 * Each calculator follows the same path: the helpers of the unnamed namespace pull the arguments
 * into range, the figures are worked out, and a result struct is filled with whole-cent money. Two
 * kinds of arithmetic run side by side. Growth, rates and percentages use doubles, while totals,
 * differences and share values use exact decimals so that they agree to the cent. Level loan
 * payments and the amortization schedule come from LoanAndDebtEngine. The calculators share no
 * state, so they can be called in any order.
 */
#include "Services/Planners/FinancialCalculatorsEngine.h"

#include "Models/Loans/LoanTerms.h"
#include "Models/Values/DoubleMoney.h"
#include "Services/Loans/LoanAndDebtEngine.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ledra::FinancialCalculatorsEngine {

namespace {

using DoubleMoney::toCents;

// An amount's magnitude in currency units.
double unitsOf(MoneyAmount amount) { return DoubleMoney::units(amount.magnitude()); }

// Any figure that is not a finite number counts as 0.
double finite(double value) { return std::isfinite(value) ? value : 0.0; }

// A rate that must not be negative: negatives and non-finite rates count as 0.
double nonNegative(double rate) { return std::max(finite(rate), 0.0); }

// A percent clamped to [low, high]; a non-finite one counts as 0.
double clampedRate(double rate, double low, double high) { return std::clamp(finite(rate), low, high); }

// A tax rate clamped to [0, high]; a non-finite one counts as the upper limit, the most
// conservative reading of a rate typed beyond any bound.
double clampedTaxRate(double rate, double high) { return std::isfinite(rate) ? std::clamp(rate, 0.0, high) : high; }

// The largest whole-cent amount of a sign, for exact products beyond any Decimal.
MoneyAmount heldAtEnd(bool negative) { return DoubleMoney::toCents(negative ? -HUGE_VAL : HUGE_VAL); }

// a x n on exact decimals, as money to the ten-thousandth, rounded to cents; held at the range's ends.
MoneyAmount decimalTimesCount(MoneyAmount amount, std::int64_t count) {
    // A product too large for a Decimal surfaces as an overflow_error, which is turned into the
    // end of the money range instead of reaching the caller.
    try {
        return DoubleMoney::toCents(amount.decimalValue() * Decimal(count));
    } catch (const std::overflow_error&) {
        // The product is negative when exactly one factor is, so the two sign tests differ only
        // for a negative result.
        return heldAtEnd(amount.isNegative() != (count < 0));
    }
}

// a - b to cents; held at the range's ends.
MoneyAmount differenceToCents(MoneyAmount a, MoneyAmount b) {
    return DoubleMoney::toCents(a.decimalValue() - b.decimalValue());
}

// Adds on exact decimals and rounds once at the end, so parts below a cent add up before they are
// rounded: 0.004 + 0.004 gives 0.01, where rounding each one first would give 0.00.
MoneyAmount sumToCents(std::initializer_list<MoneyAmount> amounts) {
    Decimal total;
    for (MoneyAmount amount : amounts)
        total += amount.decimalValue();
    return DoubleMoney::toCents(total);
}

// A curve point's date a whole number of years on: the same month, the day at most the 28th so
// that every year has it.
LocalDate yearsOn(const LocalDate& today, std::int64_t years) {
    // From 2024-02-29 one year on is 2025-02-28. The cap applies to every month, so the 31st of
    // January also moves to the 28th.
    return LocalDate{today.year + years, today.month, std::min<std::int64_t>(today.day, 28)};
}

// q x price on exact decimals, rounded once half to even to ten-thousandths, then to cents; held at
// the range's ends.
MoneyAmount quotientTimes(const Decimal& shares, MoneyAmount price) {
    try {
        return DoubleMoney::toCents(shares.multiplied(price.decimalValue(), 4, RoundingMode::halfEven));
    } catch (const std::overflow_error&) {
        return heldAtEnd(shares.isNegative() != price.isNegative());
    }
}

} // namespace

// The engine's payment keeps its fractions of a cent until the totals are done, and only the
// reported monthly figure is rounded. The total can therefore differ by some cents from the
// reported payment times the term.
LoanPaymentResult loanPayment(MoneyAmount principal, double annualAPRPercent, std::int64_t termMonths) {
    const MoneyAmount p = principal.magnitude();
    const std::int64_t n = std::max<std::int64_t>(termMonths, 1);
    const double rate = nonNegative(annualAPRPercent);
    const MoneyAmount payment = LoanAndDebtEngine::monthlyPrincipalAndInterest(p, rate, n);

    LoanPaymentResult result;
    result.totalPayments = decimalTimesCount(payment, n);
    result.totalInterest = differenceToCents(result.totalPayments, p);
    // Rounding the payment down can leave the total just short of the principal: 0.3333 over 300
    // months is 99.99 against 100.00 borrowed. That reads as no interest, not as a negative one.
    if (result.totalInterest.isNegative())
        result.totalInterest = MoneyAmount::zero();
    // A zero principal would be a division by zero, so the ratio keeps its default of 0. Interest
    // of 3,000 on 20,000 gives 15.
    if (!principal.isZero())
        result.interestToPrincipalRatioPct =
            result.totalInterest.decimalValue().divided(p.decimalValue(), 12, RoundingMode::halfEven).toDouble() *
            100.0;
    result.monthlyPayment = payment.roundedToCents();
    return result;
}

// Inverts the level payment formula: the principal is the present value of n equal payments,
// budget x (1 - (1 + r)^-n) / r. A budget of 500 at 6 % over 60 months has r = 0.005 and supports
// a loan of about 25,863.
MoneyAmount maxAffordableLoan(MoneyAmount monthlyPaymentBudget, double annualAPRPercent, std::int64_t termMonths) {
    const double budget = unitsOf(monthlyPaymentBudget);
    if (budget == 0)
        return MoneyAmount::zero();
    const double r = nonNegative(annualAPRPercent) / 100.0 / 12.0;
    const double n = static_cast<double>(termMonths > 0 ? termMonths : 1);
    double principal = 0;
    // At a zero rate the formula below is 0 / 0, and close to zero the subtraction loses its
    // digits. Budget times months is the limit it approaches.
    if (r < 1e-9)
        principal = budget * n;
    else
        principal = std::max(budget * (1.0 - std::pow(1.0 + r, -n)) / r, 0.0);
    return toCents(principal);
}

// Puts both choices on the same horizon. Buying costs the cash paid up to then less the equity
// left in the vehicle, and leasing costs all the cash paid, since nothing is owned at the end.
AutoBuyVsLeaseResult compareAutoBuyVsLease(MoneyAmount vehiclePrice, MoneyAmount buyDownPayment, double buyAPRPercent,
                                           std::int64_t buyLoanMonths, std::int64_t horizonMonths,
                                           MoneyAmount estimatedResaleValueAtHorizon, MoneyAmount leaseDownPayment,
                                           MoneyAmount leaseMonthlyPayment, MoneyAmount leaseDispositionFee,
                                           const LocalDate& today) {
    // A down payment at or above the price leaves nothing to borrow. The signed difference is kept
    // beside the floored one because the schedule below is built only for a positive financed
    // amount.
    const MoneyAmount financed = differenceToCents(vehiclePrice.magnitude(), buyDownPayment.magnitude());
    const MoneyAmount borrowed = financed.isNegative() ? MoneyAmount::zero() : financed;
    const std::int64_t loanMonths = std::max<std::int64_t>(buyLoanMonths, 1);
    const std::int64_t horizon = std::max<std::int64_t>(horizonMonths, 1);
    const double rate = nonNegative(buyAPRPercent);

    const MoneyAmount payment = borrowed.isZero()
                                    ? MoneyAmount::zero()
                                    : LoanAndDebtEngine::monthlyPrincipalAndInterest(borrowed, rate, loanMonths);
    // Payments stop at whichever comes first, the end of the loan or the horizon: a 60-month loan
    // over 36 months counts 36 payments, a 24-month loan counts 24.
    const MoneyAmount paid = decimalTimesCount(payment, std::min(loanMonths, horizon));

    MoneyAmount balanceAtHorizon;
    // Only a loan that outlasts the horizon still has a balance to set against the resale value.
    // As the horizon is at least 1, buyLoanMonths is above 1 here and equals loanMonths.
    if (buyLoanMonths > horizon && financed.isPositive()) {
        LoanTerms terms;
        // The schedule builder takes a full loan record, so one is filled in just for this call.
        // It is a local value, and a fresh id and a fixed account id are enough for it.
        terms.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        terms.accountId = QStringLiteral("calc");
        terms.loanType = LoanType::autoLoan;
        terms.originalPrincipal = borrowed;
        terms.annualInterestRate = rate;
        terms.termMonths = loanMonths;
        terms.startDate = today;
        terms.createdAt = QDateTime::currentDateTimeUtc();
        terms.updatedAt = terms.createdAt;
        const std::vector<AmortizationRow> rows =
            LoanAndDebtEngine::buildAmortizationSchedule(borrowed, terms, std::nullopt, std::nullopt);
        // The balance after month h is read at index h - 1, so a 36-month horizon reads row 35.
        // The size check keeps the index inside a schedule that comes back shorter.
        if (static_cast<std::int64_t>(rows.size()) >= horizon)
            balanceAtHorizon = rows[static_cast<std::size_t>(horizon - 1)].remainingBalance;
    }

    AutoBuyVsLeaseResult result;
    result.buyTotalCashOutflow = sumToCents({buyDownPayment.magnitude(), paid});
    result.buyEstimatedEquityAtEnd = differenceToCents(estimatedResaleValueAtHorizon.magnitude(), balanceAtHorizon);
    // With 23,000 paid, a resale value of 15,000 and 6,000 still owed, the equity is 9,000 and
    // buying costs 14,000 net. Against a lease costing 16,000, buying saves 2,000.
    result.buyNetCost = differenceToCents(result.buyTotalCashOutflow, result.buyEstimatedEquityAtEnd);
    const MoneyAmount leasePayments = decimalTimesCount(leaseMonthlyPayment.magnitude(), horizon);
    result.leaseTotalCashOutflow =
        sumToCents({leaseDownPayment.magnitude(), leasePayments, leaseDispositionFee.magnitude()});
    result.leaseNetCost = result.leaseTotalCashOutflow;
    result.buyMonthlyPayment = payment.roundedToCents();
    result.netSavingsBuying = differenceToCents(result.leaseNetCost, result.buyNetCost);
    return result;
}

InflationPowerResult inflationPurchasingPower(MoneyAmount amountToday, double annualInflationPct, std::int64_t years) {
    const double amount = unitsOf(amountToday);
    const double inflation = nonNegative(annualInflationPct) / 100.0;
    const double n = static_cast<double>(years > 0 ? years : 1);
    // Inflation is held at 0 or more, so the factor is at least 1 and can be divided by. At 3 %
    // over 10 years it is about 1.3439: 1,000 today costs 1,343.92 then, while 1,000 kept as cash
    // buys what 744.09 buys now.
    const double factor = std::pow(1.0 + inflation, n);

    InflationPowerResult result;
    result.futureEquivalentCost = toCents(amount * factor);
    result.futurePurchasingPower = toCents(amount / factor);
    // Looking back over the same number of years at the same rate is the same division by the
    // factor, so both fields hold one value.
    result.pastEquivalentCost = result.futurePurchasingPower;
    result.cumulativeInflationPct = (factor - 1.0) * 100.0;
    result.purchasingPowerLostPct = (1.0 - 1.0 / factor) * 100.0;
    return result;
}

TaxEquivalentYieldResult taxEquivalentYield(MoneyAmount investmentAmount, double taxableYieldPct,
                                            double taxFreeYieldPct, double federalMarginalPct, double stateTaxPct) {
    const double federal = clampedTaxRate(federalMarginalPct, 50) / 100.0;
    const double state = clampedTaxRate(stateTaxPct, 20) / 100.0;
    // The two limits can add up to 70 %, so the sum is capped again at 65 %. That keeps 1 -
    // combined at 0.35 or more for the divisions below.
    const double combined = std::min(federal + state, 0.65);
    // The yields themselves are not clamped.
    const double taxable = finite(taxableYieldPct);
    const double taxFree = finite(taxFreeYieldPct);

    TaxEquivalentYieldResult result;
    result.combinedMarginalTaxPct = combined * 100.0;
    // With 24 % federal and 6 % state tax, 30 % in all, a tax-free 3.5 % matches a taxable 5 %,
    // and a taxable 5 % keeps 3.5 %.
    result.taxEquivalentYieldPct = taxFree / (1.0 - combined);
    result.taxableAfterTaxYieldPct = taxable * (1.0 - combined);
    // Treats the taxable yield as free of state tax only: what is left after federal tax is scaled
    // up to the fully taxed yield that would leave as much. At the same rates, 5 % becomes 5 x
    // 0.76 / 0.70, about 5.43 %.
    result.treasuryStateExemptEquivPct = taxable * (1.0 - federal) / (1.0 - combined);
    const double amount = unitsOf(investmentAmount);
    result.afterTaxAnnualIncomeTaxable = toCents(result.taxableAfterTaxYieldPct / 100.0 * amount);
    result.afterTaxAnnualIncomeTaxFree = toCents(taxFree / 100.0 * amount);
    return result;
}

// For 100,000 with 10 % to retirement, 12 % federal and 5 % state tax: 10,000 is set aside, the
// taxes on the remaining 90,000 are 10,800 and 4,500, FICA is 7,650, and 67,050 or 67.05 % is
// taken home.
PaycheckBreakdownResult paycheckBreakdown(MoneyAmount annualGrossSalary, double hoursPerWeek, double weeksPerYear,
                                          double preTaxRetirementPct, double effectiveFederalPct, double stateTaxPct) {
    constexpr double kSocialSecurityWageBase = 176'100.0;
    const double gross = unitsOf(annualGrossSalary);
    const double hours = finite(hoursPerWeek) * finite(weeksPerYear);
    // Below one hour a year, missing or non-finite hours included, the whole salary stands as the
    // hourly figure instead of being divided by zero or by a tiny number.
    const double hourly = hours >= 1 ? gross / hours : gross;
    const double preTax = gross * clampedRate(preTaxRetirementPct, 0, 60) / 100.0;
    const double taxable = std::max(gross - preTax, 0.0);
    const double federal = taxable * clampedRate(effectiveFederalPct, 0, 45) / 100.0;
    const double state = taxable * clampedRate(stateTaxPct, 0, 15) / 100.0;
    // FICA is taken on the full gross, before the retirement share comes off. The Medicare part
    // has no ceiling, while the Social Security part stops at the wage base: 200,000 gives 2,900 +
    // 10,918.20 = 13,818.20.
    const double fica = gross * 0.0145 + std::min(gross, kSocialSecurityWageBase) * 0.062;
    const double net = std::max(gross - preTax - federal - state - fica, 0.0);

    PaycheckBreakdownResult result;
    result.grossAnnual = toCents(gross);
    result.hourlyEquivalent = toCents(hourly);
    result.preTaxDeductionsAnnual = toCents(preTax);
    result.estimatedFederalAnnual = toCents(federal);
    result.estimatedStateAnnual = toCents(state);
    result.estimatedFICAAnnual = toCents(fica);
    result.estimatedNetAnnual = toCents(net);
    // Each period's figure is divided from the unrounded net and rounded by itself, so twelve
    // monthly amounts need not add up to the annual one to the cent.
    result.netMonthly = toCents(net / 12.0);
    result.netBiweekly = toCents(net / 26.0);
    result.netWeekly = toCents(net / 52.0);
    result.effectiveTakeHomePct = gross == 0 ? 0.0 : net / gross * 100.0;
    return result;
}

ThisOrThatForwardResult thisOrThatForward(const QString& itemName, MoneyAmount purchaseAmount, bool isRecurringMonthly,
                                          double expectedAnnualReturnPct, double inflationPct, std::int64_t years,
                                          const LocalDate& today) {
    const double amount = unitsOf(purchaseAmount);
    const std::int64_t clampedYears = std::clamp<std::int64_t>(years, 1, 40);
    const double annualReturn = finite(expectedAnnualReturnPct);
    // A loss is held at 50 % a year, which keeps the monthly growth factor positive. There is no
    // upper limit on the return.
    const double monthlyRate = annualReturn < -50.0 ? -0.5 / 12.0 : annualReturn / 100.0 / 12.0;
    const double inflation = nonNegative(inflationPct) / 100.0;

    // A single purchase is invested in full at the start. A monthly one starts from nothing, so
    // its "Now" point is zero on both lines.
    double invested = isRecurringMonthly ? 0.0 : amount;
    double spent = invested;
    ThisOrThatForwardResult result;
    result.curvePoints.push_back({QStringLiteral("Now"), today, 0, toCents(invested), toCents(spent)});
    for (std::int64_t year = 1; year <= clampedYears; ++year) {
        for (int month = 0; month < 12; ++month) {
            if (isRecurringMonthly) {
                // The balance grows before the month's amount is added, so a deposit first earns
                // in the following month. 100 a month at 12 % a year runs 100, 201, 303.01.
                invested = invested * (1.0 + monthlyRate) + amount;
                spent += amount;
            } else {
                invested *= 1.0 + monthlyRate;
            }
        }
        result.curvePoints.push_back({QStringLiteral("Yr %1").arg(year), yearsOn(today, year), year,
                                      toCents(std::max(invested, 0.0)), toCents(spent)});
    }

    result.projectedInvestedNominal = toCents(std::max(invested, 0.0));
    // Brings the final value back to today's money with yearly compounding of inflation, over the
    // clamped number of years that the loop ran.
    result.projectedInvestedReal =
        toCents(std::max(invested / std::pow(1.0 + inflation, static_cast<double>(clampedYears)), 0.0));
    result.totalCashSpent = toCents(spent);
    result.opportunityGainNominal = differenceToCents(result.projectedInvestedNominal, result.totalCashSpent);
    result.growthMultiple = spent > 0 ? invested / spent : 1.0;
    result.itemName = itemName.trimmed().isEmpty() ? QStringLiteral("Purchase") : itemName;
    return result;
}

std::optional<ThisOrThatHistoricalResult> thisOrThatHistorical(const QString& symbol, MoneyAmount purchaseAmount,
                                                               std::vector<FetchedQuotePoint> priceHistory) {
    // The history is a by-value parameter, so sorting leaves the caller's list alone. The checks
    // and prices below rely on this order, and the stable sort keeps points of one date in the
    // order given.
    std::stable_sort(priceHistory.begin(), priceHistory.end(),
                     [](const FetchedQuotePoint& a, const FetchedQuotePoint& b) { return a.date < b.date; });
    if (priceHistory.empty() || !priceHistory.front().closePrice.isPositive() ||
        !priceHistory.back().closePrice.isPositive())
        return std::nullopt;

    const MoneyAmount amount = purchaseAmount.magnitude();
    const FetchedQuotePoint& first = priceHistory.front();
    const FetchedQuotePoint& last = priceHistory.back();
    // Kept to 18 places, far finer than any share count or cent, and still within a Decimal for
    // the largest amount over the smallest price.
    const Decimal shares = amount.decimalValue().divided(first.closePrice.decimalValue(), 18, RoundingMode::halfEven);

    ThisOrThatHistoricalResult result;
    result.symbol = symbol.toUpper();
    result.purchaseAmount = amount;
    result.startDate = first.date;
    result.endDate = last.date;
    result.startPrice = first.closePrice;
    result.endPrice = last.closePrice;
    // The reported share count is rounded to 8 places and held at the largest raw value if it does
    // not fit. The money figures use the unrounded quotient, so they do not depend on this
    // rounding.
    const std::optional<std::int64_t> rawShares = shares.scaledInteger(8, RoundingMode::halfEven);
    result.sharesBought = ShareQuantity::fromRaw(rawShares.value_or(std::numeric_limits<std::int64_t>::max()));
    result.endingValueToday = quotientTimes(shares, last.closePrice);
    result.opportunityGain = differenceToCents(result.endingValueToday, amount);

    const double firstClose = DoubleMoney::units(first.closePrice);
    const double lastClose = DoubleMoney::units(last.closePrice);
    result.totalReturnPct = (lastClose - firstClose) / firstClose * 100.0;
    const double days = static_cast<double>(std::max<std::int64_t>(first.date.daysUntil(last.date), 1));
    // A span under 0.08 years, about 29 days, counts as 0.08, which limits the exponent to 12.5. A
    // 1 % gain in one day is then annualized to about 13.2 % instead of being compounded 365
    // times.
    const double spanYears = std::max(days / 365.25, 0.08);
    result.annualizedCAGR = (std::pow(lastClose / firstClose, 1.0 / spanYears) - 1.0) * 100.0;

    const std::size_t count = priceHistory.size();
    // Thins a long history for the curve. 250 closes give a step of 4 and the indices 0, 4, ...
    // 248. Integer division keeps the step at 1 up to 119 closes, so the curve can hold well over
    // 60 points.
    const std::size_t step = count < 60 ? 1 : count / 60;
    for (std::size_t index = 0; index < count; index += step) {
        const FetchedQuotePoint& point = priceHistory[index];
        // In this curve yearIndex carries the position in the sorted history, not a year, and the
        // baseline stays at the single purchase amount.
        result.curvePoints.push_back({point.date.isoString(), point.date, static_cast<std::int64_t>(index),
                                      quotientTimes(shares, point.closePrice), amount});
    }
    // The stepping can pass over the final close, as it does index 249 of 250, so that point is
    // added to make the curve end on the last date. Index 0 is always taken, so back() has an
    // element.
    if (result.curvePoints.back().date != last.date)
        result.curvePoints.push_back(
            {last.date.isoString(), last.date, static_cast<std::int64_t>(count - 1), result.endingValueToday, amount});
    return result;
}

} // namespace ledra::FinancialCalculatorsEngine
