#pragma once

#include <QString>

#include <vector>

namespace ledra {

// What a refresh of every security did, each list in symbol order.
struct QuoteFetchSummary {
    // Every point of these was stored.
    std::vector<QString> updatedSymbols{};
    // These yielded nothing, failed, or lost their points to a failed write.
    std::vector<QString> failedSymbols{};
    int totalPricePointsStored = 0;
    // The bars left out: prices the vault cannot hold, and times that name no day.
    int refusedPrices = 0;
    int barsWithImpossibleTimes = 0;
    // Those of the failed whose service did not answer within its time limit.
    std::vector<QString> slowSymbols{};

    friend bool operator==(const QuoteFetchSummary&, const QuoteFetchSummary&) = default;
};

} // namespace ledra
