#pragma once

#include "Models/Import/VendorTransactionItem.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Import/AutoCategorySource.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One vendor's uncategorised transactions of one direction (money in or money out) with the
// category, or the transfer mark, proposed for all of them. Built by the import service's preview
// for the auto-categorise screen; not stored. Identified by vendorKey.
struct VendorCategorizationProposal {
    // The vendor grouping key, "|" and "pos" (money in) or "neg" (money out or zero).
    QString vendorKey{};
    // The name to show and, unless the user changes it, to write as the clean payee.
    QString displayVendor{};
    // The trimmed payee of the transaction that opened the bucket.
    QString rawSamplePayee{};
    // Newest date first.
    std::vector<VendorTransactionItem> transactions{};
    MoneyAmount totalSignedAmount{};
    std::optional<QString> suggestedCategoryId{};
    // The category's full name, or "Transfer / Card Payment" for a transfer proposal.
    std::optional<QString> suggestedCategoryLabel{};
    bool suggestMarkAsTransfer = false;
    AutoCategorySource source = AutoCategorySource::none;
    // The rule pattern or merchant keyword that matched.
    std::optional<QString> matchedKeyword{};
    // The vendor sells many kinds of goods, so one category may not fit every transaction.
    bool isMixedRetailer = false;

    // The ids of `transactions`, in list order.
    [[nodiscard]] std::vector<QString> transactionIds() const;
    [[nodiscard]] int transactionCount() const { return static_cast<int>(transactions.size()); }

    bool operator==(const VendorCategorizationProposal&) const = default;
};

[[nodiscard]] std::size_t qHash(const VendorCategorizationProposal& proposal, std::size_t seed = 0) noexcept;

void PrintTo(const VendorCategorizationProposal& proposal, std::ostream* out);

} // namespace ledra
