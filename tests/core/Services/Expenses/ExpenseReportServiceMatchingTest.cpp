// Matching deposits to expense reports: which deposits are proposed and in what order, and how
// linking and unlinking move a report's status and dates.
#include "ExpenseServiceFixture.h"

#include "Persistence/LedraError.h"

using namespace ledra;
using namespace ledra::testing;

namespace {

// Runs the service against a real store and reads the outcome back through storedReport, linkCount
// and the dashboard snapshot. SetUp gives the tests one account and one report, and the helpers
// fall back on their ids in m_checking and m_report. A usual test files an expense on the report,
// links deposits to it, then checks how the sum of the applied amounts moved the status and the
// two dates. Ranking tests link little or nothing and compare the whole ordered list of proposed
// ids. One test points m_report at a new report for each case, so expense() follows it there.
class ReimbursementMatching : public ExpenseServiceTest {
protected:
    void SetUp() override {
        m_checking = addAccount(QStringLiteral("Checking"));
        m_report = saveReport(QStringLiteral("Trip")).id;
    }

    // The amount goes in with its sign untouched, so a caller can also build a zero or negative
    // deposit, which the filter test relies on.
    QString deposit(const char* amount, LocalDate date, int createdMinute = 0) {
        return addTransaction({.accountId = m_checking,
                               .date = date,
                               .amount = usd(amount),
                               .payee = QStringLiteral("ACME PAYROLL"),
                               .kind = TransactionKind::deposit,
                               .createdMinute = createdMinute});
    }

    // Takes the amount as a positive figure and stores it negated: "100" becomes a withdrawal of
    // -100. The row is inserted already marked and assigned to whatever m_report holds at that
    // moment, so m_report must be set before the call.
    void expense(const char* amount) {
        addTransaction({.accountId = m_checking,
                        .date = LocalDate(2024, 3, 1),
                        .amount = usd(amount).negated(),
                        .isReimbursable = true,
                        .reportId = m_report});
    }

    // Keeps the order the service returned, so comparing the vectors checks the ranking as well as
    // the membership.
    std::vector<QString> proposed(const QString& reportId, int limit = 50) {
        std::vector<QString> ids;
        for (const ExpenseCandidateTransaction& c : m_service.fetchCandidateReimbursementDeposits(reportId, limit))
            ids.push_back(c.transaction.id);
        return ids;
    }

    // Counts links across all reports, so a link left on the wrong report shows up too. COUNT(*)
    // yields a row even for an empty table, which is why the result can be unwrapped directly.
    std::int64_t linkCount() {
        return m_writer->read(
            [](Connection& c) { return c.fetchInt("SELECT COUNT(*) FROM expense_report_reimbursements").value(); });
    }

    QString m_checking, m_report;
};

TEST_F(ReimbursementMatching, DepositsAreProposedByKeywordScoreThenNewestFirst) {
    // With the plain payee "Acme" and no memo, this category's name is the only thing that can
    // lift its deposit in the ranking.
    const QString reimbursements = addCategory(QStringLiteral("Reimbursements"));
    // Each deposit has the same amount, so the order can only come from the texts, the date and
    // the creation time.
    auto add = [&](const char* payee, std::optional<QString> memo, std::optional<QString> category, LocalDate date,
                   int createdMinute) {
        return addTransaction({.accountId = m_checking,
                               .date = date,
                               .amount = usd("10"),
                               .payee = QString::fromLatin1(payee),
                               .kind = TransactionKind::deposit,
                               .categoryId = std::move(category),
                               .memo = std::move(memo),
                               .createdMinute = createdMinute});
    };
    const LocalDate day(2024, 5, 1);
    // The oldest of the seven deposits, dated 1 April, yet expected first: a higher score
    // outweighs any date.
    const QString both = add("Acme", QStringLiteral("Expense REIMBURSEMENT May"), std::nullopt, day.addingDays(-30), 0);
    const QString byCategory = add("Acme", std::nullopt, reimbursements, day, 0);
    const QString service = add("Expensify Inc", std::nullopt, std::nullopt, day, 0);
    const QString serviceNewer = add("Concur", std::nullopt, std::nullopt, day.addingDays(1), 0);
    // "Trampoline" contains "ramp" inside a word and still ranks with the payees scoring 2, so
    // keywords match as substrings. It shares its date with the Expensify deposit and goes ahead
    // of it only because it was created a minute later.
    const QString ramp = add("Trampoline Park", std::nullopt, std::nullopt, day, 1);
    // The newest deposit, dated 6 May, ends up sixth because none of its texts holds a keyword.
    const QString salary = add("Salary", QStringLiteral("May pay"), std::nullopt, day.addingDays(5), 0);
    const QString salaryOlder = add("Salary", std::nullopt, std::nullopt, day.addingDays(-5), 0);

    // 5; 3; 2 by date, then created later first; 0 by date.
    EXPECT_EQ(proposed(m_report),
              (std::vector<QString>{both, byCategory, serviceNewer, ramp, service, salary, salaryOlder}));
    // The limit must cut after the ranking. Taking the two newest rows first would lose `both`,
    // which has the earliest date.
    EXPECT_EQ(proposed(m_report, 2), (std::vector<QString>{both, byCategory}));
    EXPECT_EQ(proposed(m_report, 0), std::vector<QString>{});

    // Index 1 is the deposit with a category, the one whose label can be checked; it has no
    // attachments, hence no receipt.
    const ExpenseCandidateTransaction top = m_service.fetchCandidateReimbursementDeposits(m_report, 2).at(1);
    EXPECT_EQ(top.categoryLabel, QStringLiteral("Reimbursements"));
    EXPECT_EQ(top.accountName, QStringLiteral("Checking"));
    EXPECT_FALSE(top.hasReceipt);
}

TEST_F(ReimbursementMatching, OnlyPositiveLiveDepositsNotYetOnThisReport) {
    const QString other = saveReport(QStringLiteral("Other")).id;
    const QString good = deposit("25", LocalDate(2024, 5, 1));
    const QString onOther = deposit("30", LocalDate(2024, 5, 2));
    const QString onThis = deposit("35", LocalDate(2024, 5, 3));
    // The rejected rows are dated 4 May, later than the accepted ones, so any that slipped through
    // would show at the front of the list.
    deposit("0", LocalDate(2024, 5, 4));
    deposit("-5", LocalDate(2024, 5, 4));
    addTransaction({.accountId = m_checking,
                    .date = LocalDate(2024, 5, 4),
                    .amount = usd("40"),
                    .kind = TransactionKind::deposit,
                    .status = TransactionStatus::voided});
    // Positive like a deposit, but its kind is left at the fixture's default: the sign alone does
    // not make a row a candidate.
    addTransaction({.accountId = m_checking, .date = LocalDate(2024, 5, 4), .amount = usd("40")});
    (void)m_service.linkReimbursementDeposit(other, onOther, std::nullopt);
    (void)m_service.linkReimbursementDeposit(m_report, onThis, std::nullopt);
    addAttachments(good, 1);

    // A link hides a deposit only from the report it belongs to. The 30 is linked to the other
    // report for its full amount, since no amount was given, and is still proposed here.
    EXPECT_EQ(proposed(m_report), (std::vector<QString>{onOther, good}));
    EXPECT_TRUE(m_service.fetchCandidateReimbursementDeposits(m_report, 50).at(1).hasReceipt);
}

TEST_F(ReimbursementMatching, LinkingTheSamePairAgainReplacesItsAmount) {
    const QString d = deposit("250", LocalDate(2024, 4, 1));
    // The deposit holds 250 but only 40 is applied, so a later change to the full amount can be
    // told apart from the first link.
    const ExpenseReportReimbursement first = m_service.linkReimbursementDeposit(m_report, d, usd("-40"));
    EXPECT_EQ(first.appliedAmount, usd("40")); // stored as a magnitude
    EXPECT_EQ(first.expenseReportId, m_report);
    EXPECT_EQ(first.transactionId, d);

    // Linking without an amount replaces the 40 with 250 instead of adding to it. The id and
    // creation time survive, so the row is updated in place and references to the link stay valid.
    const ExpenseReportReimbursement second = m_service.linkReimbursementDeposit(m_report, d, std::nullopt);
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(second.createdAt, first.createdAt);
    EXPECT_EQ(second.appliedAmount, usd("250")); // the deposit's own amount
    EXPECT_EQ(linkCount(), 1);
    // Reads the link back through the dashboard, a different path from the return value, to show
    // that the replaced amount was stored.
    const ExpenseReportSummary summary = m_service.fetchDashboardSnapshot().reports.at(0);
    ASSERT_EQ(summary.reimbursements.size(), 1u);
    EXPECT_EQ(summary.reimbursements[0].reimbursement, second);
}

TEST_F(ReimbursementMatching, LinkingMissingRecordsFailsWithTheirIdAndWritesNothing) {
    const QString d = deposit("10", LocalDate(2024, 4, 1));
    // The whole record is compared later, so a failed link may not even change the report's change
    // time.
    const ExpenseReport before = *storedReport(m_report);
    struct Case {
        QString reportId;
        QString transactionId;
        QString missingId;
        QString sentence;
    };
    // Each row has one valid id and one missing id. A missing report raises the same kind of error
    // as a missing deposit, and the id in it tells which of the two was absent.
    const Case cases[] = {
        {QStringLiteral("NO-REPORT"), d, QStringLiteral("NO-REPORT"),
         QStringLiteral("Transaction not found (NO-REPORT).")},
        {m_report, QStringLiteral("NO-DEPOSIT"), QStringLiteral("NO-DEPOSIT"),
         QStringLiteral("Transaction not found (NO-DEPOSIT).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        try {
            (void)m_service.linkReimbursementDeposit(c.reportId, c.transactionId, usd("10"));
            // ADD_FAILURE does not leave the test, so the second case still runs when the first
            // one fails.
            ADD_FAILURE() << "no error";
        } catch (const LedraError& error) {
            EXPECT_EQ(error, LedraError::transactionNotFound(c.missingId));
            EXPECT_EQ(error.message(), c.sentence);
        }
    }
    EXPECT_EQ(linkCount(), 0);
    EXPECT_EQ(storedReport(m_report), before);
}

TEST_F(ReimbursementMatching, LinksMoveTheReportTowardsReimbursed) {
    expense("100");
    const QString partPay = deposit("40", LocalDate(2024, 4, 1));
    const QString rest = deposit("60", LocalDate(2024, 4, 20));

    (void)m_service.linkReimbursementDeposit(m_report, partPay, std::nullopt);
    // 40 of 100 is covered, so the report is only partly paid and has no reimbursed date yet.
    ExpenseReport report = *storedReport(m_report);
    EXPECT_EQ(report.status, ExpenseReportStatus::partiallyReimbursed);
    EXPECT_EQ(report.submittedDate, LocalDate(2024, 4, 1)); // none before: the deposit's date
    EXPECT_EQ(report.reimbursedDate, std::nullopt);

    // 40 + 60 reaches the 100 owed. The reimbursed date comes from the deposit that completed the
    // sum, while the submitted date set by the first link stays.
    const ExpenseReportReimbursement restLink = m_service.linkReimbursementDeposit(m_report, rest, std::nullopt);
    report = *storedReport(m_report);
    EXPECT_EQ(report.status, ExpenseReportStatus::reimbursed);
    EXPECT_EQ(report.submittedDate, LocalDate(2024, 4, 1));
    EXPECT_EQ(report.reimbursedDate, LocalDate(2024, 4, 20));

    // Unlinking leaves 40 of 100 covered.
    m_service.unlinkReimbursement(restLink.id);
    report = *storedReport(m_report);
    EXPECT_EQ(report.status, ExpenseReportStatus::partiallyReimbursed);
    EXPECT_EQ(report.submittedDate, LocalDate(2024, 4, 1));
    // The date has to go together with the status, or a partly paid report would still claim a day
    // of full payment.
    EXPECT_EQ(report.reimbursedDate, std::nullopt);
}

TEST_F(ReimbursementMatching, LinkOutcomeFollowsExpensesAndReimbursed) {
    struct Case {
        const char* name;
        const char* expenses; // none: a report without items
        const char* applied;
        ExpenseReportStatus status;
        bool reimbursedDateSet;
    };
    // The status compares what is applied with what is owed, and reaching the sum is enough: 100
    // against 100 is reimbursed. A report without expenses owes 0, yet 10 applied leaves it partly
    // reimbursed, and a link of 0 leaves the status alone.
    const Case cases[] = {
        {"more than owed", "100", "150", ExpenseReportStatus::reimbursed, true},
        {"exactly owed", "100", "100", ExpenseReportStatus::reimbursed, true},
        {"no expenses is never fully paid", nullptr, "10", ExpenseReportStatus::partiallyReimbursed, false},
        {"nothing applied changes nothing", "100", "0", ExpenseReportStatus::submitted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new report for each case keeps earlier links and expenses out of the sums; assigning
        // m_report makes expense() file under it.
        m_report = saveReport(QString::fromLatin1(c.name)).id;
        (void)m_service.updateStatus(m_report, ExpenseReportStatus::submitted, LocalDate(2024, 3, 15));
        if (c.expenses)
            expense(c.expenses);
        // Larger than any applied amount in the table, so the outcome cannot come from the size of
        // the deposit itself.
        const QString d = deposit("500", LocalDate(2024, 4, 2));
        (void)m_service.linkReimbursementDeposit(m_report, d, usd(c.applied));
        const ExpenseReport report = *storedReport(m_report);
        EXPECT_EQ(report.status, c.status);
        EXPECT_EQ(report.submittedDate, LocalDate(2024, 3, 15)); // kept
        EXPECT_EQ(report.reimbursedDate,
                  c.reimbursedDateSet ? std::optional<LocalDate>(LocalDate(2024, 4, 2)) : std::nullopt);
    }
}

TEST_F(ReimbursementMatching, UnlinkingTheLastLinkFallsBackBySubmittedDate) {
    expense("100");
    // Both rounds use the same report and its one expense of 100. Going back to draft clears the
    // dates left from the round before, and the link then sets the submitted date again.
    for (const bool wasSubmitted : {true, false}) {
        SCOPED_TRACE(wasSubmitted ? "submitted before" : "never submitted");
        (void)m_service.updateStatus(m_report, ExpenseReportStatus::draft, LocalDate(2024, 3, 1));
        const QString d = deposit("100", LocalDate(2024, 4, 1));
        const ExpenseReportReimbursement link = m_service.linkReimbursementDeposit(m_report, d, std::nullopt);
        if (!wasSubmitted) {
            // Linking filled the submitted date; take it away to stand for a report never sent.
            m_writer->write([&](Connection& c) {
                c.execute("UPDATE expense_reports SET submitted_date = NULL WHERE id = ?1", {m_report});
            });
        }
        // An old change time makes the stamp written by the unlink visible; without it, the
        // earlier link's stamp would also pass the check below.
        setReportUpdatedAt(m_report, instant(1));
        m_service.unlinkReimbursement(link.id);
        const ExpenseReport report = *storedReport(m_report);
        // With no links left, the submitted date alone decides: present gives submitted, absent
        // gives draft.
        EXPECT_EQ(report.status, wasSubmitted ? ExpenseReportStatus::submitted : ExpenseReportStatus::draft);
        EXPECT_EQ(report.reimbursedDate, std::nullopt);
        EXPECT_GT(report.updatedAt, instant(1));
    }
    EXPECT_EQ(linkCount(), 0);
}

TEST_F(ReimbursementMatching, UnlinkingWhileAnotherLinkStillCoversKeepsReimbursed) {
    expense("100");
    const QString full = deposit("100", LocalDate(2024, 4, 1));
    const QString extra = deposit("20", LocalDate(2024, 4, 9));
    (void)m_service.linkReimbursementDeposit(m_report, full, std::nullopt);
    // 120 is now applied against 100 owed, so removing these 20 still leaves the report fully
    // covered.
    const ExpenseReportReimbursement extraLink = m_service.linkReimbursementDeposit(m_report, extra, std::nullopt);
    const ExpenseReport before = *storedReport(m_report);
    ASSERT_EQ(before.status, ExpenseReportStatus::reimbursed);

    m_service.unlinkReimbursement(extraLink.id);
    const ExpenseReport after = *storedReport(m_report);
    EXPECT_EQ(after.status, ExpenseReportStatus::reimbursed);
    EXPECT_EQ(after.submittedDate, before.submittedDate);
    // The date stays at 9 April, the day of the removed deposit, although the remaining link is to
    // the deposit of 1 April: it is not worked out again while the report remains covered.
    EXPECT_EQ(after.reimbursedDate, LocalDate(2024, 4, 9));
    EXPECT_EQ(linkCount(), 1);

    m_service.unlinkReimbursement(QStringLiteral("NO-SUCH-LINK")); // nothing, no error
    // Comparing the whole record shows that an unknown link id does not touch the change time
    // either.
    EXPECT_EQ(storedReport(m_report), after);
}

} // namespace

// One payout spread over several reports never gives away more than it holds.
TEST_F(ReimbursementMatching, ADepositGivesNoMoreThanItsLinksToOtherReportsLeave) {
    const QString payout = deposit("500", LocalDate(2024, 4, 1));
    const QString other = saveReport(QStringLiteral("Other")).id;
    (void)m_service.linkReimbursementDeposit(other, payout, usd("300"));
    // The second argument names the report that asks, and its own link is left out of the sum: 500
    // - 300 held by the other report leaves 200.
    EXPECT_EQ(m_service.remainingDepositAmount(payout, m_report), usd("200"));
    // The report's own link does not count against it: relinking rewrites its amount.
    EXPECT_EQ(m_service.remainingDepositAmount(payout, other), usd("500"));

    // One cent above the 200 left is enough to be refused, and the message names the amount that
    // is still available.
    try {
        (void)m_service.linkReimbursementDeposit(m_report, payout, usd("200.01"));
        FAIL() << "an amount above what is left was accepted";
    } catch (const LedraError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Only $200.00 of this deposit is left to apply."));
    }
    // Still only the link to the other report: the refused amount left no row behind.
    EXPECT_EQ(linkCount(), 1);
    (void)m_service.linkReimbursementDeposit(m_report, payout, usd("200"));
    // Still 200 after linking 200, because the figure is the most this report may apply, not what
    // remains unspent.
    EXPECT_EQ(m_service.remainingDepositAmount(payout, m_report), usd("200"));
    EXPECT_EQ(linkCount(), 2);
}
