/*
 * Prints a parsed bill field by field, candidate lists included, with the raw text last.
 */
#include "Models/Bills/ParsedBillDocument.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

// suggestedFrequency goes through custom(), which is given a lambda calling that type's own
// PrintTo(). A field added to the struct shows up only once it is listed here.
void PrintTo(const ParsedBillDocument& bill, std::ostream* out) {
    RecordPrinter(out, "ParsedBillDocument")
        .field("billerName", bill.billerName)
        .field("amountDue", bill.amountDue)
        .list("candidateAmounts", bill.candidateAmounts)
        .field("dueDate", bill.dueDate)
        .list("candidateDates", bill.candidateDates)
        .field("referenceMemo", bill.referenceMemo)
        .field("suggestedCategoryId", bill.suggestedCategoryId)
        .field("suggestedCategoryName", bill.suggestedCategoryName)
        .field("matchedSeriesId", bill.matchedSeriesId)
        .custom("suggestedFrequency", [&](std::ostream* o) { PrintTo(bill.suggestedFrequency, o); })
        .field("rawText", bill.rawText);
}

} // namespace ledra
