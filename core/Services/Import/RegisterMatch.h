#pragma once

#include "Models/Ledger/Transaction.h"

#include <ostream>

namespace ledra {

// The register transaction a statement line most likely duplicates, with how sure the match is:
// a score from 0.5 (five days apart, reconciled, payees unrelated) to 1.0 (same day, same payee).
struct RegisterMatch {
    Transaction transaction{};
    double confidence = 0;

    bool operator==(const RegisterMatch&) const = default;
};

void PrintTo(const RegisterMatch& match, std::ostream* out);

} // namespace ledra
