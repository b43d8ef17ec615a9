/*
 * Builds a vendor's row from its proposal and answers which category each of its transactions
 * would get. effectiveCategory settles the choice, and activeTransactionCount adds the exclusions
 * which that leaves aside.
 */
#include "ViewModels/Import/EditableVendorRow.h"

namespace quillfen {

EditableVendorRow EditableVendorRow::fromProposal(const ledra::VendorCategorizationProposal& proposal) {
    EditableVendorRow row;
    row.proposal = proposal;
    if (proposal.suggestMarkAsTransfer) {
        row.chosenCategoryId = QString::fromLatin1(kTransferSentinel);
        // A transfer can start selected without a suggested category; the other branch needs one.
        row.isSelected = !proposal.isMixedRetailer;
    } else {
        row.chosenCategoryId = proposal.suggestedCategoryId;
        row.isSelected = proposal.suggestedCategoryId.has_value() && !proposal.isMixedRetailer;
    }
    return row;
}

std::optional<QString> EditableVendorRow::effectiveCategory(const QString& transactionId) const {
    if (const auto it = perTransactionOverrides.find(transactionId); it != perTransactionOverrides.end())
        return it->second;
    // A selected row without a chosen category yields none too, so its transactions are not
    // counted as active.
    if (isSelected) return chosenCategoryId;
    return std::nullopt;
}

int EditableVendorRow::activeTransactionCount() const {
    int count = 0;
    // In an unselected row of 5 transactions, with two overridden and one of those excluded, the
    // count is 1.
    for (const auto& tx : proposal.transactions)
        if (!isExcluded(tx.id) && effectiveCategory(tx.id)) ++count;
    return count;
}

bool isTransferSentinel(const std::optional<QString>& categoryId) {
    return categoryId && *categoryId == QLatin1String(EditableVendorRow::kTransferSentinel);
}

void PrintTo(const EditableVendorRow& row, std::ostream* out) {
    *out << "EditableVendorRow{" << row.proposal.vendorKey.toStdString() << ", selected=" << row.isSelected
         << ", chosen=" << row.chosenCategoryId.value_or(QStringLiteral("none")).toStdString()
         << ", overrides=" << row.perTransactionOverrides.size()
         << ", excluded=" << row.excludedTransactionIds.size() << "}";
}

} // namespace quillfen
