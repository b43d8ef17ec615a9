#pragma once

#include <QString>

#include <array>
#include <iosfwd>
#include <optional>

namespace ledra {

// Which way a register line moves money. Stored and coded as the case name.
enum class TransactionKind { withdrawal, deposit, transfer };

// Declaration order, the order pickers list them in.
inline constexpr std::array kAllTransactionKinds{TransactionKind::withdrawal, TransactionKind::deposit,
                                                 TransactionKind::transfer};

[[nodiscard]] QString caseName(TransactionKind value);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<TransactionKind> parseTransactionKind(QStringView text);
[[nodiscard]] QString displayName(TransactionKind value);

void PrintTo(TransactionKind value, std::ostream* os);

} // namespace ledra
