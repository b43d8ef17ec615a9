#pragma once

#include "Models/Reports/LedgerReportRows.h"
#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the ledger report views show, composed without widgets so it can be checked as a table:
// the metric tiles, the table rows and the totals. Every amount is in US dollars rounded to cents
// whatever the accounts' currencies; shares through fixedDecimalText. A total that leaves the
// range of money throws std::overflow_error with its sentence rather than showing a wrong figure.
namespace quillfen::reporttexts {

struct Tile {
    QString title{};
    QString value{};
    SemanticColor tint = SemanticColor::primary;
    std::optional<QString> subtitle{};
    bool operator==(const Tile&) const = default;
};

struct Cell {
    QString text{};
    SemanticColor tint = SemanticColor::primary;
    bool operator==(const Cell&) const = default;
};

using Row = std::vector<Cell>;

// "$1,234.56"; with the plus sign "+$1.00" for a positive amount.
[[nodiscard]] QString money(ledra::MoneyAmount amount, bool showPlusSign = false);
// printf's "%.Nf" followed by a percent sign: "12.3%".
[[nodiscard]] QString percent(double value, int fractionDigits);
// "3 tx": the abbreviation is the same for any count.
[[nodiscard]] QString transactionCount(std::int64_t count);
// Red below zero, green otherwise (zero included).
[[nodiscard]] SemanticColor netTint(ledra::MoneyAmount net);

// The donut and the bar charts show the first ten rows; the tables show all of them.
inline constexpr std::size_t kChartedRows = 10;

// Category, count, share, amount.
[[nodiscard]] Row categoryRow(const ledra::CategorySpendingRow& row);
[[nodiscard]] ledra::MoneyAmount categoryTotal(const std::vector<ledra::CategorySpendingRow>& rows);
// Payee, count, share, amount.
[[nodiscard]] Row payeeRow(const ledra::PayeeSpendingRow& row);
[[nodiscard]] ledra::MoneyAmount payeeTotal(const std::vector<ledra::PayeeSpendingRow>& rows);
// 28 points a bar for at most ten bars, never under 180.
[[nodiscard]] int payeeChartHeight(std::size_t rowCount);

// Total income, total spending, net cash flow.
[[nodiscard]] std::vector<Tile> cashFlowTiles(const std::vector<ledra::MonthlyCashFlowRow>& rows);
// Month, income, spending, net.
[[nodiscard]] Row cashFlowRow(const ledra::MonthlyCashFlowRow& row);

// The latest point's assets, liabilities and net worth; none for no points.
[[nodiscard]] std::vector<Tile> netWorthTiles(const std::vector<ledra::NetWorthHistoryRow>& rows);
// Date, assets, liabilities, net worth.
[[nodiscard]] Row netWorthRow(const ledra::NetWorthHistoryRow& row);

[[nodiscard]] std::vector<Tile> taxSummaryTiles(const ledra::TaxReportSummary& summary);
// The tax on a gain at a rate in percent, rounded half to even to ten-thousandths; zero for no
// gain or a loss. Throws std::overflow_error beyond the range of money; a rate that is not a
// finite number counts as 0.
[[nodiscard]] ledra::MoneyAmount capitalGainsEstimate(ledra::MoneyAmount gains, double ratePercent);

struct EstimatorTexts {
    QString shortTerm{};
    QString longTerm{};
    // The sum of both, or the overflow's sentence when an estimate cannot be worked out.
    QString total{};
    bool operator==(const EstimatorTexts&) const = default;
};
[[nodiscard]] EstimatorTexts estimatorTexts(const ledra::TaxReportSummary& summary, double shortTermRate,
                                            double longTermRate);
// Line, count, amount.
[[nodiscard]] Row taxLineRow(const ledra::TaxLineSummaryRow& row);

} // namespace quillfen::reporttexts
