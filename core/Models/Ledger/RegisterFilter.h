#pragma once

#include "Models/Ledger/TransactionKind.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Models/Values/LocalDate.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// What the register of one account shows: the lines to keep and the direction to list them in. The
// running balances are always those of the whole account; the filter only hides lines.
struct RegisterFilter {
    // Looked for, trimmed and case-insensitively, in the line's texts; empty matches every line.
    QString searchText{};
    std::optional<TransactionStatus> status{};
    std::optional<TransactionKind> kind{};
    // Both ends inclusive.
    std::optional<LocalDate> startDate{};
    std::optional<LocalDate> endDate{};
    // Newest line first.
    bool sortDescending = false;

    RegisterFilter() = default;
    RegisterFilter(QString searchText, std::optional<TransactionStatus> status, std::optional<TransactionKind> kind,
                   std::optional<LocalDate> startDate, std::optional<LocalDate> endDate, bool sortDescending)
        : searchText(std::move(searchText)), status(status), kind(kind), startDate(startDate), endDate(endDate),
          sortDescending(sortDescending) {}

    bool operator==(const RegisterFilter&) const = default;
};

void PrintTo(const RegisterFilter& filter, std::ostream* out);

[[nodiscard]] size_t qHash(const RegisterFilter& filter, size_t seed = 0) noexcept;

} // namespace ledra
