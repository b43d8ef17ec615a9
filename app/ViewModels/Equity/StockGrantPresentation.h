#pragma once

#include "Models/Equity/StockGrantPortfolioSummary.h"
#include "Models/Equity/StockGrantSummary.h"
#include "Models/Equity/VestingTimelineBucket.h"
#include "Models/Equity/VestingTranche.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quillfen {

// What the stock grants dashboard, its grant cards, the vesting chart and the tranche tables show,
// as pure functions of the loaded summary and of "today", so that every text and colour choice can
// be checked without a window. Amounts are US dollars.
namespace StockGrantPresentation {

struct MetricTile {
    QString title;
    QString value;
    QString subtitle;
    SemanticColor tint = SemanticColor::primary;

    bool operator==(const MetricTile&) const = default;
};

// The four tiles above the grants: unvested value, after-tax unvested, vested value, next 90 days.
[[nodiscard]] std::array<MetricTile, 4> metricTiles(const ledra::StockGrantPortfolioSummary& summary);
// The withholding-gap sentence; none unless the flag is set and a marginal rate was found.
[[nodiscard]] std::optional<QString> withholdingGapText(const ledra::StockGrantPortfolioSummary& summary);

// The value axis label of the chart: "$999", "$13K", "$2.5M", "-$500".
[[nodiscard]] QString compactDollar(double amount);
// One column of the vesting chart; periods with nothing to draw are left out.
struct TimelineBar {
    QString label;
    double vested = 0; // dollars; zero draws no segment
    double unvested = 0;

    bool operator==(const TimelineBar&) const = default;
};
[[nodiscard]] std::vector<TimelineBar> timelineBars(const std::vector<ledra::VestingTimelineBucket>& buckets);
// The chart's caption under its title.
[[nodiscard]] QString timelineCaption(bool byQuarter);

// The dearest what-if price the slider offers: a share at a million dollars is past any real
// grant, and the slider's cents must stay within an int.
inline constexpr double kWhatIfPriceLimit = 1'000'000.0;

// The slider's price: the grant's what-if price when one is set, else the summary's price, in dollars.
[[nodiscard]] double displayedPrice(const ledra::StockGrantSummary& summary,
                                    const std::optional<ledra::MoneyAmount>& whatIf);
// The slider's upper end: max(4 × max(base, 1), 1.5 × displayed, 50), base the manual price when the
// grant has one, else the summary's price; never past the limit.
[[nodiscard]] double whatIfUpperBound(const ledra::StockGrantSummary& summary, double displayed);
// A slider value as the stored what-if price: to ten-thousandths, then whole cents half away from
// zero, within 0 and the limit.
[[nodiscard]] ledra::MoneyAmount whatIfPrice(double dollars);

// The grant card's texts.
[[nodiscard]] QString whatIfLabel(const ledra::StockGrant& grant);
[[nodiscard]] QString priceButtonLabel(const ledra::StockGrant& grant);
// "$12.3456", or "No Price" for a price of zero or less.
[[nodiscard]] QString priceText(const ledra::StockGrantSummary& summary);
// Where the price comes from. A quote is one stored when quotes were last fetched (or the
// sample's), never a live one: the text names its day and age ("Stored quote of 3/1/2025, 10 days
// old") so that a figure the network could not refresh is not taken for today's.
[[nodiscard]] QString priceSourceText(const ledra::StockGrantSummary& summary, const ledra::LocalDate& today);
// The identity line under the name: employer, grant date, duration and preset, deposit account.
[[nodiscard]] QStringList identityDetails(const ledra::StockGrantSummary& summary);
// "Strike $12.00 → Spread $8.00/sh" for options; none for other awards.
[[nodiscard]] std::optional<QString> strikeLine(const ledra::StockGrantSummary& summary);
[[nodiscard]] QString valueLine(const ledra::StockGrantSummary& summary);
// "12.5% vested"
[[nodiscard]] QString progressPercentText(double percent);
// The bar's fraction, within 0 and 1.
[[nodiscard]] double progressFraction(double percent);
[[nodiscard]] QString progressDetails(const ledra::StockGrantSummary& summary);
struct NextVest {
    QString text;
    bool isDue = false; // dated today or earlier

    bool operator==(const NextVest&) const = default;
};
[[nodiscard]] std::optional<NextVest> nextVest(const ledra::StockGrantSummary& summary, const ledra::LocalDate& today);
// "Vesting Schedule (3)" or "Hide Schedule".
[[nodiscard]] QString scheduleButtonLabel(const ledra::StockGrantSummary& summary, bool expanded);

// One row of a grant's tranche table.
struct TrancheRow {
    QString number;
    QString vestDate;
    bool dateIsDue = false;
    QString shares;
    QString value;
    QString statusText;
    SemanticColor statusTint = SemanticColor::secondary;
    bool showsDueIcon = false;
    bool showsVestedIcon = false;
    bool canRecord = false;
    bool canUndo = false;

    bool operator==(const TrancheRow&) const = default;
};
[[nodiscard]] TrancheRow trancheRow(const ledra::VestingTranche& tranche, const ledra::StockGrantSummary& summary,
                                    const ledra::LocalDate& today);
// The tranche "Add Custom Tranche" proposes: the next number, three months after the last tranche
// (today without one), ten shares, unvested.
[[nodiscard]] ledra::VestingTranche customTranche(const ledra::StockGrantSummary& summary,
                                                  const ledra::LocalDate& today, const QString& newId);

// The toasts of the dashboard's own writes.
[[nodiscard]] QString manualPriceToast(const ledra::StockGrant& grant, ledra::MoneyAmount price);
[[nodiscard]] QString trancheSavedToast(const ledra::VestingTranche& tranche);
[[nodiscard]] QString vestUndoneToast(const ledra::VestingTranche& tranche);
[[nodiscard]] QString grantDeletedToast(const ledra::StockGrant& grant);

} // namespace StockGrantPresentation

} // namespace quillfen
