#pragma once

#include "Models/Investments/Watchlist.h"
#include "Models/Investments/WatchlistEntry.h"

#include <ostream>
#include <vector>

namespace ledra {

// One watchlist with its entries by symbol, as the watchlist tab shows it; not stored.
struct WatchlistWithEntries {
    Watchlist watchlist{};
    std::vector<WatchlistEntry> entries{};

    [[nodiscard]] const QString& id() const { return watchlist.id; }

    bool operator==(const WatchlistWithEntries&) const = default;
};

void PrintTo(const WatchlistWithEntries& value, std::ostream* out);

} // namespace ledra
