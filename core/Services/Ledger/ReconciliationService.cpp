/*
 * Settles an account against a bank statement in several separate writes. beginSession posts the
 * statement's interest and charge as cleared lines, then hands back the open lines with the
 * cleared ones ticked. From there the caller keeps the ticks for later (postpone), takes the
 * posted lines out again (cancelSession) or settles the account (finish). The session itself is
 * not stored: postpone and finish work from the ids passed in and read the open lines afresh, and
 * finish also computes the starting balance again. A line counts as open while it is unreconciled
 * or cleared, and every step that changes a status starts from that same query.
 */
#include "Services/Ledger/ReconciliationService.h"

#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/ReconciliationState.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"

#include <QHash>

#include <array>
#include <optional>

namespace ledra {

namespace {

// Reconciled and void lines are never offered or changed. There is no date bound: lines dated after
// the statement may still have cleared on it.
constexpr const char* kOpenTransactions =
    "SELECT id, account_id, date, number, payee_id, payee_name, category_id, classification_id, memo, "
    "amount, kind, status, transfer_account_id, transfer_transaction_id, reconciliation_id, fitid, "
    "is_split, is_reimbursable, expense_report_id, created_at, updated_at FROM transactions "
    "WHERE account_id = ?1 AND status IN ('unreconciled', 'cleared') ORDER BY date, created_at, id";

// insertArguments fills the 21 placeholders by position, in the order of
// Transaction::Columns::all. This list has to name the same columns in the same order, or values
// land in the wrong columns.
constexpr const char* kInsertTransaction =
    "INSERT INTO transactions (id, account_id, date, number, payee_id, payee_name, category_id, "
    "classification_id, memo, amount, kind, status, transfer_account_id, transfer_transaction_id, "
    "reconciliation_id, fitid, is_split, is_reimbursable, expense_report_id, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)";

// Bound by position from Reconciliation::Columns::all, so its eight columns have to keep that
// array's order.
constexpr const char* kInsertReconciliation =
    "INSERT INTO reconciliations (id, account_id, statement_date, starting_balance, ending_balance, "
    "interest_earned, service_charge, completed_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

// Finds the line by id alone and checks neither account nor old status; callers pass only ids that
// fetchOpenTransactions returned in the same write.
constexpr const char* kSetStatus = "UPDATE transactions SET status = ?1, updated_at = ?2 WHERE id = ?3";

// Status and reconciliation id change in one statement, so a line settled here always names the
// reconciliation that settled it.
constexpr const char* kReconcile =
    "UPDATE transactions SET status = 'reconciled', reconciliation_id = ?1, updated_at = ?2 WHERE id = ?3";

// A posted line that a finished reconciliation has settled since is part of that reconciliation's
// balance and stays.
constexpr const char* kDeletePostedLine =
    "DELETE FROM transactions WHERE id = ?1 AND account_id = ?2 AND status != 'reconciled'";

// Latest statement first. Of two reconciliations with the same statement date, the one completed
// later comes first, and the id settles what is still equal.
constexpr const char* kHistory =
    "SELECT id, account_id, statement_date, starting_balance, ending_balance, interest_earned, service_charge, "
    "completed_at FROM reconciliations WHERE account_id = ?1 "
    "ORDER BY statement_date DESC, completed_at DESC, id DESC";

// Both labels are compared whole with the values of categoryLabelMap, the spaces around the colon
// included. When no category carries the label, the posted line is stored without a category.
const QString kInterestCategoryLabel = QStringLiteral("Investment Income : Interest Income");
const QString kServiceChargeCategoryLabel = QStringLiteral("Bank Charges : Service Charge");

// Read strictly: a reconciliation that left out a line it cannot read would settle the account
// against a balance that is not its own, so such a line stops it with the record's sentence.
std::vector<Transaction> fetchOpenTransactions(Connection& connection, const QString& accountId) {
    std::vector<Transaction> transactions;
    for (const SqlRow& row : connection.fetchAll(kOpenTransactions, {accountId}))
        transactions.push_back(Transaction::fromRow(row));
    return transactions;
}

// Turns a record into bind values by asking its row for each column by name, in the array's order.
// The order in which toRow fills the row therefore does not matter, only that of the array and the
// SQL.
template <typename Record, std::size_t N>
std::vector<SqlValue> insertArguments(const Record& record, const std::array<const char*, N>& columns) {
    const SqlRow row = record.toRow();
    std::vector<SqlValue> arguments;
    arguments.reserve(N);
    for (const char* column : columns)
        arguments.push_back(row.value(QString::fromLatin1(column)));
    return arguments;
}

void insertTransaction(Connection& connection, const Transaction& transaction) {
    connection.execute(kInsertTransaction, insertArguments(transaction, Transaction::Columns::all));
}

// Several categories may carry the same full label; the smallest id is taken so that the choice
// does not depend on hash order.
std::optional<QString> categoryIdLabelled(const QHash<QString, QString>& labels, const QString& label) {
    std::optional<QString> found;
    // The map leads from id to label, so finding a label means walking all of it.
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        if (it.value() == label && (!found || it.key() < *found))
            found = it.key();
    return found;
}

// Builds a line in memory only; the caller inserts it. Amount and kind are taken as given and not
// checked against each other, so the caller passes a positive amount with a deposit and a negative
// one with a withdrawal.
Transaction statementLine(const QString& accountId, const LocalDate& date, const QString& payeeName,
                          std::optional<QString> categoryId, const QString& memo, MoneyAmount amount,
                          TransactionKind kind, const QDateTime& now) {
    Transaction line;
    line.id = newRecordId();
    line.accountId = accountId;
    line.date = date;
    line.payeeName = payeeName;
    line.categoryId = std::move(categoryId);
    line.memo = memo;
    line.amount = amount;
    line.kind = kind;
    // Cleared makes the line one of the open lines and has beginSession tick it from the start;
    // finish overrides this for its adjustment.
    line.status = TransactionStatus::cleared;
    line.createdAt = now;
    line.updatedAt = now;
    return line;
}

// The order of the tests decides the text: a transfer shows its account even if it is also split
// or has a category, and a split line shows that it is split rather than its own category. A
// transfer to an account named Savings gives "Transfer : Savings".
QString categoryLabelFor(const Transaction& transaction, const QHash<QString, QString>& accountNames,
                         const QHash<QString, QString>& categoryLabels) {
    if (transaction.kind == TransactionKind::transfer) {
        const QString prefix = QStringLiteral("Transfer : ");
        if (!transaction.transferAccountId)
            return prefix + QStringLiteral("External Account");
        const auto account = accountNames.constFind(*transaction.transferAccountId);
        return prefix + (account == accountNames.cend() ? QStringLiteral("Deleted Account") : account.value());
    }
    if (transaction.isSplit)
        return QStringLiteral("Split Transaction");
    if (transaction.categoryId) {
        // An id with no entry in the map falls through to "Uncategorized", the same text as a line
        // without a category.
        const auto label = categoryLabels.constFind(*transaction.categoryId);
        if (label != categoryLabels.cend())
            return label.value();
    }
    return QStringLiteral("Uncategorized");
}

// Account names are read once into a hash, so labelling a line costs a look-up rather than a
// query. The candidates keep the order of the open lines: date, creation time, id.
std::vector<ReconciliationCandidate> fetchCandidates(Connection& connection, const QString& accountId,
                                                     const QHash<QString, QString>& categoryLabels) {
    QHash<QString, QString> accountNames;
    for (const Account& account : AccountService::fetchAccounts(connection, true))
        accountNames.insert(account.id, account.name);

    std::vector<ReconciliationCandidate> candidates;
    for (Transaction& transaction : fetchOpenTransactions(connection, accountId)) {
        // Has to come before the next statement, which moves the transaction away.
        QString label = categoryLabelFor(transaction, accountNames, categoryLabels);
        candidates.push_back({.transaction = std::move(transaction), .categoryLabel = std::move(label)});
    }
    return candidates;
}

} // namespace

// Posting and reading back happen in one write, so the returned state matches the vault at that
// moment. With 2.50 interest and a charge of 12.00, lines of +2.50 and -12.00 are added, both
// appear among the candidates and both are ticked, while the starting balance contains neither.
ReconciliationSession ReconciliationService::beginSession(const QString& accountId, const LocalDate& statementDate,
                                                          MoneyAmount endingBalance, MoneyAmount interestEarned,
                                                          MoneyAmount serviceCharge) {
    return m_writer.write([&](Connection& connection) {
        const std::optional<Account> account = AccountService::fetchAccount(accountId, connection);
        if (!account)
            throw LedraError::accountNotFound(accountId);
        // Taken before anything is posted: the interest and charge are part of what is reconciled.
        const MoneyAmount startingBalance = AccountService::computeSummary(*account, connection).reconciledBalance;
        // Serves twice: to find the categories of the posted lines and to label the candidates.
        const QHash<QString, QString> categoryLabels = CategoryService::categoryLabelMap(connection);

        // Each posted line has its own creation time, so the register shows interest before the charge.
        std::vector<QString> posted;
        // An amount of zero or below posts no interest line.
        if (interestEarned.isPositive()) {
            const Transaction interest =
                statementLine(accountId, statementDate, QStringLiteral("Interest Earned"),
                              categoryIdLabelled(categoryLabels, kInterestCategoryLabel),
                              QStringLiteral("Statement reconciliation interest"), interestEarned,
                              TransactionKind::deposit, nextCreationTimestamp());
            insertTransaction(connection, interest);
            posted.push_back(interest.id);
        }
        if (!serviceCharge.isZero()) {
            // A charge typed as 12.00 or as -12.00 takes 12.00 out. Keeping a negative entry as it is,
            // rather than negating its magnitude, stays exact at the very end of the range.
            const MoneyAmount amount = serviceCharge.isNegative() ? serviceCharge : serviceCharge.negated();
            const Transaction charge = statementLine(accountId, statementDate, QStringLiteral("Service Charge"),
                                                     categoryIdLabelled(categoryLabels, kServiceChargeCategoryLabel),
                                                     QStringLiteral("Statement reconciliation service charge"), amount,
                                                     TransactionKind::withdrawal, nextCreationTimestamp());
            insertTransaction(connection, charge);
            posted.push_back(charge.id);
        }

        // The candidates are fetched after the inserts above, which is how the posted lines come
        // to be among them.
        ReconciliationState state{.account = *account,
                                  .startingBalance = startingBalance,
                                  .statementDate = statementDate,
                                  .endingBalance = endingBalance,
                                  .candidates = fetchCandidates(connection, accountId, categoryLabels),
                                  .selectedTransactionIds = {}};
        // Ticks the lines just posted as well as those an earlier postpone left cleared.
        for (const ReconciliationCandidate& candidate : state.candidates)
            if (candidate.transaction.status == TransactionStatus::cleared)
                state.selectedTransactionIds.insert(candidate.id());
        // The posted ids travel with the session because cancelSession has no other way to tell
        // these lines from those entered by hand.
        return ReconciliationSession{.state = std::move(state), .postedTransactionIds = std::move(posted)};
    });
}

// Undoes only what beginSession posted; the statuses of other lines stay as they are. The result
// can be smaller than the number of posted lines, since one already deleted or reconciled counts
// as zero.
int ReconciliationService::cancelSession(const ReconciliationSession& session) {
    if (session.postedTransactionIds.empty())
        return 0;
    return m_writer.write([&](Connection& connection) {
        int removed = 0;
        for (const QString& id : session.postedTransactionIds) {
            connection.execute(kDeletePostedLine, {id, session.state.account.id});
            // Read after each delete, because the count belongs to the latest statement.
            removed += connection.changes();
        }
        return removed;
    });
}

// Stores the ticks as statuses: ticked lines become cleared, the other open lines unreconciled, so
// the next beginSession starts with the same ticks. The loop runs over the account's open lines
// rather than the given ids, so an id that is not among them has no effect.
void ReconciliationService::postpone(const QString& accountId, const std::set<QString>& selectedTransactionIds) {
    m_writer.write([&](Connection& connection) {
        const QDateTime now = currentTimestamp();
        for (const Transaction& transaction : fetchOpenTransactions(connection, accountId)) {
            const TransactionStatus target = selectedTransactionIds.count(transaction.id) > 0
                                                 ? TransactionStatus::cleared
                                                 : TransactionStatus::unreconciled;
            // A line that already has the right status is not written, which leaves its updated_at
            // alone.
            if (transaction.status == target)
                continue;
            connection.execute(kSetStatus, {caseName(target), formatTimestamp(now), transaction.id});
        }
    });
}

// Compares the ending balance with the starting balance and the ticked lines, then records the
// reconciliation and settles those lines, all in one write. The ticks come from
// selectedTransactionIds, not from the stored status: an unreconciled line that is ticked gets
// settled, a cleared one that is not ticked does not.
Reconciliation ReconciliationService::finish(const QString& accountId, const LocalDate& statementDate,
                                             MoneyAmount endingBalance, MoneyAmount interestEarned,
                                             MoneyAmount serviceCharge, const std::set<QString>& selectedTransactionIds,
                                             bool createAdjustmentIfNeeded) {
    return m_writer.write([&](Connection& connection) {
        const std::optional<Account> account = AccountService::fetchAccount(accountId, connection);
        if (!account)
            throw LedraError::accountNotFound(accountId);
        // Computed again inside this write, so lines settled or changed since the session began
        // are taken into account.
        const MoneyAmount startingBalance = AccountService::computeSummary(*account, connection).reconciledBalance;

        // Only the account's unreconciled and cleared lines can be chosen, so a ticked id of another
        // account or of a void or reconciled line counts for nothing.
        std::vector<QString> chosen;
        // Unticked lines that are already unreconciled need no change and are not collected.
        std::vector<QString> clearedButUnticked;
        MoneyAmount clearedSum;
        for (const Transaction& transaction : fetchOpenTransactions(connection, accountId)) {
            if (selectedTransactionIds.count(transaction.id) > 0) {
                chosen.push_back(transaction.id);
                clearedSum += transaction.effectiveAmount();
            } else if (transaction.status == TransactionStatus::cleared) {
                clearedButUnticked.push_back(transaction.id);
            }
        }
        const MoneyAmount difference = ReconciliationState::differenceOf(endingBalance, startingBalance, clearedSum);
        // Thrown before the first insert or update, so a refused finish changes nothing and the
        // caller can call again with other ticks or with the adjustment allowed.
        if (!difference.isZero() && !createAdjustmentIfNeeded)
            throw LedraError::reconciliationUnbalanced(difference);

        // The statement's interest and charge are recorded as entered; they were posted when the
        // reconciliation began.
        const Reconciliation reconciliation{.id = newRecordId(),
                                            .accountId = accountId,
                                            .statementDate = statementDate,
                                            .startingBalance = startingBalance,
                                            .endingBalance = endingBalance,
                                            .interestEarned = interestEarned,
                                            .serviceCharge = serviceCharge,
                                            .completedAt = currentTimestamp()};
        // Stored before the adjustment and the ticked lines, so the id they carry refers to a row
        // that already exists.
        connection.execute(kInsertReconciliation, insertArguments(reconciliation, Reconciliation::Columns::all));

        const QDateTime now = currentTimestamp();
        const QString nowText = formatTimestamp(now);
        // The difference becomes the adjustment's amount with its sign kept: 10.00 is stored as a
        // deposit of 10.00, -10.00 as a withdrawal of -10.00.
        if (!difference.isZero()) {
            Transaction adjustment =
                statementLine(accountId, statementDate, QStringLiteral("Balance Adjustment"), std::nullopt,
                              QStringLiteral("Automatic reconciliation adjustment"), difference,
                              difference.isPositive() ? TransactionKind::deposit : TransactionKind::withdrawal,
                              nextCreationTimestamp());
            // The ticked ids were gathered before this line existed, so the update loop below does
            // not reach it; it must be stored as reconciled, with its reconciliation id, from the
            // start.
            adjustment.status = TransactionStatus::reconciled;
            adjustment.reconciliationId = reconciliation.id;
            insertTransaction(connection, adjustment);
        }
        for (const QString& id : chosen)
            connection.execute(kReconcile, {reconciliation.id, nowText, id});
        // Left cleared, these lines would come back already ticked in the next session although
        // they were not accepted on this statement.
        for (const QString& id : clearedButUnticked)
            connection.execute(kSetStatus, {caseName(TransactionStatus::unreconciled), nowText, id});
        return reconciliation;
    });
}

// An account with no reconciliations, or an unknown id, gives an empty list rather than an error.
// The rows go through readableRecords, not the strict read used for the open lines; no balance is
// added up from them here.
std::vector<Reconciliation> ReconciliationService::fetchHistory(const QString& accountId) {
    return m_writer.read([&](Connection& connection) {
        std::vector<Reconciliation> history;
        for (Reconciliation& record : readableRecords<Reconciliation>(connection.fetchAll(kHistory, {accountId})))
            history.push_back(std::move(record));
        return history;
    });
}

} // namespace ledra
