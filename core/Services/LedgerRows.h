#pragma once

#include "Models/Account.h"
#include "Models/RegisterEntry.h"
#include "Models/Transaction.h"
#include "Models/TransactionSplit.h"
#include "Models/TransactionStatus.h"
#include "Persistence/Connection.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace ledra {

// The ledger service's reads and writes of account, transaction and split rows, all through cached
// statements of the connection it is handed. Lines and splits are decoded by column position with
// the same rules as their records' fromRow (a row that cannot be read throws the record's
// sentence), which keeps a register of tens of thousands of lines cheap to read. The lists leave out
// rows that cannot be decoded (DatabaseError::isUnreadableRow): one damaged row must not hide the
// rest of the register; the vault check counts them (unreadableTransactionIds).
class LedgerRows {
public:
    LedgerRows() = delete;

    [[nodiscard]] static std::optional<Transaction> transaction(Connection& connection, const QString& id);
    // The named lines that exist, in register order (date, creation time, id).
    [[nodiscard]] static std::vector<Transaction> transactions(Connection& connection, const QSet<QString>& ids);
    // Every line of the account in register order (date, creation time, id), each with its split lines
    // in sort order, read together in one query; the other fields of the entries are left empty.
    [[nodiscard]] static std::vector<RegisterEntry> accountEntries(Connection& connection, const QString& accountId);
    // In sort order.
    [[nodiscard]] static std::vector<TransactionSplit> splits(Connection& connection, const QString& transactionId);
    // The latest non-void lines of all accounts: date, then creation time, then id, each descending.
    [[nodiscard]] static std::vector<Transaction> recentTransactions(Connection& connection, int limit);
    [[nodiscard]] static QHash<QString, QString> classificationNames(Connection& connection);
    // The ids of the transaction rows that cannot be decoded, in storage order.
    [[nodiscard]] static std::vector<QString> unreadableTransactionIds(Connection& connection);

    static void insertTransaction(Connection& connection, const Transaction& transaction);
    // Every column of the row with the transaction's id.
    static void updateTransaction(Connection& connection, const Transaction& transaction);
    // True when a row was deleted. Its split lines go with it through the cascading key.
    static bool deleteTransaction(Connection& connection, const QString& id);
    static void updateStatus(Connection& connection, const QString& id, TransactionStatus status,
                             const std::optional<QString>& reconciliationId, const QDateTime& updatedAt);
    static void updateAccount(Connection& connection, const QString& id, const QString& accountId,
                              TransactionStatus status, const std::optional<QString>& reconciliationId,
                              const QDateTime& updatedAt);
    static void updateTransferAccount(Connection& connection, const QString& id, const QString& transferAccountId,
                                      const QDateTime& updatedAt);
    // Sets `status` on the named lines whose status is unreconciled or cleared and differs from it;
    // returns how many changed.
    static int setOpenStatus(Connection& connection, const QSet<QString>& ids, TransactionStatus status,
                             const QDateTime& updatedAt);

    static void insertSplit(Connection& connection, const TransactionSplit& split);
    static void deleteSplits(Connection& connection, const QString& transactionId);
};

} // namespace ledra
