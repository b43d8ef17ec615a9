/*
 * Prints a search hit as one named record, field by field. The kind and the attachment go through
 * their own PrintTo.
 */
#include "Models/Vault/GlobalSearchHit.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const GlobalSearchHit& h, std::ostream* out) {
    RecordPrinter(out, "GlobalSearchHit")
        .field("id", h.id)
        .custom("kind", [&](std::ostream* o) { PrintTo(h.kind, o); })
        .field("title", h.title)
        .field("subtitle", h.subtitle)
        .field("amount", h.amount)
        .field("date", h.date)
        .field("targetAccountId", h.targetAccountId)
        .custom("attachment", [&](std::ostream* o) {
            // An empty optional must not be dereferenced, so a hit without an attachment prints
            // "none".
            if (h.attachment)
                PrintTo(*h.attachment, o);
            else
                *o << "none";
        });
}

} // namespace ledra
