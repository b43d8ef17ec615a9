/*
 * Debug printing for a timeline bucket: the label stands in for the year and quarter, and the net
 * unvested value is left out.
 */
#include "Models/Equity/VestingTimelineBucket.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const VestingTimelineBucket& b, std::ostream* out) {
    RecordPrinter(out, "VestingTimelineBucket")
        .field("label", b.label)
        .field("vestedValue", b.vestedValue)
        .field("unvestedValue", b.unvestedValue)
        .field("estimatedTaxOnUnvested", b.estimatedTaxOnUnvested)
        .field("totalShares", b.totalShares);
}

} // namespace ledra
