#pragma once

#include "Models/Import/AutoCategorizationUndoBatch.h"

#include <ostream>

namespace ledra {

// What applying vendor categorisations did: the transactions really changed, the clean-up rules
// created, and the batch that takes both back.
struct VendorCategorizationResult {
    int updatedTransactions = 0;
    int rulesCreated = 0;
    AutoCategorizationUndoBatch undo{};

    bool operator==(const VendorCategorizationResult&) const = default;
};

void PrintTo(const VendorCategorizationResult& result, std::ostream* out);

} // namespace ledra
