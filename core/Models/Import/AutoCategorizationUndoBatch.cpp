/*
 * Hashes and prints undo batches. The hash draws on the same four fields as equality, so equal
 * batches hash alike.
 */
#include "Models/Import/AutoCategorizationUndoBatch.h"

#include "Models/Records/RecordPrinter.h"

#include <QHash>

namespace ledra {

std::size_t qHash(const AutoCategorizationUndoBatch& b, std::size_t seed) noexcept {
    // The list sizes go in first, so an entry moving from one list to the other changes the input.
    seed = qHashMulti(seed, b.id, b.summary, b.snapshots.size(), b.createdRuleIds.size());
    for (const TransactionRestoreSnapshot& snapshot : b.snapshots)
        seed = qHash(snapshot, seed);
    // The seed is threaded through each step, which makes the order of the ids count, as it does
    // in equality.
    for (const QString& id : b.createdRuleIds)
        seed = qHashMulti(seed, id);
    return seed;
}

void PrintTo(const AutoCategorizationUndoBatch& b, std::ostream* out) {
    RecordPrinter(out, "AutoCategorizationUndoBatch")
        .field("id", b.id)
        .field("summary", b.summary)
        .list("snapshots", b.snapshots)
        .list("createdRuleIds", b.createdRuleIds);
}

} // namespace ledra
