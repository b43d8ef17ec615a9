/*
 * Stores expense reports, assigns withdrawals and splits to them, and links the deposits that pay
 * them back. Reads run inside m_writer.read and changes inside m_writer.write, so the lookups,
 * checks and statements of one operation share a connection. Assigning an item updates its own row
 * and then stamps the report. Linking or unlinking a deposit changes the link row first, then
 * takes the report's totals from buildDashboardSnapshot and derives the status and dates from
 * them. A status set by hand ignores those totals and holds until the next link or unlink
 * recomputes it.
 */
#include "Services/Expenses/ExpenseReportService.h"

#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"

#include <QSet>

#include <algorithm>

namespace ledra {

namespace {

// The id settles ties between equal timestamps, so the list order is the same on every read.
constexpr const char* kAllReports = "SELECT * FROM expense_reports ORDER BY updated_at DESC, created_at DESC, id ASC";
constexpr const char* kReportById = "SELECT * FROM expense_reports WHERE id = ?1";
constexpr const char* kReportExists = "SELECT COUNT(*) FROM expense_reports WHERE id = ?1";
// The placeholders follow the order of the values from reportValues, id first.
constexpr const char* kInsertReport =
    "INSERT INTO expense_reports (id, title, employer_or_client, status, submitted_date, reimbursed_date, notes, "
    "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
// The id is ?1 although it stands last in the statement, so the same value list serves both the
// insert and this update. Every column is written, so the caller must hold a complete record and
// not just the changed fields.
constexpr const char* kUpdateReport =
    "UPDATE expense_reports SET title = ?2, employer_or_client = ?3, status = ?4, submitted_date = ?5, "
    "reimbursed_date = ?6, notes = ?7, created_at = ?8, updated_at = ?9 WHERE id = ?1";
constexpr const char* kDeleteReport = "DELETE FROM expense_reports WHERE id = ?1";
// Here the timestamp is ?1 and the id ?2, the reverse of the usual id-first order.
constexpr const char* kStampReport = "UPDATE expense_reports SET updated_at = ?1 WHERE id = ?2";

// A NULL for ?1 is a valid state: the split is marked reimbursable but belongs to no report yet.
// The same holds for the transaction statement below, which also stamps the row's updated_at.
constexpr const char* kAssignSplit =
    "UPDATE transaction_splits SET is_reimbursable = 1, expense_report_id = ?1 WHERE id = ?2";
constexpr const char* kAssignTransaction =
    "UPDATE transactions SET is_reimbursable = 1, expense_report_id = ?1, updated_at = ?2 WHERE id = ?3";
constexpr const char* kUnmarkSplit =
    "UPDATE transaction_splits SET is_reimbursable = 0, expense_report_id = NULL WHERE id = ?1";
constexpr const char* kUnmarkTransaction =
    "UPDATE transactions SET is_reimbursable = 0, expense_report_id = NULL, updated_at = ?1 WHERE id = ?2";

// The NULL filter drops attachments that belong to no transaction, so each row read by
// transactionIdsIn has an id.
constexpr const char* kAttachedTransactionIds =
    "SELECT DISTINCT transaction_id FROM document_attachments WHERE transaction_id IS NOT NULL";
constexpr const char* kTransactionById = "SELECT * FROM transactions WHERE id = ?1";
// Only the newest lines are searched: older ones are never offered, whatever the query.
constexpr const char* kCandidateWithdrawals =
    "SELECT * FROM transactions WHERE status <> 'void' AND kind = 'withdrawal' AND is_split = 0 "
    "ORDER BY date DESC, created_at DESC, id ASC LIMIT 500";
// As with the withdrawals, the limit applies before scoring: a deposit beyond the newest 200 is
// not offered, however well its text would score.
constexpr const char* kCandidateDeposits =
    "SELECT * FROM transactions WHERE status <> 'void' AND kind = 'deposit' AND amount > 0 "
    "ORDER BY date DESC, created_at DESC, id ASC LIMIT 200";

constexpr const char* kLinkedToReport =
    "SELECT transaction_id FROM expense_report_reimbursements WHERE expense_report_id = ?1";
constexpr const char* kLinkById = "SELECT * FROM expense_report_reimbursements WHERE id = ?1";
constexpr const char* kLinkForPair =
    "SELECT * FROM expense_report_reimbursements WHERE expense_report_id = ?1 AND transaction_id = ?2";
constexpr const char* kInsertLink =
    "INSERT INTO expense_report_reimbursements (id, expense_report_id, transaction_id, applied_amount, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kUpdateLinkAmount = "UPDATE expense_report_reimbursements SET applied_amount = ?1 WHERE id = ?2";
constexpr const char* kLinksOfDepositElsewhere =
    "SELECT * FROM expense_report_reimbursements WHERE transaction_id = ?1 AND expense_report_id <> ?2";
constexpr const char* kDeleteLink = "DELETE FROM expense_report_reimbursements WHERE id = ?1";

// An absent optional id binds as NULL.
SqlValue idValue(const std::optional<QString>& id) { return id ? SqlValue(*id) : SqlValue(); }

SqlValue timestampValue(const QDateTime& instant) { return formatTimestamp(instant); }

// Values come out in the order of ExpenseReport::Columns::all, which must match ?1 to ?9 of the
// insert and update statements. Reordering the columns without changing both statements would
// write values into the wrong fields.
std::vector<SqlValue> reportValues(const ExpenseReport& report) {
    const SqlRow row = report.toRow();
    std::vector<SqlValue> values;
    for (const char* column : ExpenseReport::Columns::all)
        values.push_back(row.value(QString::fromLatin1(column)));
    return values;
}

// Leaves the meaning of a missing report to the caller: updateStatus and linkReimbursementDeposit
// throw, while unlinkReimbursement simply stops after removing the link.
std::optional<ExpenseReport> reportById(const QString& id, Connection& connection) {
    if (const std::optional<SqlRow> row = connection.fetchOne(kReportById, {id}))
        return ExpenseReport::fromRow(*row);
    return std::nullopt;
}

void updateReportRow(const ExpenseReport& report, Connection& connection) {
    connection.execute(kUpdateReport, reportValues(report));
}

std::optional<Transaction> transactionById(const QString& id, Connection& connection) {
    if (const std::optional<SqlRow> row = connection.fetchOne(kTransactionById, {id}))
        return Transaction::fromRow(*row);
    return std::nullopt;
}

// Collects the ids into a set, so the candidate loops can test each transaction in memory instead
// of running a query per row.
QSet<QString> transactionIdsIn(const std::vector<SqlRow>& rows, const char* unreadableSentence) {
    QSet<QString> ids;
    for (const SqlRow& row : rows) {
        const RecordRowReader in(row, unreadableSentence);
        ids.insert(in.text("transaction_id"));
    }
    return ids;
}

QSet<QString> attachedTransactionIds(Connection& connection) {
    return transactionIdsIn(connection.fetchAll(kAttachedTransactionIds),
                            "A stored document attachment could not be read.");
}

// The deposit's magnitude less what its links to other reports apply, never below zero.
MoneyAmount remainingOf(const Transaction& deposit, const QString& forReportId, Connection& connection) {
    // The link to forReportId itself is left out, because linking again replaces its amount. With
    // a deposit of 500, 100 applied to another report and 300 already applied to this one, the
    // result is 400, not 100. If other reports apply 500 or more, the result is zero.
    MoneyAmount appliedElsewhere;
    for (const ExpenseReportReimbursement& link : readableRecords<ExpenseReportReimbursement>(
             connection.fetchAll(kLinksOfDepositElsewhere, {deposit.id, forReportId})))
        appliedElsewhere = appliedElsewhere + link.appliedAmount.magnitude();
    const MoneyAmount whole = deposit.amount.magnitude();
    return appliedElsewhere >= whole ? MoneyAmount() : whole - appliedElsewhere;
}

// Keeps a date that is already there, so later status changes do not move the day the report was
// first submitted.
void fillSubmittedDate(ExpenseReport& report, const LocalDate& date) {
    if (!report.submittedDate)
        report.submittedDate = date;
}

// The dates that go with a status set by hand.
void applyManualStatus(ExpenseReport& report, ExpenseReportStatus status, const LocalDate& date) {
    report.status = status;
    switch (status) {
    // Going back to draft forgets both dates, so a later submission gets a fresh date instead of
    // the old one.
    case ExpenseReportStatus::draft:
        report.submittedDate.reset();
        report.reimbursedDate.reset();
        break;
    case ExpenseReportStatus::submitted:
    case ExpenseReportStatus::partiallyReimbursed:
        fillSubmittedDate(report, date);
        break;
    // A report may be marked reimbursed without ever having been submitted; the one date then
    // fills both fields. An existing submitted date stays, but the reimbursed date is overwritten
    // each time.
    case ExpenseReportStatus::reimbursed:
        fillSubmittedDate(report, date);
        report.reimbursedDate = date;
        break;
    }
}

// After a deposit was linked: `expenses` and `reimbursed` are the report's totals with the link.
// A report with no expenses is never fully paid, however much comes in.
void applyLinkedStatus(ExpenseReport& report, MoneyAmount expenses, MoneyAmount reimbursed,
                       const LocalDate& depositDate) {
    // With expenses of 300, a total of 300 or more gives reimbursed and 120 gives partially
    // reimbursed. With expenses of 0, a total of 50 fails the first test and also ends as
    // partially reimbursed. A total of zero matches neither branch and leaves the report as it
    // was.
    if (expenses.isPositive() && reimbursed >= expenses) {
        report.status = ExpenseReportStatus::reimbursed;
        fillSubmittedDate(report, depositDate);
        report.reimbursedDate = depositDate;
    } else if (reimbursed.isPositive()) {
        report.status = ExpenseReportStatus::partiallyReimbursed;
        fillSubmittedDate(report, depositDate);
    }
}

// After a link was removed; a report still fully covered keeps its status and dates.
void applyUnlinkedStatus(ExpenseReport& report, MoneyAmount expenses, MoneyAmount reimbursed) {
    // With nothing left applied, the submitted date decides between submitted and draft. For
    // expenses of 300, a remaining total of 100 takes the second branch and loses its reimbursed
    // date, while a remaining 300 takes neither. Testing for zero first matters, since zero is
    // also below 300 and would otherwise count as partial.
    if (!reimbursed.isPositive()) {
        report.status = report.submittedDate ? ExpenseReportStatus::submitted : ExpenseReportStatus::draft;
        report.reimbursedDate.reset();
    } else if (reimbursed < expenses) {
        report.status = ExpenseReportStatus::partiallyReimbursed;
        report.reimbursedDate.reset();
    }
}

struct ReportTotals {
    MoneyAmount expenses;
    MoneyAmount reimbursed;
};

// A report that is not in the snapshot yields zero for both totals. applyLinkedStatus then changes
// nothing, while applyUnlinkedStatus treats the report as having no reimbursements.
ReportTotals totalsOf(const ExpenseDashboardSnapshot& snapshot, const QString& reportId) {
    for (const ExpenseReportSummary& summary : snapshot.reports)
        if (summary.report.id == reportId)
            return {summary.totalExpenses, summary.totalReimbursed};
    return {};
}

} // namespace

ExpenseReportService::ExpenseReportService(DbWriter& writer) : m_writer(writer) {}

std::vector<ExpenseReport> ExpenseReportService::fetchReports(Connection& connection) {
    std::vector<ExpenseReport> reports;
    // The loop binds by non-const reference to a temporary that lives until the loop ends, which
    // lets each record be moved out instead of copied.
    for (ExpenseReport& record : readableRecords<ExpenseReport>(connection.fetchAll(kAllReports)))
        reports.push_back(std::move(record));
    return reports;
}

QHash<QString, QString> ExpenseReportService::accountNamesById(Connection& connection) {
    QHash<QString, QString> names;
    for (const Account& account : AccountService::fetchAccounts(connection, true))
        names.insert(account.id, account.name);
    return names;
}

// An id without an entry gets a generic name, so a candidate row still has something to display
// and to search.
QString ExpenseReportService::accountName(const QHash<QString, QString>& names, const QString& accountId) {
    return names.value(accountId, QStringLiteral("Account"));
}

// Both a transaction without a category and a category id missing from the map end up as
// "Uncategorized". That text is part of what the candidate search matches, so searching for it
// finds such withdrawals.
QString ExpenseReportService::categoryLabel(const QHash<QString, QString>& labels,
                                            const std::optional<QString>& categoryId) {
    if (categoryId) {
        const auto found = labels.constFind(*categoryId);
        if (found != labels.constEnd())
            return *found;
    }
    return QStringLiteral("Uncategorized");
}

std::vector<ExpenseReport> ExpenseReportService::fetchAllReports() {
    return m_writer.read([](Connection& connection) { return fetchReports(connection); });
}

// Inserts or updates depending on whether the id is already stored, and returns the record as
// written, not the argument. The caller's updatedAt is ignored in favour of the current time. A
// blank title is refused before any transaction starts.
ExpenseReport ExpenseReportService::saveReport(const ExpenseReport& report) {
    const QString title = report.title.trimmed();
    if (title.isEmpty())
        throw LedraError::invalidAccountName();
    return m_writer.write([&](Connection& connection) {
        ExpenseReport stored =
            ExpenseReport::make(report.id, report.title, report.employerOrClient, report.status, report.submittedDate,
                                report.reimbursedDate, report.notes, report.createdAt, currentTimestamp());
        // Must run before the row is written: reportValues reads createdAt from this record, and
        // the update statement overwrites created_at as well as the insert.
        stored.createdAt = creationTimeToStore(connection, stored);
        // The check and the write share one transaction, so the answer still holds when the
        // statement runs.
        if (connection.fetchInt(kReportExists, {stored.id}).value_or(0) == 0)
            connection.execute(kInsertReport, reportValues(stored));
        else
            updateReportRow(stored, connection);
        return stored;
    });
}

void ExpenseReportService::deleteReport(const QString& id) {
    // The schema's keys unlink the report's items (they stay reimbursable) and delete its
    // reimbursement links.
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteReport, {id}); });
}

// Sets the status by hand without looking at expenses or links, so a report can be reimbursed with
// no deposit behind it. The row is read, changed and written back whole in one transaction, which
// keeps the fields not touched here.
ExpenseReport ExpenseReportService::updateStatus(const QString& reportId, ExpenseReportStatus status,
                                                 const LocalDate& date) {
    return m_writer.write([&](Connection& connection) {
        std::optional<ExpenseReport> report = reportById(reportId, connection);
        if (!report)
            throw LedraError::transactionNotFound(reportId);
        applyManualStatus(*report, status, date);
        report->updatedAt = currentTimestamp();
        updateReportRow(*report, connection);
        return *report;
    });
}

// With a splitId only the split row changes and transactionId is not used; without one the whole
// transaction is assigned. An absent toReportId marks the item reimbursable and takes it off any
// report. When an item moves between reports, only the receiving report is stamped.
void ExpenseReportService::assignItem(const QString& transactionId, const std::optional<QString>& splitId,
                                      const std::optional<QString>& toReportId) {
    m_writer.write([&](Connection& connection) {
        const SqlValue now = timestampValue(currentTimestamp());
        if (splitId)
            connection.execute(kAssignSplit, {idValue(toReportId), *splitId});
        else
            connection.execute(kAssignTransaction, {idValue(toReportId), now, transactionId});
        // Stamped so the report moves to the top of the list.
        if (toReportId)
            connection.execute(kStampReport, {now, *toReportId});
    });
}

int ExpenseReportService::assignTransactions(const std::vector<QString>& transactionIds, const QString& toReportId) {
    return m_writer.write([&](Connection& connection) {
        // Checked before the loop, so an unknown report fails before any transaction row is
        // touched.
        if (!connection.fetchOne(kReportById, {toReportId}))
            throw LedraError::transactionNotFound(toReportId);
        const SqlValue now = timestampValue(currentTimestamp());
        int assigned = 0;
        for (const QString& id : transactionIds) {
            connection.execute(kAssignTransaction, {toReportId, now, id});
            // The count belongs to the statement just executed, so it has to be read before the
            // next one runs. An id that matches no transaction adds 0 and does not stop the rest:
            // three ids with one unknown return 2.
            assigned += connection.changes();
        }
        connection.execute(kStampReport, {now, toReportId});
        return assigned;
    });
}

// Clears the flag and the report id together, so an item that is not reimbursable never stays on a
// report through this path. Unlike assignItem, it does not stamp the report the item leaves.
void ExpenseReportService::unmarkReimbursable(const QString& transactionId, const std::optional<QString>& splitId) {
    m_writer.write([&](Connection& connection) {
        if (splitId)
            connection.execute(kUnmarkSplit, {*splitId});
        else
            connection.execute(kUnmarkTransaction, {timestampValue(currentTimestamp()), transactionId});
    });
}

std::vector<ExpenseCandidateTransaction>
ExpenseReportService::searchCandidateExpenses(const QString& query, const std::optional<QString>& excludingReportId,
                                              int limit) {
    // Besides saving the read, this keeps a negative limit away from the cast to std::size_t
    // below, where it would become a huge number and lift the limit.
    if (limit <= 0)
        return {};
    const QString needle = query.trimmed().toLower();
    return m_writer.read([&](Connection& connection) {
        const QHash<QString, QString> names = accountNamesById(connection);
        const QHash<QString, QString> labels = CategoryService::categoryLabelMap(connection);
        const QSet<QString> attached = attachedTransactionIds(connection);

        std::vector<ExpenseCandidateTransaction> candidates;
        for (Transaction t : readableRecords<Transaction>(connection.fetchAll(kCandidateWithdrawals))) {
            // The first test is needed because two empty optionals compare equal: without it, a
            // search that excludes no report would skip every withdrawal that is on no report.
            if (excludingReportId && t.expenseReportId == excludingReportId)
                continue;
            QString account = accountName(names, t.accountId);
            QString label = categoryLabel(labels, t.categoryId);
            if (!needle.isEmpty()) {
                // The fields are joined into one text and the query must occur in it as one piece.
                // For payee "Cafe", memo "lunch" and label "Travel", the query "lunch travel"
                // matches across two fields, but "travel lunch" does not.
                const QString text = t.payeeName + u' ' + t.memo.value_or(QString()) + u' ' + label + u' ' + account +
                                     u' ' + t.amount.plainEditString();
                if (!text.toLower().contains(needle))
                    continue;
            }
            // Looked up before the next line moves the transaction away, since its id may no
            // longer be readable after that.
            const bool hasReceipt = attached.contains(t.id);
            candidates.push_back({std::move(t), std::move(account), std::move(label), hasReceipt});
            // Checked after adding, so the limit counts matches rather than rows examined. The
            // rows arrive newest first, so stopping early keeps the newest matches.
            if (candidates.size() >= static_cast<std::size_t>(limit))
                break;
        }
        return candidates;
    });
}

// Scores from 0 to 5 on the category label, payee and memo; the account name and amount play no
// part. "Expense reimbursement" gets 3 + 2 = 5. "Concur expense" gets 2 and not 4, because the
// service words count once however many occur.
int ExpenseReportService::reimbursementLikelihoodScore(const ExpenseCandidateTransaction& candidate) {
    const Transaction& t = candidate.transaction;
    const QString text = (candidate.categoryLabel + u' ' + t.payeeName + u' ' + t.memo.value_or(QString())).toLower();
    int score = 0;
    // Plain substrings: "reimburse" also finds reimbursement and reimbursed, "ramp" any word
    // holding those letters.
    if (text.contains(u"reimburse"))
        score += 3;
    // "expensify" needs its own entry because it does not contain "expense". The words must be
    // lower case, as the text was lowered before the comparison.
    const char16_t* const serviceWords[] = {u"expense", u"concur", u"expensify", u"ramp"};
    if (std::any_of(std::begin(serviceWords), std::end(serviceWords),
                    [&](const char16_t* word) { return text.contains(QStringView(word)); }))
        score += 2;
    return score;
}

// Offers deposits not yet linked to this report, likeliest first. A deposit linked to another
// report stays in the list, since part of it may still be free; remainingDepositAmount tells how
// much.
std::vector<ExpenseCandidateTransaction>
ExpenseReportService::fetchCandidateReimbursementDeposits(const QString& forReportId, int limit) {
    if (limit <= 0)
        return {};
    return m_writer.read([&](Connection& connection) {
        const QHash<QString, QString> names = accountNamesById(connection);
        const QHash<QString, QString> labels = CategoryService::categoryLabelMap(connection);
        const QSet<QString> linked = transactionIdsIn(connection.fetchAll(kLinkedToReport, {forReportId}),
                                                      "A stored reimbursement could not be read.");
        const QSet<QString> attached = attachedTransactionIds(connection);

        struct Scored {
            ExpenseCandidateTransaction candidate;
            int score;
        };
        std::vector<Scored> scored;
        for (Transaction t : readableRecords<Transaction>(connection.fetchAll(kCandidateDeposits))) {
            if (linked.contains(t.id))
                continue;
            QString account = accountName(names, t.accountId);
            QString label = categoryLabel(labels, t.categoryId);
            const bool hasReceipt = attached.contains(t.id);
            ExpenseCandidateTransaction candidate{std::move(t), std::move(account), std::move(label), hasReceipt};
            const int score = reimbursementLikelihoodScore(candidate);
            scored.push_back({std::move(candidate), score});
        }
        // Stable, so deposits of equal score and date keep the fetch order: created later first.
        std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
            if (a.score != b.score)
                return a.score > b.score;
            return a.candidate.transaction.date > b.candidate.transaction.date;
        });
        std::vector<ExpenseCandidateTransaction> candidates;
        // The limit can only be applied after sorting, because the best scored deposit may be the
        // oldest one fetched.
        for (Scored& s : scored) {
            if (candidates.size() >= static_cast<std::size_t>(limit))
                break;
            candidates.push_back(std::move(s.candidate));
        }
        return candidates;
    });
}

// Applies part or all of a deposit to a report, then brings the report's status in line. Both
// records and the amount are checked before the first statement that writes, and the link and the
// report change in the same transaction.
ExpenseReportReimbursement ExpenseReportService::linkReimbursementDeposit(const QString& reportId,
                                                                          const QString& transactionId,
                                                                          std::optional<MoneyAmount> appliedAmount) {
    return m_writer.write([&](Connection& connection) {
        std::optional<ExpenseReport> report = reportById(reportId, connection);
        if (!report)
            throw LedraError::transactionNotFound(reportId);
        const std::optional<Transaction> deposit = transactionById(transactionId, connection);
        if (!deposit)
            throw LedraError::transactionNotFound(transactionId);

        // Without a given amount the whole deposit is requested, not just what is left of it. For
        // a deposit of 500 with 200 applied elsewhere, that asks for 500 against a remaining 300
        // and is refused, with 300 passed in the error. The sign is dropped, so -80 applies 80.
        const MoneyAmount applied = appliedAmount.value_or(deposit->amount).magnitude();
        const MoneyAmount remaining = remainingOf(*deposit, reportId, connection);
        if (applied > remaining)
            throw LedraError::reimbursementExceedsDeposit(remaining);
        const QDateTime now = currentTimestamp();
        ExpenseReportReimbursement link;
        // Linking the same pair again reuses its row: the id and creation time stay, and the new
        // amount replaces the old one instead of adding to it. This keeps one deposit from
        // counting twice towards a report.
        if (const std::optional<SqlRow> row = connection.fetchOne(kLinkForPair, {reportId, transactionId})) {
            link = ExpenseReportReimbursement::fromRow(*row);
            link.appliedAmount = applied;
            connection.execute(kUpdateLinkAmount, {link.appliedAmount.toSqlValue(), link.id});
        } else {
            link = ExpenseReportReimbursement::make(newRecordId(), reportId, transactionId, applied, now);
            connection.execute(kInsertLink, {link.id, link.expenseReportId, link.transactionId,
                                             link.appliedAmount.toSqlValue(), timestampValue(link.createdAt)});
        }

        // The totals come from the dashboard as this write sees it, new link included, so the
        // status always agrees with what the dashboard shows.
        const ReportTotals totals = totalsOf(buildDashboardSnapshot(connection, LocalDate::today()), reportId);
        // The deposit's own date is used, not today's, so linking an old deposit records the day
        // the money came in.
        applyLinkedStatus(*report, totals.expenses, totals.reimbursed, deposit->date);
        report->updatedAt = now;
        updateReportRow(*report, connection);
        return link;
    });
}

// Uses the same calculation as the check in linkReimbursementDeposit, so the figure returned is
// the largest amount that method accepts for this pair as long as no other link changes in
// between.
MoneyAmount ExpenseReportService::remainingDepositAmount(const QString& transactionId, const QString& forReportId) {
    return m_writer.read([&](Connection& connection) {
        const std::optional<Transaction> deposit = transactionById(transactionId, connection);
        if (!deposit)
            throw LedraError::transactionNotFound(transactionId);
        return remainingOf(*deposit, forReportId, connection);
    });
}

void ExpenseReportService::unlinkReimbursement(const QString& id) {
    m_writer.write([&](Connection& connection) {
        // An unknown id is not an error, so removing the same link twice does no harm. The row is
        // read before it is deleted because it is what names the report to update.
        const std::optional<SqlRow> row = connection.fetchOne(kLinkById, {id});
        if (!row)
            return;
        const ExpenseReportReimbursement link = ExpenseReportReimbursement::fromRow(*row);
        connection.execute(kDeleteLink, {link.id});
        std::optional<ExpenseReport> report = reportById(link.expenseReportId, connection);
        if (!report)
            return;
        // Taken after the delete on the same connection, so the totals no longer include the
        // removed link. Taking the snapshot earlier would leave the report with its old status.
        const ReportTotals totals = totalsOf(buildDashboardSnapshot(connection, LocalDate::today()), report->id);
        applyUnlinkedStatus(*report, totals.expenses, totals.reimbursed);
        report->updatedAt = currentTimestamp();
        updateReportRow(*report, connection);
    });
}

} // namespace ledra
