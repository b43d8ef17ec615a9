/*
 * Debug printing for one grant's summary: the grant is reduced to its id, and the tranches, tax
 * estimates and per-share effective value are omitted, so a difference in those will not show in
 * the text.
 */
#include "Models/Equity/StockGrantSummary.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const StockGrantSummary& s, std::ostream* out) {
    RecordPrinter(out, "StockGrantSummary")
        .field("grant", s.grant.id)
        .field("currentSharePrice", s.currentSharePrice)
        .field("priceSourceLabel", s.priceSourceLabel)
        .field("vestedShares", s.vestedShares)
        .field("unvestedShares", s.unvestedShares)
        .field("vestedGrossValue", s.vestedGrossValue)
        .field("unvestedGrossValue", s.unvestedGrossValue)
        .field("pastDueUnrecordedCount", s.pastDueUnrecordedCount)
        .field("vestingProgressPct", s.vestingProgressPct);
}

} // namespace ledra
