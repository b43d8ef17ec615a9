/*
 * Prints a summary of a portfolio snapshot, giving three of its lists as counts. Allocation,
 * watchlist, total portfolio value, unrealized gain and the ESPP totals are left out, so two
 * snapshots that compare unequal can still print the same text.
 */
#include "Models/Investments/PortfolioSnapshot.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const PortfolioSnapshot& s, std::ostream* out) {
    RecordPrinter(out, "PortfolioSnapshot")
        .field("holdings", static_cast<std::int64_t>(s.holdings.size()))
        .field("openLots", static_cast<std::int64_t>(s.openLots.size()))
        .field("realizedGains", static_cast<std::int64_t>(s.realizedGains.size()))
        .field("totalMarketValue", s.totalMarketValue)
        .field("totalCashBalance", s.totalCashBalance)
        .field("totalCostBasis", s.totalCostBasis)
        .field("shortTermRealizedGain", s.shortTermRealizedGain)
        .field("longTermRealizedGain", s.longTermRealizedGain)
        .field("totalIncome", s.totalIncome)
        .field("totalReturnPercent", s.totalReturnPercent)
        .field("annualizedReturnXIRR", s.annualizedReturnXIRR)
        .field("historySpanDays", s.historySpanDays);
}

} // namespace ledra
