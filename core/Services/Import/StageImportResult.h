#pragma once

#include "Models/Import/ImportBatch.h"

#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

namespace ledra {

// What staging one statement did: the batch as stored, how many queue items it created, how many
// lines it left out as already imported, how many created items carry a proposed register match,
// and the statement reader's own warnings, unchanged.
struct StageImportResult {
    ImportBatch batch{};
    std::int64_t stagedCount = 0;
    std::int64_t skippedDuplicateCount = 0;
    std::int64_t autoMatchedCount = 0;
    std::vector<QString> warnings{};

    bool operator==(const StageImportResult&) const = default;
};

void PrintTo(const StageImportResult& result, std::ostream* out);

} // namespace ledra
