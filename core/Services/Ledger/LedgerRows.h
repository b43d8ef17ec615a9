#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Persistence/Connection.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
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
    // The lines of `ids` in that order, each looked up by its id: none in the place of a line that is
    // not there or cannot be read. For a screenful, whose order is known, this spares sorting it.
    [[nodiscard]] static std::vector<std::optional<Transaction>> transactionsInOrder(Connection& connection,
                                                                                     const std::vector<QString>& ids);
    // Every line of the account in register order (date, creation time, id), each with its split lines
    // in sort order; the other fields of the entries are left empty.
    [[nodiscard]] static std::vector<RegisterEntry> accountEntries(Connection& connection, const QString& accountId);

    // A line's place in register order as stored: its date and creation time texts and its id, which
    // compare (as texts) the way the register index orders them.
    struct RegisterKey {
        QString date;
        QString createdAt;
        QString id;
    };
    // How many lines the account has (of one status when given), and the sum of all its non-void
    // amounts, in one pass. Throws a DatabaseError when the sum leaves the 64-bit range.
    [[nodiscard]] static std::pair<int, MoneyAmount> countAndTotal(Connection& connection, const QString& accountId,
                                                                   std::optional<TransactionStatus> status);
    // At most `count` lines of the account (of one status when given) from position `offset` of the
    // register order or its reverse, with their keys in `keys`; no splits, no running balance.
    [[nodiscard]] static std::vector<RegisterEntry> accountPage(Connection& connection, const QString& accountId,
                                                                std::optional<TransactionStatus> status,
                                                                bool descending, int offset, int count,
                                                                std::vector<RegisterKey>& keys);
    // The place of the account's line with this id; none when there is no such line.
    [[nodiscard]] static std::optional<RegisterKey> registerKey(Connection& connection, const QString& accountId,
                                                                const QString& id);
    // The sum of the account's non-void amounts ahead of `key` in register order. Throws a
    // DatabaseError when it leaves the 64-bit range.
    [[nodiscard]] static MoneyAmount sumBefore(Connection& connection, const QString& accountId,
                                               const RegisterKey& key);
    // The same from `key` on, `key` included.
    [[nodiscard]] static MoneyAmount sumFrom(Connection& connection, const QString& accountId, const RegisterKey& key);
    // Calls visit(id, status, amount) for every line from `first` to `last` in register order, both
    // included.
    static void visitLinesBetween(Connection& connection, const QString& accountId, const RegisterKey& first,
                                  const RegisterKey& last,
                                  const std::function<void(const QString&, TransactionStatus, MoneyAmount)>& visit);
    // The ids of the account's lines (of one status when given) in register order or its reverse.
    [[nodiscard]] static std::vector<QString> accountIds(Connection& connection, const QString& accountId,
                                                         std::optional<TransactionStatus> status, bool descending);
    // Adds the split lines of the entries that are split lines, in sort order, leaving out any that
    // cannot be read.
    static void attachSplits(Connection& connection, std::vector<RegisterEntry>& entries);
    // The status and amount of each named line that exists.
    [[nodiscard]] static std::vector<std::pair<TransactionStatus, MoneyAmount>>
    statusesAndAmounts(Connection& connection, const QSet<QString>& ids);
    // In sort order.
    [[nodiscard]] static std::vector<TransactionSplit> splits(Connection& connection, const QString& transactionId);
    // The latest non-void lines of all accounts: date, then creation time, then id, each descending.
    [[nodiscard]] static std::vector<Transaction> recentTransactions(Connection& connection, int limit);
    [[nodiscard]] static QHash<QString, QString> classificationNames(Connection& connection);
    // The ids of the transaction rows that cannot be decoded, in storage order.
    [[nodiscard]] static std::vector<QString> unreadableTransactionIds(Connection& connection);
    // For an account with a line not wholly in the stored forms, the SQL condition on a transactions
    // row that holds for exactly the lines the reader reads; nothing when every line of the account
    // is in the stored forms (and so reads).
    [[nodiscard]] static const char* readableLineTest(Connection& connection, const QString& accountId);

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
