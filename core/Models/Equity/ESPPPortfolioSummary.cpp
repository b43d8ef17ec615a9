/*
 * Debug printing for the ESPP portfolio summary: lists appear only as their sizes, and several
 * money totals are left out, so two summaries that compare unequal can still print the same text.
 */
#include "Models/Equity/ESPPPortfolioSummary.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ESPPPortfolioSummary& s, std::ostream* out) {
    RecordPrinter(out, "ESPPPortfolioSummary")
        .field("plans", static_cast<std::int64_t>(s.plans.size()))
        .field("openESPPLots", static_cast<std::int64_t>(s.openESPPLots.size()))
        .field("realizedESPPSales", static_cast<std::int64_t>(s.realizedESPPSales.size()))
        .field("totalLifetimeDiscountSavings", s.totalLifetimeDiscountSavings)
        .field("totalAccumulatedCash", s.totalAccumulatedCash)
        .field("hasAnnualCapWarning", s.hasAnnualCapWarning);
}

} // namespace ledra
