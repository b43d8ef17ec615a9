#pragma once

#include "Models/Ledger/TransactionKind.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// The fields of one transaction that a bulk categorisation changes, as they were before it, so that
// undoing the categorisation can put them back. Not stored.
struct TransactionRestoreSnapshot {
    QString transactionId{};
    TransactionKind previousKind = TransactionKind::withdrawal;
    std::optional<QString> previousCategoryId{};
    QString previousPayeeName{};

    bool operator==(const TransactionRestoreSnapshot&) const = default;
};

[[nodiscard]] std::size_t qHash(const TransactionRestoreSnapshot& snapshot, std::size_t seed = 0) noexcept;

void PrintTo(const TransactionRestoreSnapshot& snapshot, std::ostream* out);

} // namespace ledra
