/*
 * Writes a reimbursement link as readable text. The reimbursement and its deposit are each printed
 * by their own PrintTo, followed by the account name.
 */
#include "Models/Expenses/ExpenseReimbursementLink.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ExpenseReimbursementLink& link, std::ostream* out) {
    RecordPrinter(out, "ExpenseReimbursementLink")
        .custom("reimbursement", [&](std::ostream* o) { PrintTo(link.reimbursement, o); })
        .custom("transaction", [&](std::ostream* o) { PrintTo(link.transaction, o); })
        .field("accountName", link.accountName);
}

} // namespace ledra
