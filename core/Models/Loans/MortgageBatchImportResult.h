#pragma once

#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>

namespace ledra {

// What one import of monthly mortgage statements stored. importedCount is the sum of the three
// counts after it; a statement that stored nothing is in none of them.
struct MortgageBatchImportResult {
    std::int64_t importedCount = 0;
    std::int64_t matchedCheckingCount = 0;
    std::int64_t createdCheckingCount = 0;
    std::int64_t principalOnlyCount = 0;
    std::int64_t skippedDuplicateCount = 0;
    // Documents stored as attachments of the entries, and those that could not be.
    std::int64_t archivedPDFCount = 0;
    std::int64_t failedArchiveCount = 0;
    std::optional<MoneyAmount> updatedEscrowBalance{};

    bool operator==(const MortgageBatchImportResult&) const = default;
};

} // namespace ledra
