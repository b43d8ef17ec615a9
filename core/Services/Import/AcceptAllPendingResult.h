#pragma once

#include <cstdint>
#include <ostream>

namespace ledra {

// How accepting every pending queue item ended: items booked as new register transactions, and
// items merged into the register transaction they had been matched with.
struct AcceptAllPendingResult {
    std::int64_t accepted = 0;
    std::int64_t merged = 0;

    bool operator==(const AcceptAllPendingResult&) const = default;
};

void PrintTo(const AcceptAllPendingResult& result, std::ostream* out);

} // namespace ledra
