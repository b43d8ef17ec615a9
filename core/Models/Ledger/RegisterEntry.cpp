/*
 * Prints a computed register row in readable form: the transaction through its own PrintTo(), then
 * its splits, labels, transfer account and running balance.
 */
#include "Models/Ledger/RegisterEntry.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const RegisterEntry& e, std::ostream* out) {
    RecordPrinter(out, "RegisterEntry")
        .custom("transaction", [&](std::ostream* o) { PrintTo(e.transaction, o); })
        .list("splits", e.splits)
        .field("categoryLabel", e.categoryLabel)
        .field("classificationLabel", e.classificationLabel)
        .field("transferAccountName", e.transferAccountName)
        .field("runningBalance", e.runningBalance);
}

} // namespace ledra
