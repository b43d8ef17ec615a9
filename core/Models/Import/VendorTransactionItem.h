#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// One uncategorised register transaction inside a vendor proposal of bulk categorisation. Not
// stored; identified by the transaction's id.
struct VendorTransactionItem {
    QString id{};
    LocalDate date{};
    // Trimmed at both ends.
    QString payeeName{};
    // As stored.
    std::optional<QString> memo{};
    // Signed from the account's side.
    MoneyAmount amount{};

    bool operator==(const VendorTransactionItem&) const = default;
};

[[nodiscard]] std::size_t qHash(const VendorTransactionItem& item, std::size_t seed = 0) noexcept;

void PrintTo(const VendorTransactionItem& item, std::ostream* out);

} // namespace ledra
