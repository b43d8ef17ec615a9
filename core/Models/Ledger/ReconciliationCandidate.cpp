/*
 * Prints a reconciliation candidate in readable form: the whole transaction through its own
 * PrintTo(), then the category text.
 */
#include "Models/Ledger/ReconciliationCandidate.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ReconciliationCandidate& c, std::ostream* out) {
    RecordPrinter(out, "ReconciliationCandidate")
        .custom("transaction", [&](std::ostream* o) { PrintTo(c.transaction, o); })
        .field("categoryLabel", c.categoryLabel);
}

} // namespace ledra
