/*
 * Prints a slice for diagnostics, with the asset class shown by its own PrintTo as the case name,
 * not the display name.
 */
#include "Models/Investments/AssetAllocationSlice.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const AssetAllocationSlice& s, std::ostream* out) {
    RecordPrinter(out, "AssetAllocationSlice")
        .custom("assetClass", [&](std::ostream* o) { PrintTo(s.assetClass, o); })
        .field("marketValue", s.marketValue)
        .field("percentage", s.percentage);
}

} // namespace ledra
