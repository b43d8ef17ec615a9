/*
 * Writes a bucket as one named record: its label, vested and unvested values, the estimated tax
 * and the share total.
 */
#include "Models/VestingTimelineBucket.h"

#include "Models/RecordPrinter.h"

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
