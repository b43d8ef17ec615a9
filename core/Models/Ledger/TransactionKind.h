#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// Stored as given by the caller: never derived from, or checked against, the sign of the amount.
// Both legs of a transfer are `transfer`. Stored and encoded as the case name.
enum class TransactionKind { withdrawal, deposit, transfer };

[[nodiscard]] constexpr std::array<TransactionKind, 3> allTransactionKinds() {
    return {TransactionKind::withdrawal, TransactionKind::deposit, TransactionKind::transfer};
}

[[nodiscard]] QString caseName(TransactionKind kind);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<TransactionKind> parseTransactionKind(QStringView text);
[[nodiscard]] QString displayName(TransactionKind kind);

void PrintTo(TransactionKind kind, std::ostream* out);

} // namespace ledra
