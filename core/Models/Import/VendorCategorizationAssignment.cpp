/*
 * Hashes and prints an assignment; the hash covers every member that the defaulted == compares, so
 * equal assignments hash alike.
 */
#include "Models/Import/VendorCategorizationAssignment.h"

#include "Models/Records/RecordPrinter.h"

#include <QHash>

namespace ledra {

std::size_t qHash(const VendorCategorizationAssignment& a, std::size_t seed) noexcept {
    // The flag tells no category from an empty id, since both add the same empty string.
    seed = qHashMulti(seed, a.vendorDisplayName, a.matchPattern, a.categoryId.has_value(),
                      a.categoryId.value_or(QString()), a.markAsTransfer, a.cleanPayeeNames, a.transactionIds.size());
    // Each step feeds the last result in as seed, so the order of the ids matters, as it does when
    // == compares the vectors.
    for (const QString& id : a.transactionIds)
        seed = qHashMulti(seed, id);
    return seed;
}

void PrintTo(const VendorCategorizationAssignment& a, std::ostream* out) {
    RecordPrinter(out, "VendorCategorizationAssignment")
        .field("vendorDisplayName", a.vendorDisplayName)
        .field("matchPattern", a.matchPattern)
        .list("transactionIds", a.transactionIds)
        .field("categoryId", a.categoryId)
        .field("markAsTransfer", a.markAsTransfer)
        .field("cleanPayeeNames", a.cleanPayeeNames);
}

} // namespace ledra
