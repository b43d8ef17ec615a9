/*
 * Lists, hashes and prints the contents of a proposal. The hash folds the plain fields first and
 * then chains through the transactions, using the item's own qHash, so it draws on everything the
 * defaulted == compares.
 */
#include "Models/Import/VendorCategorizationProposal.h"

#include "Models/Records/RecordPrinter.h"

#include <QHash>

namespace ledra {

std::vector<QString> VendorCategorizationProposal::transactionIds() const {
    std::vector<QString> ids;
    ids.reserve(transactions.size());
    // Copies the ids without sorting or removing duplicates, so position i here is position i in
    // transactions; an empty proposal gives an empty list.
    for (const VendorTransactionItem& item : transactions)
        ids.push_back(item.id);
    return ids;
}

std::size_t qHash(const VendorCategorizationProposal& p, std::size_t seed) noexcept {
    // Each optional adds a presence flag before its value, because value_or turns a missing text
    // into the same empty string as a present but empty one. A new member has to be added here as
    // well as in PrintTo.
    seed = qHashMulti(seed, p.vendorKey, p.displayVendor, p.rawSamplePayee, p.totalSignedAmount,
                      p.suggestedCategoryId.has_value(), p.suggestedCategoryId.value_or(QString()),
                      p.suggestedCategoryLabel.has_value(), p.suggestedCategoryLabel.value_or(QString()),
                      p.suggestMarkAsTransfer, static_cast<int>(p.source), p.matchedKeyword.has_value(),
                      p.matchedKeyword.value_or(QString()), p.isMixedRetailer, p.transactions.size());
    for (const VendorTransactionItem& item : p.transactions)
        seed = qHash(item, seed);
    return seed;
}

void PrintTo(const VendorCategorizationProposal& p, std::ostream* out) {
    RecordPrinter(out, "VendorCategorizationProposal")
        .field("vendorKey", p.vendorKey)
        .field("displayVendor", p.displayVendor)
        .field("rawSamplePayee", p.rawSamplePayee)
        .list("transactions", p.transactions)
        .field("totalSignedAmount", p.totalSignedAmount)
        .field("suggestedCategoryId", p.suggestedCategoryId)
        .field("suggestedCategoryLabel", p.suggestedCategoryLabel)
        .field("suggestMarkAsTransfer", p.suggestMarkAsTransfer)
        .custom("source", [&](std::ostream* o) { PrintTo(p.source, o); })
        .field("matchedKeyword", p.matchedKeyword)
        .field("isMixedRetailer", p.isMixedRetailer);
}

} // namespace ledra
