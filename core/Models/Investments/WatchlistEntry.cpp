/*
 * Works out how far a watched security's price has moved between its two newest stored prices, as
 * an amount and as a percentage.
 */
#include "Models/Investments/WatchlistEntry.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

std::optional<MoneyAmount> WatchlistEntry::changeAmount() const {
    if (!latestPrice || !previousPrice)
        return std::nullopt;
    return *latestPrice - *previousPrice;
}

std::optional<double> WatchlistEntry::changePercent() const {
    // A zero previous price would make the division below impossible, though changeAmount still
    // answers: from 0 to 5 it gives 5.
    if (!latestPrice || !previousPrice || previousPrice->isZero())
        return std::nullopt;
    // The ratio is taken exactly and only then turned into a double.
    const Decimal change = (latestPrice->decimalValue() - previousPrice->decimalValue())
                               .divided(previousPrice->decimalValue(), 20, RoundingMode::halfEven);
    // From 80 to 84 the ratio is 4 / 80 = 0.05, which becomes 5.0; from 80 to 76 it is -5.0.
    return change.toDouble() * 100.0;
}

void PrintTo(const WatchlistEntry& e, std::ostream* out) {
    RecordPrinter(out, "WatchlistEntry")
        .custom("security", [&](std::ostream* o) { PrintTo(e.security, o); })
        .field("latestPrice", e.latestPrice)
        .field("latestPriceDate", e.latestPriceDate)
        .field("previousPrice", e.previousPrice);
}

} // namespace ledra
