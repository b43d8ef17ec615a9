// The review queue of staged statement lines: the pending list and counts, editing an item's
// proposals, and the decisions (accept as new, merge into the register, exclude, accept all).
#include "Services/Import/ImportService.h"

#include "Models/Import/ImportQueueItem.h"
#include "Models/Ledger/Account.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Services/Import/ImportCategoryLookup.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace ledra {

namespace {

#define LEDRA_QUEUE_ITEM_COLUMNS                                                                                  \
    "id, batch_id, account_id, date, number, raw_payee, cleaned_payee, memo, amount, kind, fitid, "              \
    "suggested_category_id, suggested_transfer_account_id, matched_transaction_id, match_confidence, status, " \
    "raw_splits_json"
#define LEDRA_TRANSACTION_COLUMNS                                                                                  \
    "id, account_id, date, number, payee_id, payee_name, category_id, classification_id, memo, amount, kind, "     \
    "status, transfer_account_id, transfer_transaction_id, reconciliation_id, fitid, is_split, is_reimbursable, " \
    "expense_report_id, created_at, updated_at"

constexpr const char* kItemById = "SELECT " LEDRA_QUEUE_ITEM_COLUMNS " FROM import_queue_items WHERE id = ?1";

constexpr const char* kPendingItemsNewestFirst =
    "SELECT " LEDRA_QUEUE_ITEM_COLUMNS " FROM import_queue_items WHERE status = 'pending' ORDER BY date DESC, id"
    " LIMIT ?1";
constexpr const char* kAccountPendingItemsNewestFirst =
    "SELECT " LEDRA_QUEUE_ITEM_COLUMNS " FROM import_queue_items WHERE status = 'pending' AND account_id = ?1 "
    "ORDER BY date DESC, id LIMIT ?2";
// Accept All books the lines of one day in the order they were staged, which is the statement's
// (staging inserts them in file order, so their rowids ascend with it); each booked line gets a
// later creation time than the one before, so the register shows the day as the statement does.
// Ordering them by their random ids shuffled the day differently on every run. Each item comes
// with its rowid, by which Accept All marks it.
constexpr const char* kPendingItemsOldestFirst =
    "SELECT " LEDRA_QUEUE_ITEM_COLUMNS ", rowid AS item_rowid FROM import_queue_items WHERE status = 'pending' "
    "ORDER BY date, rowid";
constexpr const char* kAccountPendingItemsOldestFirst =
    "SELECT " LEDRA_QUEUE_ITEM_COLUMNS ", rowid AS item_rowid FROM import_queue_items WHERE status = 'pending' "
    "AND account_id = ?1 ORDER BY date, rowid";

constexpr const char* kPendingCounts =
    "SELECT account_id, COUNT(*) AS cnt FROM import_queue_items WHERE status = 'pending' GROUP BY account_id";

constexpr const char* kAccounts =
    "SELECT id, name, type, currency_code, institution_name, account_number_last4, opening_balance, "
    "opening_date, credit_limit, interest_rate, is_favorite, is_closed, notes, sort_order, created_at, "
    "updated_at FROM accounts";

constexpr const char* kTransactionById = "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions WHERE id = ?1";
// The ids travel as one bound JSON array, so the statement stays constant however many there are.
constexpr const char* kTransactionsByIds =
    "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions WHERE id IN (SELECT value FROM json_each(?1))";

constexpr const char* kUpdateItem =
    "UPDATE import_queue_items SET batch_id = ?2, account_id = ?3, date = ?4, number = ?5, raw_payee = ?6, "
    "cleaned_payee = ?7, memo = ?8, amount = ?9, kind = ?10, fitid = ?11, suggested_category_id = ?12, "
    "suggested_transfer_account_id = ?13, matched_transaction_id = ?14, match_confidence = ?15, status = ?16, "
    "raw_splits_json = ?17 WHERE id = ?1";

constexpr const char* kMarkAccepted =
    "UPDATE import_queue_items SET status = 'accepted', matched_transaction_id = ?1 WHERE id = ?2";
// The same for many items in one statement: ?1 is a JSON array of [item rowid, transaction id]
// pairs, visited in the array's order.
constexpr const char* kMarkAllAccepted =
    "UPDATE import_queue_items SET status = 'accepted', matched_transaction_id = json_extract(m.value, '$[1]') "
    "FROM json_each(?1) AS m WHERE import_queue_items.rowid = json_extract(m.value, '$[0]')";

constexpr const char* kUpdateTransaction =
    "UPDATE transactions SET account_id = ?2, date = ?3, number = ?4, payee_id = ?5, payee_name = ?6, "
    "category_id = ?7, classification_id = ?8, memo = ?9, amount = ?10, kind = ?11, status = ?12, "
    "transfer_account_id = ?13, transfer_transaction_id = ?14, reconciliation_id = ?15, fitid = ?16, "
    "is_split = ?17, is_reimbursable = ?18, expense_report_id = ?19, created_at = ?20, updated_at = ?21 "
    "WHERE id = ?1";

#undef LEDRA_QUEUE_ITEM_COLUMNS
#undef LEDRA_TRANSACTION_COLUMNS

// Runs a whole-record statement whose parameters follow the record's columns in order.
void writeRow(Connection& connection, const char* sql, const SqlRow& row) {
    std::vector<SqlValue> arguments;
    arguments.reserve(row.size());
    for (const auto& column : row.columns())
        arguments.push_back(column.second);
    connection.execute(sql, arguments);
}

// The readable items of the query, each with its rowid (the query's item_rowid).
std::vector<std::pair<ImportQueueItem, std::int64_t>> readItems(Connection& connection, const char* sql,
                                                                const std::optional<QString>& accountId) {
    // Row by row: a statement of tens of thousands of lines read whole as rows first would leave
    // as many small blocks freed at once, and every allocation of the booking after it slower.
    std::vector<std::pair<ImportQueueItem, std::int64_t>> items;
    Statement statement = connection.prepare(sql);
    if (accountId)
        statement.bindAll({*accountId});
    while (statement.step()) {
        const SqlRow row = statement.row();
        if (std::optional<ImportQueueItem> item = readableOrNone([&] { return ImportQueueItem::fromRow(row); }))
            items.emplace_back(*std::move(item), row.integer(u"item_rowid").value_or(0));
    }
    return items;
}

// The item, when it is still waiting for a decision. A decided item is as good as gone from the
// queue: deciding it again would book its line a second time or undo the decision.
ImportQueueItem pendingItem(Connection& connection, const QString& itemId) {
    const std::optional<SqlRow> row = connection.fetchOne(kItemById, {itemId});
    if (!row)
        throw LedraError::importItemNotFound(itemId);
    ImportQueueItem item = ImportQueueItem::fromRow(*row);
    if (item.status != ImportQueueStatus::pending)
        throw LedraError::importItemNotFound(itemId);
    return item;
}

std::optional<Transaction> transactionById(Connection& connection, const QString& id) {
    const std::optional<SqlRow> row = connection.fetchOne(kTransactionById, {id});
    if (!row)
        return std::nullopt;
    return Transaction::fromRow(*row);
}

// Whether an item's line may be merged into the transaction: a void transaction no longer counts in
// the account, and one in another account (moved since, or named by mistake) is another register.
bool canMergeInto(const ImportQueueItem& item, const Transaction& transaction) {
    return transaction.accountId == item.accountId && transaction.status != TransactionStatus::voided;
}

// At most `limit` of them (all when it is negative): the review screen asks for the cards it shows.
std::vector<ImportReviewItem> buildReviewItems(Connection& connection, const std::optional<QString>& accountId,
                                               std::int64_t limit = -1) {
    const std::vector<SqlRow> rows =
        accountId ? connection.fetchAll(kAccountPendingItemsNewestFirst, {*accountId, limit})
                  : connection.fetchAll(kPendingItemsNewestFirst, {limit});
    const std::vector<ImportQueueItem> items = readableRecords<ImportQueueItem>(rows);
    if (items.empty())
        return {};

    QHash<QString, Account> accounts;
    for (Account account : readableRecords<Account>(connection.fetchAll(kAccounts))) {
        accounts.insert(account.id, std::move(account));
    }
    const QHash<QString, QString> labels = CategoryService::categoryLabelMap(connection);

    QJsonArray matchedIds;
    for (const ImportQueueItem& item : items)
        if (item.matchedTransactionId)
            matchedIds.append(*item.matchedTransactionId);
    QHash<QString, Transaction> matched;
    if (!matchedIds.isEmpty()) {
        const QString idList = QString::fromUtf8(QJsonDocument(matchedIds).toJson(QJsonDocument::Compact));
        for (Transaction transaction : readableRecords<Transaction>(connection.fetchAll(kTransactionsByIds, {idList}))) {
            matched.insert(transaction.id, std::move(transaction));
        }
    }

    std::vector<ImportReviewItem> reviewItems;
    reviewItems.reserve(items.size());
    for (const ImportQueueItem& item : items) {
        ImportReviewItem review;
        review.item = item;
        const auto account = accounts.constFind(item.accountId);
        review.accountName = account != accounts.cend() ? account->name : QStringLiteral("Account");
        review.currencyCode = account != accounts.cend() ? account->currencyCode : QStringLiteral("USD");
        if (item.matchedTransactionId) {
            const auto transaction = matched.constFind(*item.matchedTransactionId);
            if (transaction != matched.cend() && canMergeInto(item, *transaction))
                review.matchedTransaction = *transaction;
        }
        if (item.suggestedCategoryId) {
            const auto label = labels.constFind(*item.suggestedCategoryId);
            if (label != labels.cend())
                review.suggestedCategoryLabel = label.value();
        }
        reviewItems.push_back(std::move(review));
    }
    return reviewItems;
}

QHash<QString, std::int64_t> pendingCounts(Connection& connection) {
    QHash<QString, std::int64_t> counts;
    for (const SqlRow& row : connection.fetchAll(kPendingCounts)) {
        const std::optional<QString> accountId = row.text(u"account_id");
        const std::optional<std::int64_t> count = row.integer(u"cnt");
        if (accountId && count)
            counts.insert(*accountId, *count);
    }
    return counts;
}

// Fills in what the register transaction lacks from the statement line and marks the line merged.
// Date, payee, amount, number and kind stay as the user entered them.
Transaction mergeInto(Connection& connection, ImportQueueItem item, Transaction transaction, const QDateTime& now) {
    if (transaction.status == TransactionStatus::unreconciled)
        transaction.status = TransactionStatus::cleared;
    if (!transaction.fitid && item.fitid)
        transaction.fitid = item.fitid;
    if (!transaction.memo)
        if (std::optional<QString> memo = nilIfBlank(item.memo))
            transaction.memo = std::move(memo);
    if (!transaction.categoryId && !transaction.isSplit && transaction.kind != TransactionKind::transfer &&
        item.suggestedCategoryId)
        transaction.categoryId = item.suggestedCategoryId;
    transaction.updatedAt = now;
    writeRow(connection, kUpdateTransaction, transaction.toRow());

    item.status = ImportQueueStatus::merged;
    item.matchedTransactionId = transaction.id;
    writeRow(connection, kUpdateItem, item.toRow());
    return transaction;
}

// The item's split lines as ledger drafts, each category resolved by name. Lines that do not add
// up to the item's amount are all dropped, so the transaction is booked unsplit rather than with
// a total the bank never charged. The sum is taken in 128 bits, so that no crafted amounts can
// overflow it on the way.
std::vector<TransactionSplitDraft> splitDrafts(const ImportQueueItem& item, const ImportCategoryLookup& categories) {
    std::vector<TransactionSplitDraft> drafts;
    __int128 sum = 0;
    for (const ImportedSplit& split : item.decodedSplits()) {
        const std::optional<QString> categoryId =
            split.categoryName ? categories.resolve(split.categoryName->toLower()) : std::nullopt;
        drafts.emplace_back(newRecordId(), categoryId, std::nullopt, split.memo, split.amount, false, false,
                            std::nullopt);
        sum += split.amount.rawValue();
    }
    if (sum != item.amount.rawValue())
        drafts.clear();
    return drafts;
}

TransactionDraft newTransactionDraft(const ImportQueueItem& item, std::vector<TransactionSplitDraft> splits) {
    TransactionDraft draft;
    draft.accountId = item.accountId;
    draft.date = item.date;
    draft.number = item.number;
    draft.payeeName = item.cleanedPayee.isEmpty() ? item.rawPayee : item.cleanedPayee;
    if (splits.empty())
        draft.categoryId = item.suggestedCategoryId;
    draft.memo = item.memo;
    draft.amount = item.amount;
    draft.kind = item.suggestedTransferAccountId ? TransactionKind::transfer : item.kind;
    draft.status = TransactionStatus::cleared;
    draft.transferAccountId = item.suggestedTransferAccountId;
    draft.splits = std::move(splits);
    draft.fitid = item.fitid;
    return draft;
}

// Books the item through the ledger inside the caller's write; the caller marks it accepted in the
// same write and finishes the batch. The writes that accept items are undone as a whole when any
// item fails, so the save needs no undo point of its own.
Transaction bookItem(Connection& connection, const ImportQueueItem& item, const ImportCategoryLookup& categories,
                     LedgerService::SaveBatch& batch) {
    return LedgerService::saveTransactionInBatch(newTransactionDraft(item, splitDrafts(item, categories)), connection,
                                                 batch);
}

// A JSON string of the text, whatever characters it holds.
void appendJsonString(QString& json, const QString& text) {
    json += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            json += u'\\';
            json += c;
        } else if (c.unicode() < 0x20) {
            json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            json += c;
        }
    }
    json += u'"';
}

// Marks the items accepted with their new lines, given as (item rowid, line id) pairs. One
// statement for them all, in rowid order: the items' rows and their place in the status index are
// then visited from one end to the other, where by their random ids every one was a seek to a
// random page of a cache far smaller than the vault.
void markAccepted(Connection& connection, std::vector<std::pair<std::int64_t, QString>>& booked) {
    if (booked.empty())
        return;
    std::sort(booked.begin(), booked.end());
    QString json;
    json.reserve(static_cast<qsizetype>(booked.size()) * 60);
    json += u'[';
    for (const auto& [rowid, lineId] : booked) {
        if (json.size() > 1)
            json += u',';
        json += u'[';
        json += QString::number(rowid);
        json += u',';
        appendJsonString(json, lineId);
        json += u']';
    }
    json += u']';
    connection.execute(kMarkAllAccepted, {json});
}

} // namespace

std::vector<ImportReviewItem> ImportService::fetchPendingReviewItems(const std::optional<QString>& accountId) {
    return m_writer.read([&](Connection& connection) { return buildReviewItems(connection, accountId); });
}

ObservationToken
ImportService::observePendingReviewItems(const std::optional<QString>& accountId, int limit, QObject* context,
                                         std::function<void(const std::vector<ImportReviewItem>&)> onValue,
                                         std::function<void(const QString&)> onError) {
    return m_writer.observe<std::vector<ImportReviewItem>>(
        [accountId, limit](Connection& connection) { return buildReviewItems(connection, accountId, std::max(0, limit)); },
        context, std::move(onValue), std::move(onError));
}

ObservationToken
ImportService::observePendingCountsByAccount(QObject* context,
                                             std::function<void(const QHash<QString, std::int64_t>&)> onValue,
                                             std::function<void(const QString&)> onError) {
    return m_writer.observe<QHash<QString, std::int64_t>>(&pendingCounts, context, std::move(onValue),
                                                          std::move(onError));
}

void ImportService::updateQueueItem(const QString& itemId, const QString& cleanedPayee,
                                    const std::optional<QString>& memo,
                                    const std::optional<QString>& suggestedCategoryId,
                                    const std::optional<QString>& suggestedTransferAccountId) {
    m_writer.write([&](Connection& connection) {
        // A decided item keeps what it was decided with: its line is already in the register (or
        // left out), and an edit arriving late, from a card that a bulk accept overtook, would make
        // the queue disagree with what was posted.
        ImportQueueItem item = pendingItem(connection, itemId);
        item.cleanedPayee = cleanedPayee.trimmed();
        item.memo = nilIfBlank(memo);
        if (suggestedTransferAccountId) {
            item.kind = TransactionKind::transfer;
            item.suggestedTransferAccountId = suggestedTransferAccountId;
            item.suggestedCategoryId.reset();
        } else {
            item.kind = item.amount.rawValue() > 0 ? TransactionKind::deposit : TransactionKind::withdrawal;
            item.suggestedTransferAccountId.reset();
            item.suggestedCategoryId = suggestedCategoryId;
        }
        writeRow(connection, kUpdateItem, item.toRow());
    });
}

// The save and the status change are one write: were they two, a failure between them would leave
// the line booked in the register while it still waits in the queue, to be booked again.
Transaction ImportService::acceptAsNew(const QString& itemId) {
    return m_writer.write([&](Connection& connection) {
        const ImportQueueItem item = pendingItem(connection, itemId);
        LedgerService::SaveBatch batch;
        Transaction saved = bookItem(connection, item, ImportCategoryLookup::build(connection), batch);
        connection.execute(kMarkAccepted, {saved.id, item.id});
        LedgerService::finishBatch(batch, connection);
        return saved;
    });
}

Transaction ImportService::matchAndMerge(const QString& itemId, const std::optional<QString>& targetTransactionId) {
    return m_writer.write([&](Connection& connection) {
        const ImportQueueItem item = pendingItem(connection, itemId);
        const std::optional<QString> targetId = targetTransactionId ? targetTransactionId : item.matchedTransactionId;
        if (!targetId)
            throw LedraError::transactionNotFound(QStringLiteral("none"));
        const std::optional<Transaction> target = transactionById(connection, *targetId);
        if (!target || !canMergeInto(item, *target))
            throw LedraError::transactionNotFound(*targetId);
        return mergeInto(connection, item, *target, currentTimestamp());
    });
}

void ImportService::exclude(const QString& itemId) {
    m_writer.write([&](Connection& connection) {
        ImportQueueItem item = pendingItem(connection, itemId);
        item.status = ImportQueueStatus::excluded;
        writeRow(connection, kUpdateItem, item.toRow());
    });
}

AcceptAllPendingResult ImportService::acceptAllPending(const std::optional<QString>& accountId) {
    return m_writer.write([&](Connection& connection) {
        const std::vector<std::pair<ImportQueueItem, std::int64_t>> items =
            readItems(connection, accountId ? kAccountPendingItemsOldestFirst : kPendingItemsOldestFirst, accountId);
        AcceptAllPendingResult result;
        if (items.empty())
            return result;
        const QDateTime now = currentTimestamp();
        const ImportCategoryLookup categories = ImportCategoryLookup::build(connection);
        LedgerService::SaveBatch batch;
        // A line for each item, and the other leg of each transfer.
        batch.reserveLineIds(items.size() + static_cast<std::size_t>(std::count_if(
                                                items.begin(), items.end(), [](const auto& entry) {
                                                    return entry.first.suggestedTransferAccountId.has_value();
                                                })));
        // Each booked item's rowid, with its new line: marked in one statement once all are booked.
        std::vector<std::pair<std::int64_t, QString>> booked;
        booked.reserve(items.size());
        for (const auto& [item, rowid] : items) {
            if (item.matchedTransactionId) {
                const std::optional<Transaction> match = transactionById(connection, *item.matchedTransactionId);
                if (match && canMergeInto(item, *match)) {
                    (void)mergeInto(connection, item, *match, now);
                    ++result.merged;
                    continue;
                }
            }
            booked.emplace_back(rowid, bookItem(connection, item, categories, batch).id);
            ++result.accepted;
        }
        markAccepted(connection, booked);
        LedgerService::finishBatch(batch, connection);
        return result;
    });
}

} // namespace ledra
