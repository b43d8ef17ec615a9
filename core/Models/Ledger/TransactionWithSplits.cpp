/*
 * Prints a transaction together with its split lines, leaving the transaction's own text to its
 * PrintTo overload.
 */
#include "Models/Ledger/TransactionWithSplits.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const TransactionWithSplits& line, std::ostream* out) {
    RecordPrinter(out, "TransactionWithSplits")
        .custom("transaction", [&](std::ostream* o) { PrintTo(line.transaction, o); })
        .list("splits", line.splits);
}

} // namespace ledra
