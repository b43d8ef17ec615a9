/*
 * Writes a report summary as readable text, with the report printed by its own PrintTo. The item
 * count is left out because it is the length of the items list.
 */
#include "Models/Expenses/ExpenseReportSummary.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ExpenseReportSummary& s, std::ostream* out) {
    RecordPrinter(out, "ExpenseReportSummary")
        .custom("report", [&](std::ostream* o) { PrintTo(s.report, o); })
        .list("items", s.items)
        .list("reimbursements", s.reimbursements)
        .field("totalExpenses", s.totalExpenses)
        .field("totalReimbursed", s.totalReimbursed)
        .field("outstandingAmount", s.outstandingAmount)
        .field("receiptCount", s.receiptCount)
        .field("missingReceiptCount", s.missingReceiptCount);
}

} // namespace ledra
