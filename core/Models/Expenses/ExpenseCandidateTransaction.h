#pragma once

#include "Models/Ledger/Transaction.h"

#include <QString>

#include <ostream>

namespace ledra {

// A register transaction offered for adding to an expense report (a withdrawal) or for paying one
// back (a deposit), with the texts the picker shows. Not stored.
struct ExpenseCandidateTransaction {
    Transaction transaction{};
    QString accountName{};
    QString categoryLabel{};
    // At least one attachment points at the transaction.
    bool hasReceipt = false;

    bool operator==(const ExpenseCandidateTransaction&) const = default;
};

void PrintTo(const ExpenseCandidateTransaction& candidate, std::ostream* out);

} // namespace ledra
