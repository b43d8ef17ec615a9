/*
 * Prints a position in short form, with the security reduced to its symbol and the lots to their
 * number.
 */
#include "Models/Investments/HoldingPosition.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const HoldingPosition& p, std::ostream* out) {
    // The account name and the lot details are left out, so two positions that == finds different
    // can print the same text.
    RecordPrinter(out, "HoldingPosition")
        .field("accountId", p.accountId)
        .field("symbol", p.security.symbol)
        .field("totalShares", p.totalShares)
        .field("latestPrice", p.latestPrice)
        .field("latestPriceDate", p.latestPriceDate)
        .field("marketValue", p.marketValue)
        .field("costBasis", p.costBasis)
        .field("unrealizedGain", p.unrealizedGain)
        .field("unrealizedGainPercent", p.unrealizedGainPercent)
        .field("incomeReceived", p.incomeReceived)
        .field("openLots", static_cast<std::int64_t>(p.openLots.size()));
}

} // namespace ledra
