#pragma once

#include "Models/Import/ImportQueueItem.h"
#include "Models/Ledger/Transaction.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// A pending statement line as the review queue shows it: the queue row with its account's name and
// currency, the register transaction it was matched to and the suggested category's label. Not
// stored. Keyed by its queue row, but compared on every field, so the same row seen with another
// match or label is a different value to show.
struct ImportReviewItem {
    ImportQueueItem item{};
    QString accountName{};
    // For formatting the line's amounts in the account's currency.
    QString currencyCode{};
    // The transaction that item.matchedTransactionId names, when it exists.
    std::optional<Transaction> matchedTransaction{};
    // The suggested category in its full-name form ("Food : Groceries").
    std::optional<QString> suggestedCategoryLabel{};

    [[nodiscard]] const QString& id() const { return item.id; }

    bool operator==(const ImportReviewItem&) const = default;
};

void PrintTo(const ImportReviewItem& reviewItem, std::ostream* out);

} // namespace ledra
