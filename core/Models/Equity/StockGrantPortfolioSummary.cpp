/*
 * Debug printing for the stock grant portfolio summary: grants appear as a count, while both
 * timelines, the tax estimates and the past-due count are omitted, so equal text does not prove
 * equal summaries.
 */
#include "Models/Equity/StockGrantPortfolioSummary.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const StockGrantPortfolioSummary& s, std::ostream* out) {
    RecordPrinter(out, "StockGrantPortfolioSummary")
        .field("grants", static_cast<std::int64_t>(s.grants.size()))
        .field("totalVestedValue", s.totalVestedValue)
        .field("totalUnvestedValue", s.totalUnvestedValue)
        .field("upcoming90DayValue", s.upcoming90DayValue)
        .field("detectedMarginalRatePct", s.detectedMarginalRatePct)
        .field("hasWithholdingGapWarning", s.hasWithholdingGapWarning);
}

} // namespace ledra
