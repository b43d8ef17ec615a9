#pragma once

#include "Models/Ledger/TransactionKind.h"
#include "Models/Ledger/TransactionSplitDraft.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// A new or edited transaction as the editor, import, bill and loan code hand it to the ledger
// service; not stored. Trimming, blank handling and pairing happen when the service saves it.
struct TransactionDraft {
    // Absent for a new transaction; the id of the stored line to replace when editing.
    std::optional<QString> id{};
    QString accountId{};
    LocalDate date{};
    // Blank counts as absent.
    std::optional<QString> number{};
    // As typed; trimmed when saved.
    QString payeeName{};
    // Ignored for transfers and split transactions.
    std::optional<QString> categoryId{};
    // Ignored for split transactions.
    std::optional<QString> classificationId{};
    // Blank counts as absent.
    std::optional<QString> memo{};
    MoneyAmount amount{};
    TransactionKind kind = TransactionKind::withdrawal;
    TransactionStatus status = TransactionStatus::unreconciled;
    std::optional<QString> transferAccountId{};
    // In display order; empty for an ordinary transaction.
    std::vector<TransactionSplitDraft> splits{};
    // Absent keeps the identifier already stored.
    std::optional<QString> fitid{};
    bool isReimbursable = false;
    std::optional<QString> expenseReportId{};

    TransactionDraft() = default;
    // Every field in declaration order; `isReimbursable` is stored as true whenever
    // `expenseReportId` is present.
    TransactionDraft(std::optional<QString> id, QString accountId, LocalDate date,
                     std::optional<QString> number, QString payeeName, std::optional<QString> categoryId,
                     std::optional<QString> classificationId, std::optional<QString> memo, MoneyAmount amount,
                     TransactionKind kind, TransactionStatus status, std::optional<QString> transferAccountId,
                     std::vector<TransactionSplitDraft> splits, std::optional<QString> fitid,
                     bool isReimbursable, std::optional<QString> expenseReportId);

    bool operator==(const TransactionDraft&) const = default;
};

void PrintTo(const TransactionDraft& draft, std::ostream* out);

} // namespace ledra
