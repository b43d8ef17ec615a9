/*
 * Checks how a staged statement line is stored and read back, and how the split lines it carries
 * as JSON text are decoded. The two have different rules. A wrong status, kind or date makes
 * reading the row throw, while damaged split text leaves the row readable and decodes to no splits
 * at all. The tests build on a minimal item with the optional columns absent, and on a full one
 * derived from it.
 */
#include "Models/Import/ImportQueueItem.h"

#include "RecordMappingChecks.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace ledra;

namespace {

constexpr const char* kUnreadable = "A staged statement line could not be read.";

constexpr const char* kCreateTable = R"(
CREATE TABLE import_queue_items (
    id TEXT NOT NULL PRIMARY KEY,
    batch_id TEXT NOT NULL,
    account_id TEXT NOT NULL,
    date TEXT NOT NULL,
    number TEXT,
    raw_payee TEXT NOT NULL,
    cleaned_payee TEXT NOT NULL,
    memo TEXT,
    amount INTEGER NOT NULL,
    kind TEXT NOT NULL,
    fitid TEXT,
    suggested_category_id TEXT,
    suggested_transfer_account_id TEXT,
    matched_transaction_id TEXT,
    match_confidence DOUBLE NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT 'pending',
    raw_splits_json TEXT))";

ImportQueueItem minimalItem() {
    ImportQueueItem item;
    item.id = QStringLiteral("9A8B7C6D-5E4F-4A3B-9C2D-1E0F9A8B7C6D");
    item.batchId = QStringLiteral("3D2C1B0A-9F8E-4D7C-8B6A-5F4E3D2C1B0A");
    item.accountId = QStringLiteral("11111111-2222-4333-8444-555555555555");
    item.date = LocalDate(2024, 3, 7);
    // The double and outer spaces must be kept: the raw payee is stored as it came, apart from the
    // cleaned one.
    item.rawPayee = QStringLiteral("  WHOLEFDS  MKT #10234 ");
    item.cleanedPayee = QStringLiteral("Whole Foods Market");
    // Raw units are ten-thousandths, so this is -123.45.
    item.amount = MoneyAmount::fromRaw(-1'234'500);
    item.kind = TransactionKind::withdrawal;
    item.matchConfidence = 0;
    item.status = ImportQueueStatus::pending;
    return item;
}

ImportQueueItem fullItem() {
    ImportQueueItem item = minimalItem();
    item.number = QStringLiteral("2071");
    item.memo = QStringLiteral("groceries");
    item.kind = TransactionKind::transfer;
    item.fitid = QStringLiteral("FIT-0001");
    item.suggestedCategoryId = QStringLiteral("C0000000-0000-4000-8000-000000000001");
    item.suggestedTransferAccountId = QStringLiteral("C0000000-0000-4000-8000-000000000002");
    item.matchedTransactionId = QStringLiteral("C0000000-0000-4000-8000-000000000003");
    // 0.875 is 7/8 and exact in binary, so comparing the stored value for equality is sound.
    item.matchConfidence = 0.875;
    item.status = ImportQueueStatus::merged;
    item.rawSplitsJson = QStringLiteral(R"([{"amount":{"rawValue":-1234500},"categoryName":"Groceries"}])");
    return item;
}

// match_confidence belongs here although the minimal item has 0 for it: zero is a stored value,
// not an absent one.
const std::set<std::string> kRequired{
    "id",     "batch_id", "account_id",       "date",  "raw_payee", "cleaned_payee",
    "amount", "kind",     "match_confidence", "status"};

} // namespace

TEST(ImportQueueItem, RowAndJsonMapping) {
    recordchecks::expectRowMapping(fullItem(), minimalItem(), kRequired, kUnreadable);
    recordchecks::expectJsonMapping(fullItem(), minimalItem(), kRequired);
    EXPECT_EQ(recordchecks::storedAndReadBack(fullItem(), kCreateTable), fullItem());
    EXPECT_EQ(recordchecks::storedAndReadBack(minimalItem(), kCreateTable), minimalItem());
}

TEST(ImportQueueItem, StatusAndKindMustBeExactCaseNames) {
    const std::vector<std::pair<std::string, ImportQueueStatus>> statuses{
        {"pending", ImportQueueStatus::pending},
        {"accepted", ImportQueueStatus::accepted},
        {"merged", ImportQueueStatus::merged},
        {"excluded", ImportQueueStatus::excluded}};
    // Stops the test if the lists differ in length, since the loop below indexes both by i.
    ASSERT_EQ(allImportQueueStatuses().size(), statuses.size());
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_EQ(allImportQueueStatuses()[i], statuses[i].second);
        SqlRow row = minimalItem().toRow();
        row.set(QStringLiteral("status"), QString::fromStdString(statuses[i].first));
        EXPECT_EQ(ImportQueueItem::fromRow(row).status, statuses[i].second);
    }
    struct Case {
        const char* column;
        const char* text;
    };
    // Near misses that a lenient reader might let through: a capital, a word from another
    // vocabulary, a day-first date and a thirteenth month.
    for (const Case& c : {Case{"status", "Pending"}, Case{"status", "rejected"}, Case{"kind", "Deposit"},
                          Case{"kind", "payment"}, Case{"date", "07/03/2024"}, Case{"date", "2024-13-01"}}) {
        SCOPED_TRACE(std::string(c.column) + "=" + c.text);
        SqlRow row = minimalItem().toRow();
        row.set(QString::fromLatin1(c.column), QString::fromLatin1(c.text));
        EXPECT_THROW((void)ImportQueueItem::fromRow(row), DatabaseError);
    }
}

// Decoding is all or nothing. If one element is unusable, the good ones before it are dropped too,
// so a caller never sees splits that cover only part of the line.
TEST(ImportQueueItem, DecodedSplitsNeverFailAndNeverHalfDecode) {
    // Only the amount is needed in a split; category and memo may be missing, and a key that is
    // not known is ignored. The two amounts, -100.00 and -23.45, add up to the item's -123.45.
    const ImportedSplit groceries{QStringLiteral("Groceries"), std::nullopt,
                                  MoneyAmount::fromRaw(-1'000'000)};
    const ImportedSplit amountOnly{std::nullopt, std::nullopt, MoneyAmount::fromRaw(-234'500)};
    struct Case {
        const char* name;
        std::optional<QString> json;
        std::vector<ImportedSplit> expected;
    };
    for (const Case& c : {
             Case{"absent", std::nullopt, {}},
             Case{"empty array", QStringLiteral("[]"), {}},
             Case{"two lines",
                  QStringLiteral(R"([{"categoryName":"Groceries","amount":{"rawValue":-1000000}},)"
                                 R"({"amount":{"rawValue":-234500},"unknown":1}])"),
                  {groceries, amountOnly}},
             Case{"second line without amount",
                  QStringLiteral(
                      R"([{"categoryName":"Groceries","amount":{"rawValue":-1000000}},{"memo":"x"}])"),
                  {}},
             Case{"element not an object", QStringLiteral(R"([{"amount":{"rawValue":1}}, 5])"), {}},
             Case{"object instead of array", QStringLiteral(R"({"amount":{"rawValue":1}})"), {}},
             Case{"not JSON", QStringLiteral("splits: groceries"), {}},
             Case{"truncated", QStringLiteral(R"([{"amount":{"rawValue":1})"), {}},
         }) {
        SCOPED_TRACE(c.name);
        // A fresh item for each case, so the split text is the only thing that varies.
        ImportQueueItem item = minimalItem();
        item.rawSplitsJson = c.json;
        EXPECT_EQ(item.decodedSplits(), c.expected);
        // A damaged column never makes the row itself unreadable.
        EXPECT_EQ(ImportQueueItem::fromRow(item.toRow()), item);
    }
}

// Takes the writing side from ImportedSplit::toJson(), so the key names used for writing and for
// decoding cannot drift apart unnoticed. The accented text also has to survive UTF-8 and the
// table.
TEST(ImportQueueItem, SplitsWrittenAsJsonDecodeBack) {
    const std::vector<ImportedSplit> splits{
        {QStringLiteral("Café"), QStringLiteral("déjeuner"), MoneyAmount::fromRaw(-125'000)},
        {std::nullopt, std::nullopt, MoneyAmount::fromRaw(-5'000)}};
    QJsonArray array;
    for (const ImportedSplit& split : splits)
        array.append(split.toJson());
    ImportQueueItem item = minimalItem();
    item.rawSplitsJson = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    // The splits total -13.00 while the item stands at -123.45, and they still decode:
    // decodedSplits() does not compare them with the item's amount.
    EXPECT_EQ(recordchecks::storedAndReadBack(item, kCreateTable).decodedSplits(), splits);
}
