#pragma once

#include <QString>

#include <vector>

namespace ledra {

// What a refresh of every security did, in refresh order.
struct QuoteFetchSummary {
    // Every point of these was stored.
    std::vector<QString> updatedSymbols{};
    // These yielded nothing, failed, or lost a point to a failed write.
    std::vector<QString> failedSymbols{};
    int totalPricePointsStored = 0;
    // The bars left out: prices the vault cannot hold, and times that name no day.
    int refusedPrices = 0;
    int barsWithImpossibleTimes = 0;

    friend bool operator==(const QuoteFetchSummary&, const QuoteFetchSummary&) = default;
};

} // namespace ledra
