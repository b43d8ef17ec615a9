#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// One reimbursable expense as the expense screens list it: a whole register transaction, or one
// line of a split transaction. Not stored; the expense dashboard builds it from the ledger.
struct ExpenseLineItem {
    // The transaction id, or "split_" followed by the split line's id.
    QString id{};
    QString transactionId{};
    // Present only for a split line.
    std::optional<QString> splitId{};
    QString accountId{};
    QString accountName{};
    LocalDate date{};
    QString payeeName{};
    QString categoryLabel{};
    std::optional<QString> memo{};
    // The magnitude of the expense, never negative, whatever the sign in the register.
    MoneyAmount amount{};
    std::optional<QString> expenseReportId{};
    // Attachments of the transaction (a split line shares its transaction's).
    std::int64_t attachmentCount = 0;

    [[nodiscard]] bool isSplitLine() const { return splitId.has_value(); }
    [[nodiscard]] bool hasReceipt() const { return attachmentCount > 0; }

    bool operator==(const ExpenseLineItem&) const = default;
};

void PrintTo(const ExpenseLineItem& item, std::ostream* out);

} // namespace ledra
