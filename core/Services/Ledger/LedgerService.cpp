#include "Services/Ledger/LedgerService.h"

#include "Services/Ledger/AccountService.h"

#include "Models/Ledger/Payee.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraError.h"
#include "Persistence/Savepoint.h"
#include "Services/Ledger/LedgerRows.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

namespace ledra {

namespace {

constexpr const char* kSelectPayeeId = "SELECT id FROM payees WHERE normalized_name = ?1";
constexpr const char* kInsertPayee =
    "INSERT INTO payees (id, name, normalized_name, default_category_id, default_classification_id, "
    "default_amount, default_memo, last_used_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// The form typed last names the payee; the defaults it remembers change only where this save has a
// value, except the amount, which always follows the latest save.
constexpr const char* kUpdatePayee =
    "UPDATE payees SET name = ?2, default_category_id = COALESCE(?3, default_category_id), "
    "default_classification_id = COALESCE(?4, default_classification_id), default_amount = ?5, "
    "default_memo = COALESCE(?6, default_memo), last_used_at = ?7 WHERE id = ?1";

SqlValue optionalValue(const std::optional<QString>& text) { return text ? SqlValue(*text) : SqlValue(); }

// "Transfer to Savings" on the leg that sends money, "Transfer from Checking" on the one that
// receives it (zero counts as receiving).
QString transferPayeeText(MoneyAmount amount, const QString& otherAccountName) {
    return (amount.isNegative() ? QStringLiteral("Transfer to ") : QStringLiteral("Transfer from ")) +
           otherAccountName;
}

using SaveBatch = LedgerService::SaveBatch;

void updatePayee(Connection& connection, const SaveBatch::RememberedPayee& payee) {
    connection.execute(kUpdatePayee, {payee.id, payee.name, optionalValue(payee.defaultCategoryId),
                                      optionalValue(payee.defaultClassificationId), payee.defaultAmount,
                                      optionalValue(payee.defaultMemo), payee.lastUsedAt});
}

// Remembers the payee of a save: one row per normalised name. Returns the payee's id. In a batch,
// a payee already stored has its new defaults kept in the batch, and written when it finishes.
QString rememberPayee(Connection& connection, const QString& name, const TransactionDraft& input,
                      const QDateTime& now, SaveBatch* batch) {
    const QString key = Payee::normalize(name);
    // A split line spreads over several categories, so none of them is the payee's default.
    const std::optional<QString> defaultCategoryId = input.splits.empty() ? input.categoryId : std::nullopt;
    const std::optional<QString> defaultMemo = nilIfBlank(input.memo);
    SaveBatch::RememberedPayee update{QString(), name, defaultCategoryId, input.classificationId,
                                      input.amount.toSqlValue(), defaultMemo, formatTimestamp(now), true};
    if (batch) {
        const auto known = batch->payees.find(key);
        if (known != batch->payees.end()) {
            // As the stored row's COALESCE would: a default the save lacks stays as it was.
            SaveBatch::RememberedPayee& payee = known.value();
            payee.name = update.name;
            if (update.defaultCategoryId)
                payee.defaultCategoryId = update.defaultCategoryId;
            if (update.defaultClassificationId)
                payee.defaultClassificationId = update.defaultClassificationId;
            payee.defaultAmount = update.defaultAmount;
            if (update.defaultMemo)
                payee.defaultMemo = update.defaultMemo;
            payee.lastUsedAt = update.lastUsedAt;
            payee.changed = true;
            return payee.id;
        }
    }
    if (std::optional<SqlRow> found = connection.fetchOne(kSelectPayeeId, {key})) {
        update.id = found->text(u"id").value_or(QString());
        if (batch)
            batch->payees.insert(key, update);
        else
            updatePayee(connection, update);
        return update.id;
    }
    update.id = newRecordId();
    connection.execute(kInsertPayee, {update.id, name, key, optionalValue(defaultCategoryId),
                                      optionalValue(input.classificationId), update.defaultAmount,
                                      optionalValue(defaultMemo), update.lastUsedAt});
    if (batch) {
        // Stored as it is; only a later save of the batch changes it.
        update.defaultCategoryId.reset();
        update.defaultClassificationId.reset();
        update.defaultMemo.reset();
        update.changed = false;
        batch->payees.insert(key, update);
    }
    return update.id;
}

std::optional<Account> fetchAccount(const QString& id, Connection& connection, SaveBatch* batch) {
    if (!batch)
        return AccountService::fetchAccount(id, connection);
    const auto known = batch->accounts.constFind(id);
    if (known != batch->accounts.cend())
        return known.value();
    std::optional<Account> account = AccountService::fetchAccount(id, connection);
    batch->accounts.insert(id, account);
    return account;
}

Transaction writeSave(const TransactionDraft& input, Connection& connection, SaveBatch* batch) {
    // Every check comes before the first write.
    const std::optional<Account> account = fetchAccount(input.accountId, connection, batch);
    if (!account)
        throw LedraError::accountNotFound(input.accountId);

    std::optional<Account> transferAccount;
    const bool isSplit = input.kind != TransactionKind::transfer && !input.splits.empty();
    if (input.kind == TransactionKind::transfer) {
        if (input.transferAccountId) {
            if (*input.transferAccountId == input.accountId)
                throw LedraError::selfTransferNotAllowed();
            transferAccount = fetchAccount(*input.transferAccountId, connection, batch);
            if (!transferAccount)
                throw LedraError::accountNotFound(*input.transferAccountId);
        }
        if (!input.splits.empty())
            throw LedraError::transferCannotHaveSplits();
    } else if (isSplit) {
        // Added up exactly in 128 bits, so only a total beyond the money range is an error, never a
        // partial sum on the way, and never a wrapped total that happens to match.
        __int128 total = 0;
        for (const TransactionSplitDraft& split : input.splits)
            total += split.amount.rawValue();
        if (total > std::numeric_limits<std::int64_t>::max() || total < std::numeric_limits<std::int64_t>::min())
            throw std::overflow_error("The amount is too large to calculate with.");
        const MoneyAmount sum = MoneyAmount::fromRaw(static_cast<std::int64_t>(total));
        if (sum != input.amount)
            throw LedraError::splitTotalMismatch(input.amount, sum);
    }
    const bool isLinkedTransfer = transferAccount.has_value();
    // Negated up front so that an amount without a negative (the lowest raw value) fails before
    // anything is written.
    const MoneyAmount counterpartAmount = isLinkedTransfer ? input.amount.negated() : MoneyAmount();

    // Also the creation time of a new line: strictly after every line saved before it, so the lines
    // of one write (an Accept All, a split import) keep the order they were saved in.
    const QDateTime now = nextCreationTimestamp();
    const std::optional<Transaction> existing =
        input.id ? LedgerRows::transaction(connection, *input.id) : std::optional<Transaction>();
    const QString lineId = existing ? existing->id : batch ? batch->takeLineId() : newRecordId();
    // A line linked to itself (only a damaged vault has one) has no other leg to rewrite or delete.
    std::optional<QString> storedCounterpartId = existing ? existing->transferTransactionId : std::nullopt;
    if (storedCounterpartId && *storedCounterpartId == lineId)
        storedCounterpartId.reset();

    QString payeeName = input.payeeName.trimmed();
    std::optional<QString> payeeId;
    if (isLinkedTransfer) {
        if (payeeName.isEmpty())
            payeeName = transferPayeeText(input.amount, transferAccount->name);
    } else if (!payeeName.isEmpty()) {
        payeeId = rememberPayee(connection, payeeName, input, now, batch);
    }

    std::optional<QString> counterpartId;
    if (!isLinkedTransfer) {
        // The edit turned a transfer into something else, or dropped its other account.
        if (storedCounterpartId)
            LedgerRows::deleteTransaction(connection, *storedCounterpartId);
    } else {
        const std::optional<Transaction> stored =
            storedCounterpartId ? LedgerRows::transaction(connection, *storedCounterpartId) : std::nullopt;
        Transaction counterpart;
        counterpart.id = stored ? stored->id : batch ? batch->takeLineId() : newRecordId();
        counterpart.accountId = transferAccount->id;
        counterpart.date = input.date;
        counterpart.number = nilIfBlank(input.number);
        counterpart.payeeName = transferPayeeText(counterpartAmount, account->name);
        counterpart.classificationId = input.classificationId;
        counterpart.memo = nilIfBlank(input.memo);
        counterpart.amount = counterpartAmount;
        counterpart.kind = TransactionKind::transfer;
        // The other leg keeps its own clearing state; voiding either leg voids the pair, and a leg
        // that was void comes back open when the saved leg is not.
        if (input.status == TransactionStatus::voided)
            counterpart.status = TransactionStatus::voided;
        else if (stored && stored->status != TransactionStatus::voided)
            counterpart.status = stored->status;
        else
            counterpart.status = TransactionStatus::unreconciled;
        counterpart.transferAccountId = input.accountId;
        counterpart.transferTransactionId = lineId;
        counterpart.reconciliationId = stored ? stored->reconciliationId : std::nullopt;
        counterpart.fitid = stored ? stored->fitid : std::nullopt;
        counterpart.createdAt = stored ? stored->createdAt : now;
        counterpart.updatedAt = now;
        if (stored) {
            LedgerRows::updateTransaction(connection, counterpart);
            // A transfer leg never carries split lines, whatever a damaged vault left under it.
            LedgerRows::deleteSplits(connection, counterpart.id);
        } else {
            LedgerRows::insertTransaction(connection, counterpart);
        }
        counterpartId = counterpart.id;
    }

    Transaction line;
    line.id = lineId;
    line.accountId = input.accountId;
    line.date = input.date;
    line.number = nilIfBlank(input.number);
    line.payeeId = payeeId;
    line.payeeName = payeeName;
    if (input.kind != TransactionKind::transfer && !isSplit)
        line.categoryId = input.categoryId;
    if (!isSplit)
        line.classificationId = input.classificationId;
    line.memo = nilIfBlank(input.memo);
    line.amount = input.amount;
    line.kind = input.kind;
    line.status = input.status;
    if (input.kind == TransactionKind::transfer)
        line.transferAccountId = input.transferAccountId;
    line.transferTransactionId = counterpartId;
    if (existing && input.status == TransactionStatus::reconciled)
        line.reconciliationId = existing->reconciliationId;
    line.fitid = input.fitid ? input.fitid : (existing ? existing->fitid : std::nullopt);
    line.isSplit = isSplit;
    if (!isSplit) {
        line.expenseReportId = input.expenseReportId;
        line.isReimbursable = input.isReimbursable || input.expenseReportId.has_value();
    }
    line.createdAt = existing ? existing->createdAt : now;
    line.updatedAt = now;
    if (existing)
        LedgerRows::updateTransaction(connection, line);
    else
        LedgerRows::insertTransaction(connection, line);

    // A save always replaces the whole set, so a transfer or an unsplit line keeps none. A new line
    // has none to replace.
    if (existing)
        LedgerRows::deleteSplits(connection, lineId);
    if (isSplit) {
        std::int64_t position = 0;
        for (const TransactionSplitDraft& entry : input.splits) {
            LedgerRows::insertSplit(connection,
                                    TransactionSplit(entry.id, lineId, position++, entry.categoryId,
                                                     entry.classificationId, nilIfBlank(entry.memo), entry.amount,
                                                     entry.taxRelated, entry.isReimbursable, entry.expenseReportId));
        }
    }
    return line;
}

} // namespace

Transaction LedgerService::saveTransaction(const TransactionDraft& draft) {
    return m_writer.write([&](Connection& connection) { return saveTransactionInDB(draft, connection); });
}

Transaction LedgerService::saveTransactionInDB(const TransactionDraft& draft, Connection& connection) {
    Q_ASSERT_X(connection.inTransaction(), "LedgerService::saveTransactionInDB", "called outside a write");
    // One unit inside the caller's transaction: a caller that catches a failed save and commits its
    // own rows must not commit half of the save with them.
    return Savepoint::run(connection, Savepoint::Name::ledgerSave,
                          [&] { return writeSave(draft, connection, nullptr); });
}

Transaction LedgerService::saveTransactionInBatch(const TransactionDraft& draft, Connection& connection,
                                                  SaveBatch& batch) {
    Q_ASSERT_X(connection.inTransaction(), "LedgerService::saveTransactionInBatch", "called outside a write");
    return writeSave(draft, connection, &batch);
}

void LedgerService::SaveBatch::reserveLineIds(std::size_t count) {
    lineIds.reserve(lineIds.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        lineIds.push_back(newRecordId());
    std::sort(lineIds.begin(), lineIds.end(), std::greater<>());
}

QString LedgerService::SaveBatch::takeLineId() {
    if (lineIds.empty())
        return newRecordId();
    QString id = std::move(lineIds.back());
    lineIds.pop_back();
    return id;
}

void LedgerService::finishBatch(SaveBatch& batch, Connection& connection) {
    for (SaveBatch::RememberedPayee& payee : batch.payees) {
        if (!payee.changed)
            continue;
        updatePayee(connection, payee);
        payee.changed = false;
    }
}

} // namespace ledra
