// The expense dashboard: every report with its items, reimbursements and totals, and the
// reimbursable items on no report yet, built with a fixed number of queries and joined in memory.
#include "Services/Expenses/ExpenseReportService.h"

#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Models/Records/RecordRowReader.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Services/Ledger/CategoryService.h"

#include <QHash>

#include <algorithm>

namespace ledra {

namespace {

// A transaction without attachments gets no row here, so lookups into the resulting map have to
// supply 0 themselves.
constexpr const char* kAttachmentCounts =
    "SELECT transaction_id, COUNT(*) AS cnt FROM document_attachments WHERE transaction_id IS NOT NULL "
    "GROUP BY transaction_id";
// A split transaction is never an item as a whole: its lines stand in for it.
constexpr const char* kReimbursableTransactions =
    "SELECT * FROM transactions WHERE status <> 'void' AND is_split = 0 "
    "AND (is_reimbursable <> 0 OR expense_report_id IS NOT NULL) ORDER BY date DESC, created_at DESC, id ASC";
// Nothing here looks at the parent, so lines of void transactions come back too; they drop out
// later, when no parent is found for them.
constexpr const char* kReimbursableSplits =
    "SELECT * FROM transaction_splits WHERE is_reimbursable <> 0 OR expense_report_id IS NOT NULL "
    "ORDER BY transaction_id ASC, sort_order ASC, id ASC";
// The subquery repeats the filter of kReimbursableSplits and has to change together with it: a
// line whose parent is not selected here is left off the dashboard without an error.
constexpr const char* kSplitParents =
    "SELECT * FROM transactions WHERE status <> 'void' AND id IN "
    "(SELECT transaction_id FROM transaction_splits WHERE is_reimbursable <> 0 OR expense_report_id IS NOT NULL)";
// The oldest link comes first, and each report's reimbursements are listed in this order.
constexpr const char* kAllLinks = "SELECT * FROM expense_report_reimbursements ORDER BY created_at ASC, id ASC";
// Void transactions are not filtered out here; the status check in buildDashboardSnapshot skips
// them.
constexpr const char* kLinkedTransactions =
    "SELECT * FROM transactions WHERE id IN (SELECT transaction_id FROM expense_report_reimbursements)";

QHash<QString, Transaction> transactionsById(const std::vector<SqlRow>& rows) {
    QHash<QString, Transaction> byId;
    for (Transaction t : readableRecords<Transaction>(rows)) {
        // The key is copied before the record is given up in the insert, so it does not depend on
        // the state of `t`. If an id came twice, the later record would replace the earlier one.
        const QString id = t.id;
        byId.insert(id, std::move(t));
    }
    return byId;
}

} // namespace

ExpenseDashboardSnapshot ExpenseReportService::fetchDashboardSnapshot() {
    return m_writer.read([](Connection& connection) { return buildDashboardSnapshot(connection, LocalDate::today()); });
}

ObservationToken
ExpenseReportService::observeDashboardSnapshot(QObject* context,
                                               std::function<void(const ExpenseDashboardSnapshot&)> onValue,
                                               std::function<void(const QString&)> onError) {
    // The current day is taken inside the callback on each run, not captured once at subscription,
    // so a long-lived observation that runs again after New Year counts against the new year.
    return m_writer.observe<ExpenseDashboardSnapshot>(
        [](Connection& connection) { return buildDashboardSnapshot(connection, LocalDate::today()); }, context,
        std::move(onValue), std::move(onError));
}

// Gathers whole transactions and split lines into one flat list, sorts it, deals it out by report,
// then totals each report and adds the results up across reports. All queries use the one
// connection, so the figures belong together.
ExpenseDashboardSnapshot ExpenseReportService::buildDashboardSnapshot(Connection& connection, const LocalDate& today) {
    const std::vector<ExpenseReport> reports = fetchReports(connection);
    const QHash<QString, QString> names = accountNamesById(connection);
    const QHash<QString, QString> labels = CategoryService::categoryLabelMap(connection);

    QHash<QString, std::int64_t> attachmentCounts;
    for (const SqlRow& row : connection.fetchAll(kAttachmentCounts)) {
        const RecordRowReader in(row, "A stored document attachment could not be read.");
        attachmentCounts.insert(in.text("transaction_id"), in.integer("cnt"));
    }

    std::vector<ExpenseLineItem> items;
    // A row qualifies by its flag or by its link, so one carrying only a report id is still
    // listed. The magnitude drops the sign: an amount of -42.50 counts as an expense of 42.50.
    for (const Transaction& t : readableRecords<Transaction>(connection.fetchAll(kReimbursableTransactions))) {
        items.push_back({.id = t.id,
                         .transactionId = t.id,
                         .splitId = std::nullopt,
                         .accountId = t.accountId,
                         .accountName = accountName(names, t.accountId),
                         .date = t.date,
                         .payeeName = t.payeeName.isEmpty() ? QStringLiteral("Expense") : t.payeeName,
                         .categoryLabel = categoryLabel(labels, t.categoryId),
                         .memo = t.memo,
                         .amount = t.amount.magnitude(),
                         .expenseReportId = t.expenseReportId,
                         .attachmentCount = attachmentCounts.value(t.id, 0)});
    }

    const std::vector<SqlRow> splitRows = connection.fetchAll(kReimbursableSplits);
    if (!splitRows.empty()) {
        // Lines of a void or missing transaction are no expense.
        const QHash<QString, Transaction> parents = transactionsById(connection.fetchAll(kSplitParents));
        for (const TransactionSplit& line : readableRecords<TransactionSplit>(splitRows)) {
            const auto parent = parents.constFind(line.transactionId);
            if (parent == parents.constEnd())
                continue;
            const Transaction& t = *parent;
            // The prefix keeps a line's item id apart from the plain transaction ids used above.
            // Date, account, payee and attachments come from the parent, so three lines of a
            // parent with two attachments each show a count of 2. The parent's memo is used only
            // when the line has none set.
            items.push_back({.id = QStringLiteral("split_") + line.id,
                             .transactionId = t.id,
                             .splitId = line.id,
                             .accountId = t.accountId,
                             .accountName = accountName(names, t.accountId),
                             .date = t.date,
                             .payeeName = t.payeeName.isEmpty() ? QStringLiteral("Split Expense") : t.payeeName,
                             .categoryLabel = categoryLabel(labels, line.categoryId),
                             .memo = line.memo ? line.memo : t.memo,
                             .amount = line.amount.magnitude(),
                             // The line's own report; the parent's link plays no part.
                             .expenseReportId = line.expenseReportId,
                             .attachmentCount = attachmentCounts.value(t.id, 0)});
        }
    }
    // Newest date first, then the larger amount; remaining ties keep the order in which items were
    // added, whole transactions before split lines. Sorting comes before the items are dealt out,
    // so each report's list and the unassigned list inherit this order.
    std::stable_sort(items.begin(), items.end(), [](const ExpenseLineItem& a, const ExpenseLineItem& b) {
        if (a.date != b.date)
            return a.date > b.date;
        return a.amount > b.amount;
    });

    // Has to be complete before linksByReport takes pointers into it: growing the vector later
    // could move its elements and leave those pointers dangling.
    std::vector<ExpenseReportReimbursement> links;
    for (ExpenseReportReimbursement& record : readableRecords<ExpenseReportReimbursement>(connection.fetchAll(kAllLinks)))
        links.push_back(std::move(record));
    QHash<QString, Transaction> deposits;
    if (!links.empty())
        deposits = transactionsById(connection.fetchAll(kLinkedTransactions));

    ExpenseDashboardSnapshot snapshot;
    QHash<QString, std::vector<ExpenseLineItem>> itemsByReport;
    // Each item is moved into exactly one place, so no amount is counted as both assigned and
    // unassigned. `items` holds only moved-from values after this loop.
    for (ExpenseLineItem& item : items) {
        if (item.expenseReportId)
            itemsByReport[*item.expenseReportId].push_back(std::move(item));
        else
            snapshot.unassignedItems.push_back(std::move(item));
    }
    QHash<QString, std::vector<const ExpenseReportReimbursement*>> linksByReport;
    for (const ExpenseReportReimbursement& link : links)
        linksByReport[link.expenseReportId].push_back(&link);

    MoneyAmount pending;
    MoneyAmount awaitingPayment;
    MoneyAmount reimbursedThisYear;
    // Keeps the order of fetchReports. A report with no items or links still gets a summary,
    // because value() returns an empty list for an unknown key.
    for (const ExpenseReport& report : reports) {
        ExpenseReportSummary summary{.report = report};
        summary.items = itemsByReport.value(report.id);
        for (const ExpenseLineItem& item : summary.items) {
            summary.totalExpenses += item.amount;
            if (item.hasReceipt())
                ++summary.receiptCount;
        }
        summary.missingReceiptCount = summary.itemCount() - summary.receiptCount;

        for (const ExpenseReportReimbursement* link : linksByReport.value(report.id)) {
            // A deposit that was deleted or voided pays nothing back.
            const auto deposit = deposits.constFind(link->transactionId);
            if (deposit == deposits.constEnd() || deposit->status == TransactionStatus::voided)
                continue;
            summary.reimbursements.push_back({*link, *deposit, accountName(names, deposit->accountId)});
            // Adds what the link applies, not the whole deposit: a deposit of 500 that applies 120
            // to this report adds 120.
            summary.totalReimbursed += link->appliedAmount;
            // The deposit's own date decides, not when it was linked: a deposit from last December
            // linked in January stays out of this year's figure. The report's status plays no
            // part.
            if (deposit->date.year == today.year)
                reimbursedThisYear += link->appliedAmount;
        }
        const MoneyAmount difference = summary.totalExpenses - summary.totalReimbursed;
        // Expenses of 100 with 130 applied give a difference of -30 and an outstanding amount of
        // 0, so an overpaid report does not lower what the others still owe.
        summary.outstandingAmount = difference.isNegative() ? MoneyAmount::zero() : difference;

        // What a reimbursed report still shows as outstanding is not chased any more; a draft is
        // owed but not yet asked for.
        if (report.status != ExpenseReportStatus::reimbursed)
            pending += summary.outstandingAmount;
        // This is a subset of pending. With a draft owing 40, a submitted report 100, a partially
        // reimbursed one 60 and a reimbursed one 10, pending is 200 and awaitingPayment 160.
        if (report.status == ExpenseReportStatus::submitted ||
            report.status == ExpenseReportStatus::partiallyReimbursed)
            awaitingPayment += summary.outstandingAmount;
        // The summary is moved away, so anything that reads it has to come before this line.
        snapshot.reports.push_back(std::move(summary));
    }

    for (const ExpenseLineItem& item : snapshot.unassignedItems)
        snapshot.totalUnassignedAmount += item.amount;
    // Unassigned items count as pending although no report claims them yet: 25 unassigned and 200
    // pending on reports give 225, while the awaiting figure leaves the 25 out.
    snapshot.totalPendingReimbursement = snapshot.totalUnassignedAmount + pending;
    snapshot.totalSubmittedAwaitingPayment = awaitingPayment;
    snapshot.totalReimbursedYTD = reimbursedThisYear;
    return snapshot;
}

} // namespace ledra
