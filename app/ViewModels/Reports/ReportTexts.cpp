/*
 * Turns report rows and summaries into display strings paired with semantic tints. The row
 * functions each format one record on its own, while the tile functions and totals add up or pick
 * from what they are given. Amounts pass through money() and shares through percent(), so a change
 * of format there reaches the whole set. Nothing is kept between calls. The gains estimator is the
 * one place that turns an overflow into text; elsewhere the exception goes on to the caller.
 */
#include "ViewModels/Reports/ReportTexts.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/Decimal.h"
#include "Models/Values/FixedDecimalText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillfen::reporttexts {

using ledra::MoneyAmount;

QString money(MoneyAmount amount, bool showPlusSign) {
    return amount.formatted(QStringLiteral("USD"), showPlusSign, false);
}

// The value is already in percent and is not scaled here: 12.3 with one digit gives "12.3%", while
// a fraction such as 0.5 would give "0.5%", not "50.0%".
QString percent(double value, int fractionDigits) { return shownDecimal(value, fractionDigits) + u'%'; }

QString transactionCount(std::int64_t count) { return QString::number(count) + QStringLiteral(" tx"); }

SemanticColor netTint(MoneyAmount net) { return net.isNegative() ? SemanticColor::red : SemanticColor::green; }

Row categoryRow(const ledra::CategorySpendingRow& row) {
    return {{row.categoryName},
            {transactionCount(row.transactionCount), SemanticColor::secondary},
            {percent(row.percentage, 1), SemanticColor::secondary},
            {money(row.amount)}};
}

MoneyAmount categoryTotal(const std::vector<ledra::CategorySpendingRow>& rows) {
    MoneyAmount total;
    for (const auto& row : rows)
        total += row.amount;
    return total;
}

Row payeeRow(const ledra::PayeeSpendingRow& row) {
    return {{row.payeeName},
            {transactionCount(row.transactionCount), SemanticColor::secondary},
            {percent(row.percentage, 1), SemanticColor::secondary},
            {money(row.amount)}};
}

MoneyAmount payeeTotal(const std::vector<ledra::PayeeSpendingRow>& rows) {
    MoneyAmount total;
    for (const auto& row : rows)
        total += row.amount;
    return total;
}

int payeeChartHeight(std::size_t rowCount) {
    // The count is capped before the cast, so a huge list cannot overflow the int. Six rows give
    // 168, raised to 180; seven give 196; ten or more give 280.
    return std::max(28 * static_cast<int>(std::min(rowCount, kChartedRows)), 180);
}

std::vector<Tile> cashFlowTiles(const std::vector<ledra::MonthlyCashFlowRow>& rows) {
    MoneyAmount income;
    MoneyAmount spending;
    for (const auto& row : rows) {
        income += row.income;
        spending += row.expenses;
    }
    // Net is taken from the two sums, so the three tiles agree with each other: income 500.00 and
    // spending 700.00 give a net of -200.00 in red.
    const MoneyAmount net = income - spending;
    return {{QStringLiteral("Total Income"), money(income), SemanticColor::green},
            {QStringLiteral("Total Spending"), money(spending), SemanticColor::orange},
            {QStringLiteral("Net Cash Flow"), money(net, true), netTint(net)}};
}

Row cashFlowRow(const ledra::MonthlyCashFlowRow& row) {
    const MoneyAmount net = row.net();
    return {{row.shortLabel()},
            {money(row.income), SemanticColor::green},
            {money(row.expenses), SemanticColor::orange},
            {money(net, true), netTint(net)}};
}

std::vector<Tile> netWorthTiles(const std::vector<ledra::NetWorthHistoryRow>& rows) {
    // back() on an empty vector is undefined, so this check has to come first.
    if (rows.empty())
        return {};
    // The last element is taken as the latest without looking at dates, so callers must pass the
    // rows oldest first.
    const ledra::NetWorthHistoryRow& latest = rows.back();
    return {{QStringLiteral("Total Assets"), money(latest.assets), SemanticColor::green},
            {QStringLiteral("Total Liabilities"), money(latest.liabilities), SemanticColor::orange},
            {QStringLiteral("Current Net Worth"), money(latest.netWorth),
             latest.netWorth.isNegative() ? SemanticColor::red : SemanticColor::primary}};
}

Row netWorthRow(const ledra::NetWorthHistoryRow& row) {
    return {{row.date.formattedShort()},
            {QStringLiteral("Assets ") + money(row.assets), SemanticColor::secondary},
            {QStringLiteral("Liabilities ") + money(row.liabilities), SemanticColor::orange},
            {money(row.netWorth)}};
}

std::vector<Tile> taxSummaryTiles(const ledra::TaxReportSummary& summary) {
    return {{QStringLiteral("Tax-Related Income"), money(summary.totalTaxableIncome()), SemanticColor::green},
            {QStringLiteral("Tax-Related Deductions"), money(summary.totalTaxDeductions()), SemanticColor::blue},
            {QStringLiteral("Short-Term Cap Gains"), money(summary.shortTermCapitalGains, true), SemanticColor::orange},
            {QStringLiteral("Long-Term Cap Gains"), money(summary.longTermCapitalGains, true), SemanticColor::green}};
}

MoneyAmount capitalGainsEstimate(MoneyAmount gains, double ratePercent) {
    // The finite check comes before the conversion to Decimal, so a NaN or infinite rate ends as
    // zero and not as an overflow.
    if (!gains.isPositive() || !std::isfinite(ratePercent))
        return MoneyAmount::zero();
    // The rate arrives in percent: 15 becomes 0.15, and a gain of 1,000.00 gives 150.00.
    const std::optional<ledra::Decimal> rate = ledra::Decimal::fromDouble(ratePercent / 100.0);
    if (!rate)
        throw std::overflow_error("The amount is too large to calculate with.");
    return MoneyAmount::decimal(gains.decimalValue() * *rate);
}

EstimatorTexts estimatorTexts(const ledra::TaxReportSummary& summary, double shortTermRate, double longTermRate) {
    try {
        const MoneyAmount shortTerm = capitalGainsEstimate(summary.shortTermCapitalGains, shortTermRate);
        const MoneyAmount longTerm = capitalGainsEstimate(summary.longTermCapitalGains, longTermRate);
        // The sum is worked out inside the try as well, so two estimates that fit singly but
        // overflow together also end in the catch.
        return {money(shortTerm), money(longTerm), money(shortTerm + longTerm)};
    } catch (const std::overflow_error& error) {
        // One failure blanks both estimates, even if the other could be worked out, and the
        // sentence takes the place of the total.
        return {QStringLiteral("\u2014"), QStringLiteral("\u2014"), QString::fromUtf8(error.what())};
    }
}

Row taxLineRow(const ledra::TaxLineSummaryRow& row) {
    return {{row.taxLineItem},
            {transactionCount(row.transactionCount), SemanticColor::secondary},
            {money(row.totalAmount)}};
}

} // namespace quillfen::reporttexts
