#pragma once

#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionSplit.h"

#include <ostream>
#include <vector>

namespace ledra {

// A stored line as the editor opens it: the transaction and its split lines in sort order; not
// stored as such.
struct TransactionWithSplits {
    Transaction transaction{};
    std::vector<TransactionSplit> splits{};

    bool operator==(const TransactionWithSplits&) const = default;
};

void PrintTo(const TransactionWithSplits& line, std::ostream* out);

} // namespace ledra
