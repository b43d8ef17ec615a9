#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// One split line of a TransactionDraft, signed like its parent; not stored. Its id, made by the
// caller, becomes the id of the stored split line.
struct TransactionSplitDraft {
    QString id{};
    std::optional<QString> categoryId{};
    std::optional<QString> classificationId{};
    std::optional<QString> memo{};
    MoneyAmount amount{};
    bool taxRelated = false;
    bool isReimbursable = false;
    std::optional<QString> expenseReportId{};

    TransactionSplitDraft() = default;
    // Every field in declaration order; `isReimbursable` is stored as true whenever
    // `expenseReportId` is present.
    TransactionSplitDraft(QString id, std::optional<QString> categoryId,
                          std::optional<QString> classificationId, std::optional<QString> memo,
                          MoneyAmount amount, bool taxRelated, bool isReimbursable,
                          std::optional<QString> expenseReportId);

    bool operator==(const TransactionSplitDraft&) const = default;
};

void PrintTo(const TransactionSplitDraft& draft, std::ostream* out);

} // namespace ledra
