#pragma once

#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One computed row of an account's register; not stored. Rows are keyed by their transaction, so
// the same line computed with another running balance keeps its identity but compares unequal.
struct RegisterEntry {
    Transaction transaction{};
    // In sort order; empty unless the transaction is split.
    std::vector<TransactionSplit> splits{};
    QString categoryLabel{};
    // Absent when the line has no classification or it was not found.
    std::optional<QString> classificationLabel{};
    // Present only when the other account of a transfer exists.
    std::optional<QString> transferAccountName{};
    // The account balance after this line, in register date order.
    MoneyAmount runningBalance{};

    [[nodiscard]] const QString& id() const { return transaction.id; }

    bool operator==(const RegisterEntry&) const = default;
};

void PrintTo(const RegisterEntry& entry, std::ostream* out);

} // namespace ledra
