#pragma once

#include "Models/Expenses/ExpenseCandidateTransaction.h"
#include "Models/Expenses/ExpenseDashboardSnapshot.h"
#include "Models/Expenses/ExpenseReport.h"
#include "Models/Expenses/ExpenseReportReimbursement.h"
#include "Models/Expenses/ExpenseReportStatus.h"
#include "Models/Expenses/ExpenseReportSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/ObservationToken.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

class Connection;
class DbWriter;

// Work expenses that an employer or client pays back: expense reports, the withdrawals and split
// lines marked reimbursable and assigned to them, the deposits that pay them back, and the
// dashboard that adds it all up.
//
// An item is a register transaction or one split line. Its flag `is_reimbursable` and its link
// `expense_report_id` are always written together: assigning sets the flag and the link (or no
// link), unmarking clears both. A split transaction is never an item as a whole; its lines stand in
// for it. Totals are checked sums of magnitudes: a vault whose amounts cannot be added up gives
// std::overflow_error, never a wrapped figure.
//
// Each operation is one read or one write of the writer. Every missing record, a report included,
// is reported as LedraError::transactionNotFound with the id asked for.
class ExpenseReportService {
public:
    explicit ExpenseReportService(DbWriter& writer);

    // Most recently changed first: by updated_at, then created_at, both descending, then id.
    [[nodiscard]] std::vector<ExpenseReport> fetchAllReports();
    // Inserts the report, or rewrites every field of the stored one with the same id. The title is
    // trimmed (blank: LedraError::invalidAccountName, nothing written), the employer and notes are
    // stored trimmed or as none, updatedAt becomes now; createdAt is kept as given (now when the
    // report carries none). Returns the report as stored.
    [[nodiscard]] ExpenseReport saveReport(const ExpenseReport& report);
    // Its items keep their reimbursable flag and become unassigned; its reimbursement links go with
    // it. An unknown id is no error.
    void deleteReport(const QString& id);
    // Sets the status by hand. Draft clears both dates; any other status fills an absent submitted
    // date with `date`, and reimbursed also sets the reimbursed date to `date`.
    [[nodiscard]] ExpenseReport updateStatus(const QString& reportId, ExpenseReportStatus status,
                                             const LocalDate& date);

    // Marks a transaction (no split id) or one split line as reimbursable and puts it on
    // `toReportId`, or on no report. With a split id the transaction id is not used and the parent
    // transaction is not touched. The report is stamped as changed so it moves to the top of the
    // list. An id that names no item changes nothing; a report id that names no report fails on the
    // database's foreign key and nothing is written.
    void assignItem(const QString& transactionId, const std::optional<QString>& splitId,
                    const std::optional<QString>& toReportId);
    // Assigns whole transactions to a report in one write, all or nothing, as assignItem does for
    // each; the report must exist (LedraError::transactionNotFound with its id otherwise). Ids that
    // name no transaction change nothing. Returns how many transactions were really assigned.
    [[nodiscard]] int assignTransactions(const std::vector<QString>& transactionIds, const QString& toReportId);
    // Clears the flag and the link; the report the item was on is not stamped.
    void unmarkReimbursable(const QString& transactionId, const std::optional<QString>& splitId);
    // Withdrawals that may be added to a report, newest first (date, then created_at, descending),
    // at most `limit` (none for a limit of 0 or less). Only the 500 newest withdrawals that are
    // neither void nor split are searched. A blank query matches all of them; otherwise the
    // trimmed query must occur, letter case ignored, in the payee, memo, category label, account
    // name or plain amount text. Items already on `excludingReportId` are left out; items on
    // other reports are offered (assigning moves them).
    [[nodiscard]] std::vector<ExpenseCandidateTransaction>
    searchCandidateExpenses(const QString& query, const std::optional<QString>& excludingReportId, int limit);

    // The dashboard as of now, in one read.
    [[nodiscard]] ExpenseDashboardSnapshot fetchDashboardSnapshot();
    // The dashboard, delivered on `context`'s thread now and again after each commit that changes
    // a table it reads. Stops when the token goes.
    [[nodiscard]] ObservationToken
    observeDashboardSnapshot(QObject* context, std::function<void(const ExpenseDashboardSnapshot&)> onValue,
                             std::function<void(const QString&)> onError);

    // The deposits most likely to pay `forReportId` back: the 200 newest deposits above zero that
    // are not void, less those already linked to this report, ordered by a keyword score
    // ("reimburse" 3, "expense", "concur", "expensify" or "ramp" 2, in category, payee or memo),
    // then by date, newest first; at most `limit` (none for a limit of 0 or less).
    [[nodiscard]] std::vector<ExpenseCandidateTransaction>
    fetchCandidateReimbursementDeposits(const QString& forReportId, int limit);
    // What the deposit can still give `forReportId`: its amount less what it applies to other
    // reports, never below zero. An unknown deposit is LedraError::transactionNotFound.
    [[nodiscard]] MoneyAmount remainingDepositAmount(const QString& transactionId, const QString& forReportId);
    // Links a deposit to a report with the magnitude of `appliedAmount` (of the deposit's amount
    // when none), replacing the amount of an existing link of the same pair (its id and createdAt
    // stay). The report's status and dates then follow its totals: fully paid (expenses above
    // zero and all covered) is reimbursed as of the deposit's date, partly paid is partially
    // reimbursed. A deposit never gives more than it holds: an amount above what its links to other
    // reports leave is refused with LedraError::reimbursementExceedsDeposit. Returns the stored link.
    [[nodiscard]] ExpenseReportReimbursement linkReimbursementDeposit(const QString& reportId,
                                                                      const QString& transactionId,
                                                                      std::optional<MoneyAmount> appliedAmount);
    // Removes a link and moves the report back by what is still covered: nothing left is
    // submitted (or draft without a submitted date), partly covered is partially reimbursed,
    // both clearing the reimbursed date. An unknown id does nothing.
    void unlinkReimbursement(const QString& id);

    // The report as a CSV file text: header lines, one line per item oldest first, and the three
    // totals of the summary, each line ended by a line feed. Touches no database.
    [[nodiscard]] static QString exportCSV(const ExpenseReportSummary& summary);

private:
    // The dashboard as `connection` sees it, inside the caller's read or write; `today` decides
    // which reimbursements count as this year's.
    [[nodiscard]] static ExpenseDashboardSnapshot buildDashboardSnapshot(Connection& connection,
                                                                         const LocalDate& today);
    // 0, 2, 3 or 5.
    [[nodiscard]] static int reimbursementLikelihoodScore(const ExpenseCandidateTransaction& candidate);
    [[nodiscard]] static QString escapeCSV(const QString& field);

    // In the order of fetchAllReports.
    [[nodiscard]] static std::vector<ExpenseReport> fetchReports(Connection& connection);
    // Every account's name by id, closed accounts included.
    [[nodiscard]] static QHash<QString, QString> accountNamesById(Connection& connection);
    // The name, or "Account" for an account that is not there.
    [[nodiscard]] static QString accountName(const QHash<QString, QString>& names, const QString& accountId);
    // The full label, or "Uncategorized" for no category or one the label map lacks.
    [[nodiscard]] static QString categoryLabel(const QHash<QString, QString>& labels,
                                               const std::optional<QString>& categoryId);

    DbWriter& m_writer;
};

} // namespace ledra
