#pragma once

#include "Models/Equity/StockGrantSummary.h"
#include "Models/Equity/VestingTimelineBucket.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// Every grant's summary with the portfolio totals, the 90-day outlook, the yearly and quarterly
// timelines and the withholding-gap warning; not stored.
struct StockGrantPortfolioSummary {
    std::vector<StockGrantSummary> grants{}; // grant date, then name
    MoneyAmount totalVestedValue{};
    MoneyAmount totalUnvestedValue{};
    MoneyAmount totalEstimatedTaxOnUnvested{};
    MoneyAmount totalEstimatedAfterTaxUnvested{};
    MoneyAmount upcoming90DayValue{};
    ShareQuantity upcoming90DayShares{};
    std::int64_t pastDueUnrecordedCount = 0;
    std::vector<VestingTimelineBucket> yearlyTimeline{};
    std::vector<VestingTimelineBucket> quarterlyTimeline{};
    std::optional<double> detectedMarginalRatePct{};
    bool hasWithholdingGapWarning = false;

    // What the screens show until the first summary arrives: nothing, all zero.
    [[nodiscard]] static StockGrantPortfolioSummary empty() { return {}; }

    bool operator==(const StockGrantPortfolioSummary&) const = default;
};

void PrintTo(const StockGrantPortfolioSummary& summary, std::ostream* out);

} // namespace ledra
