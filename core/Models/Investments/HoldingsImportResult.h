/*
 * Holds the tallies of one holdings import, starting at zero with value equality, so results
 * compare whole.
 */
#pragma once

#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// What a holdings import wrote.
struct HoldingsImportResult {
    std::int64_t securitiesCreated = 0;
    std::int64_t holdingsImported = 0;
    std::int64_t pricesRecorded = 0;
    // Empty means no deposit was recorded, which compares unequal to a recorded zero.
    std::optional<MoneyAmount> cashDepositRecorded{};

    bool operator==(const HoldingsImportResult&) const = default;
};

void PrintTo(const HoldingsImportResult& result, std::ostream* out);

} // namespace ledra
