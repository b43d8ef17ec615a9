/*
 * Writes one expense line as readable text, covering each field that equality compares.
 */
#include "Models/Expenses/ExpenseLineItem.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

// The derived answers are not printed but follow from the fields: a present splitId means a split
// line, and an attachmentCount above 0 means a receipt.
void PrintTo(const ExpenseLineItem& item, std::ostream* out) {
    RecordPrinter(out, "ExpenseLineItem")
        .field("id", item.id)
        .field("transactionId", item.transactionId)
        .field("splitId", item.splitId)
        .field("accountId", item.accountId)
        .field("accountName", item.accountName)
        .field("date", item.date)
        .field("payeeName", item.payeeName)
        .field("categoryLabel", item.categoryLabel)
        .field("memo", item.memo)
        .field("amount", item.amount)
        .field("expenseReportId", item.expenseReportId)
        .field("attachmentCount", item.attachmentCount);
}

} // namespace ledra
