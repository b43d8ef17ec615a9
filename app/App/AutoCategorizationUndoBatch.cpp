/*
 * Writes a batch as one readable line through the PrintTo hook that GoogleTest finds by
 * argument-dependent lookup.
 */
#include "App/AutoCategorizationUndoBatch.h"

#include <ostream>

namespace quillfen {

void PrintTo(const AutoCategorizationUndoBatch& batch, std::ostream* os) {
    *os << "AutoCategorizationUndoBatch(id: \"" << batch.id.toStdString() << "\", summary: \""
        << batch.summary.toStdString() << "\", snapshots: " << batch.snapshotCount << ')';
}

} // namespace quillfen
