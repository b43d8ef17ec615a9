#pragma once

#include "Models/Import/VendorCategorizationProposal.h"

#include <QString>

#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace quillfen {

// One vendor bucket of the auto-categorise sheet with the user's edits over it. Overrides win over
// the vendor's choice and apply even when the row is not selected; an excluded transaction is never
// applied. Identified by its proposal's vendorKey.
struct EditableVendorRow {
    // The category id that asks for transfers or card payments; never handed to the vault as a category.
    static constexpr const char* kTransferSentinel = "__LEDRA_TRANSFER__";

    ledra::VendorCategorizationProposal proposal{};
    bool isSelected = false;
    // A category id or the transfer sentinel.
    std::optional<QString> chosenCategoryId{};
    bool isExpanded = false;
    // Transaction id to a category id or the transfer sentinel.
    std::map<QString, QString> perTransactionOverrides{};
    std::set<QString> excludedTransactionIds{};

    // The suggested choice, collapsed, without overrides or exclusions. Mixed retailers start
    // unselected, since one category rarely fits all their orders.
    [[nodiscard]] static EditableVendorRow fromProposal(const ledra::VendorCategorizationProposal& proposal);

    // The override, else the vendor's choice while the row is selected; exclusion is not considered.
    [[nodiscard]] std::optional<QString> effectiveCategory(const QString& transactionId) const;
    // Transactions that an apply would change now.
    [[nodiscard]] int activeTransactionCount() const;
    [[nodiscard]] bool isExcluded(const QString& transactionId) const {
        return excludedTransactionIds.count(transactionId) > 0;
    }

    bool operator==(const EditableVendorRow&) const = default;
};

[[nodiscard]] bool isTransferSentinel(const std::optional<QString>& categoryId);

void PrintTo(const EditableVendorRow& row, std::ostream* out);

} // namespace quillfen
