// The expense dashboard: which register lines are items, how they are grouped and ordered, and
// the totals that the expense screens show.
#include "ExpenseServiceFixture.h"

#include <QObject>
#include <QTest>

#include <limits>
#include <stdexcept>

using namespace ledra;
using namespace ledra::testing;

namespace {

// Adds a way to void a transaction after the service has already used it, for tests that compare
// the dashboard before and after.
class ExpenseDashboard : public ExpenseServiceTest {
protected:
    // Writes the column directly, past the service and the row mapping, so the text has to be the
    // stored form 'void', although the enumerator is spelled voided.
    void voidTransaction(const QString& id) {
        m_writer->write(
            [&](Connection& c) { c.execute("UPDATE transactions SET status = 'void' WHERE id = ?1", {id}); });
    }
};

// A report without items is still listed; it does not disappear for having nothing to show.
TEST_F(ExpenseDashboard, EmptyVaultGivesTheEmptySnapshotAndABareReportZeroTotals) {
    EXPECT_EQ(m_service.fetchDashboardSnapshot(), ExpenseDashboardSnapshot::empty());

    const ExpenseReport report = saveReport(QStringLiteral("Nothing yet"));
    ExpenseDashboardSnapshot expected;
    // Only the report is filled in. The comparison covers the rest of the summary as well, so
    // items, reimbursements and totals must all be at their defaults.
    expected.reports.push_back(ExpenseReportSummary{.report = report});
    EXPECT_EQ(m_service.fetchDashboardSnapshot(), expected);
}

// Builds one vault with every kind of line side by side and checks both lists in full, so a line
// that slips in, drops out or lands in the wrong group shows up in the lists as well as in the
// totals.
TEST_F(ExpenseDashboard, ItemsAreWholeLinesOrSplitLinesWithTheirOwnReport) {
    const QString checking = addAccount(QStringLiteral("Checking"));
    const QString card = addAccount(QStringLiteral("Card"));
    const QString work = addCategory(QStringLiteral("Work"));
    // A child of Work, so that the label has to be put together from both names: Work : Travel.
    const QString travel = addCategory(QStringLiteral("Travel"), work);
    const QString report = saveReport(QStringLiteral("Trip")).id;

    const QString hotel = addTransaction({.accountId = card,
                                          .date = LocalDate(2024, 3, 10),
                                          .amount = usd("-100"),
                                          .payee = QStringLiteral("Harbor Inn"),
                                          .categoryId = travel,
                                          .isReimbursable = true,
                                          .reportId = report,
                                          .createdMinute = 1});
    addAttachments(hotel, 3);
    // Same day, smaller and created later: still after the hotel.
    const QString cab = addTransaction({.accountId = card,
                                        .date = LocalDate(2024, 3, 10),
                                        .amount = usd("-30"),
                                        .payee = QString(),
                                        .memo = QStringLiteral("cab"),
                                        .isReimbursable = true,
                                        .reportId = report,
                                        .createdMinute = 2});
    // Linked but with the flag off: still an item.
    const QString tip = addTransaction({.accountId = checking,
                                        .date = LocalDate(2024, 3, 1),
                                        .amount = usd("-5"),
                                        .payee = QStringLiteral("Porter"),
                                        .reportId = report});
    // A split transaction is no item itself, even flagged; its flagged line is.
    const QString dinner = addTransaction({.accountId = checking,
                                           .date = LocalDate(2024, 3, 12),
                                           .amount = usd("-80"),
                                           .payee = QString(),
                                           .memo = QStringLiteral("team dinner"),
                                           .isSplit = true,
                                           .isReimbursable = true});
    // Attached to the parent transaction, yet expected on the item made from its split line, which
    // has no attachments of its own.
    addAttachments(dinner, 1);
    const QString dinnerWork = addSplit(dinner, usd("-50"), travel, std::nullopt, 0);
    // Stays unflagged and unassigned, so these 30 appear in neither list: the item made from the
    // dinner is worth 50, not 80.
    addSplit(dinner, usd("-30"), std::nullopt, QStringLiteral("personal"), 1);
    // The split row was written without flag or report. This call makes it an item and links it to
    // the report, while the parent transaction carries no report itself.
    m_service.assignItem(dinner, dinnerWork, report);
    // Void lines and lines of void transactions count nowhere.
    addTransaction({.accountId = card,
                    .date = LocalDate(2024, 3, 11),
                    .amount = usd("-999"),
                    .status = TransactionStatus::voided,
                    .isReimbursable = true,
                    .reportId = report});
    const QString voidParent = addTransaction({.accountId = card,
                                               .date = LocalDate(2024, 3, 11),
                                               .amount = usd("-777"),
                                               .status = TransactionStatus::voided,
                                               .isSplit = true});
    // The split line itself is properly assigned; it is the void parent that must keep its 777 out
    // of the report.
    m_service.assignItem(voidParent, addSplit(voidParent, usd("-777")), report);
    // Flagged deposits and transfers are items too, by magnitude; unflagged lines are not.
    const QString refund = addTransaction({.accountId = checking,
                                           .date = LocalDate(2024, 3, 15),
                                           .amount = usd("20"),
                                           .payee = QStringLiteral("Airline"),
                                           .kind = TransactionKind::deposit,
                                           .isReimbursable = true});
    // Written with a trailing zero and expected below as 7.005: the amounts compare by value, not
    // by their text.
    const QString moved = addTransaction({.accountId = card,
                                          .date = LocalDate(2024, 3, 14),
                                          .amount = usd("-7.0050"),
                                          .payee = QStringLiteral("Transfer"),
                                          .kind = TransactionKind::transfer,
                                          .isReimbursable = true});
    // Neither flagged nor linked to a report, so it must be missing from both lists although it
    // has the newest date of all.
    addTransaction({.accountId = card, .date = LocalDate(2024, 3, 16), .amount = usd("-60")});

    // Describes an item made from a whole transaction: its id is the transaction's id and splitId
    // stays unset. The amount is given as a magnitude, without the sign of the ledger row.
    auto item = [](const QString& id, const QString& accountId, const char* accountName, LocalDate date,
                   const char* payee, const char* label, std::optional<QString> memo, const char* amount,
                   std::optional<QString> reportId, std::int64_t attachments) {
        return ExpenseLineItem{.id = id,
                               .transactionId = id,
                               .accountId = accountId,
                               .accountName = QString::fromLatin1(accountName),
                               .date = date,
                               .payeeName = QString::fromLatin1(payee),
                               .categoryLabel = QString::fromLatin1(label),
                               .memo = std::move(memo),
                               .amount = usd(amount),
                               .expenseReportId = std::move(reportId),
                               .attachmentCount = attachments};
    };
    // Mixes both rows. Date, account, memo and attachment count come from the parent, the memo
    // because the split line has none; category, amount and report come from the split line. The
    // parent has no payee, so the name falls back to Split Expense.
    ExpenseLineItem dinnerItem = item(dinner, checking, "Checking", LocalDate(2024, 3, 12), "Split Expense",
                                      "Work : Travel", QStringLiteral("team dinner"), "50", report, 1);
    // The prefix tells a split item's id apart from that of a whole transaction, and the split's
    // own id keeps two lines of one transaction distinct.
    dinnerItem.id = QStringLiteral("split_") + dinnerWork;
    dinnerItem.splitId = dinnerWork;
    // Newest date first, and on 10 March the 100 before the 30. The cab has no payee and no
    // category, which gives the fallbacks Expense and Uncategorized; for a whole transaction the
    // payee fallback differs from that of a split line.
    const std::vector<ExpenseLineItem> reportItems = {
        dinnerItem,
        item(hotel, card, "Card", LocalDate(2024, 3, 10), "Harbor Inn", "Work : Travel", std::nullopt, "100", report,
             3),
        item(cab, card, "Card", LocalDate(2024, 3, 10), "Expense", "Uncategorized", QStringLiteral("cab"), "30", report,
             0),
        item(tip, checking, "Checking", LocalDate(2024, 3, 1), "Porter", "Uncategorized", std::nullopt, "5", report, 0),
    };
    const std::vector<ExpenseLineItem> unassigned = {
        item(refund, checking, "Checking", LocalDate(2024, 3, 15), "Airline", "Uncategorized", std::nullopt, "20",
             std::nullopt, 0),
        item(moved, card, "Card", LocalDate(2024, 3, 14), "Transfer", "Uncategorized", std::nullopt, "7.005",
             std::nullopt, 0),
    };

    const ExpenseDashboardSnapshot snapshot = m_service.fetchDashboardSnapshot();
    // Asserted rather than expected, because the next statement indexes the vector and must not
    // run on an empty one.
    ASSERT_EQ(snapshot.reports.size(), 1u);
    const ExpenseReportSummary& summary = snapshot.reports[0];
    EXPECT_EQ(summary.items, reportItems);
    // 50 + 100 + 30 + 5 = 185. The void 999 and 777 and the personal 30 are left out, and with no
    // deposit linked the outstanding amount is the same.
    EXPECT_EQ(summary.totalExpenses, usd("185"));
    EXPECT_EQ(summary.outstandingAmount, usd("185"));
    // Counts items and not files: the hotel has three attachments and still counts once, together
    // with the dinner. The cab and the tip are the two without any.
    EXPECT_EQ(summary.receiptCount, 2);
    EXPECT_EQ(summary.missingReceiptCount, 2);
    EXPECT_EQ(snapshot.unassignedItems, unassigned);
    // 20 + 7.005 = 27.005: the deposit adds its magnitude instead of reducing the sum. The pending
    // total below also takes in the draft report, 185 + 27.005 = 212.005.
    EXPECT_EQ(snapshot.totalUnassignedAmount, usd("27.005"));
    // A draft is owed but not yet asked for.
    EXPECT_EQ(snapshot.totalPendingReimbursement, usd("212.005"));
    EXPECT_EQ(snapshot.totalSubmittedAwaitingPayment, MoneyAmount::zero());
}

// Keeps one report with 100 spent and 30 paid back and changes just its status, so any difference
// between the cases comes from the status alone.
TEST_F(ExpenseDashboard, OutstandingCountsByStatusAndThisYearsReimbursementsAlways) {
    const QString checking = addAccount(QStringLiteral("Checking"));
    const QString report = saveReport(QStringLiteral("Trip")).id;
    addTransaction({.accountId = checking,
                    .date = LocalDate(2024, 3, 1),
                    .amount = usd("-100"),
                    .isReimbursable = true,
                    .reportId = report});
    // Taken from today's date, because the yearly total is counted against the current year; a
    // fixed year would make the test fail once that year is over.
    const std::int64_t year = LocalDate::today().year;
    const QString deposit = addTransaction(
        {.accountId = checking, .date = LocalDate(year, 1, 1), .amount = usd("30"), .kind = TransactionKind::deposit});
    (void)m_service.linkReimbursementDeposit(report, deposit, std::nullopt);

    // The expected sums of the whole snapshot for one status; the report's own figures are the
    // same in all cases and are checked in the loop.
    struct Case {
        ExpenseReportStatus status;
        const char* pending;
        const char* awaiting;
    };
    // Each open report counts its 70 as pending, but only submitted and partially reimbursed ones
    // also count as awaiting payment. Reimbursed takes the report out of both sums, even though
    // 100 - 30 still leaves 70 on paper.
    const Case cases[] = {{ExpenseReportStatus::draft, "70", "0"},
                          {ExpenseReportStatus::submitted, "70", "70"},
                          {ExpenseReportStatus::partiallyReimbursed, "70", "70"},
                          {ExpenseReportStatus::reimbursed, "0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.status).toStdString());
        (void)m_service.updateStatus(report, c.status, LocalDate(2024, 3, 2));
        // Fetched anew for each status, since a snapshot is a value and does not follow later
        // changes.
        const ExpenseDashboardSnapshot snapshot = m_service.fetchDashboardSnapshot();
        ASSERT_EQ(snapshot.reports.size(), 1u);
        EXPECT_EQ(snapshot.reports[0].totalReimbursed, usd("30"));
        // The report's own balance ignores its status and stays at 70, also when the report is
        // marked reimbursed. The status decides only whether that balance enters the sums over all
        // reports.
        EXPECT_EQ(snapshot.reports[0].outstandingAmount, usd("70"));
        EXPECT_EQ(snapshot.totalPendingReimbursement, usd(c.pending));
        EXPECT_EQ(snapshot.totalSubmittedAwaitingPayment, usd(c.awaiting));
        // Money already received stays in the yearly total whatever the status says, a draft
        // included.
        EXPECT_EQ(snapshot.totalReimbursedYTD, usd("30"));
    }
}

// Uses the two days on either side of New Year, so a limit that is off by one day shows.
TEST_F(ExpenseDashboard, ReimbursementDatedLastYearIsNotThisYears) {
    const QString checking = addAccount(QStringLiteral("Checking"));
    const QString report = saveReport(QStringLiteral("Trip")).id;
    const std::int64_t year = LocalDate::today().year;
    // Linked in the same run as the other deposit, so it is the deposit's own date that must put
    // it in last year, not the moment of linking.
    const QString late = addTransaction({.accountId = checking,
                                         .date = LocalDate(year - 1, 12, 31),
                                         .amount = usd("40"),
                                         .kind = TransactionKind::deposit});
    const QString early = addTransaction(
        {.accountId = checking, .date = LocalDate(year, 1, 1), .amount = usd("15"), .kind = TransactionKind::deposit});
    (void)m_service.linkReimbursementDeposit(report, late, std::nullopt);
    (void)m_service.linkReimbursementDeposit(report, early, std::nullopt);
    const ExpenseDashboardSnapshot snapshot = m_service.fetchDashboardSnapshot();
    // The report counts both deposits, 40 + 15 = 55, whatever their year. Only the 15 of 1 January
    // enter the yearly total.
    EXPECT_EQ(snapshot.reports.at(0).totalReimbursed, usd("55"));
    EXPECT_EQ(snapshot.totalReimbursedYTD, usd("15"));
}

// The outstanding amount stops at zero: 100 spent and 130 received give 0, not -30. Voiding the
// deposit then brings the full 100 back.
TEST_F(ExpenseDashboard, OverpaidReportOwesNothingAndAVoidedDepositPaysNothing) {
    const QString checking = addAccount(QStringLiteral("Payroll"));
    const QString report = saveReport(QStringLiteral("Trip")).id;
    addTransaction({.accountId = checking,
                    .date = LocalDate(2024, 3, 1),
                    .amount = usd("-100"),
                    .isReimbursable = true,
                    .reportId = report});
    const QString deposit = addTransaction(
        {.accountId = checking, .date = LocalDate(2024, 4, 1), .amount = usd("130"), .kind = TransactionKind::deposit});
    // Kept so that the link in the snapshot can be compared with the one the service returned.
    const ExpenseReportReimbursement link = m_service.linkReimbursementDeposit(report, deposit, std::nullopt);

    // A copy, assigned again after the deposit is voided, so both states pass through the same
    // variable.
    ExpenseReportSummary summary = m_service.fetchDashboardSnapshot().reports.at(0);
    ASSERT_EQ(summary.reimbursements.size(), 1u);
    EXPECT_EQ(summary.reimbursements[0].reimbursement, link);
    // Compares the complete row as stored, so the summary has to carry the deposit itself and not
    // just its amount.
    EXPECT_EQ(summary.reimbursements[0].transaction, storedTransaction(deposit));
    EXPECT_EQ(summary.reimbursements[0].accountName, QStringLiteral("Payroll"));
    EXPECT_EQ(summary.totalReimbursed, usd("130"));
    EXPECT_EQ(summary.outstandingAmount, MoneyAmount::zero());

    // Changes the transaction's status and nothing else; the link is not removed by this
    // statement. The dashboard has to leave out the deposit because it is void.
    voidTransaction(deposit);
    summary = m_service.fetchDashboardSnapshot().reports.at(0);
    EXPECT_TRUE(summary.reimbursements.empty());
    EXPECT_EQ(summary.totalReimbursed, MoneyAmount::zero());
    EXPECT_EQ(summary.outstandingAmount, usd("100"));
}

// Amounts are 64-bit integers inside, so a sum can leave their range. The dashboard must then
// throw instead of showing a wrong figure, and a call that writes must leave nothing behind.
TEST_F(ExpenseDashboard, TotalsThatDoNotFitFailInsteadOfWrapping) {
    const QString checking = addAccount(QStringLiteral("Checking"));
    const QString report = saveReport(QStringLiteral("Crafted")).id;
    // The most negative amount has the largest magnitude; two of them cannot be added.
    for (int i = 0; i < 2; ++i)
        addTransaction({.accountId = checking,
                        .date = LocalDate(2024, 3, 1),
                        .amount = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()),
                        .isReimbursable = true,
                        .reportId = report});
    try {
        (void)m_service.fetchDashboardSnapshot();
        // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message is checked too; an exception of another type passes the handler and
        // fails the test.
        ADD_FAILURE() << "the total was computed";
    } catch (const std::overflow_error& error) {
        EXPECT_STREQ(error.what(), "The amount is too large to calculate with.");
    }
    // Linking needs the same totals: it fails as a whole and stores no link.
    const QString deposit = addTransaction(
        {.accountId = checking, .date = LocalDate(2024, 4, 1), .amount = usd("10"), .kind = TransactionKind::deposit});
    // The deposit of 10 is harmless in itself. The report's expenses alone are what cannot be
    // added up.
    EXPECT_THROW((void)m_service.linkReimbursementDeposit(report, deposit, std::nullopt), std::overflow_error);
    // Reads the table directly, because the dashboard cannot be fetched in this state. COUNT gives
    // a row even for an empty table, so value() has something to return.
    EXPECT_EQ(m_writer->read([](Connection& c) {
        return c.fetchInt("SELECT COUNT(*) FROM expense_report_reimbursements").value();
    }),
              0);
}

// Observing gives the current state first and a new snapshot after a change, without the caller
// asking again.
TEST_F(ExpenseDashboard, ObservationDeliversAgainAfterACommit) {
    const QString checking = addAccount(QStringLiteral("Checking"));
    // Not flagged, so the first snapshot is still empty and the later assignment makes a visible
    // difference.
    const QString lunch = addTransaction({.accountId = checking, .date = LocalDate(2024, 3, 1), .amount = usd("-12")});
    QObject context;
    // Both vectors and the context are declared before the token and so are destroyed after it;
    // the callbacks hold references to the vectors.
    std::vector<ExpenseDashboardSnapshot> values;
    std::vector<QString> errors;
    ObservationToken token = m_service.observeDashboardSnapshot(
        &context, [&](const ExpenseDashboardSnapshot& s) { values.push_back(s); },
        [&](const QString& e) { errors.push_back(e); });
    // Runs the event loop until the value arrives, for at most ten seconds, since delivery may
    // need events to be processed. It is an assertion because values[0] is read next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 1; }, 10000));
    EXPECT_EQ(values[0], ExpenseDashboardSnapshot::empty());

    // With neither a split line nor a report given, the whole transaction becomes an unassigned
    // item; this is the commit that should trigger the second delivery.
    m_service.assignItem(lunch, std::nullopt, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 2; }, 10000));
    EXPECT_EQ(values[1].totalUnassignedAmount, usd("12"));
    // The delivered snapshot must equal a direct fetch, so observing and fetching cannot drift
    // apart in what they compute.
    EXPECT_EQ(values[1], m_service.fetchDashboardSnapshot());
    EXPECT_TRUE(errors.empty());
}

} // namespace
