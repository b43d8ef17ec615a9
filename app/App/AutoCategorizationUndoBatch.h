#pragma once

#include <QString>

#include <iosfwd>

namespace quillfen {

// Stands in for the import pipeline's record of one bulk categorisation until that pipeline is
// built: it carries only what the undo stack looks at. The real batch replaces this header.
struct AutoCategorizationUndoBatch {
    QString id;
    QString summary;
    // How many transactions the batch would restore; a batch that restores none is not kept.
    int snapshotCount = 0;

    bool operator==(const AutoCategorizationUndoBatch&) const = default;
};

void PrintTo(const AutoCategorizationUndoBatch& batch, std::ostream* os);

} // namespace quillfen
