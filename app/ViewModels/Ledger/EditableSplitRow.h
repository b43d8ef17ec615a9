#pragma once

#include <QString>

#include <optional>
#include <ostream>

namespace quillfen {

// The transaction editor's form state for one split line. The amount is kept as typed; its sign
// is ignored, the transaction's kind decides the stored sign.
struct EditableSplitRow {
    QString id{};
    std::optional<QString> categoryId{};
    std::optional<QString> classificationId{};
    QString memo{};
    QString amountText{};
    bool isReimbursable = false;
    // Meaningful only while isReimbursable is set.
    std::optional<QString> expenseReportId{};

    // A blank line with a fresh UUID and the given amount text.
    [[nodiscard]] static EditableSplitRow blank(QString amountText = QString());

    bool operator==(const EditableSplitRow&) const = default;
};

void PrintTo(const EditableSplitRow& row, std::ostream* out);

} // namespace quillfen
