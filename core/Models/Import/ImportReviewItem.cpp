/*
 * Prints a review line as nested records, handing the queue item and the matched transaction to
 * their own PrintTo functions.
 */
#include "Models/Import/ImportReviewItem.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ImportReviewItem& r, std::ostream* out) {
    RecordPrinter(out, "ImportReviewItem")
        .custom("item", [&](std::ostream* o) { PrintTo(r.item, o); })
        .field("accountName", r.accountName)
        .field("currencyCode", r.currencyCode)
        .custom("matchedTransaction",
                [&](std::ostream* o) {
                    // The match is optional and must be tested before it is dereferenced; without
                    // one, "none" is printed.
                    if (r.matchedTransaction)
                        PrintTo(*r.matchedTransaction, o);
                    else
                        *o << "none";
                })
        .field("suggestedCategoryLabel", r.suggestedCategoryLabel);
}

} // namespace ledra
