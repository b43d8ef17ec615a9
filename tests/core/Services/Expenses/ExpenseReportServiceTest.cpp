// Expense reports, the reimbursable mark on items and the search for withdrawals to add.
#include "ExpenseServiceFixture.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"

#include <algorithm>

using namespace ledra;
using namespace ledra::testing;

namespace {

// Exercises the service on saving, listing and status changes of reports, on marking and assigning
// items, on the candidate search and on batch assignment. Tests write through m_service and read
// the rows back with storedReport, storedTransaction or storedSplit, so a returned value that
// differs from the stored one is noticed. Where a change time matters, setReportUpdatedAt first
// moves it into the past so that a new stamp can be told from the old one. The search tests share
// a larger data set built in their own SetUp, and the last tests look at results through the
// dashboard snapshot.
class ExpenseReports : public ExpenseServiceTest {};

TEST_F(ExpenseReports, SaveTrimsTextsInsertsThenRewritesTheSameRow) {
    const QDateTime created = instant(5);
    // The change time given here is not kept: the service stamps its own, while the creation time
    // is taken over as given. The employer consists of blanks only, to see what trimming leaves of
    // an optional text.
    ExpenseReport draft{.id = newRecordId(),
                        .title = QStringLiteral("  Trip to Boston \n"),
                        .employerOrClient = QStringLiteral("   "),
                        .notes = QStringLiteral("\tkeep receipts "),
                        .createdAt = created,
                        .updatedAt = instant(1)};
    // Taken before the save, so it is a lower bound for the stamp the save writes.
    const QDateTime before = currentTimestamp();
    const ExpenseReport first = m_service.saveReport(draft);
    EXPECT_EQ(first.title, QStringLiteral("Trip to Boston"));
    // An optional text that trims to nothing is stored as absent, not as an empty string.
    EXPECT_EQ(first.employerOrClient, std::nullopt);
    EXPECT_EQ(first.notes, QStringLiteral("keep receipts"));
    EXPECT_EQ(first.createdAt, created);
    EXPECT_GE(first.updatedAt, before);
    EXPECT_EQ(storedReport(draft.id), first);

    // Puts the stored change time back so that the second save's stamp must be later, even if both
    // saves happen within one clock tick.
    setReportUpdatedAt(draft.id, instant(10));
    draft.title = QStringLiteral("Boston");
    draft.employerOrClient = QStringLiteral(" Acme ");
    draft.status = ExpenseReportStatus::submitted;
    draft.submittedDate = LocalDate(2024, 3, 1);
    const ExpenseReport second = m_service.saveReport(draft);
    EXPECT_EQ(second.createdAt, created);
    EXPECT_GT(second.updatedAt, instant(10));
    EXPECT_EQ(second.employerOrClient, QStringLiteral("Acme"));
    EXPECT_EQ(storedReport(draft.id), second);
    // Exactly one report in the list: the second save with the same id rewrote the row and did not
    // add another.
    EXPECT_EQ(m_service.fetchAllReports(), std::vector<ExpenseReport>{second});
}

TEST_F(ExpenseReports, ReportWithoutCreationTimeIsStoredReadably) {
    // A default QDateTime is invalid, so the save has to fill in a creation time itself. Reading
    // the list back equal shows that the filled value survives the trip through the database.
    const ExpenseReport saved =
        m_service.saveReport(ExpenseReport{.id = newRecordId(), .title = QStringLiteral("New")});
    EXPECT_TRUE(saved.createdAt.isValid());
    EXPECT_EQ(m_service.fetchAllReports(), std::vector<ExpenseReport>{saved});
}

TEST_F(ExpenseReports, BlankTitleIsRefusedAndNothingIsStored) {
    // A null string, plain spaces and a mix of line breaks and tabs are all blank after trimming.
    for (const QString& title : {QString(), QStringLiteral("   "), QStringLiteral(" \n\t\r\n ")}) {
        SCOPED_TRACE(title.toStdString());
        try {
            (void)m_service.saveReport(ExpenseReport{.id = newRecordId(), .title = title, .createdAt = instant(0)});
            ADD_FAILURE() << "a blank title was saved";
        } catch (const LedraError& error) {
            // Report titles share the error used for account names, so the message speaks of an
            // account.
            EXPECT_EQ(error, LedraError::invalidAccountName());
            EXPECT_EQ(error.message(), QStringLiteral("Account name cannot be empty."));
        }
    }
    EXPECT_TRUE(m_service.fetchAllReports().empty());
}

TEST_F(ExpenseReports, ListedByLastChangeThenCreationNewestFirst) {
    const ExpenseReport a = saveReport(QStringLiteral("A"), 1);
    const ExpenseReport b = saveReport(QStringLiteral("B"), 2);
    const ExpenseReport c = saveReport(QStringLiteral("C"), 3);
    // Fetches anew on each call, so the same lambda shows the order after each change.
    auto titles = [&] {
        QStringList out;
        for (const ExpenseReport& r : m_service.fetchAllReports())
            out << r.title;
        return out.join(u',');
    };
    // Equal change times fall back to the creation time, newest first.
    for (const ExpenseReport& r : {a, b, c})
        setReportUpdatedAt(r.id, instant(100));
    // With equal change times only the creation times 1, 2 and 3 are left to decide, newest first.
    EXPECT_EQ(titles(), QStringLiteral("C,B,A"));

    (void)m_service.updateStatus(a.id, ExpenseReportStatus::submitted, LocalDate(2024, 3, 1));
    // The status change stamps A with the current time, far later than the instant(100) the other
    // two still carry.
    EXPECT_EQ(titles(), QStringLiteral("A,C,B"));

    const QString account = addAccount(QStringLiteral("Checking"));
    const QString lunch = addTransaction({.accountId = account, .date = LocalDate(2024, 3, 2), .amount = usd("-12")});
    m_service.assignItem(lunch, std::nullopt, b.id);
    // Assigning an item counts as a change of the report, so B moves to the front. Should both
    // stamps fall on the same instant, B still precedes A through its later creation time.
    EXPECT_EQ(titles(), QStringLiteral("B,A,C"));
}

TEST_F(ExpenseReports, StatusCarriesItsDates) {
    const ExpenseReport report = saveReport(QStringLiteral("Trip"));
    // The two optional dates are what the report should hold after the step, while `date` is only
    // what is passed in.
    struct Step {
        ExpenseReportStatus status;
        LocalDate date;
        std::optional<LocalDate> submitted;
        std::optional<LocalDate> reimbursed;
    };
    // The order matters, since each step starts from what the one before left. Going back to
    // partly reimbursed keeps the date of 10 April, a second full payment replaces it with 20
    // April, and draft clears both dates, which is what lets the last step fill both.
    const Step steps[] = {
        {ExpenseReportStatus::submitted, LocalDate(2024, 3, 1), LocalDate(2024, 3, 1), std::nullopt},
        // A second submission keeps the first date.
        {ExpenseReportStatus::submitted, LocalDate(2024, 3, 5), LocalDate(2024, 3, 1), std::nullopt},
        {ExpenseReportStatus::reimbursed, LocalDate(2024, 4, 10), LocalDate(2024, 3, 1), LocalDate(2024, 4, 10)},
        {ExpenseReportStatus::partiallyReimbursed, LocalDate(2024, 4, 12), LocalDate(2024, 3, 1),
         LocalDate(2024, 4, 10)},
        {ExpenseReportStatus::reimbursed, LocalDate(2024, 4, 20), LocalDate(2024, 3, 1), LocalDate(2024, 4, 20)},
        {ExpenseReportStatus::draft, LocalDate(2024, 5, 1), std::nullopt, std::nullopt},
        // From a draft, reimbursed fills both dates.
        {ExpenseReportStatus::reimbursed, LocalDate(2024, 6, 1), LocalDate(2024, 6, 1), LocalDate(2024, 6, 1)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(caseName(step.status).toStdString() + " " + step.date.isoString().toStdString());
        // One call per step on the same report; the stored row is compared too, so the returned
        // dates are the written ones.
        const ExpenseReport updated = m_service.updateStatus(report.id, step.status, step.date);
        EXPECT_EQ(updated.status, step.status);
        EXPECT_EQ(updated.submittedDate, step.submitted);
        EXPECT_EQ(updated.reimbursedDate, step.reimbursed);
        EXPECT_EQ(storedReport(report.id), updated);
    }
}

TEST_F(ExpenseReports, StatusOfUnknownReportFailsWithItsId) {
    try {
        (void)m_service.updateStatus(QStringLiteral("NO-SUCH-REPORT"), ExpenseReportStatus::submitted,
                                     LocalDate(2024, 3, 1));
        ADD_FAILURE() << "no error";
    } catch (const LedraError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Transaction not found (NO-SUCH-REPORT)."));
    }
    // An update of an unknown id must not create a report.
    EXPECT_TRUE(m_service.fetchAllReports().empty());
}

TEST_F(ExpenseReports, AssigningAndUnmarkingWriteTheFlagAndTheLinkTogether) {
    const ExpenseReport report = saveReport(QStringLiteral("Trip"));
    const QString account = addAccount(QStringLiteral("Checking"));
    const QString whole = addTransaction({.accountId = account, .date = LocalDate(2024, 3, 2), .amount = usd("-40")});
    const QString parent =
        addTransaction({.accountId = account, .date = LocalDate(2024, 3, 3), .amount = usd("-100"), .isSplit = true});
    // The line covers 60 of the parent's 100, and only the line is to be marked.
    const QString line = addSplit(parent, usd("-60"));
    // Compared as a whole at the end, so none of the calls on the line may alter the parent, not
    // even its change time.
    const Transaction parentBefore = storedTransaction(parent);

    // Lets the check below see that the assignment stamps the report as well as the item.
    setReportUpdatedAt(report.id, instant(1));
    m_service.assignItem(whole, std::nullopt, report.id);
    Transaction t = storedTransaction(whole);
    EXPECT_TRUE(t.isReimbursable);
    EXPECT_EQ(t.expenseReportId, report.id);
    EXPECT_GT(t.updatedAt, instant(1));
    EXPECT_GT(storedReport(report.id)->updatedAt, instant(1));

    // A split line: the transaction id given with it is not used, and the parent stays as it was.
    m_service.assignItem(whole, line, std::nullopt);
    EXPECT_TRUE(storedSplit(line).isReimbursable);
    // Passing no report marks the line as reimbursable but leaves it unassigned: the flag and the
    // link are separate facts.
    EXPECT_EQ(storedSplit(line).expenseReportId, std::nullopt);
    // `whole` was passed along with the line and keeps its report, although the call gave none:
    // once a split id is present, only the split is written.
    EXPECT_EQ(storedTransaction(whole).expenseReportId, report.id);
    m_service.assignItem(parent, line, report.id);
    EXPECT_EQ(storedSplit(line).expenseReportId, report.id);
    m_service.unmarkReimbursable(parent, line);
    EXPECT_FALSE(storedSplit(line).isReimbursable);
    EXPECT_EQ(storedSplit(line).expenseReportId, std::nullopt);
    EXPECT_EQ(storedTransaction(parent), parentBefore);

    // Unmarking does not stamp the report the item was on.
    setReportUpdatedAt(report.id, instant(2));
    m_service.unmarkReimbursable(whole, std::nullopt);
    t = storedTransaction(whole);
    EXPECT_FALSE(t.isReimbursable);
    EXPECT_EQ(t.expenseReportId, std::nullopt);
    // Still the time set just above, in contrast to assigning, which does stamp the report.
    EXPECT_EQ(storedReport(report.id)->updatedAt, instant(2));

    // No report: reimbursable but unassigned.
    m_service.assignItem(whole, std::nullopt, std::nullopt);
    t = storedTransaction(whole);
    EXPECT_TRUE(t.isReimbursable);
    EXPECT_EQ(t.expenseReportId, std::nullopt);
}

TEST_F(ExpenseReports, AssigningToAnUnknownReportWritesNothing) {
    const QString account = addAccount(QStringLiteral("Checking"));
    const QString id = addTransaction({.accountId = account, .date = LocalDate(2024, 3, 2), .amount = usd("-40")});
    const Transaction before = storedTransaction(id);
    // The single assignment reports an unknown report as a database error, unlike the batch call,
    // which throws LedraError.
    EXPECT_THROW(m_service.assignItem(id, std::nullopt, QStringLiteral("NO-SUCH-REPORT")), DatabaseError);
    // The whole record is equal, so the reimbursable flag was not left behind without its report.
    EXPECT_EQ(storedTransaction(id), before);
}

TEST_F(ExpenseReports, DeletingAReportLeavesItsItemsReimbursableAndUnassigned) {
    const ExpenseReport report = saveReport(QStringLiteral("Trip"));
    const QString account = addAccount(QStringLiteral("Checking"));
    const QString whole = addTransaction({.accountId = account, .date = LocalDate(2024, 3, 2), .amount = usd("-40")});
    const QString parent =
        addTransaction({.accountId = account, .date = LocalDate(2024, 3, 3), .amount = usd("-100"), .isSplit = true});
    const QString line = addSplit(parent, usd("-100"));
    // 140 matches the two items, 40 for the whole transaction and 100 for the split line.
    const QString deposit = addTransaction(
        {.accountId = account, .date = LocalDate(2024, 4, 1), .amount = usd("140"), .kind = TransactionKind::deposit});
    m_service.assignItem(whole, std::nullopt, report.id);
    m_service.assignItem(parent, line, report.id);
    (void)m_service.linkReimbursementDeposit(report.id, deposit, std::nullopt);

    m_service.deleteReport(report.id);
    m_service.deleteReport(report.id); // gone already: no error
    const ExpenseDashboardSnapshot snapshot = m_service.fetchDashboardSnapshot();
    EXPECT_TRUE(snapshot.reports.empty());
    // The whole transaction and the split line. The split parent is not an item of its own,
    // otherwise the total would be 240 and not 140; withdrawals count as positive amounts in that
    // total.
    ASSERT_EQ(snapshot.unassignedItems.size(), 2u);
    EXPECT_EQ(snapshot.totalUnassignedAmount, usd("140"));
    EXPECT_TRUE(storedTransaction(whole).isReimbursable);
    EXPECT_TRUE(storedSplit(line).isReimbursable);
    // Deleting the report takes its links along, while the items only lose their assignment.
    EXPECT_EQ(m_writer->read([](Connection& c) {
        return c.fetchInt("SELECT COUNT(*) FROM expense_report_reimbursements").value();
    }),
              0);
}

// Holds four withdrawals the search may offer and four rows it must leave out. Tests refer to the
// former by the ids kept in the members, and their expected order follows from the dates and
// creation minutes set here.
class CandidateSearch : public ExpenseServiceTest {
protected:
    void SetUp() override {
        m_checking = addAccount(QStringLiteral("Checking"));
        m_card = addAccount(QStringLiteral("Corporate Card"));
        const QString travel = addCategory(QStringLiteral("Travel"));
        // A child category, so its label is built from both names and can be searched as "Travel :
        // Hotels".
        const QString hotels = addCategory(QStringLiteral("Hotels"), travel);
        m_report = saveReport(QStringLiteral("Trip")).id;
        m_other = saveReport(QStringLiteral("Other")).id;
        // The taxi and the hotel share a date; the later creation minute puts the taxi first.
        m_taxi = addTransaction({.accountId = m_card,
                                 .date = LocalDate(2024, 3, 5),
                                 .amount = usd("-23.40"),
                                 .payee = QStringLiteral("Yellow Cab"),
                                 .createdMinute = 2});
        m_hotel = addTransaction({.accountId = m_card,
                                  .date = LocalDate(2024, 3, 5),
                                  .amount = usd("-412.5"),
                                  .payee = QStringLiteral("Harbor Inn"),
                                  .categoryId = hotels,
                                  .createdMinute = 1});
        // "garage" occurs only in the memo, so a hit on that word proves that memos are searched.
        m_onReport = addTransaction({.accountId = m_checking,
                                     .date = LocalDate(2024, 3, 4),
                                     .amount = usd("-9.99"),
                                     .payee = QStringLiteral("Parking"),
                                     .memo = QStringLiteral("Airport garage"),
                                     .isReimbursable = true,
                                     .reportId = m_report});
        m_onOther = addTransaction({.accountId = m_checking,
                                    .date = LocalDate(2024, 3, 3),
                                    .amount = usd("-15"),
                                    .payee = QStringLiteral("Diner"),
                                    .isReimbursable = true,
                                    .reportId = m_other});
        // Never candidates.
        addTransaction({.accountId = m_card,
                        .date = LocalDate(2024, 3, 9),
                        .amount = usd("-50"),
                        .payee = QStringLiteral("Void cab"),
                        .status = TransactionStatus::voided});
        // These rows carry "cab" in the payee and a date newer than any candidate, so one that
        // leaked would show both in the search for "cab" and at the head of the unfiltered list.
        addTransaction({.accountId = m_card,
                        .date = LocalDate(2024, 3, 9),
                        .amount = usd("50"),
                        .payee = QStringLiteral("Refund cab"),
                        .kind = TransactionKind::deposit});
        addTransaction({.accountId = m_card,
                        .date = LocalDate(2024, 3, 9),
                        .amount = usd("-50"),
                        .payee = QStringLiteral("Transfer cab"),
                        .kind = TransactionKind::transfer});
        // A withdrawal like the others except that it is split: such a parent is not offered as a
        // whole.
        addTransaction({.accountId = m_card,
                        .date = LocalDate(2024, 3, 9),
                        .amount = usd("-50"),
                        .payee = QStringLiteral("Split cab"),
                        .isSplit = true});
        // Two attachments and not one, so a hotel listed once per attachment would break the
        // expected lists.
        addAttachments(m_hotel, 2);
    }

    // Without a report to exclude, items already on any report are offered too, which is why
    // m_onReport and m_onOther appear in the full list.
    std::vector<QString> ids(const QString& query, std::optional<QString> excluding = std::nullopt, int limit = 100) {
        std::vector<QString> out;
        for (const ExpenseCandidateTransaction& c : m_service.searchCandidateExpenses(query, excluding, limit))
            out.push_back(c.transaction.id);
        return out;
    }

    QString m_checking, m_card, m_report, m_other, m_taxi, m_hotel, m_onReport, m_onOther;
};

TEST_F(CandidateSearch, OffersPlainWithdrawalsNewestFirstMatchingTheQuery) {
    struct Case {
        const char* query;
        std::vector<QString> expected;
    };
    const std::vector<QString> all = {m_taxi, m_hotel, m_onReport, m_onOther};
    // Blank queries, with or without white space, filter nothing. The others hit one kind of text
    // each: account, payee regardless of case, category path, memo and amount. The hotel was
    // entered as "-412.5" and is found as "-412.50", so the amount is matched in its two-decimal
    // form; rows without a category answer to "uncategorized".
    const Case cases[] = {
        {"", all},
        {" \n ", all},
        {"corporate card", {m_taxi, m_hotel}},
        {"YELLOW", {m_taxi}},
        {"travel : hotels", {m_hotel}},
        {"garage", {m_onReport}},
        {"-412.50", {m_hotel}},
        {"uncategorized", {m_taxi, m_onReport, m_onOther}},
        {"cab", {m_taxi}},
        {"nothing like this", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(ids(QString::fromUtf8(c.query)), c.expected);
    }
    // The limit keeps the head of the ordered list, and 0 gives an empty result instead of meaning
    // no limit.
    EXPECT_EQ(ids(QString(), std::nullopt, 2), (std::vector<QString>{m_taxi, m_hotel}));
    EXPECT_EQ(ids(QString(), std::nullopt, 0), std::vector<QString>{});
}

TEST_F(CandidateSearch, CandidateCarriesItsLabelsAndReceipt) {
    const std::vector<ExpenseCandidateTransaction> found =
        m_service.searchCandidateExpenses(QStringLiteral("harbor"), std::nullopt, 100);
    // Stops the test here when the count is wrong, since the lines below index into the vector.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].transaction, storedTransaction(m_hotel));
    EXPECT_EQ(found[0].accountName, QStringLiteral("Corporate Card"));
    EXPECT_EQ(found[0].categoryLabel, QStringLiteral("Travel : Hotels"));
    EXPECT_TRUE(found[0].hasReceipt);
    EXPECT_FALSE(m_service.searchCandidateExpenses(QStringLiteral("yellow"), std::nullopt, 100).at(0).hasReceipt);
}

TEST_F(CandidateSearch, ExcludingAReportKeepsItemsOfOtherReports) {
    // Only the items of the named report drop out. Those on another report stay, and so do the two
    // without a report, which have no id to compare.
    EXPECT_EQ(ids(QString(), m_report), (std::vector<QString>{m_taxi, m_hotel, m_onOther}));
}

TEST_F(CandidateSearch, OnlyThe500NewestWithdrawalsAreSearched) {
    // Dated a year before the rest, so it is the first to fall out once the window is full.
    addTransaction({.accountId = m_checking,
                    .date = LocalDate(2023, 1, 1),
                    .amount = usd("-1"),
                    .payee = QStringLiteral("Oldest Vendor")});
    // Confirms that the row can be found while few withdrawals exist; otherwise the empty result
    // later would prove nothing.
    EXPECT_EQ(ids(QStringLiteral("oldest vendor")).size(), 1u);
    // Inserts the rows directly and in one write, which avoids a separate write for each filler.
    m_writer->write([&](Connection& c) {
        for (int i = 0; i < 497; ++i) {
            Transaction t;
            t.id = newRecordId();
            t.accountId = m_checking;
            // Later than the oldest vendor but earlier than the March rows, so the fillers push
            // out only the former.
            t.date = LocalDate(2024, 2, 1);
            t.payeeName = QStringLiteral("Filler");
            t.amount = usd("-1");
            t.createdAt = instant(i);
            t.updatedAt = t.createdAt;
            testsupport::insertRecordRow(c, Transaction::kTableName, t.toRow());
        }
    });
    // 4 + 497 newer withdrawals push the oldest out of the searched window.
    EXPECT_TRUE(ids(QStringLiteral("oldest vendor")).empty());
    // Even a limit of 1000 gives 500, so the window caps the result. The voided, deposit, transfer
    // and split rows are newer than all of these and still take no place in it, or fewer than 500
    // would remain.
    EXPECT_EQ(ids(QString(), std::nullopt, 1000).size(), 500u);
}

} // namespace

namespace {

class BatchAssign : public ExpenseServiceTest {};

TEST_F(BatchAssign, AssignsInOneWriteAndCountsOnlyRowsThatExist) {
    const QString checking = addAccount(QStringLiteral("Checking"));
    const QString report = saveReport(QStringLiteral("Trip")).id;
    const QString first = addTransaction({.accountId = checking, .date = LocalDate(2024, 3, 1), .amount = usd("-5")});
    const QString second = addTransaction({.accountId = checking, .date = LocalDate(2024, 3, 2), .amount = usd("-7")});

    // The unknown id stands between two valid ones: it is skipped without an error, the id after
    // it is still assigned, and the result is 2 for three ids given.
    EXPECT_EQ(m_service.assignTransactions({first, QStringLiteral("no-such-id"), second}, report), 2);
    const ExpenseDashboardSnapshot snapshot = m_service.fetchDashboardSnapshot();
    // Both the count and the first element are needed below, so the test ends here if the report
    // is absent.
    ASSERT_EQ(snapshot.reports.size(), 1u);
    EXPECT_EQ(snapshot.reports[0].items.size(), 2u);
}

TEST_F(BatchAssign, UnknownReportAssignsNothing) {
    const QString checking = addAccount(QStringLiteral("Checking"));
    const QString line = addTransaction({.accountId = checking, .date = LocalDate(2024, 3, 1), .amount = usd("-5")});
    // An unknown report is an error for the whole call, whereas an unknown transaction id is
    // merely not counted.
    EXPECT_THROW((void)m_service.assignTransactions({line}, QStringLiteral("gone")), LedraError);
    // A row marked reimbursable but without a report would be listed here, so an empty list shows
    // that the flag was not written either.
    EXPECT_TRUE(m_service.fetchDashboardSnapshot().unassignedItems.empty());
}

} // namespace
