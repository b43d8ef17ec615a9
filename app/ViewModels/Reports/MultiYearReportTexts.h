#pragma once

#include "Models/Loans/PropertyCostRecord.h"
#include "Models/Reports/MultiYearReportRows.h"
#include "Models/Tax/TaxFormRecord.h"
#include "Models/Values/LocalDate.h"
#include "ViewModels/Reports/ReportTexts.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the multi-year and audit report views and the tax preparation packet view show, composed
// without widgets: tiles, table rows and the choices each view makes from its summary.
namespace quillfen::multiyeartexts {

using reporttexts::Cell;
using reporttexts::Row;
using reporttexts::Tile;

// Income-to-tax trend.
[[nodiscard]] std::vector<Tile> incomeToTaxTiles(const ledra::IncomeToTaxReportSummary& summary);
[[nodiscard]] Row incomeToTaxRow(const ledra::IncomeToTaxYearRow& row);

// Category inflation: the years and rows the matrix and the chart take, and the cost driver.
struct InflationLayout {
    // The summary's latest year, or today's year when it names none.
    std::int64_t latestYear = 0;
    std::optional<std::int64_t> previousYear{};
    // The last four years of the summary.
    std::vector<std::int64_t> matrixYears{};
    // The first eight rows go into the chart.
    std::size_t chartRowCount = 0;
    // The row with the greatest rise among those with a rise and at least 100.00 the year before;
    // the first of equal rises.
    std::optional<std::size_t> costDriver{};
    // While the latest year is in progress, the two compared years' columns, tiles and bars hold
    // the compared spans, headed "2027 to Jan 2" and "2026 to Jan 2"; the years before stay whole,
    // headed "2025 full year". None while whole years compare.
    std::optional<QString> latestSpanTitle{};
    std::optional<QString> previousSpanTitle{};
    // Why there is no overall change while the previous span has no spending ("No spending from
    // Jan 1 to Jan 2, 2026 to compare with").
    std::optional<QString> noPreviousSpending{};
    bool operator==(const InflationLayout&) const = default;
};
// Days in the locale named, the user's by default.
[[nodiscard]] InflationLayout inflationLayout(const ledra::CategoryInflationSummary& summary,
                                              const ledra::LocalDate& today, const QString& localeName = {});
// A matrix year's heading: the year, or while the latest year is in progress what its column holds.
[[nodiscard]] QString inflationYearTitle(const InflationLayout& layout, std::int64_t year);
[[nodiscard]] std::vector<Tile> inflationTiles(const ledra::CategoryInflationSummary& summary,
                                               const InflationLayout& layout);
// While the latest year is in progress, the line that says which spans its changes compare: the
// year to the day, against 1 January to that day of the previous year ("2027 to Jun 15 against
// Jan 1 – Jun 15, 2026" in US English, "2027 to 1 Jan against 1 Jan 2026" in British English on
// New Year's Day); none while whole years compare. Dates in the locale named.
[[nodiscard]] std::optional<QString> inflationSpanLine(const ledra::CategoryInflationSummary& summary,
                                                       const QString& localeName);
// "Top Categories: 2024 vs. 2025".
[[nodiscard]] QString inflationChartHeading(const InflationLayout& layout);
[[nodiscard]] QStringList inflationHeader(const InflationLayout& layout);
[[nodiscard]] Row inflationRow(const ledra::CategoryInflationRow& row, const InflationLayout& layout);

// Reimbursable audit.
[[nodiscard]] std::vector<Tile> reimbursableTiles(const ledra::ReimbursableAuditSummary& audit);
[[nodiscard]] Row reimbursableYearRow(const ledra::ReimbursableYearRow& row);
struct OpenItemTexts {
    QString date{};
    QString payee{};
    // "Forgotten? 45d", only for an item that looks forgotten.
    std::optional<QString> badge{};
    // The account and the report the item is on, or "Unassigned to any report".
    QString detail{};
    QString status{};
    QString amount{};
    SemanticColor amountTint = SemanticColor::primary;
    bool operator==(const OpenItemTexts&) const = default;
};
[[nodiscard]] OpenItemTexts openItemTexts(const ledra::ReimbursableUnreimbursedItem& item);

// The tax preparation packet view.
[[nodiscard]] QString packetTitle(std::int64_t taxYear);
[[nodiscard]] std::vector<Tile> packetTiles(const ledra::TaxPrepPacketSummary& packet);
[[nodiscard]] QString packetFormsHeading(const ledra::TaxPrepPacketSummary& packet);
[[nodiscard]] QString packetNoFormsNote(std::int64_t taxYear);
// The tax hub's line for a year whose figures come from another year's built-in tables; none when
// the packet has no hub figures or they are worked with the year's own tables.
[[nodiscard]] std::optional<QString> packetBorrowedTablesLine(const ledra::TaxPrepPacketSummary& packet);
struct FormRowTexts {
    QString badge{};
    QString issuer{};
    std::optional<QString> sourceFileName{};
    // "Income: $1.00", or for a Form 1098 "Int: $1.00 · Tax: $2.00".
    QString figure{};
    // The 1098's figure is a secondary caption; other forms' income is the row's main figure.
    bool figureIsCaption = false;
    // "Fed W/H: $1.00" when tax was withheld.
    std::optional<QString> withheld{};
    bool operator==(const FormRowTexts&) const = default;
};
[[nodiscard]] FormRowTexts formRowTexts(const ledra::TaxFormRecord& form);
struct PropertyRowTexts {
    QString label{};
    QString symbol{};
    std::optional<QString> provider{};
    QString payment{};
    QString amount{};
    bool operator==(const PropertyRowTexts&) const = default;
};
[[nodiscard]] PropertyRowTexts propertyRowTexts(const ledra::PropertyCostRecord& record);
// The symbol of a property cost's kind.
[[nodiscard]] QString propertyCostSymbol(ledra::PropertyCostType type);
struct LedgerLine {
    QString label{};
    QString value{};
    // The reimbursable memo is set in the secondary colour.
    bool isMemo = false;
    bool operator==(const LedgerLine&) const = default;
};
// The capital gains rows, the deduction lines and the reimbursable memo, in order.
[[nodiscard]] std::vector<LedgerLine> packetLedgerLines(const ledra::TaxPrepPacketSummary& packet);

} // namespace quillfen::multiyeartexts
