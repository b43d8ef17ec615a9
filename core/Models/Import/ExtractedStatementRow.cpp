/*
 * Prints a statement row as named fields through RecordPrinter, including the id and raw line that
 * play no part in the transaction identifier, so rows that look alike can be told apart.
 */
#include "Models/Import/ExtractedStatementRow.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ExtractedStatementRow& row, std::ostream* out) {
    RecordPrinter(out, "ExtractedStatementRow")
        .field("id", row.id)
        .field("pageIndex", row.pageIndex)
        .field("date", row.date)
        .field("payee", row.payee)
        .field("memo", row.memo)
        .field("amount", row.amount)
        .field("runningBalance", row.runningBalance)
        .field("sectionHint", row.sectionHint)
        .field("isIncluded", row.isIncluded)
        .field("rawLine", row.rawLine);
}

} // namespace ledra
