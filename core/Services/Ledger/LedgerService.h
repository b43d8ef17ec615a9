#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/RecentTransaction.h"
#include "Models/Ledger/RegisterCategoryText.h"
#include "Models/Ledger/RegisterFigureRange.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Models/Ledger/RegisterWindow.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Models/Ledger/TransactionWithSplits.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ObservationToken.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

// The check register of one vault: saves transactions with their split lines, payee memory and
// transfer pairs, changes statuses, voids, moves and deletes lines, and computes each account's
// register with running balances.
//
// Every changing operation is one write of the writer, so a save with its counterpart, payee and
// splits, or a bulk move or delete, is stored whole or not at all. Money sums are checked: a sum
// that leaves the range of MoneyAmount throws std::overflow_error with its sentence, never wraps.
class LedgerService {
public:
    explicit LedgerService(DbWriter& writer) : m_writer(writer) {}

    // Saves the draft in a write of its own and returns the main line as stored.
    Transaction saveTransaction(const TransactionDraft& draft);
    // The same save inside a write the caller holds; it neither begins nor commits, and a failure
    // leaves none of its rows behind, even when the caller catches the error and goes on.
    static Transaction saveTransactionInDB(const TransactionDraft& draft, Connection& connection);
    // What the saves of one batch read once rather than line by line: the accounts they book into,
    // and the payees they remember, whose new defaults are written once when the batch finishes.
    struct SaveBatch {
        struct RememberedPayee {
            QString id;
            QString name;
            // The defaults to store, none where the batch's saves kept the stored one.
            std::optional<QString> defaultCategoryId;
            std::optional<QString> defaultClassificationId;
            SqlValue defaultAmount;
            std::optional<QString> defaultMemo;
            QString lastUsedAt;
            bool changed = false;
        };
        QHash<QString, std::optional<Account>> accounts;
        // By normalised name.
        QHash<QString, RememberedPayee> payees;
        // Ids for the batch's new lines, each a random id like any other, handed out in ascending
        // order: a batch of tens of thousands of lines then adds to the indexes of line ids (the
        // lines' own, the items' that name them) from one end to the other, not at random pages
        // of a cache far smaller than the vault. Past the reserve, ids are drawn one by one.
        void reserveLineIds(std::size_t count);
        [[nodiscard]] QString takeLineId();
        // The reserve, in descending order, taken from the back.
        std::vector<QString> lineIds;
    };
    // The same save for a write that books many lines and is undone as a whole when any of them
    // fails (Accept All): without a savepoint of its own, which would make SQLite copy every page the
    // save changes into its statement journal, line after line. The payees' rows are up to date only
    // once finishBatch has run, in the same write.
    static Transaction saveTransactionInBatch(const TransactionDraft& draft, Connection& connection, SaveBatch& batch);
    // Writes what the batch's saves left to its end: each payee's defaults, as the saves one after
    // the other would have left them.
    static void finishBatch(SaveBatch& batch, Connection& connection);

    // The register in one read; accountNotFound for an unknown account.
    [[nodiscard]] std::vector<RegisterEntry> fetchRegister(const QString& accountId, const RegisterFilter& filter);
    // The register, delivered on `context`'s thread once started (by a queued call) and again after
    // every commit that changes a table it reads (accounts, transactions, splits, categories,
    // classifications). A failure of the build, a deleted account for one, reaches `onError` with its
    // sentence. Stops when the token is cancelled or destroyed.
    [[nodiscard]] ObservationToken observeRegister(const QString& accountId, const RegisterFilter& filter,
                                                   QObject* context,
                                                   std::function<void(const std::vector<RegisterEntry>&)> onValue,
                                                   std::function<void(const QString&)> onError);
    // The register build inside a read (or write) the caller holds.
    [[nodiscard]] static std::vector<RegisterEntry> buildRegisterEntries(const QString& accountId,
                                                                         const RegisterFilter& filter,
                                                                         Connection& connection);

    // The register screen's form of the register: the number of rows the filter shows and the first
    // `firstRowCount` of them, complete with running balances, in one read. A window costs about one
    // screenful whatever the account's length, except under a search or a kind filter, which look at
    // every line once. accountNotFound for an unknown account.
    [[nodiscard]] RegisterWindow fetchRegisterWindow(const QString& accountId, const RegisterFilter& filter,
                                                     int firstRowCount);
    // The window, delivered as observeRegister delivers the register.
    [[nodiscard]] ObservationToken observeRegisterWindow(const QString& accountId, const RegisterFilter& filter,
                                                         int firstRowCount, QObject* context,
                                                         std::function<void(const RegisterWindow&)> onValue,
                                                         std::function<void(const QString&)> onError);
    // The window built inside a read the caller holds. A search walks the split lines on another
    // thread beside the lines when `splitsReader`, a second reader on the same snapshot, is given.
    [[nodiscard]] static RegisterWindow buildRegisterWindow(const QString& accountId, const RegisterFilter& filter,
                                                            int firstRowCount, Connection& connection,
                                                            Connection* splitsReader = nullptr);
    // Rows [offset, offset + count) of the window's query as the vault holds them now, each as
    // fetchRegister would give it; fewer past the end. Lines deleted since the window was made are
    // left out (a new window is then on its way).
    //
    // `anchor`, a row of the same window next to these (the screenful before or after them), gives
    // their running balances from its own: only the lines between it and them are added up. Without
    // it (or when its line is gone) one sum over the register index gives the balance before them.
    struct BalanceAnchor {
        QString lineId;
        MoneyAmount balanceAfter{};
    };
    [[nodiscard]] std::vector<RegisterEntry> fetchRegisterRows(const QString& accountId, const RegisterWindow& window,
                                                               int offset, int count,
                                                               const std::optional<BalanceAnchor>& anchor = std::nullopt);
    // The category column's texts of every line of the account that is not split (split lines show
    // their count, which the screen measures on the rows in view), each once: one pass over the
    // account's stretch of the register index. accountNotFound for an unknown account.
    [[nodiscard]] std::vector<RegisterCategoryText> fetchRegisterCategoryTexts(const QString& accountId);
    // The texts, delivered as observeRegister delivers the register, except that their read gives way
    // to every other observation's (DbWriter::observeGivingWay): a register's search or a new window
    // never waits for them.
    [[nodiscard]] ObservationToken observeRegisterCategoryTexts(
        const QString& accountId, QObject* context, std::function<void(const std::vector<RegisterCategoryText>&)> onValue,
        std::function<void(const QString&)> onError);
    [[nodiscard]] static std::vector<RegisterCategoryText> buildRegisterCategoryTexts(const QString& accountId,
                                                                                     Connection& connection);
    // The extremes of the account's amounts and running balances (from its opening balance, void
    // lines counting nothing in a balance): one pass over the account's stretch of the register
    // index. An account without lines has all four zero.
    [[nodiscard]] RegisterFigureRange fetchRegisterFigureRange(const QString& accountId);
    // The range, delivered as the category texts are: its read gives way to every other.
    [[nodiscard]] ObservationToken observeRegisterFigureRange(const QString& accountId, QObject* context,
                                                              std::function<void(const RegisterFigureRange&)> onValue,
                                                              std::function<void(const QString&)> onError);
    [[nodiscard]] static RegisterFigureRange buildRegisterFigureRange(const QString& accountId, Connection& connection);
    // The ids of every row of the window's query, in display order.
    [[nodiscard]] std::vector<QString> fetchRegisterIds(const QString& accountId, const RegisterWindow& window);

    struct LinesSummary {
        // Void lines count zero. Checked: a sum beyond the money range throws std::overflow_error.
        MoneyAmount netAmount{};
        bool anyReconciled = false;
    };
    // What the named lines that exist add up to, and whether any of them is reconciled.
    [[nodiscard]] LinesSummary summarizeLines(const QSet<QString>& ids);

    // Deletes the line and the other leg of its transfer; transactionNotFound when there is no line.
    void deleteTransaction(const QString& id);
    // Deletes the lines and their transfer legs; ids of no line are ignored. Returns the number of
    // named lines deleted, so both legs of one pair count once.
    int deleteTransactions(const QSet<QString>& ids);
    // Moves the lines into the account and repoints their transfer legs; accountNotFound for an
    // unknown destination. Returns the number of lines moved.
    int moveTransactions(const QSet<QString>& ids, const QString& toAccountId);
    // Sets unreconciled or cleared on the lines that are unreconciled or cleared; any other status
    // changes nothing. Returns the number of lines changed.
    int setTransactionsStatus(const QSet<QString>& ids, TransactionStatus status);
    // Turns unreconciled into cleared and back; a reconciled or void line comes back unchanged.
    Transaction toggleCleared(const QString& transactionId);
    // Voids or unvoids the line and the other leg of its transfer; returns the line as stored.
    Transaction setVoid(const QString& transactionId, bool isVoid);

    [[nodiscard]] std::optional<TransactionWithSplits> fetchTransaction(const QString& id);
    // The latest non-void lines of all accounts, newest first; a limit below 1 gives none.
    [[nodiscard]] std::vector<RecentTransaction> fetchRecentTransactions(int limit);

private:
    DbWriter& m_writer;
};

} // namespace ledra
