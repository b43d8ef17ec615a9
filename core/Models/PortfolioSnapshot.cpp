/*
 * Prints a snapshot as a labelled record with its one field, through RecordPrinter.
 */
#include "Models/PortfolioSnapshot.h"

#include "Models/RecordPrinter.h"

namespace ledra {

void PrintTo(const PortfolioSnapshot& snapshot, std::ostream* out) {
    RecordPrinter(out, "PortfolioSnapshot").field("totalMarketValue", snapshot.totalMarketValue);
}

} // namespace ledra
