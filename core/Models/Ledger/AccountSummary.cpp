/*
 * Writes a summary as its labelled fields, handing the nested account to that type's own PrintTo
 * so that its format is defined in one place.
 */
#include "Models/Ledger/AccountSummary.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const AccountSummary& s, std::ostream* out) {
    RecordPrinter(out, "AccountSummary")
        .custom("account", [&](std::ostream* o) { PrintTo(s.account, o); })
        .field("currentBalance", s.currentBalance)
        .field("clearedBalance", s.clearedBalance)
        .field("reconciledBalance", s.reconciledBalance)
        .field("transactionCount", s.transactionCount);
}

} // namespace ledra
