#pragma once

#include "Models/Investments/Security.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// A watched security with its newest stored price and the one before it; not stored.
struct WatchlistEntry {
    Security security{};
    std::optional<MoneyAmount> latestPrice{};
    std::optional<LocalDate> latestPriceDate{};
    std::optional<MoneyAmount> previousPrice{};

    // Entries are identified by their security.
    [[nodiscard]] const QString& id() const { return security.id; }
    // latest - previous, when both are known.
    [[nodiscard]] std::optional<MoneyAmount> changeAmount() const;
    // The change as a percentage of the previous price (5 is 5 %), unrounded; none without both
    // prices or with a previous price of zero.
    [[nodiscard]] std::optional<double> changePercent() const;

    bool operator==(const WatchlistEntry&) const = default;
};

void PrintTo(const WatchlistEntry& entry, std::ostream* out);

} // namespace ledra
