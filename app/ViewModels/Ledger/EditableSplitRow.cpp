/*
 * Creates blank split lines for the editor and prints a row as text for diagnostics.
 */
#include "ViewModels/Ledger/EditableSplitRow.h"

#include <QUuid>

namespace quillfen {

EditableSplitRow EditableSplitRow::blank(QString amountText) {
    EditableSplitRow row;
    // Each blank row gets its own id, so two otherwise empty rows still compare as different under
    // the defaulted operator==, which includes the id.
    row.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    row.amountText = std::move(amountText);
    return row;
}

// An absent category, tag or report is printed as "-".
void PrintTo(const EditableSplitRow& row, std::ostream* out) {
    *out << "EditableSplitRow{" << row.id.toStdString() << ", category "
         << row.categoryId.value_or(QStringLiteral("-")).toStdString() << ", tag "
         << row.classificationId.value_or(QStringLiteral("-")).toStdString() << ", memo \""
         << row.memo.toStdString() << "\", amount \"" << row.amountText.toStdString() << "\", reimbursable "
         << row.isReimbursable << ", report " << row.expenseReportId.value_or(QStringLiteral("-")).toStdString()
         << "}";
}

} // namespace quillfen
