/*
 * Prints a watchlist in full but its entries only as a count.
 */
#include "Models/Investments/WatchlistWithEntries.h"

namespace ledra {

void PrintTo(const WatchlistWithEntries& value, std::ostream* out) {
    PrintTo(value.watchlist, out);
    *out << " with " << value.entries.size() << " entries";
}

} // namespace ledra
