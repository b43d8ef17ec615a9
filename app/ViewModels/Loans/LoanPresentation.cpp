/*
 * Prepares loan summaries and debt plans for display: tile and picker texts, chart rows, bar
 * segments and the extra-payment simulation. The functions keep no state and work from their
 * arguments alone. Exact money becomes a double through chartUnits, and a slider's double becomes
 * money again through wholeUnits, which drops the fraction. breakdownSegmentWidths returns one
 * width per entry in the order given, so its result pairs by position with the list from
 * breakdownEntries.
 */
#include "ViewModels/Loans/LoanPresentation.h"

#include "Services/Common/CountedNoun.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Loans/LoanType.h"
#include "Models/Values/FixedDecimalText.h"
#include "Services/Loans/LoanAndDebtEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillfen {

using ledra::MoneyAmount;

MoneyAmount largestLoanAmount() {
    // Raw amounts carry four decimals, so the last two digits are fractions of a cent and stay
    // zero.
    return MoneyAmount::fromRaw(9'999'999'999'999'900); // 999,999,999,999.99
}

namespace loantext {

QString money(MoneyAmount amount, const QString& currencyCode) { return amount.formatted(currencyCode, false, false); }

QString percent(double value, int fractionDigits, const QString& suffix) {
    // The suffix is left out as well, so the text is a bare dash and not a dash with a percent
    // sign.
    if (!std::isfinite(value))
        return QStringLiteral("—");
    return shownDecimal(value, fractionDigits) + suffix;
}

} // namespace loantext

QString loanPickerEntry(const ledra::LoanScheduleSummary& loan) {
    return loan.account.name + QStringLiteral(" (") + ledra::displayName(loan.terms.loanType) + QStringLiteral(" • ") +
           loantext::percent(loan.terms.annualInterestRate, 3) + QLatin1Char(')');
}

QString propertyPickerEntry(const ledra::LoanScheduleSummary& loan) {
    // Both the snapshot and the asset inside it can be absent, so the snapshot has to be tested
    // first.
    if (loan.equitySnapshot && loan.equitySnapshot->linkedAssetAccount)
        return loan.account.name + QStringLiteral(" ↔ ") + loan.equitySnapshot->linkedAssetAccount->name;
    return loan.account.name;
}

std::vector<LoanKPI> loanTiles(const ledra::LoanScheduleSummary& loan) {
    const QString& currency = loan.account.currencyCode;
    auto money = [&](MoneyAmount amount) { return loantext::money(amount, currency); };
    std::vector<LoanKPI> tiles;
    tiles.push_back({QStringLiteral("Remaining Principal"), money(loan.currentBalance),
                     QStringLiteral("Original: ") + money(loan.terms.originalPrincipal), LoanTint::primary});
    // HOA dues decide the second tile's title and subtitle: with dues it splits the cost into
    // mortgage and HOA, without them into principal and interest and escrow. The value shown is
    // the total housing cost either way.
    const bool withHOA = loan.monthlyHOA.isPositive();
    tiles.push_back({withHOA ? QStringLiteral("All-In Housing Cost") : QStringLiteral("Monthly Payment"),
                     money(loan.totalMonthlyHousingCost),
                     withHOA ? QStringLiteral("Mortgage ") + money(loan.totalMonthlyPayment) +
                                   QStringLiteral(" + HOA ") + money(loan.monthlyHOA)
                             : QStringLiteral("P&I ") + money(loan.monthlyPrincipalAndInterest) +
                                   QStringLiteral(" • Escrow ") + money(loan.monthlyEscrow),
                     LoanTint::primary});
    tiles.push_back({QStringLiteral("Projected Payoff"), loan.payoffDate.formattedShort(),
                     countedNoun(loan.remainingMonths, QStringLiteral("payment")) + QStringLiteral(" left"), LoanTint::green});
    tiles.push_back({QStringLiteral("Total Remaining Interest"), money(loan.totalRemainingInterest),
                     loantext::percent(loan.terms.annualInterestRate, 3, QStringLiteral("% APR")), LoanTint::orange});
    return tiles;
}

std::vector<LoanKPI> plannerTiles(const ledra::DebtReductionPlan& plan, const QString& currencyCode) {
    auto money = [&](MoneyAmount amount) { return loantext::money(amount, currencyCode); };
    std::vector<LoanKPI> tiles;
    tiles.push_back({QStringLiteral("Total Debt"), money(plan.totalStartingDebt),
                     countedNoun(static_cast<qint64>(plan.itemResults.size()), QStringLiteral("active debt")), LoanTint::primary});
    // Months gained against the baseline: 60 baseline months and 48 planned ones give 12. Zero or
    // a negative difference reads as the baseline timeline, so the tile never announces a negative
    // gain.
    const std::int64_t saved = plan.baselineTotalMonths - plan.totalMonths;
    tiles.push_back(
        {QStringLiteral("Debt-Free Date"), plan.debtFreeDate.formattedShort(),
         saved < 1 ? QStringLiteral("Baseline timeline") : countedNoun(saved, QStringLiteral("month")) + QStringLiteral(" sooner!"),
         LoanTint::green});
    const MoneyAmount interestSaved = plan.interestSaved();
    tiles.push_back({QStringLiteral("Interest Saved"), money(interestSaved),
                     QStringLiteral("Total interest: ") + money(plan.totalInterestPaid),
                     interestSaved.isPositive() ? LoanTint::green : LoanTint::secondary});
    // Only the sum can overflow, so only the value is guarded. The subtitle formats the two parts
    // separately and stays readable when the value is a dash.
    tiles.push_back({QStringLiteral("Monthly Debt Budget"),
                     loantext::orDash([&] { return money(plan.totalMinimumPayments + plan.extraMonthlyPayment); }),
                     QStringLiteral("Min ") + money(plan.totalMinimumPayments) + QStringLiteral(" + Extra ") +
                         money(plan.extraMonthlyPayment),
                     LoanTint::primary});
    return tiles;
}

std::vector<ledra::AmortizationRow> sampleAmortization(const std::vector<ledra::AmortizationRow>& rows) {
    if (rows.size() <= 60)
        return rows;
    // At least 1, because shorter lists have already returned; a step of zero would never end the
    // loop. The division rounds down: 61 to 119 rows give step 1 and are all kept, while 360 rows
    // give step 6, which keeps positions 0, 6 and so on up to 354.
    const size_t step = rows.size() / 60;
    std::vector<ledra::AmortizationRow> kept;
    for (size_t position = 0; position < rows.size(); position += step)
        kept.push_back(rows[position]);
    // Comparing payment numbers avoids adding the last row twice. With 360 rows the last position,
    // 359, was stepped over and is added as the 61st; with 121 rows and step 2, position 120 is
    // already there. Position 0 is always kept, so back() has a row to return.
    if (kept.back().paymentNumber != rows.back().paymentNumber)
        kept.push_back(rows.back());
    return kept;
}

ScheduleColumns scheduleColumns(const ledra::LoanScheduleSummary& loan) {
    // The first row alone decides whether the LTV column shows. The empty test must come first,
    // since front() needs a row.
    return ScheduleColumns{.pmi = loan.terms.monthlyPMI.isPositive(),
                           .ltv = !loan.schedule.empty() && loan.schedule.front().ltvPercent.has_value()};
}

std::vector<LoanBreakdownEntry> breakdownEntries(const ledra::LoanScheduleSummary& loan) {
    const std::optional<ledra::AmortizationRow>& next = loan.nextPaymentBreakdown;
    // The sums are of amounts the engine produced from one payment; they stay within range, but a
    // damaged row must not take the screen down, so an overflowing part is left out.
    auto sumOrZero = [](MoneyAmount a, MoneyAmount b) {
        try {
            return a + b;
        } catch (const std::overflow_error&) {
            return MoneyAmount::zero();
        }
    };
    const MoneyAmount principal = next ? sumOrZero(next->principalPaid, next->extraPrincipalPaid) : MoneyAmount::zero();
    // Tells whether escrow is itemized. The combined escrow entry below gets an amount only when
    // this is zero, so the same money does not appear both as parts and as a whole.
    const MoneyAmount itemized = sumOrZero(loan.monthlyPropertyTaxEscrow, loan.monthlyInsuranceEscrow);
    // The order here is the order on the bar. Parts that do not apply carry zero and are dropped
    // by the filter that follows.
    const std::vector<LoanBreakdownEntry> all = {
        {QStringLiteral("Principal"), principal, LoanTint::green},
        {QStringLiteral("Interest"), next ? next->interestPaid : MoneyAmount::zero(), LoanTint::orange},
        {QStringLiteral("Property Tax"), loan.monthlyPropertyTaxEscrow, LoanTint::blue},
        {QStringLiteral("Insurance"), loan.monthlyInsuranceEscrow, LoanTint::purple},
        {QStringLiteral("Escrow"), itemized.isZero() ? loan.monthlyEscrow : MoneyAmount::zero(), LoanTint::blue},
        {QStringLiteral("PMI"), loan.monthlyPMI, LoanTint::pink},
        {QStringLiteral("HOA"), loan.monthlyHOA, LoanTint::teal},
    };
    std::vector<LoanBreakdownEntry> kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
                 [](const LoanBreakdownEntry& entry) { return entry.amount.isPositive(); });
    return kept;
}

std::vector<double> breakdownSegmentWidths(const std::vector<LoanBreakdownEntry>& entries, double width) {
    double total = 0;
    for (const LoanBreakdownEntry& entry : entries)
        total += chartUnits(entry.amount);
    // Keeps the division below away from zero when the amounts add up to nothing.
    total = std::max(total, 1.0);
    // One gap fewer than there are entries: five entries in a width of 308 leave 300. The count is
    // converted before subtracting, so an empty list does not wrap around.
    const double usable = width - 2.0 * (static_cast<double>(entries.size()) - 1.0);
    std::vector<double> widths;
    // With 300 usable and a total of 2,500.00, an entry of 1,500.00 gets 180. One of 10.00 works
    // out at 1.2 and is raised to 4, without narrowing the others.
    for (const LoanBreakdownEntry& entry : entries)
        widths.push_back(std::max(chartUnits(entry.amount) / total * usable, 4.0));
    return widths;
}

MoneyAmount wholeUnits(double units) {
    if (!std::isfinite(units) || units <= 0)
        return MoneyAmount::zero();
    // The cap keeps the conversion to a 64-bit integer in range; a double too large for the
    // integer type would be undefined behaviour.
    const double whole = std::trunc(std::min(units, 1e12));
    return MoneyAmount::dollars(static_cast<std::int64_t>(whole));
}

std::optional<ledra::CurtailmentImpactSummary> simulateCurtailment(const ledra::LoanScheduleSummary& loan,
                                                                   double extraDollars, ledra::LocalDate today) {
    // A slider value below one whole unit, such as 0.75, becomes zero here and gives no
    // simulation.
    const MoneyAmount extra = wholeUnits(extraDollars);
    if (!extra.isPositive())
        return std::nullopt;
    // The property value handed to the engine: the snapshot's original value when there is a
    // snapshot, else the purchase price from the terms, which may be absent.
    const std::optional<MoneyAmount> baseline =
        loan.equitySnapshot ? std::optional<MoneyAmount>(loan.equitySnapshot->originalValueForPMI)
                            : loan.terms.purchasePrice;
    return ledra::LoanAndDebtEngine::analyzeCurtailmentImpact(loan.currentBalance, loan.terms, extra,
                                                              ledra::LoanAndDebtEngine::nextScheduledPayment(loan.terms, today),
                                                              baseline);
}

double chartUnits(MoneyAmount amount) {
    // Both sides are converted before dividing, so the fraction survives: raw 1,234,500 gives
    // 123.45.
    return static_cast<double>(amount.rawValue()) / static_cast<double>(MoneyAmount::kScale);
}

} // namespace quillfen
