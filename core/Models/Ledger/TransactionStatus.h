#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// Where a register line stands in the clearing and reconciliation cycle. Stored and encoded as the
// case name; `voided` is the case named "void" (a C++ keyword).
enum class TransactionStatus { unreconciled, cleared, reconciled, voided };

[[nodiscard]] constexpr std::array<TransactionStatus, 4> allTransactionStatuses() {
    return {TransactionStatus::unreconciled, TransactionStatus::cleared, TransactionStatus::reconciled,
            TransactionStatus::voided};
}

// "unreconciled", "cleared", "reconciled", "void".
[[nodiscard]] QString caseName(TransactionStatus status);
// Exact, case-sensitive match of the case name: "Cleared" is no status.
[[nodiscard]] std::optional<TransactionStatus> parseTransactionStatus(QStringView text);
[[nodiscard]] QString displayName(TransactionStatus status);
// The register's one-letter mark: "C", "R", "V", and empty text for an unreconciled line.
[[nodiscard]] QString shortCode(TransactionStatus status);

void PrintTo(TransactionStatus status, std::ostream* out);

} // namespace ledra
