#pragma once

#include <cstdint>

namespace ledra {

// How many stored rows of the ledger the records cannot decode (a bad date, an amount stored as
// text, an unknown kind, status or account type). Every list leaves such rows out.
struct UnreadableRowCounts {
    std::int64_t transactions = 0;
    std::int64_t accounts = 0;

    [[nodiscard]] bool any() const { return transactions > 0 || accounts > 0; }
    friend bool operator==(const UnreadableRowCounts&, const UnreadableRowCounts&) = default;
};

} // namespace ledra
