/*
 * Exercises search, bulk editing, integrity checking with repair, and storage totals against a
 * real vault file in a temporary folder. One writer is shared by the account, attachment and
 * maintenance services, so rows stored through a service or straight into a table are seen by the
 * calls under test. Tests build a small vault, often break it on purpose by editing rows or
 * deleting files, call the maintenance service, and then read rows and files back to see what
 * changed. The bulk replacement tests extend the common fixture with three prepared transactions.
 * The last test runs without a vault path and builds its own services.
 */
#include "Services/Vault/MaintenanceService.h"

#include "AttachmentTestSupport.h"
#include "Models/Investments/Security.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Persistence/DatabaseError.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/CategoryService.h"
#include "TestVault.h"
#include "WithoutFilePrivileges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

using namespace ledra;
using namespace ledra::testing;

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the global
// namespace, where QString lives, and not move into the anonymous one below. With it, failed
// comparisons of strings, and of vectors or optionals of strings, show readable text.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// GoogleTest makes a new fixture object for each test, so no test sees rows or files left by
// another.
class MaintenanceServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body, so no
        // test runs on null services.
        ASSERT_TRUE(m_root.isValid());
        m_vaultPath = m_root.filePath(QStringLiteral("Household.ledramac"));
        m_writer = openTestVault(m_vaultPath);
        // The order matters: the services are built on the open writer, and the maintenance
        // service also needs the attachment service.
        m_accounts = std::make_unique<AccountService>(*m_writer);
        m_attachments = std::make_unique<AttachmentService>(*m_writer, m_vaultPath);
        m_maintenance = std::make_unique<MaintenanceService>(*m_writer, m_vaultPath, *m_attachments);
    }

    // Repeats the layout the attachment service uses for this vault: a folder named after the
    // vault file without its extension, under Attachments beside it. Renaming the vault in SetUp
    // means changing this path too.
    [[nodiscard]] QString folderPath() const { return m_root.filePath(QStringLiteral("Attachments/Household")); }

    // The default date gives transactions a fixed day; tests that depend on newest-first order
    // pass their own dates.
    Transaction addTransaction(const QString& accountId, const QString& payee, MoneyAmount amount,
                               LocalDate date = LocalDate(2024, 3, 1)) {
        const Transaction t = makeTransaction(accountId, payee, amount, date);
        store(*m_writer, t);
        return t;
    }
    // Returns the stored transaction so that a caller can build, store and keep its id in one
    // expression.
    Transaction add(Transaction t) {
        store(*m_writer, t);
        return t;
    }
    // Writes the line alone and leaves the parent untouched, so a test can store lines whose sum
    // disagrees with the transaction's amount. The parent must be stored first, and sortOrder
    // tells the lines of one transaction apart.
    void addSplitLine(const QString& transactionId, MoneyAmount amount, std::int64_t sortOrder = 0) {
        TransactionSplit line;
        line.id = newRecordId();
        line.transactionId = transactionId;
        line.sortOrder = sortOrder;
        line.amount = amount;
        m_writer->write(
            [&](Connection& c) { testsupport::insertRecordRow(c, TransactionSplit::kTableName, line.toRow()); });
    }
    // A transfer out of a new checking account into a new savings account whose other half was
    // never stored: an orphan the integrity check reports.
    Transaction addOrphanTransfer() {
        const Account checking = createAccount(*m_accounts, QStringLiteral("Checking"));
        const Account savings = createAccount(*m_accounts, QStringLiteral("Savings"));
        Transaction orphan = makeTransaction(checking.id, QStringLiteral("Move"), MoneyAmount::dollars(-10));
        orphan.kind = TransactionKind::transfer;
        orphan.transferAccountId = savings.id;
        // A freshly made id that no stored row carries, which is what makes this half an orphan.
        // The account link is valid, so only the counterpart is missing.
        orphan.transferTransactionId = newRecordId();
        add(orphan);
        return orphan;
    }
    // Reads the row afresh for an id known to exist, so comparisons are made with what the
    // database holds and not with the object a test built.
    Transaction transaction(const QString& id) {
        return m_writer->read([&](Connection& c) {
            return Transaction::fromRow(*c.fetchOne("SELECT * FROM transactions WHERE id = ?1", {id}));
        });
    }
    std::int64_t count(const char* sql) {
        return m_writer->read([&](Connection& c) { return c.fetchInt(sql).value(); });
    }
    DocumentAttachment attach(const QByteArray& bytes, const QString& name, bool embed = false,
                              const std::optional<QString>& transactionId = std::nullopt,
                              const std::optional<QString>& extractedText = std::nullopt) {
        // The two empty arguments in the middle are other links that no test here needs; with no
        // transactionId either, the attachment belongs to no record.
        return m_attachments->attachFileData(bytes, name, transactionId, std::nullopt, std::nullopt, extractedText,
                                             embed);
    }
    // Keeps the order of the report, so a test can check which issues were found and their
    // sequence in one comparison.
    std::vector<QString> issueIds(const IntegrityReport& report) {
        std::vector<QString> ids;
        for (const IntegrityIssue& issue : report.issues)
            ids.push_back(issue.id);
        return ids;
    }

    // Declared first and so destroyed last: the services go, then the writer closes the vault, and
    // only then is the folder with its files removed.
    QTemporaryDir m_root;
    QString m_vaultPath;
    std::unique_ptr<DbWriter> m_writer;
    std::unique_ptr<AccountService> m_accounts;
    std::unique_ptr<AttachmentService> m_attachments;
    std::unique_ptr<MaintenanceService> m_maintenance;
};

// ---- search ----

TEST_F(MaintenanceServiceTest, GlobalSearchListsEveryKindInItsOwnOrder) {
    // Matches through its name. The opening balance of 1000 is the start of the sum checked in the
    // first hit below.
    const Account bills = createAccount(*m_accounts, QStringLiteral("Bills Account"), QStringLiteral("First Bank"),
                                        MoneyAmount::dollars(1000));
    // The name does not contain the query, so this account can be found only through its
    // institution, which also shows that case is ignored.
    const Account savings =
        createAccount(*m_accounts, QStringLiteral("Savings"), QStringLiteral("BILLINGS Credit Union"));
    (void)createAccount(*m_accounts, QStringLiteral("Cash"));

    Transaction power =
        makeTransaction(bills.id, QStringLiteral("Power Bill"), MoneyAmount::dollars(-120), LocalDate(2024, 3, 1));
    power.memo = QStringLiteral("March");
    add(power);
    // An empty payee must still give a hit a title; the match comes from the memo alone.
    Transaction untitled = makeTransaction(bills.id, QString(), MoneyAmount::dollars(-5), LocalDate(2024, 3, 5));
    untitled.memo = QStringLiteral("bill split with Sam");
    add(untitled);
    Transaction numbered =
        makeTransaction(savings.id, QStringLiteral("Grocer"), MoneyAmount::dollars(-40), LocalDate(2024, 2, 1));
    // Neither payee nor memo contains the query, so the number field alone has to bring this one
    // in.
    numbered.number = QStringLiteral("BILL7");
    add(numbered);
    // Lies in "Bills Account" but matches nowhere itself, so its absence shows that an account's
    // name does not pull in its transactions. It still takes 3 off the balance.
    addTransaction(bills.id, QStringLiteral("Coffee"), MoneyAmount::dollars(-3));

    RecurringSeries water = makeSeries(bills.id, QStringLiteral("Water bill"));
    store(*m_writer, water);
    // Both symbol and name contain the query, yet the security must appear only once.
    const Security security{.id = newRecordId(),
                            .symbol = QStringLiteral("BILL"),
                            .name = QStringLiteral("Billing Corp"),
                            .securityType = SecurityType::etf,
                            .assetClass = AssetClass::usEquity,
                            .currencyCode = QStringLiteral("USD"),
                            .createdAt = currentTimestamp()};
    m_writer->write([&](Connection& c) { testsupport::insertRecordRow(c, Security::kTableName, security.toRow()); });
    // One attachment matches by file name, the other only by its extracted text.
    const DocumentAttachment byName = attach("12345", QStringLiteral("bill-march.pdf"));
    const DocumentAttachment byText =
        attach("x", QStringLiteral("scan.jpg"), false, std::nullopt, QStringLiteral("Electric bill total $84.12"));
    // Both rows were created moments apart, so one is moved back to a fixed past time. Newest
    // first then has one possible answer: the scan before the PDF.
    m_writer->write([&](Connection& c) {
        c.execute("UPDATE document_attachments SET created_at = '2024-03-01 10:00:00.000' WHERE id = ?1", {byName.id});
    });

    // The spaces and line break around the word must be trimmed; taken literally they would match
    // nothing.
    const std::vector<GlobalSearchHit> hits = m_maintenance->globalSearch(QStringLiteral("  bill \n"), 40);
    std::vector<QString> ids;
    for (const GlobalSearchHit& hit : hits)
        ids.push_back(hit.id);
    // The kinds come in a fixed sequence: accounts, transactions, recurring bills, securities,
    // attachments. Within transactions the newest comes first (March 5, March 1, February 1), and
    // the attachments follow the same rule. That gives 2 + 3 + 1 + 1 + 2 = 9 hits.
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("acct_") + bills.id, QStringLiteral("acct_") + savings.id,
                                         QStringLiteral("tx_") + untitled.id, QStringLiteral("tx_") + power.id,
                                         QStringLiteral("tx_") + numbered.id, QStringLiteral("bill_") + water.id,
                                         QStringLiteral("sec_") + security.id, QStringLiteral("doc_") + byText.id,
                                         QStringLiteral("doc_") + byName.id}));
    // Fatal on purpose, because the checks below index into the list.
    ASSERT_EQ(hits.size(), 9U);

    // The amount is the current balance and not the opening one: 1000 - 120 - 5 - 3 = 872. The 40
    // spent at the grocer belongs to the savings account.
    EXPECT_EQ(hits[0], (GlobalSearchHit{.id = QStringLiteral("acct_") + bills.id,
                                        .kind = GlobalSearchResultKind::account,
                                        .title = QStringLiteral("Bills Account"),
                                        .subtitle = QStringLiteral("Checking • First Bank"),
                                        .amount = MoneyAmount::dollars(872),
                                        .targetAccountId = bills.id}));
    EXPECT_EQ(hits[2], (GlobalSearchHit{.id = QStringLiteral("tx_") + untitled.id,
                                        .kind = GlobalSearchResultKind::transaction,
                                        .title = QStringLiteral("Untitled"),
                                        .subtitle = QStringLiteral("Bills Account • bill split with Sam"),
                                        .amount = MoneyAmount::dollars(-5),
                                        .date = LocalDate(2024, 3, 5),
                                        .targetAccountId = bills.id}));
    // This transaction has no memo, so the subtitle is the account name alone, without a dangling
    // bullet.
    EXPECT_EQ(hits[4].subtitle, QStringLiteral("Savings"));
    // For a bill, the date is the next due date; the amount and the due date here come from the
    // defaults of makeSeries.
    EXPECT_EQ(hits[5], (GlobalSearchHit{.id = QStringLiteral("bill_") + water.id,
                                        .kind = GlobalSearchResultKind::recurringBill,
                                        .title = QStringLiteral("Water bill"),
                                        .subtitle = QStringLiteral("Monthly • Next due 4/15/2024"),
                                        .amount = MoneyAmount::dollars(-80),
                                        .date = LocalDate(2024, 4, 15),
                                        .targetAccountId = bills.id}));
    // Amount, date and target account are left out, so the comparison also demands that a
    // security's hit leaves them unset.
    EXPECT_EQ(hits[6], (GlobalSearchHit{.id = QStringLiteral("sec_") + security.id,
                                        .kind = GlobalSearchResultKind::security,
                                        .title = QStringLiteral("BILL — Billing Corp"),
                                        .subtitle = QStringLiteral("ETF • US Equities")}));
    // The hit carries the whole attachment row, so the expected value is read back from the vault.
    // Its date is the local day of creation, worked out in the system time zone here as well, so
    // the test holds in whatever zone it runs.
    const DocumentAttachment storedByText = *m_attachments->fetchAttachment(byText.id);
    EXPECT_EQ(hits[7],
              (GlobalSearchHit{
                  .id = QStringLiteral("doc_") + byText.id,
                  .kind = GlobalSearchResultKind::attachment,
                  .title = QStringLiteral("scan.jpg"),
                  .subtitle = QStringLiteral("Attached bill/receipt (1 byte) — Click to open in the default viewer"),
                  .date = LocalDate::fromDate(storedByText.createdAt, QTimeZone::systemTimeZone()),
                  .attachment = storedByText}));

    // A blank search finds nothing, unlike the transaction finder tested further down, where blank
    // text means no text filter.
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral(" \n\t")})
        EXPECT_EQ(m_maintenance->globalSearch(blank, 40), std::vector<GlobalSearchHit>());
    EXPECT_EQ(m_maintenance->globalSearch(QStringLiteral("bill"), 0), std::vector<GlobalSearchHit>());
}

// Six accounts and six transactions match. A limit of 5 is used up by accounts; a limit of 8
// leaves 8 - 6 = 2 places for transactions, at positions 6 and 7. The limit therefore applies to
// the joined list and not to each kind.
TEST_F(MaintenanceServiceTest, TheLimitCutsTheLaterKindsFirst) {
    std::vector<QString> accountIds;
    for (int i = 0; i < 6; ++i) {
        const Account a = createAccount(*m_accounts, QStringLiteral("Rent %1").arg(i));
        accountIds.push_back(a.id);
        addTransaction(a.id, QStringLiteral("Rent"), MoneyAmount::dollars(-900));
    }
    const std::vector<GlobalSearchHit> five = m_maintenance->globalSearch(QStringLiteral("rent"), 5);
    ASSERT_EQ(five.size(), 5U);
    for (const GlobalSearchHit& hit : five)
        EXPECT_EQ(hit.kind, GlobalSearchResultKind::account);

    const std::vector<GlobalSearchHit> eight = m_maintenance->globalSearch(QStringLiteral("rent"), 8);
    ASSERT_EQ(eight.size(), 8U);
    EXPECT_EQ(eight[6].kind, GlobalSearchResultKind::transaction);
    EXPECT_EQ(eight[7].kind, GlobalSearchResultKind::transaction);
}

// Typed "%" and "_" act as in SQL's LIKE; letters beyond ASCII fold too (SearchCaseFoldingTest).
TEST_F(MaintenanceServiceTest, TypedWildcardsActAsInSqlAndLettersFoldBeyondAscii) {
    const Account account = createAccount(*m_accounts, QStringLiteral("Checking"));
    // The first three rows hold "40" in different fields, inside the payee, in the number and in
    // the memo, so one query has to look at all of them.
    Transaction a = makeTransaction(account.id, QStringLiteral("Tax 1040 filing"), MoneyAmount::dollars(-1));
    Transaction b = makeTransaction(account.id, QStringLiteral("Store"), MoneyAmount::dollars(-2));
    b.number = QStringLiteral("4000");
    Transaction c = makeTransaction(account.id, QStringLiteral("Café Élan"), MoneyAmount::dollars(-3));
    c.memo = QStringLiteral("table 40");
    const Transaction d = makeTransaction(account.id, QStringLiteral("Power"), MoneyAmount::dollars(-4));
    for (const Transaction& t : {a, b, c, d})
        add(t);

    struct Case {
        const char* query;
        std::size_t hits;
    };
    // Were "%" taken literally, "40%" would find nothing, as no field contains that text; as a
    // wildcard it finds all three rows with "40". In "P_WER" the underscore stands for the "o" of
    // "Power", and the case is folded at the same time.
    for (const Case& q : {Case{"40%", 3}, Case{"P_WER", 1}, Case{"power", 1}, Case{"café", 1}, Case{"CAFÉ", 1}}) {
        SCOPED_TRACE(q.query);
        // The queries are UTF-8 bytes, so they must be decoded as such for the accented letters to
        // compare correctly.
        EXPECT_EQ(m_maintenance->globalSearch(QString::fromUtf8(q.query), 40).size(), q.hits);
    }
}

TEST_F(MaintenanceServiceTest, ATransactionWhoseAccountIsGoneShowsAPlaceholderAndFailsTheKeyCheck) {
    const Transaction stray =
        makeTransaction(QStringLiteral("GONE"), QStringLiteral("Stray"), MoneyAmount::dollars(-1));
    m_writer->withWriteConnection([&](Connection& c) {
        c.exec("PRAGMA foreign_keys = OFF");
        testsupport::insertRecordRow(c, Transaction::kTableName, stray.toRow());
    });
    const std::vector<GlobalSearchHit> hits = m_maintenance->globalSearch(QStringLiteral("stray"), 40);
    ASSERT_EQ(hits.size(), 1U);
    // With no account row to name, the hit is still listed and falls back to a fixed word.
    EXPECT_EQ(hits[0].subtitle, QStringLiteral("Account"));

    const IntegrityReport report = m_maintenance->runIntegrityCheck();
    // The two checks are separate: the database file itself is well formed, and the dangling
    // account reference alone is enough to make the report unhealthy.
    EXPECT_TRUE(report.sqliteIntegrityOK);
    EXPECT_FALSE(report.foreignKeysOK);
    EXPECT_FALSE(report.isHealthy());
}

// The four transactions fall on March 1 to 4, so the expected lists also fix the order as newest
// first.
TEST_F(MaintenanceServiceTest, TheFinderSkipsTransfersAndFiltersOnTheTransactionsOwnCategory) {
    CategoryService categories(*m_writer);
    const Category food =
        categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense, false, std::nullopt);
    const Account checking = createAccount(*m_accounts, QStringLiteral("Checking"));
    const Account savings = createAccount(*m_accounts, QStringLiteral("Savings"));
    Transaction lunch =
        makeTransaction(checking.id, QStringLiteral("Deli"), MoneyAmount::dollars(-12), LocalDate(2024, 3, 3));
    lunch.categoryId = food.id;
    add(lunch);
    Transaction split =
        makeTransaction(checking.id, QStringLiteral("Market"), MoneyAmount::dollars(-30), LocalDate(2024, 3, 2));
    split.isSplit = true;
    add(split);
    // Only the split's line carries the Food category; the transaction's own category stays empty.
    // A filter that looked into split lines would wrongly return it.
    m_writer->write([&](Connection& c) {
        TransactionSplit line;
        line.id = newRecordId();
        line.transactionId = split.id;
        line.categoryId = food.id;
        line.amount = MoneyAmount::dollars(-30);
        testsupport::insertRecordRow(c, TransactionSplit::kTableName, line.toRow());
    });
    Transaction memo =
        makeTransaction(checking.id, QStringLiteral("Shop"), MoneyAmount::dollars(-4), LocalDate(2024, 3, 1));
    memo.memo = QStringLiteral("deli snacks");
    add(memo);
    // Matches both the text and the category and is the newest of all, so it would head the
    // results if transfers were not skipped.
    Transaction out =
        makeTransaction(checking.id, QStringLiteral("Deli transfer"), MoneyAmount::dollars(-50), LocalDate(2024, 3, 4));
    out.kind = TransactionKind::transfer;
    out.transferAccountId = savings.id;
    out.categoryId = food.id;
    add(out);

    const auto idsOf = [](const std::vector<Transaction>& list) {
        std::vector<QString> ids;
        for (const Transaction& t : list)
            ids.push_back(t.id);
        return ids;
    };
    // The text is trimmed and compared without regard to case, and it is looked for in payee and
    // memo: "Deli" matches by payee, "deli snacks" by memo.
    EXPECT_EQ(idsOf(m_maintenance->findMatchingTransactions(QStringLiteral(" deli "), std::nullopt, 200)),
              (std::vector<QString>{lunch.id, memo.id}));
    EXPECT_EQ(idsOf(m_maintenance->findMatchingTransactions(QString(), food.id, 200)), std::vector<QString>{lunch.id});
    // Text that is blank after trimming drops the text filter, so everything but the transfer is
    // returned.
    EXPECT_EQ(idsOf(m_maintenance->findMatchingTransactions(QStringLiteral("  "), std::nullopt, 200)),
              (std::vector<QString>{lunch.id, split.id, memo.id}));
    // The limit keeps the newest rows, so the one from March 1 is cut.
    EXPECT_EQ(idsOf(m_maintenance->findMatchingTransactions(QString(), std::nullopt, 2)),
              (std::vector<QString>{lunch.id, split.id}));
    EXPECT_EQ(m_maintenance->findMatchingTransactions(QString(), std::nullopt, 0).size(), 0U);
}

// ---- bulk replacement ----

class BulkReplaceTest : public MaintenanceServiceTest {
protected:
    // Stores one transaction of each sort that bulk replacement treats differently: plain, split
    // and transfer.
    void SetUp() override {
        // Must run first, since it opens the writer and builds the account service used below.
        MaintenanceServiceTest::SetUp();
        CategoryService categories(*m_writer);
        m_food =
            categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense, false, std::nullopt);
        const Account checking = createAccount(*m_accounts, QStringLiteral("Checking"));
        const Account savings = createAccount(*m_accounts, QStringLiteral("Savings"));
        m_plain = makeTransaction(checking.id, QStringLiteral("deli"), MoneyAmount::dollars(-12));
        m_plain.payeeId = std::nullopt;
        m_split = makeTransaction(checking.id, QStringLiteral("market"), MoneyAmount::dollars(-30));
        // Stored without any lines, as these tests depend only on the flag.
        m_split.isSplit = true;
        m_transfer = makeTransaction(checking.id, QStringLiteral("to savings"), MoneyAmount::dollars(-50));
        m_transfer.kind = TransactionKind::transfer;
        m_transfer.transferAccountId = savings.id;
        // A fixed time in the past lets a test tell a row that was stamped again from one that was
        // left alone. With the current time, a new stamp might not differ.
        const QDateTime old(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
        for (Transaction* t : {&m_plain, &m_split, &m_transfer}) {
            t->updatedAt = old;
            add(*t);
        }
    }

    Category m_food;
    // These three keep the values as first stored and serve as the expected rows wherever nothing
    // may change.
    Transaction m_plain;
    Transaction m_split;
    Transaction m_transfer;
};

// The optional arguments after the ids are payee, category and memo; an empty one leaves that
// field as it is.
TEST_F(BulkReplaceTest, CountsAndStampsOnlyTheTransactionsReallyChanged) {
    // A split keeps its category, so a category alone changes nothing of it.
    EXPECT_EQ(m_maintenance->bulkReplaceTransactions({m_plain.id, m_split.id, m_transfer.id}, std::nullopt, m_food.id,
                                                     std::nullopt),
              1);
    const Transaction plain = transaction(m_plain.id);
    EXPECT_EQ(plain.categoryId, m_food.id);
    EXPECT_GT(plain.updatedAt, m_plain.updatedAt);
    // Whole rows are compared, updatedAt included, so a stamp without a real change would fail
    // here.
    EXPECT_EQ(transaction(m_split.id), m_split);
    EXPECT_EQ(transaction(m_transfer.id), m_transfer);

    // The same values again change nothing and count nothing.
    EXPECT_EQ(m_maintenance->bulkReplaceTransactions({m_plain.id}, std::nullopt, m_food.id, std::nullopt), 0);
    // The second call must not move updatedAt either, so the row equals the copy read after the
    // first call.
    EXPECT_EQ(transaction(m_plain.id), plain);

    // Duplicates, unknown ids and transfers are not counted; the payee link is left as it was.
    EXPECT_EQ(m_maintenance->bulkReplaceTransactions(
                  {m_plain.id, m_plain.id, QStringLiteral("nope"), m_split.id, m_transfer.id},
                  QStringLiteral("  Corner Deli "), std::nullopt, QStringLiteral(" lunch ")),
              2);
    // The count of 2 is the plain transaction, listed twice but counted once, and the split. Payee
    // and memo are stored trimmed.
    const Transaction renamed = transaction(m_split.id);
    EXPECT_EQ(renamed.payeeName, QStringLiteral("Corner Deli"));
    EXPECT_EQ(renamed.memo, QStringLiteral("lunch"));
    EXPECT_EQ(renamed.categoryId, std::nullopt);
    // Only the name text is replaced; the row keeps its earlier payeeId even though the name now
    // differs.
    EXPECT_EQ(renamed.payeeId, m_split.payeeId);
    EXPECT_EQ(transaction(m_transfer.id), m_transfer);
}

// Payee and memo that are blank after trimming count as not given, so a blank value cannot be used
// to clear a field. An empty id list and a list holding only a transfer also end with 0.
TEST_F(BulkReplaceTest, NothingToSetOrNothingListedWritesNothing) {
    EXPECT_EQ(
        m_maintenance->bulkReplaceTransactions({m_plain.id}, QStringLiteral("   "), std::nullopt, QStringLiteral("\n")),
        0);
    EXPECT_EQ(m_maintenance->bulkReplaceTransactions({}, QStringLiteral("Deli"), m_food.id, std::nullopt), 0);
    EXPECT_EQ(
        m_maintenance->bulkReplaceTransactions({m_transfer.id}, QStringLiteral("Deli"), std::nullopt, std::nullopt), 0);
    EXPECT_EQ(transaction(m_plain.id), m_plain);
    EXPECT_EQ(transaction(m_transfer.id), m_transfer);
}

// The replacement is all or nothing. The new payee name would be valid by itself, but it must not
// stay on either row once the category is refused.
TEST_F(BulkReplaceTest, AnUnknownCategoryFailsTheWholeReplacement) {
    EXPECT_THROW((void)m_maintenance->bulkReplaceTransactions({m_plain.id, m_split.id}, QStringLiteral("Renamed"),
                                                              QStringLiteral("NO-SUCH-CATEGORY"), std::nullopt),
                 DatabaseError);
    EXPECT_EQ(transaction(m_plain.id), m_plain);
    EXPECT_EQ(transaction(m_split.id), m_split);
}

// ---- check and repair ----

TEST_F(MaintenanceServiceTest, AConsistentVaultIsHealthyAndNeedsNoRepair) {
    const Account account = createAccount(*m_accounts, QStringLiteral("Checking"));
    addTransaction(account.id, QStringLiteral("Deli"), MoneyAmount::dollars(-12));
    const IntegrityReport report = m_maintenance->runIntegrityCheck();
    EXPECT_TRUE(report.sqliteIntegrityOK);
    EXPECT_TRUE(report.foreignKeysOK);
    EXPECT_EQ(report.issues, std::vector<IntegrityIssue>());
    EXPECT_TRUE(report.isHealthy());
    // Allows a minute either way, so a slow run does not fail, while a time in the wrong zone,
    // hours away, would.
    EXPECT_LE(qAbs(report.checkedAt.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_EQ(m_maintenance->repairIntegrityIssues(), 0);
}

// Two orphans give one issue with a count in its text and not one issue each, while the repair
// returns the number of transactions it changed.
TEST_F(MaintenanceServiceTest, TransfersWithoutTheirCounterpartAreUnlinked) {
    const Account checking = createAccount(*m_accounts, QStringLiteral("Checking"));
    const Account savings = createAccount(*m_accounts, QStringLiteral("Savings"));
    std::vector<QString> orphans;
    for (int i = 0; i < 2; ++i) {
        Transaction t = makeTransaction(checking.id, QStringLiteral("Move"), MoneyAmount::dollars(-10));
        t.kind = TransactionKind::transfer;
        t.transferAccountId = savings.id;
        t.transferTransactionId = newRecordId(); // the partner was deleted
        orphans.push_back(add(t).id);
    }
    const IntegrityReport report = m_maintenance->runIntegrityCheck();
    ASSERT_EQ(report.issues.size(), 1U);
    EXPECT_EQ(report.issues[0],
              (IntegrityIssue{.id = QStringLiteral("orphan_transfers"),
                              .severity = QStringLiteral("warning"),
                              .description = QStringLiteral("2 transfers reference a missing counterpart transaction."),
                              .autoFixable = true}));
    EXPECT_EQ(m_maintenance->repairIntegrityIssues(), 2);
    for (const QString& id : orphans) {
        const Transaction t = transaction(id);
        // The repaired row stays a transfer but loses both links, the account too, although the
        // savings account still exists. With no counterpart named, the next check has nothing to
        // report.
        EXPECT_EQ(t.kind, TransactionKind::transfer);
        EXPECT_EQ(t.transferAccountId, std::nullopt);
        EXPECT_EQ(t.transferTransactionId, std::nullopt);
    }
    EXPECT_TRUE(m_maintenance->runIntegrityCheck().isHealthy());
}

// A split is sound when its lines add up exactly, sign included, to the transaction's amount. A
// mismatch is only reported, never repaired.
TEST_F(MaintenanceServiceTest, SplitTotalsThatDoNotAddUpAreReportedAndLeftAlone) {
    const Account account = createAccount(*m_accounts, QStringLiteral("Checking"));
    // Stores the parent only; the lines are added afterwards, so a split can also be left without
    // any.
    const auto splitTransaction = [&](const QString& payee, MoneyAmount amount, LocalDate date) {
        Transaction t = makeTransaction(account.id, payee, amount, date);
        t.isSplit = true;
        return add(t);
    };
    const Transaction short10 =
        splitTransaction(QStringLiteral("Grocer"), MoneyAmount::dollars(100), LocalDate(2024, 1, 1));
    // 60 + 30 = 90 against a total of 100, so this one is reported.
    addSplitLine(short10.id, MoneyAmount::dollars(60), 0);
    addSplitLine(short10.id, MoneyAmount::dollars(30), 1);
    const Transaction balanced =
        splitTransaction(QStringLiteral("Even"), MoneyAmount::dollars(50), LocalDate(2024, 1, 2));
    // 20 + 30 = 50 equals the total, so this one must stay out of the report.
    addSplitLine(balanced.id, MoneyAmount::dollars(20), 0);
    addSplitLine(balanced.id, MoneyAmount::dollars(30), 1);
    (void)splitTransaction(QStringLiteral("Empty zero"), MoneyAmount(), LocalDate(2024, 1, 3));
    // Having no lines counts as a sum of 0. That agrees with the zero transaction above but not
    // with this total of 5.
    const Transaction emptyFive =
        splitTransaction(QStringLiteral("Empty five"), MoneyAmount::dollars(5), LocalDate(2024, 1, 4));
    // Two lines at the top of the range: a 64-bit sum would wrap to -2 and seem to match.
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // In raw units the lines add up to 2 * (2^63 - 1) = 2^64 - 2, which is -2 when cut to 64 bits.
    // The total is set to exactly that value, so only a check that handles overflow reports it.
    const Transaction huge = splitTransaction(QStringLiteral("Huge"), MoneyAmount::fromRaw(-2), LocalDate(2024, 1, 5));
    addSplitLine(huge.id, MoneyAmount::fromRaw(top), 0);
    addSplitLine(huge.id, MoneyAmount::fromRaw(top), 1);
    // Lines of the total's size but the other sign.
    const Transaction reversed =
        splitTransaction(QStringLiteral("Reversed"), MoneyAmount::dollars(-50), LocalDate(2024, 1, 6));
    // The sum is +50 against a total of -50; comparing sizes without the sign would let it pass.
    addSplitLine(reversed.id, MoneyAmount::dollars(20), 0);
    addSplitLine(reversed.id, MoneyAmount::dollars(30), 1);
    // Two lines at the bottom of the range: a 64-bit sum would wrap to 1.
    const std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    // Here the lines add up to -2^63 + (-2^63 + 1) = -2^64 + 1, which is 1 when cut to 64 bits,
    // again the stored total. This covers overflow at the negative end.
    const Transaction deep = splitTransaction(QStringLiteral("Deep"), MoneyAmount::fromRaw(1), LocalDate(2024, 1, 7));
    addSplitLine(deep.id, MoneyAmount::fromRaw(bottom), 0);
    addSplitLine(deep.id, MoneyAmount::fromRaw(bottom + 1), 1);

    const IntegrityReport report = m_maintenance->runIntegrityCheck();
    // The balanced split and the empty one with a zero total are the two left out. The others are
    // listed in the order they were made, which is also their date order.
    ASSERT_EQ(report.issues.size(), 5U);
    // The issue id holds the full transaction id and so stays unique, while the description shows
    // only its first 8 characters.
    EXPECT_EQ(report.issues[0], (IntegrityIssue{.id = QStringLiteral("split_") + short10.id,
                                                .severity = QStringLiteral("error"),
                                                .description = QStringLiteral("Split total mismatch on \"Grocer\" (") +
                                                               short10.id.left(8) + QStringLiteral(")."),
                                                .autoFixable = false}));
    EXPECT_EQ(report.issues[1].id, QStringLiteral("split_") + emptyFive.id);
    EXPECT_EQ(report.issues[2].id, QStringLiteral("split_") + huge.id);
    EXPECT_EQ(report.issues[3].id, QStringLiteral("split_") + reversed.id);
    EXPECT_EQ(report.issues[4].id, QStringLiteral("split_") + deep.id);
    EXPECT_FALSE(report.isHealthy());

    EXPECT_EQ(m_maintenance->repairIntegrityIssues(), 0);
    EXPECT_EQ(transaction(short10.id), short10);
    // Repair must neither change nor hide these issues, so a second check gives the same list.
    EXPECT_EQ(m_maintenance->runIntegrityCheck().issues, report.issues);
}

// What happens to a missing file depends on whether its row holds an embedded copy: with one the
// file is written back, without one the row is removed by repair.
TEST_F(MaintenanceServiceTest, MissingFilesComeBackFromEmbeddedCopiesOrLoseTheirRows) {
    const DocumentAttachment kept = attach("kept", QStringLiteral("kept.pdf"), /*embed=*/true);
    const DocumentAttachment lost = attach("lost", QStringLiteral("lost.pdf"));
    const DocumentAttachment fine = attach("fine", QStringLiteral("fine.pdf"));
    ASSERT_TRUE(QFile::remove(folderPath() + u'/' + kept.relativePath));
    ASSERT_TRUE(QFile::remove(folderPath() + u'/' + lost.relativePath));

    const IntegrityReport report = m_maintenance->runIntegrityCheck();
    // The check is not purely a reader: it has already restored this file from its embedded copy,
    // which is why only the other record is counted below.
    EXPECT_EQ(readFile(folderPath() + u'/' + kept.relativePath), QByteArray("kept"));
    ASSERT_EQ(report.issues.size(), 1U);
    EXPECT_EQ(report.issues[0],
              (IntegrityIssue{.id = QStringLiteral("missing_attachments"),
                              .severity = QStringLiteral("warning"),
                              .description = QStringLiteral("1 attachment record points to missing files on disk."),
                              .autoFixable = true}));

    // Deleted once more, because the check above brought it back; the repair has to restore it by
    // itself.
    ASSERT_TRUE(QFile::remove(folderPath() + u'/' + kept.relativePath));
    // The 1 is the removed row of the lost file. Writing a file back from its copy does not add to
    // the count.
    EXPECT_EQ(m_maintenance->repairIntegrityIssues(), 1);
    EXPECT_EQ(m_attachments->fetchAttachment(lost.id), std::nullopt);
    EXPECT_TRUE(m_attachments->fetchAttachment(kept.id).has_value());
    EXPECT_TRUE(m_attachments->fetchAttachment(fine.id).has_value());
    EXPECT_EQ(readFile(folderPath() + u'/' + kept.relativePath), QByteArray("kept"));
    EXPECT_TRUE(m_maintenance->runIntegrityCheck().isHealthy());
}

// One missing file and a missing folder are treated differently: the folder may sit on a drive
// that is not connected, so its rows must survive a repair.
TEST_F(MaintenanceServiceTest, AMissingFolderIsReportedAndItsRowsAreKept) {
    const Transaction orphan = addOrphanTransfer();
    // Has an embedded copy, yet it is not written back, as that would create a new folder in place
    // of the absent one.
    const DocumentAttachment first = attach("a", QStringLiteral("a.pdf"), true);
    const DocumentAttachment second = attach("b", QStringLiteral("b.pdf"));
    ASSERT_TRUE(QDir(folderPath()).removeRecursively());

    const IntegrityReport report = m_maintenance->runIntegrityCheck();
    EXPECT_EQ(issueIds(report),
              (std::vector<QString>{QStringLiteral("orphan_transfers"), QStringLiteral("attachments_folder_missing")}));
    EXPECT_EQ(report.issues[1].description,
              QStringLiteral("2 attachment records point to a missing attachments folder; they are kept in case "
                             "the folder is only unavailable."));
    EXPECT_FALSE(report.issues[1].autoFixable);
    EXPECT_FALSE(QFileInfo::exists(folderPath()));

    // The 1 is the orphan transfer: the absent folder does not stop unrelated repairs, and its two
    // rows add nothing to the count.
    EXPECT_EQ(m_maintenance->repairIntegrityIssues(), 1);
    EXPECT_TRUE(m_attachments->fetchAttachment(first.id).has_value());
    EXPECT_TRUE(m_attachments->fetchAttachment(second.id).has_value());
    EXPECT_FALSE(QFileInfo::exists(folderPath()));
}

// A stored path that leads out of the attachments folder is treated as a missing file, whatever
// lies at its target.
TEST_F(MaintenanceServiceTest, HostileStoredNamesCountAsMissingAndReachNothing) {
    writeFile(m_root.filePath(QStringLiteral("victim.txt")), "keep");
    const DocumentAttachment plain = attach("plain", QStringLiteral("plain.pdf"));
    const DocumentAttachment copied = attach("copied", QStringLiteral("copied.pdf"), true);
    m_writer->write([&](Connection& c) {
        // The folder is two levels below the root, so this path leads to victim.txt, which does
        // exist. A plain existence test would call the attachment present.
        c.execute("UPDATE document_attachments SET relative_path = '../../victim.txt' WHERE id = ?1", {plain.id});
        // Nothing exists at this target, but the row has an embedded copy, so a restore that
        // followed the path would create new.txt outside the folder.
        c.execute("UPDATE document_attachments SET relative_path = '../../new.txt' WHERE id = ?1", {copied.id});
    });

    const IntegrityReport report = m_maintenance->runIntegrityCheck();
    ASSERT_EQ(report.issues.size(), 1U);
    EXPECT_EQ(report.issues[0].description, QStringLiteral("2 attachment records point to missing files on disk."));
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("new.txt"))));

    // The row without a copy goes; the one that still holds its document stays.
    EXPECT_EQ(m_maintenance->repairIntegrityIssues(), 1);
    // Removing the row must not delete the file its path leads to, which the check of victim.txt
    // below confirms.
    EXPECT_EQ(m_attachments->fetchAttachment(plain.id), std::nullopt);
    EXPECT_TRUE(m_attachments->fetchAttachment(copied.id).has_value());
    EXPECT_EQ(readFile(m_root.filePath(QStringLiteral("victim.txt"))), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("new.txt"))));
    // Their own files, which no row names any more, are swept with the repair.
    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files), QStringList());
}

TEST_F(MaintenanceServiceTest, ARepairThatCannotWriteACopyBackFailsAndChangesNothing) {
    // Could be repaired without touching the disk, so it shows whether a failed repair also takes
    // back its database changes.
    const Transaction orphan = addOrphanTransfer();
    const DocumentAttachment copied = attach("copied", QStringLiteral("copied.pdf"), true);
    const DocumentAttachment lost = attach("lost", QStringLiteral("lost.pdf"));
    ASSERT_TRUE(QFile::remove(folderPath() + u'/' + copied.relativePath));
    ASSERT_TRUE(QFile::remove(folderPath() + u'/' + lost.relativePath));
    // Without write permission the folder can still be entered and read, but no file can be
    // created in it, so restoring the copy has to fail.
    QFile::setPermissions(folderPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Also under root, which writes into a read-only folder as it likes.
    const ledra::testsupport::WithoutFilePrivileges unprivileged;
    // If the privileges cannot be dropped, the write would succeed and the test would prove
    // nothing, so it is skipped.
    if (!unprivileged.inForce())
        GTEST_SKIP() << "file permissions cannot be enforced for this user";

    EXPECT_THROW((void)m_maintenance->repairIntegrityIssues(), DatabaseError);
    // Neither the unlinking of the transfer nor the removal of the lost attachment's row may
    // remain after the exception.
    EXPECT_EQ(transaction(orphan.id).transferTransactionId, orphan.transferTransactionId);
    EXPECT_TRUE(m_attachments->fetchAttachment(lost.id).has_value());
    EXPECT_TRUE(m_attachments->fetchAttachment(copied.id).has_value());
    // The check itself never fails on the file system: it counts what it could not bring back.
    EXPECT_EQ(m_maintenance->runIntegrityCheck().issues.back().description,
              QStringLiteral("2 attachment records point to missing files on disk."));
    // Write permission is given back so that the temporary folder can be emptied when the fixture
    // is destroyed.
    QFile::setPermissions(folderPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(MaintenanceServiceTest, RepairSweepsTheFilesOfRowsDeletedWithTheirOwner) {
    const Account closing = createAccount(*m_accounts, QStringLiteral("Old Checking"));
    const Transaction t = addTransaction(closing.id, QStringLiteral("Gas Co"), MoneyAmount::dollars(-30));
    const DocumentAttachment receipt = attach("receipt", QStringLiteral("gas.pdf"), false, t.id);
    // Takes the account's transaction and that transaction's attachment row with it, but leaves
    // the file on disk, as the next line confirms.
    m_accounts->deleteAccount(closing.id);
    ASSERT_TRUE(QFileInfo::exists(folderPath() + u'/' + receipt.relativePath));

    // The check looks from rows to files, so a file that no row names is not an issue.
    EXPECT_TRUE(m_maintenance->runIntegrityCheck().isHealthy());
    // Repair sweeps such files even on a healthy vault, and the sweep is not part of the returned
    // count.
    EXPECT_EQ(m_maintenance->repairIntegrityIssues(), 0);
    EXPECT_FALSE(QFileInfo::exists(folderPath() + u'/' + receipt.relativePath));
}

// ---- storage summary ----

TEST_F(MaintenanceServiceTest, TheStorageSummaryCountsRowsFilesAndBackups) {
    const Account checking = createAccount(*m_accounts, QStringLiteral("Checking"));
    (void)createAccount(*m_accounts, QStringLiteral("Savings"));
    const Transaction t = addTransaction(checking.id, QStringLiteral("Deli"), MoneyAmount::dollars(-12));
    addTransaction(checking.id, QStringLiteral("Deli"), MoneyAmount::dollars(-8));
    const DocumentAttachment a = attach(QByteArray(1200, 'x'), QStringLiteral("a.pdf"), true, t.id);
    (void)attach(QByteArray(34, 'y'), QStringLiteral("b.pdf"));
    // A copy linked to another row names the same file; its size counts again.
    m_writer->write([&](Connection& c) {
        // Inserted directly to get a second row that points to the file already stored for the
        // first attachment.
        c.execute("INSERT INTO document_attachments (id, original_file_name, relative_path, file_extension, "
                  "file_size_bytes, created_at) VALUES (?1, 'a.pdf', ?2, 'pdf', 1200, ?3)",
                  {newRecordId(), a.relativePath, formatTimestamp(currentTimestamp())});
    });

    // Taken before the Backups folder exists: a missing folder counts as no backups and is not an
    // error.
    EXPECT_EQ(m_maintenance->fetchStorageSummary().backupCount, 0);
    const QString backups = m_root.filePath(QStringLiteral("Backups"));
    QDir().mkpath(backups);
    // Two of the four count: names that start with the vault's own name and end in the backup
    // extension, in upper or lower case. The backup of another vault and the text file are left
    // out.
    for (const char* name : {"Household 2024-03-01.ledrabackup", "Other vault 2024-02-01.ledrabackup",
                             "Household 2024-01-01.LEDRABACKUP", "notes.txt"})
        writeFile(backups + u'/' + QString::fromLatin1(name), "b");

    // Moves the contents of the write-ahead log into the main file first, so its size is settled
    // before the summary and the expected value are each read from disk.
    m_writer->checkpointTruncate();
    const VaultStorageSummary summary = m_maintenance->fetchStorageSummary();
    // The total is added up row by row: 1200 + 34 + 1200 = 2434, with the shared file counted
    // twice. The embedded copy of the first attachment does not add to it.
    EXPECT_EQ(summary, (VaultStorageSummary{.vaultFileSizeBytes = QFileInfo(m_vaultPath).size(),
                                            .attachmentCount = 3,
                                            .attachmentsTotalBytes = 2434,
                                            .backupCount = 2,
                                            .totalTransactions = 2,
                                            .totalAccounts = 2}));
    // QFileInfo gives 0 for a file that does not exist, so without this line a wrong path on both
    // sides could still compare equal.
    EXPECT_GT(summary.vaultFileSizeBytes, 0);
}

// Without a vault path there is no file to measure and no folder to search for backups, so those
// fields keep their defaults. Attachments are still counted from their rows; "memo" is 4 bytes.
TEST(MaintenanceServiceInMemory, HasNoFileSizeOrBackups) {
    auto writer = makeTestWriter();
    AttachmentService attachments(*writer, std::nullopt);
    MaintenanceService maintenance(*writer, std::nullopt, attachments);
    (void)attachments.attachFileData("memo", QStringLiteral("memo.txt"), std::nullopt, std::nullopt, std::nullopt,
                                     std::nullopt, false);
    EXPECT_EQ(maintenance.fetchStorageSummary(),
              (VaultStorageSummary{.attachmentCount = 1, .attachmentsTotalBytes = 4}));
    // With no attachments folder to look in, the stored attachment must not be reported as
    // missing.
    EXPECT_TRUE(maintenance.runIntegrityCheck().isHealthy());
}

} // namespace
