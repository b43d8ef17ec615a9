/*
 * Prints the two counts and then the nested undo batch through its own PrintTo.
 */
#include "Models/Import/VendorCategorizationResult.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const VendorCategorizationResult& r, std::ostream* out) {
    // Braces allow only a widening conversion, so a count type that might not fit in 64 signed
    // bits would not compile.
    RecordPrinter(out, "VendorCategorizationResult")
        .field("updatedTransactions", std::int64_t{r.updatedTransactions})
        .field("rulesCreated", std::int64_t{r.rulesCreated})
        .custom("undo", [&](std::ostream* o) { PrintTo(r.undo, o); });
}

} // namespace ledra
