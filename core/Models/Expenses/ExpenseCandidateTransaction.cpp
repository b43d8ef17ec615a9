/*
 * Writes a candidate transaction as readable text, handing the nested transaction to its own
 * PrintTo and adding the picker's texts and receipt flag.
 */
#include "Models/Expenses/ExpenseCandidateTransaction.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ExpenseCandidateTransaction& c, std::ostream* out) {
    RecordPrinter(out, "ExpenseCandidateTransaction")
        .custom("transaction", [&](std::ostream* o) { PrintTo(c.transaction, o); })
        .field("accountName", c.accountName)
        .field("categoryLabel", c.categoryLabel)
        .field("hasReceipt", c.hasReceipt);
}

} // namespace ledra
