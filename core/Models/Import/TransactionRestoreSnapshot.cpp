/*
 * Hashes and prints the snapshot over the same four fields that its defaulted == compares, so
 * equal snapshots hash alike.
 */
#include "Models/Import/TransactionRestoreSnapshot.h"

#include "Models/Records/RecordPrinter.h"

#include <QHash>

namespace ledra {

std::size_t qHash(const TransactionRestoreSnapshot& s, std::size_t seed) noexcept {
    // The presence flag separates a missing category from an empty id; value_or gives an empty
    // string for both, yet == holds them unequal.
    return qHashMulti(seed, s.transactionId, static_cast<int>(s.previousKind), s.previousCategoryId.has_value(),
                      s.previousCategoryId.value_or(QString()), s.previousPayeeName);
}

void PrintTo(const TransactionRestoreSnapshot& s, std::ostream* out) {
    RecordPrinter(out, "TransactionRestoreSnapshot")
        .field("transactionId", s.transactionId)
        .custom("previousKind", [&](std::ostream* o) { PrintTo(s.previousKind, o); })
        .field("previousCategoryId", s.previousCategoryId)
        .field("previousPayeeName", s.previousPayeeName);
}

} // namespace ledra
