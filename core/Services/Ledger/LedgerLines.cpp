#include "Services/Ledger/LedgerService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerRows.h"

namespace ledra {

namespace {

// The other leg of a transfer, when the line names one other than itself.
std::optional<QString> otherLegId(const Transaction& line) {
    if (line.transferTransactionId && *line.transferTransactionId != line.id)
        return line.transferTransactionId;
    return std::nullopt;
}

// A void line drops its reconciliation; an unvoided one is open again but keeps its link.
void applyVoid(Connection& connection, Transaction& line, bool isVoid, const QDateTime& now) {
    line.status = isVoid ? TransactionStatus::voided : TransactionStatus::unreconciled;
    if (isVoid)
        line.reconciliationId.reset();
    line.updatedAt = now;
    LedgerRows::updateStatus(connection, line.id, line.status, line.reconciliationId, now);
}

QString recentCategoryLabel(const Transaction& line, const QHash<QString, QString>& accountNames,
                            const QHash<QString, QString>& categoryLabels) {
    if (line.kind == TransactionKind::transfer) {
        if (!line.transferAccountId)
            return QStringLiteral("Transfer : External Account");
        return QStringLiteral("Transfer : ") +
               accountNames.value(*line.transferAccountId, QStringLiteral("Deleted Account"));
    }
    if (line.isSplit)
        return QStringLiteral("Split Transaction");
    if (line.categoryId)
        return categoryLabels.value(*line.categoryId, QStringLiteral("Uncategorized"));
    return QStringLiteral("Uncategorized");
}

} // namespace

void LedgerService::deleteTransaction(const QString& id) {
    m_writer.write([&](Connection& connection) {
        std::optional<Transaction> line;
        try {
            line = LedgerRows::transaction(connection, id);
        } catch (const DatabaseError& error) {
            if (!error.isUnreadableRow())
                throw;
            // A row that cannot be decoded is still deleted by its id, as the bulk delete does; the
            // other leg of a damaged transfer stays, and the vault check reports it.
            LedgerRows::deleteTransaction(connection, id);
            return;
        }
        if (!line)
            throw LedraError::transactionNotFound(id);
        if (const std::optional<QString> other = otherLegId(*line))
            LedgerRows::deleteTransaction(connection, *other);
        LedgerRows::deleteTransaction(connection, line->id);
    });
}

int LedgerService::deleteTransactions(const QSet<QString>& ids) {
    if (ids.isEmpty())
        return 0;
    return m_writer.write([&](Connection& connection) {
        int deleted = 0;
        QSet<QString> unread = ids;
        for (const Transaction& line : LedgerRows::transactions(connection, ids)) {
            unread.remove(line.id);
            if (const std::optional<QString> other = otherLegId(line))
                LedgerRows::deleteTransaction(connection, *other);
            // The second leg of a pair named twice is already gone here and is not counted again.
            if (LedgerRows::deleteTransaction(connection, line.id))
                ++deleted;
        }
        // A row that cannot be decoded is left out of the read above but can still be deleted by its
        // id; the other leg of a damaged transfer stays, and the vault check reports it.
        for (const QString& id : unread)
            if (LedgerRows::deleteTransaction(connection, id))
                ++deleted;
        return deleted;
    });
}

int LedgerService::moveTransactions(const QSet<QString>& ids, const QString& toAccountId) {
    if (ids.isEmpty())
        return 0;
    return m_writer.write([&](Connection& connection) {
        if (!AccountService::fetchAccount(toAccountId, connection))
            throw LedraError::accountNotFound(toAccountId);
        const QDateTime now = currentTimestamp();
        int moved = 0;
        for (const Transaction& listed : LedgerRows::transactions(connection, ids)) {
            // Read again: moving an earlier line of the set repoints its other leg, which may be in the
            // set too. Deciding from the first read would move that leg against a stale transfer account
            // and leave a pair that transfers into its own account, or a leg naming the old one.
            const std::optional<Transaction> line = LedgerRows::transaction(connection, listed.id);
            if (!line || line->accountId == toAccountId)
                continue;
            if (line->kind == TransactionKind::transfer && line->transferAccountId == toAccountId)
                continue;
            const std::optional<QString> otherId = otherLegId(*line);
            const std::optional<Transaction> other =
                otherId ? LedgerRows::transaction(connection, *otherId) : std::nullopt;
            // Both legs in one account would be a transfer to itself, whatever its kind or stored
            // transfer account says.
            if (other && other->accountId == toAccountId)
                continue;
            // A reconciled line leaves its statement behind: it is cleared in the new account.
            const bool wasReconciled = line->status == TransactionStatus::reconciled;
            LedgerRows::updateAccount(connection, line->id, toAccountId,
                                      wasReconciled ? TransactionStatus::cleared : line->status,
                                      wasReconciled ? std::nullopt : line->reconciliationId, now);
            // The other leg's payee text still names the old account; only its link follows.
            if (other)
                LedgerRows::updateTransferAccount(connection, other->id, toAccountId, now);
            ++moved;
        }
        return moved;
    });
}

int LedgerService::setTransactionsStatus(const QSet<QString>& ids, TransactionStatus status) {
    // Reconciling belongs to the reconciliation and voiding to setVoid, which also acts on the pair.
    if (ids.isEmpty() || (status != TransactionStatus::unreconciled && status != TransactionStatus::cleared))
        return 0;
    return m_writer.write(
        [&](Connection& connection) { return LedgerRows::setOpenStatus(connection, ids, status, currentTimestamp()); });
}

Transaction LedgerService::toggleCleared(const QString& transactionId) {
    return m_writer.write([&](Connection& connection) {
        std::optional<Transaction> line = LedgerRows::transaction(connection, transactionId);
        if (!line)
            throw LedraError::transactionNotFound(transactionId);
        if (line->status == TransactionStatus::unreconciled)
            line->status = TransactionStatus::cleared;
        else if (line->status == TransactionStatus::cleared)
            line->status = TransactionStatus::unreconciled;
        else
            return *line;
        line->updatedAt = currentTimestamp();
        LedgerRows::updateStatus(connection, line->id, line->status, line->reconciliationId, line->updatedAt);
        return *line;
    });
}

Transaction LedgerService::setVoid(const QString& transactionId, bool isVoid) {
    return m_writer.write([&](Connection& connection) {
        std::optional<Transaction> line = LedgerRows::transaction(connection, transactionId);
        if (!line)
            throw LedraError::transactionNotFound(transactionId);
        const QDateTime now = currentTimestamp();
        applyVoid(connection, *line, isVoid, now);
        if (const std::optional<QString> otherId = otherLegId(*line)) {
            if (std::optional<Transaction> other = LedgerRows::transaction(connection, *otherId))
                applyVoid(connection, *other, isVoid, now);
        }
        return *line;
    });
}

std::optional<TransactionWithSplits> LedgerService::fetchTransaction(const QString& id) {
    return m_writer.read([&](Connection& connection) -> std::optional<TransactionWithSplits> {
        std::optional<Transaction> line = LedgerRows::transaction(connection, id);
        if (!line)
            return std::nullopt;
        std::vector<TransactionSplit> splits = LedgerRows::splits(connection, line->id);
        return TransactionWithSplits{*std::move(line), std::move(splits)};
    });
}

std::vector<RecentTransaction> LedgerService::fetchRecentTransactions(int limit) {
    // SQLite reads a negative LIMIT as no limit at all.
    if (limit < 1)
        return {};
    return m_writer.read([&](Connection& connection) {
        QHash<QString, QString> accountNames;
        for (const Account& account : AccountService::fetchAccounts(connection, true))
            accountNames.insert(account.id, account.name);
        const QHash<QString, QString> categoryLabels = CategoryService::categoryLabelMap(connection);
        std::vector<RecentTransaction> recent;
        for (Transaction& line : LedgerRows::recentTransactions(connection, limit)) {
            const auto name = accountNames.constFind(line.accountId);
            QString accountName = name == accountNames.cend() ? QStringLiteral("Account") : *name;
            QString label = recentCategoryLabel(line, accountNames, categoryLabels);
            recent.push_back({std::move(line), std::move(accountName), std::move(label)});
        }
        return recent;
    });
}

} // namespace ledra
