/*
 * Checks how parsed statement lines become a batch and pending queue items for an account. Most
 * tests stage lines through the service and read the queue back, looking at duplicate identifiers,
 * payee rules, categories, transfers and proposed register matches. Others make staging fail and
 * check that no rows remain. Each test starts with one "Checking" account, and since the queue
 * builds up over the calls within a test, earlier stagings affect later duplicate checks and
 * matches.
 */
#include "Services/Import/ImportService.h"

#include "ImportQueueFixture.h"
#include "Persistence/LedraError.h"

#include <QSet>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing;

namespace {

// The common date for lines whose date is not the point. Register and statement lines that both
// use it are zero days apart.
constexpr LocalDate kDay(2024, 3, 10);

class ImportStagingTest : public ImportQueueFixture {
protected:
    // The account must exist before stage() is called. Its name matters as well: the transfer test
    // names "checking" to point a line back at its own account.
    void SetUp() override { m_account = createAccount(QStringLiteral("Checking")); }

    // Stages into the checking account under a fixed file name, so repeated calls look like
    // importing the same file again.
    StageImportResult stage(std::vector<ImportedTransaction> lines) {
        return m_imports.stageStatement(statementOf(std::move(lines)), m_account.id, QStringLiteral("march.ofx"));
    }
    // The one item staged from a single line.
    ImportQueueItem stageOne(const ImportedTransaction& line) {
        // Earlier calls leave their items in the same queue, so the new one is picked out by the
        // id of the batch just made.
        const QString batchId = stage({line}).batch.id;
        for (const ImportQueueItem& item : queueItems(m_account.id))
            if (item.batchId == batchId)
                return item;
        // Reached when the line was skipped as a duplicate, for example. A fatal assertion cannot
        // be used in a function that returns a value, so the failure is recorded and an empty item
        // goes back.
        ADD_FAILURE() << "the line was not staged";
        return {};
    }

    // Target of stage() and stageOne(), created anew for each test.
    Account m_account;
};

TEST_F(ImportStagingTest, StagesOnePendingItemPerLineWithTheBatchAsStored) {
    ImportedTransaction deposit = statementLine(kDay, QStringLiteral("ACME PAYROLL"), dollars(1500), QStringLiteral("F1"));
    deposit.number = QStringLiteral("1001");
    deposit.memo = QStringLiteral(" March pay ");
    // Contradicts the positive amount on purpose: the item must come out as a deposit because 1500
    // is above zero.
    deposit.kind = TransactionKind::withdrawal; // the line's own kind is not used
    // The parts add up to the line, 1000 + 500 = 1500, and each leaves a different optional field
    // empty, so both gaps must survive being stored as JSON.
    deposit.splits = {ImportedSplit{QStringLiteral("Salary"), std::nullopt, dollars(1000)},
                      ImportedSplit{std::nullopt, QStringLiteral("bonus"), dollars(500)}};
    const ImportedTransaction zero = statementLine(kDay, QStringLiteral("Adjustment"), MoneyAmount());
    ParsedStatement statement = statementOf({deposit, zero}, StatementFormat::qfx);
    // Warnings go back to the caller unchanged and do not count as lines: two warnings and two
    // staged items are independent.
    statement.warnings = {QStringLiteral("Line 7 has no date."), QStringLiteral("Line 9 has no amount.")};

    const StageImportResult result = m_imports.stageStatement(statement, m_account.id, QStringLiteral("  bank.qfx"));

    EXPECT_EQ(result.stagedCount, 2);
    EXPECT_EQ(result.skippedDuplicateCount, 0);
    EXPECT_EQ(result.autoMatchedCount, 0);
    EXPECT_EQ(result.warnings, statement.warnings);
    EXPECT_EQ(result.batch.accountId, m_account.id);
    EXPECT_EQ(result.batch.sourceFormat, StatementFormat::qfx);
    // The leading blanks stay: the file name is stored as given, unlike line identifiers, which
    // are trimmed.
    EXPECT_EQ(result.batch.fileName, QStringLiteral("  bank.qfx"));
    EXPECT_EQ(result.batch.totalCount, 2);
    // Holds when the id has no lower-case letters; ids are compared as text, so their case
    // matters.
    EXPECT_EQ(result.batch.id, result.batch.id.toUpper());
    const ImportBatch stored = m_writer->read([&](Connection& c) {
        return ImportBatch::fromRow(*c.fetchOne("SELECT * FROM import_batches WHERE id = ?1", {result.batch.id}));
    });
    // The returned batch must equal the row in the database, so a caller can use it without
    // reading it again.
    EXPECT_EQ(stored, result.batch);

    const std::vector<ImportQueueItem> items = queueItems(m_account.id);
    ASSERT_EQ(items.size(), 2U);
    const ImportQueueItem& first = items[0];
    EXPECT_EQ(first.batchId, result.batch.id);
    EXPECT_EQ(first.date, kDay);
    EXPECT_EQ(first.number, QStringLiteral("1001"));
    EXPECT_EQ(first.rawPayee, QStringLiteral("ACME PAYROLL"));
    EXPECT_EQ(first.memo, QStringLiteral(" March pay "));
    EXPECT_EQ(first.amount, dollars(1500));
    EXPECT_EQ(first.kind, TransactionKind::deposit);
    EXPECT_EQ(first.fitid, QStringLiteral("F1"));
    EXPECT_EQ(first.status, ImportQueueStatus::pending);
    EXPECT_EQ(first.matchedTransactionId, std::nullopt);
    // With nothing in the register to match, the confidence is zero and no transaction is
    // proposed.
    EXPECT_EQ(first.matchConfidence, 0.0);
    EXPECT_EQ(first.decodedSplits(), deposit.splits);
    // A zero amount is money out, and a line without splits stores no JSON at all.
    EXPECT_EQ(items[1].kind, TransactionKind::withdrawal);
    EXPECT_EQ(items[1].rawSplitsJson, std::nullopt);
}

TEST_F(ImportStagingTest, AnUnknownAccountWritesNothing) {
    try {
        (void)m_imports.stageStatement(statementOf({statementLine(kDay, QStringLiteral("Shop"), dollars(-5))}),
                                       QStringLiteral("NOPE"), QStringLiteral("a.ofx"));
        FAIL() << "staged into a missing account";
    } catch (const LedraError& error) {
        // The message repeats the id that was asked for.
        EXPECT_EQ(error.message(), QStringLiteral("Account not found (NOPE)."));
    }
    // The account has to be checked before the batch is kept, or an empty batch would remain.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM import_batches"), 0);
}

TEST_F(ImportStagingTest, AClosedAccountIsRefusedAndAnOpenOneKeepsItsOwnCurrency) {
    const Account euros = createAccount(QStringLiteral("Girokonto"), QStringLiteral("EUR"));
    ParsedStatement statement = statementOf({statementLine(kDay, QStringLiteral("Shop"), dollars(-5))});
    // Differs from the account's EUR so that the checks at the end can show which of the two
    // currencies counts.
    statement.currencyCode = QStringLiteral("USD");
    m_accounts.setClosed(euros.id, true);
    try {
        (void)m_imports.stageStatement(statement, euros.id, QStringLiteral("a.ofx"));
        FAIL() << "staged into a closed account";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "Statements cannot be imported into a closed account. Reopen the account or choose another one.");
    }
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM import_batches"), 0);

    // The statement's own currency converts nothing: the line is an amount of the account's currency.
    m_accounts.setClosed(euros.id, false);
    // The same statement goes through once the account is open again, so the refusal left nothing
    // behind that blocks it.
    EXPECT_EQ(m_imports.stageStatement(statement, euros.id, QStringLiteral("a.ofx")).stagedCount, 1);
    const std::vector<ImportReviewItem> pending = m_imports.fetchPendingReviewItems(euros.id);
    ASSERT_EQ(pending.size(), 1U);
    EXPECT_EQ(pending[0].currencyCode, QStringLiteral("EUR"));
    // The number is unchanged: -5 in the statement is -5 in euros, with no rate applied.
    EXPECT_EQ(pending[0].item.amount, dollars(-5));
}

TEST_F(ImportStagingTest, AFailingInsertLeavesNoBatchAndNoItem) {
    // Makes the database itself refuse one particular line. In SQLite, RAISE(ABORT) undoes the
    // failing statement but not earlier ones in the transaction, so the batch and the first item
    // vanish only if the whole transaction is rolled back.
    execute("CREATE TRIGGER refuse_boom BEFORE INSERT ON import_queue_items WHEN NEW.raw_payee = 'Boom' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The good line comes first, so there is earlier work to undo when the second is refused.
    EXPECT_ANY_THROW((void)stage({statementLine(kDay, QStringLiteral("Fine"), dollars(-1)),
                                  statementLine(kDay, QStringLiteral("Boom"), dollars(-2))}));
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM import_batches"), 0);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM import_queue_items"), 0);
}

TEST_F(ImportStagingTest, ReimportingTheSameFileSkipsEveryIdentifiedLine) {
    const std::vector<ImportedTransaction> lines = {
        statementLine(kDay, QStringLiteral("Shop A"), dollars(-10), QStringLiteral("A1")),
        statementLine(kDay, QStringLiteral("Shop B"), dollars(-20), QStringLiteral("B2")),
        statementLine(kDay, QStringLiteral("Shop C"), dollars(-30), QStringLiteral("C3"))};
    ASSERT_EQ(stage(lines).stagedCount, 3);

    const StageImportResult again = stage(lines);
    EXPECT_EQ(again.stagedCount, 0);
    EXPECT_EQ(again.skippedDuplicateCount, 3);
    // The batch total counts staged lines, not the lines in the file: three lines read, three
    // skipped, total 0.
    EXPECT_EQ(again.batch.totalCount, 0);
    EXPECT_EQ(again.batch.skippedDuplicateCount, 3);
    // An import that stages nothing still records its batch, which keeps the number of skipped
    // lines.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM import_batches"), 2);
    EXPECT_EQ(queueItems(m_account.id).size(), 3U);
}

TEST_F(ImportStagingTest, DecidedLinesNeverComeBackOnReimport) {
    // Has the date, payee and amount of Shop B but an identifier of its own, so a later skip of B2
    // cannot come from the register.
    const Transaction typed = registerLine(m_account.id, kDay, QStringLiteral("Shop B"), dollars(-20),
                                           TransactionStatus::cleared, QStringLiteral("TYPED"));
    const std::vector<ImportedTransaction> lines = {
        statementLine(kDay, QStringLiteral("Shop A"), dollars(-10), QStringLiteral("A1")),
        statementLine(kDay, QStringLiteral("Shop B"), dollars(-20), QStringLiteral("B2")),
        statementLine(kDay, QStringLiteral("Shop C"), dollars(-30), QStringLiteral("C3"))};
    ASSERT_EQ(stage(lines).stagedCount, 3);
    const std::vector<ImportQueueItem> items = queueItems(m_account.id);
    // Shop A is excluded and never reaches the register, so the excluded queue item alone must
    // keep A1 from returning.
    m_imports.exclude(items[0].id);
    // The register line keeps its own identifier, so only the queue item remembers B2.
    (void)m_imports.matchAndMerge(items[1].id, typed.id);
    // Deleting the booked line afterwards leaves only the queue item to remember C3.
    m_ledger.deleteTransaction(m_imports.acceptAsNew(items[2].id).id);

    const StageImportResult again = stage(lines);
    EXPECT_EQ(again.stagedCount, 0);
    // One line each was excluded, merged, and accepted then deleted. All three count as known, so
    // duplicate checks must look at queue items whatever their status.
    EXPECT_EQ(again.skippedDuplicateCount, 3);
}

TEST_F(ImportStagingTest, IdentifiersAreComparedAndStoredTrimmed) {
    // A voided register line still makes its identifier known, although voided lines are not
    // proposed as matches.
    registerLine(m_account.id, kDay, QStringLiteral("Known"), dollars(-1), TransactionStatus::voided,
                 QStringLiteral("ABC"));
    // In order: ABC is in the register, XYZ is new, the second XYZ repeats a line of this same
    // file, and the last three have no usable identifier.
    const StageImportResult result = stage({
        statementLine(kDay, QStringLiteral("Padded known"), dollars(-1), QStringLiteral("  ABC\n")),
        statementLine(kDay, QStringLiteral("New"), dollars(-2), QStringLiteral(" XYZ ")),
        statementLine(kDay, QStringLiteral("Same file twice"), dollars(-2), QStringLiteral("XYZ")),
        statementLine(kDay, QStringLiteral("Blank id"), dollars(-3), QStringLiteral("   ")),
        statementLine(kDay, QStringLiteral("Blank id"), dollars(-3), QStringLiteral("   ")),
        statementLine(kDay, QStringLiteral("No id"), dollars(-4)),
    });
    // Staged are the first XYZ, the two blank ones and the one without an identifier. Skipped are
    // the padded ABC and the repeated XYZ.
    EXPECT_EQ(result.stagedCount, 4);
    EXPECT_EQ(result.skippedDuplicateCount, 2);
    const std::vector<ImportQueueItem> items = queueItems(m_account.id);
    ASSERT_EQ(items.size(), 4U);
    EXPECT_EQ(items[0].fitid, QStringLiteral("XYZ"));
    // An identifier of blanks is stored as none. Kept as text, the two blank lines would look like
    // duplicates of each other.
    EXPECT_EQ(items[1].fitid, std::nullopt);
    EXPECT_EQ(items[2].fitid, std::nullopt);

    // Lines without an identifier cannot be told apart from a new purchase, so they stage again.
    const StageImportResult again = stage({statementLine(kDay, QStringLiteral("New"), dollars(-2), QStringLiteral("XYZ")),
                                           statementLine(kDay, QStringLiteral("No id"), dollars(-4))});
    // XYZ is now known from the queue, so it is skipped, and the line without an identifier is
    // staged a second time.
    EXPECT_EQ(again.stagedCount, 1);
    EXPECT_EQ(again.skippedDuplicateCount, 1);
}

TEST_F(ImportStagingTest, IdentifiersOfOtherAccountsDoNotCount) {
    const Account savings = createAccount(QStringLiteral("Savings"));
    registerLine(savings.id, kDay, QStringLiteral("Elsewhere"), dollars(-1), TransactionStatus::cleared,
                 QStringLiteral("ABC"));
    // The identifier is in use in Savings, but the line goes to Checking. Identifiers are unique
    // per account, so the same text in two accounts is no duplicate.
    EXPECT_EQ(stage({statementLine(kDay, QStringLiteral("Here"), dollars(-1), QStringLiteral("ABC"))}).stagedCount, 1);
}

TEST_F(ImportStagingTest, PayeeRulesCleanAndCategoriseInSortOrder) {
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    const QString coffee = categoryId(QStringLiteral("Dining & Entertainment : Coffee Shops"));
    saveRule(QStringLiteral("MARKET"), PayeeRuleMatchMode::contains, QStringLiteral("Corner Market"), groceries, 200);
    saveRule(QStringLiteral("^green"), PayeeRuleMatchMode::regex, QStringLiteral("Green Grocer"), coffee, 100);
    // Order 1 would put this rule ahead of the others, so "Disabled" would appear as the payee if
    // switched-off rules were applied.
    saveRule(QStringLiteral("GREEN"), PayeeRuleMatchMode::startsWith, QStringLiteral("Disabled"), groceries, 1, false);

    // Matches the expression at 100 and "MARKET" at 200. The lower order wins although it was
    // saved second, and "^green" matches capitals, so case is ignored.
    const ImportQueueItem both = stageOne(statementLine(kDay, QStringLiteral("GREEN MARKET #12"), dollars(-9)));
    EXPECT_EQ(both.rawPayee, QStringLiteral("GREEN MARKET #12"));
    EXPECT_EQ(both.cleanedPayee, QStringLiteral("Green Grocer"));
    EXPECT_EQ(both.suggestedCategoryId, coffee);

    // The expression is anchored to the start and does not match here, so the search goes on to
    // the rule at 200.
    const ImportQueueItem market = stageOne(statementLine(kDay, QStringLiteral("CITY MARKET"), dollars(-9)));
    EXPECT_EQ(market.cleanedPayee, QStringLiteral("Corner Market"));
    EXPECT_EQ(market.suggestedCategoryId, groceries);

    // The seeded rules clean without categorising.
    const ImportQueueItem amazon = stageOne(statementLine(kDay, QStringLiteral("AMZN MKTP US*2K4LL"), dollars(-9)));
    EXPECT_EQ(amazon.cleanedPayee, QStringLiteral("Amazon"));
}

// One row of the category table. The payee selects which fallback is available, and the optional
// category keeps a missing name apart from a blank one.
struct CategoryCase {
    // Shown with any failure in the loop, so the failing row can be told from the others.
    const char* name;
    const char* payee;
    std::optional<QString> statementCategory;
    const char* expectedCategory; // full name, or "" for none
};

TEST_F(ImportStagingTest, TheCategoryComesFromTheRuleThenTheStatementThenTheEngine) {
    saveRule(QStringLiteral("RULED"), PayeeRuleMatchMode::contains, QStringLiteral("Ruled"),
               categoryId(QStringLiteral("Food : Groceries")), 5);
    // Remembers a category other than the Apparel named in the statements, so each result shows
    // which source supplied it.
    insertPayee(QStringLiteral("Remembered Shop"), categoryId(QStringLiteral("Clothing : Shoes")));
    const std::vector<CategoryCase> cases = {
        {"a rule beats the statement", "RULED STORE", QStringLiteral("Clothing : Apparel"), "Food : Groceries"},
        {"the full label, any case", "Remembered Shop", QStringLiteral(" clothing : APPAREL "), "Clothing : Apparel"},
        {"the own name beats a memorised payee", "Remembered Shop", QStringLiteral("apparel"), "Clothing : Apparel"},
        {"a bare colon is no full label", "Remembered Shop", QStringLiteral("Clothing:Apparel"), "Clothing : Shoes"},
        {"an unknown name falls back", "Remembered Shop", QStringLiteral("Nothing Like It"), "Clothing : Shoes"},
        {"a blank name falls back", "Remembered Shop", QStringLiteral("  "), "Clothing : Shoes"},
        {"nothing known at all", "Unheard Of Ltd", std::nullopt, ""},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImportedTransaction line = statementLine(kDay, QString::fromUtf8(c.payee), dollars(-12));
        line.categoryName = c.statementCategory;
        // Tests the first character: an empty text means no category is expected, and categoryId()
        // is then not called.
        const std::optional<QString> expected = *c.expectedCategory
                                                    ? std::optional<QString>(categoryId(QString::fromUtf8(c.expectedCategory)))
                                                    : std::nullopt;
        // The rows share one account and some repeat a payee. The lines have no identifier, so
        // none is skipped as a duplicate.
        EXPECT_EQ(stageOne(line).suggestedCategoryId, expected);
    }
}

TEST_F(ImportStagingTest, ATransferAccountIsFoundByNameIgnoringCase) {
    const Account savings = createAccount(QStringLiteral("Rainy Day Savings"));
    // The amount is positive and would make a deposit by its sign; a transfer account that is
    // found takes precedence over that.
    ImportedTransaction toSavings = statementLine(kDay, QStringLiteral("Transfer"), dollars(200));
    toSavings.transferAccountName = QStringLiteral("RAINY DAY savings");
    // A known category, given to show that a transfer drops it: the item ends with an account
    // suggestion and no category.
    toSavings.categoryName = QStringLiteral("Food : Groceries");
    const ImportQueueItem transfer = stageOne(toSavings);
    EXPECT_EQ(transfer.kind, TransactionKind::transfer);
    EXPECT_EQ(transfer.suggestedTransferAccountId, savings.id);
    EXPECT_EQ(transfer.suggestedCategoryId, std::nullopt);

    ImportedTransaction toItself = statementLine(kDay, QStringLiteral("Transfer"), dollars(-200));
    // Matches the line's own account when case is ignored. An account cannot transfer to itself,
    // so the name is passed over and the sign of -200 makes a withdrawal.
    toItself.transferAccountName = QStringLiteral("checking");
    const ImportQueueItem plain = stageOne(toItself);
    EXPECT_EQ(plain.kind, TransactionKind::withdrawal);
    EXPECT_EQ(plain.suggestedTransferAccountId, std::nullopt);
}

TEST_F(ImportStagingTest, EachRegisterTransactionIsProposedForOneLineOnly) {
    // Same day and same payee as the statement lines, so this is the best candidate, with
    // confidence 1.0.
    const Transaction sameDay = registerLine(m_account.id, kDay, QStringLiteral("Corner Cafe"), dollars(-7));
    const Transaction dayLater = registerLine(m_account.id, kDay.addingDays(1), QStringLiteral("Cafe"), dollars(-7));
    // Equals the best candidate except for its status. If voided lines counted, the later staging
    // would still find a match.
    registerLine(m_account.id, kDay, QStringLiteral("Corner Cafe"), dollars(-7), TransactionStatus::voided);
    const Account other = createAccount(QStringLiteral("Other"));
    registerLine(other.id, kDay, QStringLiteral("Corner Cafe"), dollars(-7));

    // Two identical lines compete for the same candidates. The first takes the exact one, so the
    // second has to settle for the line a day later, at 0.9.
    const StageImportResult first = stage({statementLine(kDay, QStringLiteral("Corner Cafe"), dollars(-7)),
                                           statementLine(kDay, QStringLiteral("Corner Cafe"), dollars(-7))});
    EXPECT_EQ(first.autoMatchedCount, 2);
    std::vector<ImportQueueItem> items = queueItems(m_account.id);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].matchedTransactionId, sameDay.id);
    EXPECT_EQ(items[0].matchConfidence, 1.0);
    EXPECT_EQ(items[1].matchedTransactionId, dayLater.id);
    EXPECT_EQ(items[1].matchConfidence, 0.9);

    // Both are claimed by pending items now; the void line and the other account's never count.
    const StageImportResult second = stage({statementLine(kDay, QStringLiteral("Corner Cafe"), dollars(-7))});
    // Claims last beyond a single call: transactions proposed to items still pending are not
    // offered again, so the third line is staged without a match.
    EXPECT_EQ(second.autoMatchedCount, 0);
    EXPECT_EQ(queueItems(m_account.id).back().matchedTransactionId, std::nullopt);
}

TEST_F(ImportStagingTest, CandidatesAtTheEdgeOfTheDateWindowAreFound) {
    // Five days before the statement's first line and after its last, and a stored day past the end
    // of its month ("2024-02-31", which is 2 March) that sorts as text before the window it lies in.
    const Transaction before = registerLine(m_account.id, LocalDate(2024, 3, 2), QStringLiteral("A"), dollars(-1));
    // Six days away, one too many. It has the same payee and amount as the line above it, so the
    // date alone rules it out.
    registerLine(m_account.id, LocalDate(2024, 3, 1), QStringLiteral("A"), dollars(-1));
    const Transaction rolled = registerLine(m_account.id, LocalDate(2024, 2, 31), QStringLiteral("C"), dollars(-3));
    const Transaction after = registerLine(m_account.id, LocalDate(2024, 4, 5), QStringLiteral("B"), dollars(-2));
    // The same limit at the other end: 31 March plus five days is 5 April, so 6 April is outside.
    registerLine(m_account.id, LocalDate(2024, 4, 6), QStringLiteral("B"), dollars(-2));
    stage({statementLine(LocalDate(2024, 3, 7), QStringLiteral("A"), dollars(-1)),
           statementLine(LocalDate(2024, 3, 7), QStringLiteral("C"), dollars(-3)),
           statementLine(LocalDate(2024, 3, 31), QStringLiteral("B"), dollars(-2))});
    const std::vector<ImportQueueItem> items = queueItems(m_account.id);
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].matchedTransactionId, before.id);
    // The payee is equal and the days are five apart, which still yields 0.8.
    EXPECT_EQ(items[0].matchConfidence, 0.8);
    // Read as 2 March, the stored date is five days before the 7th. A search by text alone would
    // miss it, because "2024-02-31" sorts before "2024-03-02".
    EXPECT_EQ(items[1].matchedTransactionId, rolled.id);
    EXPECT_EQ(items[2].matchedTransactionId, after.id);
}

} // namespace

TEST_F(ImportStagingTest, TheAccountsOfOneFileAreStagedTogetherOrNotAtAll) {
    const Account savings = createAccount(QStringLiteral("Savings"));
    const ParsedStatement checkingLines = statementOf(
        {statementLine(kDay, QStringLiteral("Grocer"), dollars(-42), QStringLiteral("C1")),
         statementLine(kDay, QStringLiteral("Streaming"), dollars(-10), QStringLiteral("C2"))});
    const ParsedStatement savingsLines =
        statementOf({statementLine(kDay, QStringLiteral("Interest"), dollars(3), QStringLiteral("S1"))});

    // Each statement is paired with its target account, and the results come back in the order of
    // the pairs.
    const std::vector<StageImportResult> results = m_imports.stageStatements(
        {{checkingLines, m_account.id}, {savingsLines, savings.id}}, QStringLiteral("download.ofx"));
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0].stagedCount, 2);
    EXPECT_EQ(results[0].batch.accountId, m_account.id);
    EXPECT_EQ(results[1].stagedCount, 1);
    EXPECT_EQ(results[1].batch.accountId, savings.id);
    // Accounts from one file get separate batches, so each batch belongs to a single account.
    EXPECT_NE(results[0].batch.id, results[1].batch.id);
    EXPECT_EQ(queueItems(m_account.id).size(), 2U);
    EXPECT_EQ(queueItems(savings.id).size(), 1U);

    // One bad target undoes the whole file: the checking lines of this second download stay out too.
    const ParsedStatement more =
        statementOf({statementLine(kDay, QStringLiteral("Bakery"), dollars(-4), QStringLiteral("C3"))});
    // The valid pair comes first, so its work must be undone when the second target turns out to
    // be missing.
    EXPECT_THROW((void)m_imports.stageStatements({{more, m_account.id}, {savingsLines, QStringLiteral("NOPE")}},
                                                 QStringLiteral("second.ofx")),
                 LedraError);
    // Still the two lines of the first download; C3 was not kept.
    EXPECT_EQ(queueItems(m_account.id).size(), 2U);
}
