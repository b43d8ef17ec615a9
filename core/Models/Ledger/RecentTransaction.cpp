/*
 * Prints a recent transaction in readable form, leaving the nested transaction to its own
 * PrintTo() and adding the two display texts.
 */
#include "Models/Ledger/RecentTransaction.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const RecentTransaction& r, std::ostream* out) {
    RecordPrinter(out, "RecentTransaction")
        .custom("transaction", [&](std::ostream* o) { PrintTo(r.transaction, o); })
        .field("accountName", r.accountName)
        .field("categoryLabel", r.categoryLabel);
}

} // namespace ledra
