/*
 * Builds one complete review item and checks two things about it: its identity comes from the
 * queue row inside it, while equality covers the row and the data joined to it. The test starts
 * from a shared base value, copies it, applies one small change per pass and expects inequality
 * with an unchanged id. A list keyed by id can therefore tell "same row, new content" from
 * "different row".
 */
#include "Models/Import/ImportReviewItem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ledra;

namespace {

// Returns equal content on every call, which the equality check further down relies on. The
// matched transaction carries the same id, T-1, as the row's matchedTransactionId, so the item is
// consistent in itself. Its raw amount of -1'234'500 stands for -123.45.
ImportReviewItem reviewItem() {
    // Only the fields the comparisons below touch; the rest keep their defaults.
    ImportQueueItem item;
    item.id = QStringLiteral("9A8B7C6D-5E4F-4A3B-9C2D-1E0F9A8B7C6D");
    item.cleanedPayee = QStringLiteral("Whole Foods Market");
    item.matchedTransactionId = QStringLiteral("T-1");

    const QDateTime stamp(QDate(2024, 3, 8), QTime(9, 0), Qt::UTC);
    const Transaction matched(
        QStringLiteral("T-1"), QStringLiteral("ACC-1"), LocalDate(2024, 3, 7), std::nullopt, std::nullopt,
        QStringLiteral("Whole Foods"), std::nullopt, std::nullopt, std::nullopt,
        MoneyAmount::fromRaw(-1'234'500), TransactionKind::withdrawal, TransactionStatus::unreconciled,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, false, std::nullopt, stamp, stamp);
    return ImportReviewItem{item, QStringLiteral("Everyday Checking"), QStringLiteral("USD"), matched,
                            QStringLiteral("Food : Groceries")};
}

} // namespace

TEST(ImportReviewItem, KeyedByItsQueueRowButComparedOnEveryField) {
    const ImportReviewItem base = reviewItem();
    EXPECT_EQ(base.id(), base.item.id);
    EXPECT_EQ(reviewItem(), base);

    struct Change {
        const char* name;
        std::function<void(ImportReviewItem&)> apply;
    };
    // A change must leave item.id alone, because the loop body also asserts that the id stays the
    // same.
    for (const Change& c : {
             Change{"queue row edited",
                    [](ImportReviewItem& r) { r.item.cleanedPayee = QStringLiteral("WFM"); }},
             Change{"account name", [](ImportReviewItem& r) { r.accountName = QStringLiteral("Savings"); }},
             Change{"currency", [](ImportReviewItem& r) { r.currencyCode = QStringLiteral("EUR"); }},
             Change{"no match", [](ImportReviewItem& r) { r.matchedTransaction.reset(); }},
             Change{"match changed in the register",
                    [](ImportReviewItem& r) { r.matchedTransaction->status = TransactionStatus::cleared; }},
             Change{"no category label", [](ImportReviewItem& r) { r.suggestedCategoryLabel.reset(); }},
             Change{"other category label",
                    [](ImportReviewItem& r) { r.suggestedCategoryLabel = QStringLiteral("Food"); }},
         }) {
        SCOPED_TRACE(c.name);
        // A fresh copy per pass keeps the changes from adding up; otherwise a field that equality
        // ignores would be hidden by an earlier change.
        ImportReviewItem changed = base;
        c.apply(changed);
        EXPECT_NE(changed, base);
        EXPECT_EQ(changed.id(), base.id());
    }
}
