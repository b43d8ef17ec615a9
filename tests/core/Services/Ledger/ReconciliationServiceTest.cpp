/*
 * Exercises the reconciliation workflow against a test vault: beginning a session, cancelling it,
 * finishing it, postponing it and listing past results. Beginning posts the statement's interest
 * and charge as cleared lines and returns their ids; cancelling removes them again, while
 * finishing turns ticked lines into reconciled ones. Line status is therefore the state shared by
 * these steps, and the tests follow it by rereading rows and account balances. Refusals and
 * failures are checked by comparing table contents before and after the call.
 */
#include "Services/Ledger/ReconciliationService.h"

#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "RecordRows.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "TestVault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

using namespace ledra;

namespace {

// Some tests date lines in May, after this day, to show that the statement date does not keep a
// line from being offered or ticked.
const LocalDate kStatementDate(2024, 4, 30);

constexpr const char* kTransactionById = "SELECT * FROM transactions WHERE id = ?1";
// The creation time and then the id break ties within a day; the begin tests rely on this when
// they compare the order of postings that share the statement date.
constexpr const char* kAccountTransactions =
    "SELECT * FROM transactions WHERE account_id = ?1 ORDER BY date, created_at, id";

MoneyAmount dollars(std::int64_t units) { return MoneyAmount::dollars(units); }

// A fresh vault per test. Register lines are inserted directly from their records: the
// reconciliation only reads and restates them, and saving them is the ledger's job.
class ReconciliationServiceTest : public ::testing::Test {
protected:
    // Goes through the real account service, so the opening balance counts toward the summaries
    // the tests read later. The opening date precedes the lines the tests add.
    QString addAccount(const QString& name, MoneyAmount openingBalance) {
        return AccountService(*m_writer)
            .createAccount(name, AccountType::checking, QStringLiteral("USD"), std::nullopt, std::nullopt,
                           openingBalance, LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
            .id;
    }

    // The kind is not derived from the sign: a negative amount stays a deposit unless the caller
    // says otherwise. The expected balances follow the signed amount, so dollars(-20) lowers a
    // balance by 20.00 even with the default kind.
    QString addLine(const QString& accountId, MoneyAmount amount, TransactionStatus status,
                    LocalDate date = LocalDate(2024, 4, 10), TransactionKind kind = TransactionKind::deposit,
                    std::optional<QString> transferAccountId = std::nullopt) {
        Transaction t;
        t.id = newRecordId();
        t.accountId = accountId;
        t.date = date;
        t.payeeName = QStringLiteral("Payee");
        t.amount = amount;
        t.kind = kind;
        t.status = status;
        t.transferAccountId = std::move(transferAccountId);
        t.createdAt = t.updatedAt = currentTimestamp();
        insert(t);
        return t.id;
    }

    void insert(const Transaction& t) {
        m_writer->write(
            [&](Connection& c) { ledra::testsupport::insertRecordRow(c, Transaction::kTableName, t.toRow()); });
    }

    // Rereads the row on every call, so a test sees the stored state and not a copy taken earlier.
    // The id must exist, since the result of the fetch is unwrapped without a check.
    Transaction line(const QString& id) {
        return m_writer->read(
            [&](Connection& c) { return Transaction::fromRow(c.fetchOne(kTransactionById, {id}).value()); });
    }

    std::vector<Transaction> lines(const QString& accountId) {
        return m_writer->read([&](Connection& c) {
            std::vector<Transaction> all;
            for (const SqlRow& row : c.fetchAll(kAccountTransactions, {accountId}))
                all.push_back(Transaction::fromRow(row));
            return all;
        });
    }

    // Postings and adjustments carry fixed payee names, so this finds them without knowing their
    // ids. The match is exact and register order is kept.
    std::vector<Transaction> linesPaidTo(const QString& accountId, const QString& payeeName) {
        std::vector<Transaction> found;
        for (const Transaction& t : lines(accountId))
            if (t.payeeName == payeeName)
                found.push_back(t);
        return found;
    }

    AccountSummary summary(const QString& accountId) { return AccountService(*m_writer).fetchSummary(accountId); }

    // Keyed by category id with the full "Parent : Child" label as value, so finding an id from a
    // label means walking the map.
    QHash<QString, QString> categoryLabels() {
        return m_writer->read([](Connection& c) { return CategoryService::categoryLabelMap(c); });
    }

    // Everything a reconciliation can write, to show that a refused one wrote nothing.
    std::vector<SqlRow> snapshot() {
        // Both tables are sorted by id to make two snapshots comparable row by row. Whole rows are
        // kept, so a changed status or timestamp shows up as well as an added or deleted line.
        return m_writer->read([](Connection& c) {
            std::vector<SqlRow> rows = c.fetchAll("SELECT * FROM transactions ORDER BY id");
            for (SqlRow& row : c.fetchAll("SELECT * FROM reconciliations ORDER BY id"))
                rows.push_back(std::move(row));
            return rows;
        });
    }

    void craft(const char* sql) {
        m_writer->withWriteConnection([&](Connection& c) {
            c.exec("PRAGMA foreign_keys = OFF");
            c.exec(sql);
        });
    }

    // Declared ahead of the service because the service's initializer dereferences it. GoogleTest
    // builds a new fixture object for each test, so no rows carry over between tests.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    ReconciliationService m_service{*m_writer};
};

// ---- beginSession ---------------------------------------------------------------------------------

struct PostedLine {
    const char* payeeName;
    // Signed as the line is stored: positive for interest, negative for a charge.
    std::int64_t cents;
    TransactionKind kind;
    const char* memo;
    const char* categoryLabel;
};

PostedLine interestLine(std::int64_t cents) {
    return {"Interest Earned", cents, TransactionKind::deposit, "Statement reconciliation interest",
            "Investment Income : Interest Income"};
}

// Takes the stored amount, not the typed one, so a charge of 12.00 is expected as
// chargeLine(-1200).
PostedLine chargeLine(std::int64_t cents) {
    return {"Service Charge", cents, TransactionKind::withdrawal, "Statement reconciliation service charge",
            "Bank Charges : Service Charge"};
}

// One statement entry and the lines it should produce. The two cent values are passed on as typed,
// in either sign, and the posted lines are listed in posting order, interest before charge.
struct BeginCase {
    const char* name;
    std::int64_t interestCents;
    std::int64_t chargeCents;
    std::vector<PostedLine> posted;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const BeginCase& c, std::ostream* out) { *out << c.name; }

class BeginTest : public ReconciliationServiceTest, public ::testing::WithParamInterface<BeginCase> {};

// Opening 100.00 with +50.00 cleared, -20.00 reconciled, -5.00 void and +10.00 unreconciled: the
// reconciled balance is 80.00.
TEST_P(BeginTest, StartsFromTheReconciledBalanceAndPostsInterestAndChargeSigned) {
    const BeginCase& c = GetParam();
    const QString account = addAccount(QStringLiteral("Checking"), dollars(100));
    const QString cleared = addLine(account, dollars(50), TransactionStatus::cleared);
    addLine(account, dollars(-20), TransactionStatus::reconciled);
    addLine(account, dollars(-5), TransactionStatus::voided);
    const QString open = addLine(account, dollars(10), TransactionStatus::unreconciled);

    // The ending balance of 1000.00 is far from what the lines add up to; beginning accepts that,
    // since a difference is judged only on finishing.
    const ReconciliationSession session = m_service.beginSession(
        account, kStatementDate, dollars(1000), MoneyAmount::cents(c.interestCents), MoneyAmount::cents(c.chargeCents));
    const ReconciliationState& state = session.state;
    EXPECT_EQ(state.startingBalance, dollars(80));
    EXPECT_EQ(state.account.id, account);
    EXPECT_EQ(state.statementDate, kStatementDate);
    EXPECT_EQ(state.endingBalance, dollars(1000));

    const QHash<QString, QString> labels = categoryLabels();
    // An assertion and not an expectation, because the loop below indexes the posted ids by the
    // position of the expected lines.
    ASSERT_EQ(session.postedTransactionIds.size(), c.posted.size());
    // The unreconciled line is offered without a tick, so it belongs to the second set alone.
    std::set<QString> expectedSelection{cleared};
    std::set<QString> expectedOffered{cleared, open};
    for (std::size_t i = 0; i < c.posted.size(); ++i) {
        const Transaction t = line(session.postedTransactionIds[i]);
        EXPECT_EQ(t.accountId, account);
        EXPECT_EQ(t.payeeName, QString::fromUtf8(c.posted[i].payeeName));
        EXPECT_EQ(t.amount, MoneyAmount::cents(c.posted[i].cents));
        EXPECT_EQ(t.kind, c.posted[i].kind);
        EXPECT_EQ(t.status, TransactionStatus::cleared);
        EXPECT_EQ(t.date, kStatementDate);
        EXPECT_EQ(t.memo, QString::fromUtf8(c.posted[i].memo));
        ASSERT_TRUE(t.categoryId.has_value());
        EXPECT_EQ(labels.value(*t.categoryId), QString::fromUtf8(c.posted[i].categoryLabel));
        // A posting is not yet tied to any reconciliation; that link is set when the session is
        // finished.
        EXPECT_FALSE(t.reconciliationId || t.transferAccountId || t.payeeId || t.isSplit);
        expectedSelection.insert(t.id);
        expectedOffered.insert(t.id);
    }
    // The four lines added above plus the postings, so nothing else was written to the account.
    EXPECT_EQ(lines(account).size(), 4 + c.posted.size());
    // Posted in one write on one day, they stand in the register in the order they were posted.
    std::vector<QString> registerOrder;
    // The register sorts by date, creation time and id. The postings share a date, so their
    // creation times and ids alone must reproduce the posting order.
    for (const Transaction& t : lines(account))
        if (std::find(session.postedTransactionIds.begin(), session.postedTransactionIds.end(), t.id) !=
            session.postedTransactionIds.end())
            registerOrder.push_back(t.id);
    EXPECT_EQ(registerOrder, session.postedTransactionIds);
    // Reconciled and void lines are never offered; cleared ones, the postings included, start ticked.
    std::set<QString> offered;
    for (const ReconciliationCandidate& candidate : state.candidates)
        offered.insert(candidate.id());
    EXPECT_EQ(offered, expectedOffered);
    EXPECT_EQ(state.selectedTransactionIds, expectedSelection);
    // The postings are only cleared, so the reconciled balance stays where it was.
    EXPECT_EQ(summary(account).reconciledBalance, dollars(80));
}

// Zero or negative interest posts nothing, while a charge is posted as a withdrawal whichever sign
// was typed: -300 stays -300 and 1200 becomes -1200. The case names become part of the test names,
// so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    StatementEntries, BeginTest,
    ::testing::Values(BeginCase{"nothing_entered", 0, 0, {}}, BeginCase{"negative_interest", -100, 0, {}},
                      BeginCase{"charge_typed_negative", 0, -300, {chargeLine(-300)}},
                      BeginCase{"charge_typed_positive", 0, 1200, {chargeLine(-1200)}},
                      BeginCase{"interest_and_charge", 250, 1200, {interestLine(250), chargeLine(-1200)}}),
    [](const ::testing::TestParamInfo<BeginCase>& info) { return std::string(info.param.name); });

TEST_F(ReconciliationServiceTest, CandidatesComeByDateWithTheirCategoryColumn) {
    const QString account = addAccount(QStringLiteral("Checking"), {});
    const QString savings = addAccount(QStringLiteral("Savings"), {});
    const QString toSavings = addLine(account, dollars(-1), TransactionStatus::unreconciled, LocalDate(2024, 4, 5),
                                      TransactionKind::transfer, savings);
    // The surviving leg of a transfer whose other account was deleted.
    const QString gone = addAccount(QStringLiteral("Old Savings"), {});
    // The leg has to be stored while its target account still exists, and the deletion comes
    // afterwards. It is then labelled as an external account, unlike the planted leg below, whose
    // target id matches no account and shows as deleted.
    const QString external = addLine(account, dollars(-2), TransactionStatus::cleared, LocalDate(2024, 4, 1),
                                     TransactionKind::transfer, gone);
    AccountService(*m_writer).deleteAccount(gone);
    // Dated two days after the statement, yet still expected among the candidates, in last place.
    const QString uncategorized = addLine(account, dollars(-3), TransactionStatus::unreconciled, LocalDate(2024, 5, 2));

    // Built by hand because addLine has no way to mark a line as split.
    Transaction split;
    split.id = newRecordId();
    split.accountId = account;
    split.date = LocalDate(2024, 4, 3);
    split.amount = dollars(-4);
    split.isSplit = true;
    split.createdAt = split.updatedAt = currentTimestamp();
    insert(split);

    // Copying the split line saves setup, but the copy needs its own id and the split flag
    // cleared, or the label would remain that of a split.
    Transaction categorized = split;
    categorized.id = newRecordId();
    categorized.date = LocalDate(2024, 4, 4);
    categorized.isSplit = false;
    const QHash<QString, QString> labels = categoryLabels();
    // Searches by label because the map runs from id to label. The assertion after the loop stops
    // the test if the label does not exist, so the line is not stored without a category by
    // accident.
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        if (it.value() == QStringLiteral("Bank Charges : ATM Fee"))
            categorized.categoryId = it.key();
    ASSERT_TRUE(categorized.categoryId.has_value());
    insert(categorized);

    // A leg whose transfer account names no account at all can only come from a damaged vault.
    craft("INSERT INTO transactions (id, account_id, date, amount, kind, status, transfer_account_id, created_at, "
          "updated_at) SELECT 'GONE-LEG', id, '2024-04-02', -500, 'transfer', 'cleared', 'NO-SUCH-ACCOUNT', "
          "'2024-04-02 00:00:00.000', '2024-04-02 00:00:00.000' FROM accounts WHERE name = 'Checking'");

    // No interest or charge is passed, so nothing is posted and the candidates are just the six
    // lines stored above.
    const ReconciliationState state = m_service.beginSession(account, kStatementDate, {}, {}, {}).state;
    std::vector<std::pair<QString, QString>> shown;
    for (const ReconciliationCandidate& c : state.candidates)
        shown.emplace_back(c.id(), c.categoryLabel);
    // Runs from 1 April to 2 May, which differs from the order in which the lines were stored, so
    // the sorting is really tested.
    const std::vector<std::pair<QString, QString>> expected{
        {external, QStringLiteral("Transfer : External Account")},
        {QStringLiteral("GONE-LEG"), QStringLiteral("Transfer : Deleted Account")},
        {split.id, QStringLiteral("Split Transaction")},
        {categorized.id, QStringLiteral("Bank Charges : ATM Fee")},
        {toSavings, QStringLiteral("Transfer : Savings")},
        {uncategorized, QStringLiteral("Uncategorized")},
    };
    EXPECT_EQ(shown, expected);
}

TEST_F(ReconciliationServiceTest, InterestWithoutItsCategoryIsPostedUncategorized) {
    // Removed before beginning, so the service cannot find the category when it posts the
    // interest.
    craft("DELETE FROM categories WHERE name = 'Interest Income'");
    const QString account = addAccount(QStringLiteral("Checking"), {});
    const ReconciliationSession session = m_service.beginSession(account, kStatementDate, {}, dollars(3), {});
    ASSERT_EQ(session.postedTransactionIds.size(), 1u);
    const Transaction interest = line(session.postedTransactionIds.front());
    EXPECT_EQ(interest.amount, dollars(3));
    // A category that cannot be found does not block the posting: the line is written with its
    // amount and without a category.
    EXPECT_EQ(interest.categoryId, std::nullopt);
    EXPECT_EQ(session.state.candidates.front().categoryLabel, QStringLiteral("Uncategorized"));
}

TEST_F(ReconciliationServiceTest, FailedBeginKeepsNoPostings) {
    const QString account = addAccount(QStringLiteral("Checking"), {});
    // The stored kind "refund" is what makes the begin call fail. The insert selects from accounts
    // without a filter and gives its row a fixed id, so it relies on the vault holding just this
    // one account.
    craft("INSERT INTO transactions (id, account_id, date, amount, kind, status, created_at, updated_at) "
          "SELECT 'BAD-KIND', id, '2024-04-02', -500, 'refund', 'cleared', '2024-04-02 00:00:00.000', "
          "'2024-04-02 00:00:00.000' FROM accounts");
    const std::vector<SqlRow> before = snapshot();
    // Interest and charge are both non-zero, so there would be two postings to keep; the unchanged
    // snapshot shows that neither outlives the failure.
    EXPECT_THROW((void)m_service.beginSession(account, kStatementDate, {}, dollars(3), dollars(2)), DatabaseError);
    EXPECT_EQ(snapshot(), before);
}

// ---- cancelSession --------------------------------------------------------------------------------

TEST_F(ReconciliationServiceTest, CancelRemovesWhatBeginPostedSoTheNextBeginPostsItOnce) {
    const QString account = addAccount(QStringLiteral("Checking"), dollars(100));
    addLine(account, dollars(50), TransactionStatus::cleared);
    const std::vector<SqlRow> before = snapshot();

    const ReconciliationSession first =
        m_service.beginSession(account, kStatementDate, {}, MoneyAmount::cents(250), dollars(12));
    // The return value counts deleted lines, here the interest and the charge. The cleared line
    // that existed before the session is not among them, as the restored snapshot confirms.
    EXPECT_EQ(m_service.cancelSession(first), 2);
    EXPECT_EQ(snapshot(), before);

    const ReconciliationSession second =
        m_service.beginSession(account, kStatementDate, {}, MoneyAmount::cents(250), dollars(12));
    EXPECT_EQ(linesPaidTo(account, QStringLiteral("Interest Earned")).size(), 1u);
    EXPECT_EQ(linesPaidTo(account, QStringLiteral("Service Charge")).size(), 1u);
    // Opening 100.00 plus 50.00 cleared plus 2.50 interest less 12.00 charge gives 140.50. Had the
    // first session's postings survived, they would be counted twice.
    EXPECT_EQ(summary(account).clearedBalance, MoneyAmount::cents(14050));

    // Finishing settles the postings; a late cancel must not take them out of the reconciled balance.
    const ReconciliationState& state = second.state;
    EXPECT_EQ(state.clearedBalance(), MoneyAmount::cents(14050));
    // Passing the session's own cleared balance as the ending balance leaves no difference, so
    // finishing succeeds with adjustments disallowed.
    m_service.finish(account, kStatementDate, state.clearedBalance(), MoneyAmount::cents(250), dollars(12),
                     state.selectedTransactionIds, false);
    EXPECT_EQ(m_service.cancelSession(second), 0);
    EXPECT_EQ(summary(account).reconciledBalance, MoneyAmount::cents(14050));
}

TEST_F(ReconciliationServiceTest, CancelLeavesOtherLinesAndOtherAccountsAlone) {
    const QString account = addAccount(QStringLiteral("Checking"), {});
    const QString other = addAccount(QStringLiteral("Savings"), {});
    const QString otherLine = addLine(other, dollars(5), TransactionStatus::cleared);
    ReconciliationSession session = m_service.beginSession(account, kStatementDate, {}, dollars(1), {});
    // Ids that are not this session's postings in this account delete nothing.
    session.postedTransactionIds.push_back(otherLine);
    session.postedTransactionIds.push_back(QStringLiteral("NO-SUCH-LINE"));
    // The foreign line is cleared just like a posting, so its status would not spare it; belonging
    // to another account does. The unknown id is skipped without an error, leaving one deletion.
    EXPECT_EQ(m_service.cancelSession(session), 1);
    EXPECT_EQ(lines(account).size(), 0u);
    EXPECT_EQ(lines(other).size(), 1u);
}

// ---- finish ---------------------------------------------------------------------------------------

struct FinishCase {
    const char* name;
    // Compared with the 700.00 that the ticked lines reach: 500.00 starting balance plus 200.00.
    std::int64_t endingDollars;
    bool allowAdjustment;
    std::optional<std::int64_t> adjustmentDollars; // none: no adjustment line
    // Null marks a case that must succeed; otherwise finishing must throw with exactly this text.
    const char* error;                             // refused with this sentence
};

void PrintTo(const FinishCase& c, std::ostream* out) { *out << c.name; }

class FinishTest : public ReconciliationServiceTest, public ::testing::WithParamInterface<FinishCase> {};

// Starting balance 500.00 (480.00 opening plus 20.00 reconciled earlier); the ticked lines that
// count sum to 200.00.
TEST_P(FinishTest, ReconcilesTheTickedLinesOrRefusesTheDifference) {
    const FinishCase& c = GetParam();
    const QString account = addAccount(QStringLiteral("Checking"), dollars(480));
    const QString other = addAccount(QStringLiteral("Savings"), {});
    const QString earlier = addLine(account, dollars(20), TransactionStatus::reconciled);
    const QString clearedTicked = addLine(account, dollars(300), TransactionStatus::cleared);
    // Dated after the statement but ticked, so it still counts: 300.00 less 100.00 gives the
    // 200.00.
    const QString openTicked = addLine(account, dollars(-100), TransactionStatus::unreconciled, LocalDate(2024, 5, 3));
    const QString clearedUnticked = addLine(account, dollars(40), TransactionStatus::cleared);
    const QString openUnticked = addLine(account, dollars(25), TransactionStatus::unreconciled);
    const QString voidTicked = addLine(account, dollars(-70), TransactionStatus::voided);
    const QString otherTicked = addLine(other, dollars(9), TransactionStatus::cleared);
    // Five ids are ticked but two count. The void line, the line of the other account and the one
    // reconciled earlier must be ignored; counting the earlier 20.00 again would give 720.00, as
    // it is already in the starting balance.
    const std::set<QString> ticked{clearedTicked, openTicked, voidTicked, earlier, otherTicked};
    const std::vector<SqlRow> before = snapshot();
    // The cleared line left unticked is absent because finishing does change it, back to
    // unreconciled.
    const std::vector<QString> untouchedIds{earlier, openUnticked, voidTicked, otherTicked};
    std::vector<Transaction> untouched;
    for (const QString& id : untouchedIds)
        untouched.push_back(line(id));

    if (c.error) {
        try {
            m_service.finish(account, kStatementDate, dollars(c.endingDollars), {}, {}, ticked, c.allowAdjustment);
            ADD_FAILURE() << "finish accepted an unbalanced reconciliation";
        } catch (const LedraError& error) {
            // The difference is the statement's balance minus the reconciled one: 710 gives 10.00
            // and 690 gives -10.00, and the sign is kept in the message.
            EXPECT_EQ(error, LedraError::reconciliationUnbalanced(dollars(c.endingDollars - 700)));
            EXPECT_EQ(error.message(), QString::fromUtf8(c.error));
        }
        EXPECT_EQ(snapshot(), before);
        return;
    }

    // Interest and charge are non-zero here, yet the balanced cases still expect no adjustment, so
    // these two figures are stored with the result and do not enter the sum.
    const Reconciliation r = m_service.finish(account, kStatementDate, dollars(c.endingDollars),
                                              MoneyAmount::cents(150), dollars(2), ticked, c.allowAdjustment);
    EXPECT_EQ(r.accountId, account);
    EXPECT_EQ(r.statementDate, kStatementDate);
    EXPECT_EQ(r.startingBalance, dollars(500));
    EXPECT_EQ(r.endingBalance, dollars(c.endingDollars));
    EXPECT_EQ(r.interestEarned, MoneyAmount::cents(150));
    EXPECT_EQ(r.serviceCharge, dollars(2));
    EXPECT_EQ(m_service.fetchHistory(account), std::vector<Reconciliation>{r});

    for (const QString& id : {clearedTicked, openTicked}) {
        const Transaction t = line(id);
        EXPECT_EQ(t.status, TransactionStatus::reconciled);
        EXPECT_EQ(t.reconciliationId, r.id);
    }
    // Finishing settles the whole account: a cleared line without a tick loses its cleared status.
    EXPECT_EQ(line(clearedUnticked).status, TransactionStatus::unreconciled);
    for (std::size_t i = 0; i < untouchedIds.size(); ++i)
        EXPECT_EQ(line(untouchedIds[i]), untouched[i]);

    // The statement's interest and charge are recorded, not posted a second time.
    const std::vector<Transaction> adjustments = linesPaidTo(account, QStringLiteral("Balance Adjustment"));
    // Six lines were added to this account; the seventh belongs to the other one. Interest or
    // charge posted again would raise the count.
    EXPECT_EQ(lines(account).size(), 6 + adjustments.size());
    if (c.adjustmentDollars) {
        ASSERT_EQ(adjustments.size(), 1u);
        const Transaction& a = adjustments.front();
        EXPECT_EQ(a.amount, dollars(*c.adjustmentDollars));
        // The adjustment's kind follows its sign: +10 is a deposit and -10 a withdrawal.
        EXPECT_EQ(a.kind, *c.adjustmentDollars > 0 ? TransactionKind::deposit : TransactionKind::withdrawal);
        EXPECT_EQ(a.status, TransactionStatus::reconciled);
        EXPECT_EQ(a.reconciliationId, r.id);
        EXPECT_EQ(a.date, kStatementDate);
        EXPECT_EQ(a.memo, QStringLiteral("Automatic reconciliation adjustment"));
        EXPECT_FALSE(a.categoryId || a.payeeId || a.transferAccountId || a.isSplit);
    } else {
        EXPECT_TRUE(adjustments.empty());
    }
    // Holds with and without an adjustment: 500.00 plus 200.00 plus an adjustment of 10.00 gives
    // the statement's 710.00.
    EXPECT_EQ(summary(account).reconciledBalance, dollars(c.endingDollars));
}

// The second case allows an adjustment that is not needed, showing that permission alone does not
// create a zero line.
INSTANTIATE_TEST_SUITE_P(
    Statements, FinishTest,
    ::testing::Values(
        FinishCase{"balanced", 700, false, std::nullopt, nullptr},
        FinishCase{"balanced_with_adjustment_allowed", 700, true, std::nullopt, nullptr},
        FinishCase{"statement_higher_adjusted", 710, true, 10, nullptr},
        FinishCase{"statement_lower_adjusted", 690, true, -10, nullptr},
        FinishCase{"statement_higher_refused", 710, false, std::nullopt,
                   "Reconciliation is off by $10.00. Resolve the difference or post an adjustment to finish."},
        FinishCase{"statement_lower_refused", 690, false, std::nullopt,
                   "Reconciliation is off by -$10.00. Resolve the difference or post an adjustment to finish."}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

TEST_F(ReconciliationServiceTest, FinishWithSumsOutOfRangeFailsAndWritesNothing) {
    const QString account = addAccount(QStringLiteral("Checking"), {});
    const QString line = addLine(account, dollars(-1), TransactionStatus::unreconciled);
    const std::vector<SqlRow> before = snapshot();
    // The ticked line brings the balance to -1.00, so the difference from the largest
    // representable amount no longer fits in 64 bits. Adjustments are allowed, so the call cannot
    // end as an ordinary unbalanced refusal first.
    EXPECT_THROW(m_service.finish(account, kStatementDate,
                                  MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()), {}, {}, {line}, true),
                 std::overflow_error);
    EXPECT_EQ(snapshot(), before);
}

// ---- postpone, history, unknown accounts ----------------------------------------------------------

TEST_F(ReconciliationServiceTest, PostponeKeepsTheTicksAsClearedAndNothingElse) {
    const QString account = addAccount(QStringLiteral("Checking"), {});
    const QString stillCleared = addLine(account, dollars(1), TransactionStatus::cleared);
    const QString unticked = addLine(account, dollars(2), TransactionStatus::cleared);
    const QString ticked = addLine(account, dollars(3), TransactionStatus::unreconciled);
    const QString stillOpen = addLine(account, dollars(4), TransactionStatus::unreconciled);
    const QString reconciled = addLine(account, dollars(5), TransactionStatus::reconciled);
    const QString voided = addLine(account, dollars(6), TransactionStatus::voided);
    std::vector<Transaction> unchanged;
    for (const QString& id : {stillCleared, stillOpen, reconciled, voided})
        unchanged.push_back(line(id));

    // Ticks on reconciled and void lines and on an unknown id are ignored without an error; of the
    // ticked lines, only the unreconciled one changes status.
    m_service.postpone(account, {stillCleared, ticked, reconciled, voided, QStringLiteral("NO-SUCH-LINE")});
    EXPECT_EQ(line(unticked).status, TransactionStatus::unreconciled);
    EXPECT_EQ(line(ticked).status, TransactionStatus::cleared);
    EXPECT_EQ(std::vector<Transaction>({line(stillCleared), line(stillOpen), line(reconciled), line(voided)}),
              unchanged);
    EXPECT_TRUE(m_service.fetchHistory(account).empty());

    // An empty selection is a valid request and means no ticks: both cleared lines fall back to
    // unreconciled.
    m_service.postpone(account, {});
    for (const QString& id : {stillCleared, unticked, ticked, stillOpen})
        EXPECT_EQ(line(id).status, TransactionStatus::unreconciled);
}

TEST_F(ReconciliationServiceTest, HistoryListsTheAccountsReconciliationsNewestStatementFirst) {
    const QString account = addAccount(QStringLiteral("Checking"), {});
    const QString other = addAccount(QStringLiteral("Savings"), {});
    // With zero balances and no ticks the difference is zero, so each of these finishes without an
    // adjustment. March is finished before February, so sorting by completion would give a
    // different order from sorting by statement date.
    const Reconciliation january = m_service.finish(account, LocalDate(2024, 1, 31), {}, {}, {}, {}, false);
    const Reconciliation march = m_service.finish(account, LocalDate(2024, 3, 31), {}, {}, {}, {}, false);
    const Reconciliation february = m_service.finish(account, LocalDate(2024, 2, 29), {}, {}, {}, {}, false);
    const Reconciliation elsewhere = m_service.finish(other, LocalDate(2024, 3, 31), {}, {}, {}, {}, false);
    // Two finishes of one statement date come the later one first.
    Reconciliation redoneMarch = march;
    redoneMarch.id = newRecordId();
    // The fixed gap of a minute decides the order of the two March entries without depending on
    // how fast the test runs. The new id lets the copy be stored beside the original.
    redoneMarch.completedAt = march.completedAt.addSecs(60);
    m_writer->write([&](Connection& c) {
        ledra::testsupport::insertRecordRow(c, Reconciliation::kTableName, redoneMarch.toRow());
    });

    EXPECT_EQ(m_service.fetchHistory(account), (std::vector<Reconciliation>{redoneMarch, march, february, january}));
    EXPECT_EQ(m_service.fetchHistory(other), std::vector<Reconciliation>{elsewhere});
    // Asking for the history of an unknown account yields an empty list, not an error.
    EXPECT_TRUE(m_service.fetchHistory(QStringLiteral("NO-SUCH-ACCOUNT")).empty());
}

TEST_F(ReconciliationServiceTest, UnknownAccountIsRefusedBeforeAnythingIsWritten) {
    const QString account = addAccount(QStringLiteral("Checking"), {});
    addLine(account, dollars(1), TransactionStatus::cleared);
    const std::vector<SqlRow> before = snapshot();
    const QString unknown = QStringLiteral("NO-SUCH-ACCOUNT");
    try {
        (void)m_service.beginSession(unknown, kStatementDate, {}, dollars(3), dollars(2));
        ADD_FAILURE() << "beginSession accepted an unknown account";
    } catch (const LedraError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Account not found (NO-SUCH-ACCOUNT)."));
    }
    // An ending balance of 5.00 with adjustments allowed would otherwise lead to an adjustment
    // line, so the refusal has to come before that write.
    EXPECT_THROW(m_service.finish(unknown, kStatementDate, dollars(5), {}, {}, {}, true), LedraError);
    // Unlike the other two calls, postponing for an unknown account does not throw. The snapshot
    // shows that the real account's cleared line keeps its status.
    m_service.postpone(unknown, {});
    EXPECT_EQ(snapshot(), before);
}

} // namespace
