/*
 * Drives the import review queue end to end: statement lines are staged into an account, then
 * edited, excluded, booked as new transactions or merged into existing register lines, and the
 * stored result is read back. Tests stage through the fixture, which hands back the queue items in
 * statement order, act on them through m_imports by item id, and compare queue rows and
 * transactions with what the database holds. An item leaves the pending state when it is accepted,
 * merged or excluded, and later calls on it are refused. Items must be staged after the register
 * lines they are meant to match, because the match is set at staging.
 */
#include "Services/Import/ImportService.h"

#include "ImportQueueFixture.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/LedgerService.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing;

namespace {

// Base date for the tests; other dates are mostly offsets from it, so kDay.addingDays(1) is stored
// as '2024-03-11' in the column test below.
constexpr LocalDate kDay(2024, 3, 10);

// Adds one default account and staging helpers to the shared queue fixture. Tests address staged
// items by index, so items[1] has to be the second line given to stage().
class ImportReviewQueueTest : public ImportQueueFixture {
protected:
    // GoogleTest runs this before each test, so every test starts with its own account. The name
    // is not arbitrary: the transfer test expects the payee 'Transfer from Checking' on the leg in
    // the other account.
    void SetUp() override { m_account = createAccount(QStringLiteral("Checking")); }

    // Stages the lines into the account and returns their items in statement order.
    std::vector<ImportQueueItem> stage(std::vector<ImportedTransaction> lines, const Account* account = nullptr) {
        // A null account means the default one. Staging and the lookup below must use the same id,
        // or the batch filter would find no items.
        const QString accountId = account ? account->id : m_account.id;
        // The batch id is kept because an account can already hold items from an earlier call, as
        // when a test stages twice into the same account.
        const QString batchId =
            m_imports.stageStatement(statementOf(std::move(lines)), accountId, QStringLiteral("s.ofx")).batch.id;
        std::vector<ImportQueueItem> items;
        // Filtering keeps the order in which queueItems returns the rows, and the tests' indexes
        // depend on that order matching the statement.
        for (const ImportQueueItem& item : queueItems(accountId))
            if (item.batchId == batchId)
                items.push_back(item);
        return items;
    }
    // at(0) throws when staging yields no item, which fails the test at once instead of reading
    // past the end of an empty vector.
    ImportQueueItem stageOne(ImportedTransaction line) { return stage({std::move(line)}).at(0); }

    // Counts rows of all accounts and statuses, so voided lines and the second leg of a transfer
    // are included. Tests compare it before and after an operation to show that nothing was
    // booked.
    std::int64_t transactionCount() { return rowCount("SELECT COUNT(*) FROM transactions"); }

    // Passes only if the operation throws a LedraError whose message equals the expected one. Any
    // other exception type is not caught here and surfaces as a GoogleTest failure.
    template <typename Operation> void expectRefused(const LedraError& expected, Operation&& operation) {
        try {
            operation();
            // Reached only when the operation returned normally. ADD_FAILURE records the failure
            // without ending the test, so the checks after this one still run.
            ADD_FAILURE() << "not refused: " << expected.what();
        } catch (const LedraError& error) {
            EXPECT_EQ(error.message(), expected.message());
        }
    }

    Account m_account;
};

// The expected order follows from the dates: two lines on 10 March, then 1 March, then 1 February.
// Four lines are staged first, one is excluded and one more is added, which leaves four pending in
// this account.
TEST_F(ImportReviewQueueTest, TheReviewListShowsPendingItemsNewestFirstWithWhatTheyReferTo) {
    const Account euros = createAccount(QStringLiteral("Euro Account"), QStringLiteral("EUR"));
    // Entered before staging, with the same day, payee and amount as the third statement line, so
    // that line gets a match to show in the review list.
    const Transaction typed = registerLine(m_account.id, kDay, QStringLiteral("Corner Shop"), dollars(-8));
    ImportedTransaction groceries = statementLine(kDay, QStringLiteral("Greengrocer"), dollars(-3));
    groceries.categoryName = QStringLiteral("groceries");
    const std::vector<ImportQueueItem> items =
        stage({statementLine(LocalDate(2024, 3, 1), QStringLiteral("Old"), dollars(-1)), groceries,
               statementLine(kDay, QStringLiteral("Corner Shop"), dollars(-8)),
               statementLine(LocalDate(2024, 3, 2), QStringLiteral("Left out"), dollars(-2))});
    m_imports.exclude(items[3].id);
    // Staged last but dated earliest. Its place at the end of the list shows that the order comes
    // from the statement date and not from the time of staging.
    const ImportQueueItem abroad = stageOne(statementLine(LocalDate(2024, 2, 1), QStringLiteral("Abroad"), dollars(-4)));
    (void)stage({statementLine(kDay.addingDays(1), QStringLiteral("Euro line"), dollars(-5))}, &euros);

    const std::vector<ImportReviewItem> list = m_imports.fetchPendingReviewItems(m_account.id);
    // An ASSERT rather than an EXPECT, because the indexing below would read out of bounds on a
    // shorter list.
    ASSERT_EQ(list.size(), 4U);
    // Same day: by id.
    const bool groceriesFirst = items[1].id < items[2].id;
    EXPECT_EQ(list[0].id(), groceriesFirst ? items[1].id : items[2].id);
    EXPECT_EQ(list[1].id(), groceriesFirst ? items[2].id : items[1].id);
    EXPECT_EQ(list[2].id(), items[0].id);
    EXPECT_EQ(list[3].id(), abroad.id);
    for (const ImportReviewItem& review : list) {
        EXPECT_EQ(review.accountName, QStringLiteral("Checking"));
        EXPECT_EQ(review.currencyCode, QStringLiteral("USD"));
    }
    const ImportReviewItem& grocer = list[groceriesFirst ? 0 : 1];
    const ImportReviewItem& matched = list[groceriesFirst ? 1 : 0];
    // The statement said just "groceries" in lower case; the label shows the full name of the
    // category it was resolved to, parent included.
    EXPECT_EQ(grocer.suggestedCategoryLabel, QStringLiteral("Food : Groceries"));
    EXPECT_EQ(grocer.matchedTransaction, std::nullopt);
    // Compares the whole transaction with the stored row, so the review item has to carry the
    // complete register line and not just its id.
    EXPECT_EQ(matched.matchedTransaction, storedTransaction(typed.id));

    // Without an account the list spans all accounts: the four from before plus the euro line.
    // That line is dated 11 March, a day after the next newest, so it comes first.
    const std::vector<ImportReviewItem> everywhere = m_imports.fetchPendingReviewItems(std::nullopt);
    ASSERT_EQ(everywhere.size(), 5U);
    EXPECT_EQ(everywhere[0].currencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(everywhere[0].accountName, QStringLiteral("Euro Account"));
}

// Watches the counts through one change: three pending items, then two after an exclusion, with
// exactly one delivery for each state.
TEST_F(ImportReviewQueueTest, PendingCountsAreObservedPerAccount) {
    const Account other = createAccount(QStringLiteral("Other"));
    const std::vector<ImportQueueItem> items = stage({statementLine(kDay, QStringLiteral("A"), dollars(-1)),
                                                      statementLine(kDay, QStringLiteral("B"), dollars(-2)),
                                                      statementLine(kDay, QStringLiteral("C"), dollars(-3))});
    // Leaves the other account with an excluded item and nothing pending. The expected hash below
    // has no entry for it, so an account without pending items is absent rather than listed with
    // zero.
    m_imports.exclude(stage({statementLine(kDay, QStringLiteral("D"), dollars(-4))}, &other).at(0).id);

    QObject context;
    std::vector<QHash<QString, std::int64_t>> values;
    std::vector<QString> errors;
    // The callbacks write to the vectors above by reference. Locals are destroyed in reverse
    // order, so the token declared here goes before the vectors and the context object.
    ObservationToken token = m_imports.observePendingCountsByAccount(
        &context, [&](const QHash<QString, std::int64_t>& v) { values.push_back(v); },
        [&](const QString& e) { errors.push_back(e); });
    // qWaitFor processes events until the condition holds or its timeout runs out, which lets a
    // delivery that comes through the event loop arrive. A direct check after the call could run
    // too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 1; }));
    EXPECT_EQ(values[0], (QHash<QString, std::int64_t>{{m_account.id, 3}}));

    m_imports.exclude(items[0].id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 2; }));
    EXPECT_EQ(values[1], (QHash<QString, std::int64_t>{{m_account.id, 2}}));
    EXPECT_TRUE(errors.empty());
}

// Sends both a category and a transfer account first, then the category alone, to show which one
// wins and that the loser is cleared. The amount is +25, which decides the kind once the item is
// no longer a transfer.
TEST_F(ImportReviewQueueTest, EditingAnItemKeepsEitherATransferAccountOrACategory) {
    const Account savings = createAccount(QStringLiteral("Savings"));
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    ImportedTransaction line = statementLine(kDay, QStringLiteral("RAW"), dollars(25));
    line.memo = QStringLiteral("old memo");
    const ImportQueueItem item = stageOne(line);

    // Given both targets, the transfer account wins and the category is dropped. Payee and memo
    // lose their surrounding white space, the line break included.
    m_imports.updateQueueItem(item.id, QStringLiteral("  To savings \n"), QStringLiteral(" moved "), groceries,
                              savings.id);
    ImportQueueItem edited = *queueItem(item.id);
    EXPECT_EQ(edited.cleanedPayee, QStringLiteral("To savings"));
    EXPECT_EQ(edited.memo, QStringLiteral("moved"));
    EXPECT_EQ(edited.kind, TransactionKind::transfer);
    EXPECT_EQ(edited.suggestedTransferAccountId, savings.id);
    EXPECT_EQ(edited.suggestedCategoryId, std::nullopt);

    // Dropping the transfer account brings the kind back to deposit, in line with the positive
    // amount, and lets the category through. A memo of blanks is stored as no memo.
    m_imports.updateQueueItem(item.id, QStringLiteral("Grocer"), QStringLiteral("  "), groceries, std::nullopt);
    edited = *queueItem(item.id);
    EXPECT_EQ(edited.kind, TransactionKind::deposit);
    EXPECT_EQ(edited.suggestedTransferAccountId, std::nullopt);
    EXPECT_EQ(edited.suggestedCategoryId, groceries);
    EXPECT_EQ(edited.memo, std::nullopt);
    // The edit changes the cleaned payee only; the statement's own text stays available as the raw
    // payee, which booking falls back on when the cleaned one is empty.
    EXPECT_EQ(edited.rawPayee, QStringLiteral("RAW"));
    EXPECT_EQ(edited.status, ImportQueueStatus::pending);

    expectRefused(LedraError::importItemNotFound(QStringLiteral("GONE")), [&] {
        m_imports.updateQueueItem(QStringLiteral("GONE"), QStringLiteral("x"), std::nullopt, std::nullopt, std::nullopt);
    });
}

// Follows one item from staging through an edit to a booked line, checking that number, memo,
// category and bank id all reach the ledger and that the kind follows the negative amount.
TEST_F(ImportReviewQueueTest, AcceptingBooksAClearedTransactionThroughTheLedger) {
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    ImportedTransaction line = statementLine(kDay, QStringLiteral("GREEN GROCER 12"), dollars(-30), QStringLiteral("F9"));
    line.number = QStringLiteral("118");
    line.memo = QStringLiteral("weekly");
    const ImportQueueItem item = stageOne(line);
    // A payee edited down to nothing books the statement's own text.
    m_imports.updateQueueItem(item.id, QStringLiteral("   "), QStringLiteral("weekly"), groceries, std::nullopt);

    const Transaction booked = m_imports.acceptAsNew(item.id);
    // The returned transaction must equal the row read back, so callers can use the return value
    // without fetching it again.
    EXPECT_EQ(storedTransaction(booked.id), booked);
    EXPECT_EQ(booked.accountId, m_account.id);
    EXPECT_EQ(booked.date, kDay);
    EXPECT_EQ(booked.number, QStringLiteral("118"));
    EXPECT_EQ(booked.payeeName, QStringLiteral("GREEN GROCER 12"));
    EXPECT_EQ(booked.memo, QStringLiteral("weekly"));
    EXPECT_EQ(booked.amount, dollars(-30));
    EXPECT_EQ(booked.kind, TransactionKind::withdrawal);
    EXPECT_EQ(booked.status, TransactionStatus::cleared);
    EXPECT_EQ(booked.categoryId, groceries);
    EXPECT_EQ(booked.fitid, QStringLiteral("F9"));
    const ImportQueueItem accepted = *queueItem(item.id);
    EXPECT_EQ(accepted.status, ImportQueueStatus::accepted);
    // After accepting, matchedTransactionId points to the newly booked transaction. Later tests
    // use this to find the line that an item became.
    EXPECT_EQ(accepted.matchedTransactionId, booked.id);
}

// Accepts two nearly identical lines. In the first, -30 and -20 add up to the line's -50 and the
// parts are kept; in the second the sum is -49.9999 and the line is booked whole under its own
// category.
TEST_F(ImportReviewQueueTest, SplitLinesAreKeptOnlyWhenTheyAddUpToTheLine) {
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    const QString apparel = categoryId(QStringLiteral("Clothing : Apparel"));
    // Just a starting value for the variable; the loop below replaces it with the Shoes category.
    // Hiding has to happen before staging and accepting, so that the split naming it finds it
    // hidden.
    Category shoes = *m_categories.fetchAllCategories(true).begin();
    for (const Category& c : m_categories.fetchAllCategories(true))
        if (c.id == categoryId(QStringLiteral("Clothing : Shoes")))
            shoes = c;
    shoes.isHidden = true;
    (void)m_categories.updateCategory(shoes);

    // The parameter is in ten-thousandths of a dollar, so -200'000 is -20.00 and -199'999 misses
    // it by the smallest unit the amount can hold.
    const auto splitLine = [&](std::int64_t secondRaw) {
        ImportedTransaction line = statementLine(kDay, QStringLiteral("Department Store"), dollars(-50));
        line.categoryName = QStringLiteral("Groceries");
        // One part names its category by full path in capitals, the other by its bare name. The
        // first resolves to Clothing : Apparel, so letter case does not matter.
        line.splits = {ImportedSplit{QStringLiteral("CLOTHING : APPAREL"), QStringLiteral("coat"), dollars(-30)},
                       ImportedSplit{QStringLiteral("Shoes"), std::nullopt, MoneyAmount::fromRaw(secondRaw)}};
        return stageOne(line);
    };

    const Transaction split = m_imports.acceptAsNew(splitLine(-200'000).id);
    const std::optional<TransactionWithSplits> stored = m_ledger.fetchTransaction(split.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->transaction.isSplit);
    // Once a line is split, its categories live on the parts, and the line-level "Groceries" is
    // not stored on the transaction.
    EXPECT_EQ(stored->transaction.categoryId, std::nullopt);
    ASSERT_EQ(stored->splits.size(), 2U);
    EXPECT_EQ(stored->splits[0].categoryId, apparel);
    EXPECT_EQ(stored->splits[0].memo, QStringLiteral("coat"));
    EXPECT_EQ(stored->splits[1].categoryId, std::nullopt); // a hidden category is not offered
    EXPECT_EQ(stored->splits[1].amount, dollars(-20));

    // With parts that do not add up, the line is still accepted rather than refused: it is booked
    // unsplit, without split rows, and the line-level category applies again.
    const Transaction unsplit = m_imports.acceptAsNew(splitLine(-199'999).id);
    EXPECT_FALSE(unsplit.isSplit);
    EXPECT_EQ(unsplit.categoryId, groceries);
    EXPECT_TRUE(m_ledger.fetchTransaction(unsplit.id)->splits.empty());
}

TEST_F(ImportReviewQueueTest, AcceptingIsOneWriteSoAFailureBooksNothing) {
    const ImportQueueItem item = stageOne(statementLine(kDay, QStringLiteral("Shop"), dollars(-5)));
    // The trigger makes SQLite abort an update that sets the item's status. Booking the
    // transaction itself is not blocked, so a count of 0 below shows that both steps share one
    // database transaction that was rolled back.
    execute("CREATE TRIGGER refuse_accept BEFORE UPDATE OF status ON import_queue_items "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW((void)m_imports.acceptAsNew(item.id));
    EXPECT_EQ(transactionCount(), 0);
    EXPECT_EQ(queueItem(item.id)->status, ImportQueueStatus::pending);
}

// One row of the merge table: the first group of fields describes the register line before the
// merge, the expected group the same line afterwards. The statement side is the same in each case
// except for its date and bank id.
struct MergeCase {
    const char* name;
    TransactionStatus status;
    std::optional<QString> category; // full name
    std::optional<QString> memo;
    std::optional<QString> fitid;
    TransactionStatus expectedStatus;
    std::optional<QString> expectedCategory;
    std::optional<QString> expectedMemo;
    std::optional<QString> expectedFitid;
};

// Covers three register lines: one with all fields filled, one bare and one reconciled. Filled
// fields win over the statement, empty ones are taken from it, and the status moves up to cleared
// but not down from reconciled.
TEST_F(ImportReviewQueueTest, MergingFillsOnlyWhatTheRegisterLineLacks) {
    const QString apparel = QStringLiteral("Clothing : Apparel");
    const QString groceries = QStringLiteral("Food : Groceries");
    const std::vector<MergeCase> cases = {
        {"an unreconciled line keeps its own", TransactionStatus::unreconciled, apparel, QStringLiteral("mine"),
         QStringLiteral("OLD"), TransactionStatus::cleared, apparel, QStringLiteral("mine"), QStringLiteral("OLD")},
        {"a bare line takes the statement's", TransactionStatus::cleared, std::nullopt, std::nullopt, std::nullopt,
         TransactionStatus::cleared, groceries, QStringLiteral("from bank"), QStringLiteral("NEW1")},
        {"a reconciled line stays reconciled", TransactionStatus::reconciled, std::nullopt, std::nullopt, std::nullopt,
         TransactionStatus::reconciled, groceries, QStringLiteral("from bank"), QStringLiteral("NEW2")},
    };
    // Counts the cases and serves twice: it spaces the dates and numbers the bank ids. It is
    // raised where the bank id is built, after the date has been computed, so case 1 uses 20 March
    // and NEW1.
    int n = 0;
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one account, payee and amount. Ten days between them keeps each
        // statement line, dated one day after its own register line, nearest to that line.
        const LocalDate date = kDay.addingDays(10 * n);
        TransactionDraft draft;
        draft.accountId = m_account.id;
        draft.date = date;
        draft.payeeName = QStringLiteral("Typed Payee");
        draft.amount = dollars(-12);
        draft.status = c.status;
        draft.categoryId = c.category ? std::optional<QString>(categoryId(*c.category)) : std::nullopt;
        draft.memo = c.memo;
        draft.fitid = c.fitid;
        const Transaction typed = m_ledger.saveTransaction(draft);

        // Stored and merged trimmed.
        ImportedTransaction line = statementLine(date.addingDays(1), QStringLiteral("BANK TEXT"), dollars(-12),
                                                 QStringLiteral(" NEW%1 ").arg(n++));
        line.memo = QStringLiteral("  from bank ");
        line.categoryName = groceries;
        const ImportQueueItem item = stageOne(line);
        // A register line that already carries a bank id is not proposed as a match, so the first
        // case has none. The merge below still works there because it names the target explicitly.
        ASSERT_EQ(item.matchedTransactionId, c.fitid ? std::nullopt : std::optional<QString>(typed.id));

        const Transaction merged = m_imports.matchAndMerge(item.id, typed.id);
        EXPECT_EQ(storedTransaction(typed.id), merged);
        EXPECT_EQ(merged.status, c.expectedStatus);
        EXPECT_EQ(merged.categoryId,
                  c.expectedCategory ? std::optional<QString>(categoryId(*c.expectedCategory)) : std::nullopt);
        EXPECT_EQ(merged.memo, c.expectedMemo);
        EXPECT_EQ(merged.fitid, c.expectedFitid);
        // Date, payee and amount stay as entered, although the statement line is dated a day later
        // and reads "BANK TEXT".
        EXPECT_EQ(merged.date, date);
        EXPECT_EQ(merged.payeeName, QStringLiteral("Typed Payee"));
        EXPECT_EQ(merged.amount, dollars(-12));
        const ImportQueueItem done = *queueItem(item.id);
        EXPECT_EQ(done.status, ImportQueueStatus::merged);
        // Even in the case staged without a match, the item ends up pointing to the transaction it
        // was merged into.
        EXPECT_EQ(done.matchedTransactionId, typed.id);
    }
}

// Uses a statement line with a category against a register line that is a transfer, the one kind
// of line here whose empty category must stay empty in a merge.
TEST_F(ImportReviewQueueTest, MergingIntoATransferNeverSetsACategory) {
    const Account savings = createAccount(QStringLiteral("Savings"));
    TransactionDraft draft;
    draft.accountId = m_account.id;
    draft.date = kDay;
    draft.payeeName = QStringLiteral("Transfer");
    draft.amount = dollars(-100);
    draft.kind = TransactionKind::transfer;
    draft.transferAccountId = savings.id;
    const Transaction transfer = m_ledger.saveTransaction(draft);
    ImportedTransaction line = statementLine(kDay, QStringLiteral("ONLINE TRANSFER"), dollars(-100));
    line.categoryName = QStringLiteral("Groceries");
    const ImportQueueItem item = stageOne(line);
    // Guards the check that follows: if the item had no suggested category, the missing category
    // after the merge would prove nothing.
    ASSERT_TRUE(item.suggestedCategoryId);

    // With no target given, the merge uses the match found at staging; the next check confirms
    // that this was the transfer.
    const Transaction merged = m_imports.matchAndMerge(item.id, std::nullopt);
    EXPECT_EQ(merged.id, transfer.id);
    EXPECT_EQ(merged.categoryId, std::nullopt);
    EXPECT_EQ(merged.status, TransactionStatus::cleared);
}

// Tries no target, an unknown id, a line in another account and a voided line. Each is refused as
// a transaction not found, and the item stays pending so it can still be decided.
TEST_F(ImportReviewQueueTest, AMergeNeedsALiveTargetInTheItemsAccount) {
    const Account other = createAccount(QStringLiteral("Other"));
    // Agrees with the statement line in day, payee and amount, so the account is the only thing
    // that rules it out.
    const Transaction elsewhere = registerLine(other.id, kDay, QStringLiteral("Shop"), dollars(-5));
    const Transaction voided = registerLine(m_account.id, kDay.addingDays(-20), QStringLiteral("Shop"), dollars(-5));
    (void)m_ledger.setVoid(voided.id, true);
    const ImportQueueItem item = stageOne(statementLine(kDay, QStringLiteral("Shop"), dollars(-5)));
    // Neither candidate may have been matched at staging; otherwise the first refusal below, which
    // relies on the item having no match, would not occur.
    ASSERT_EQ(item.matchedTransactionId, std::nullopt);

    expectRefused(LedraError::transactionNotFound(QStringLiteral("none")),
                  [&] { (void)m_imports.matchAndMerge(item.id, std::nullopt); });
    expectRefused(LedraError::transactionNotFound(QStringLiteral("MISSING")),
                  [&] { (void)m_imports.matchAndMerge(item.id, QStringLiteral("MISSING")); });
    expectRefused(LedraError::transactionNotFound(elsewhere.id),
                  [&] { (void)m_imports.matchAndMerge(item.id, elsewhere.id); });
    expectRefused(LedraError::transactionNotFound(voided.id), [&] { (void)m_imports.matchAndMerge(item.id, voided.id); });
    EXPECT_EQ(queueItem(item.id)->status, ImportQueueStatus::pending);
    EXPECT_EQ(storedTransaction(elsewhere.id), elsewhere);
    // The target is invalid here as well, yet the error names the item, so the item is looked up
    // before the target.
    expectRefused(LedraError::importItemNotFound(QStringLiteral("GONE")),
                  [&] { (void)m_imports.matchAndMerge(QStringLiteral("GONE"), elsewhere.id); });
}

// Both items get a match at staging, and the matched lines are then taken away, one by voiding and
// one by deleting. The stored match must therefore be checked again when it is used.
TEST_F(ImportReviewQueueTest, AMatchVoidedOrDeletedSinceStagingCountsAsNone) {
    const Transaction toVoid = registerLine(m_account.id, kDay, QStringLiteral("Cafe"), dollars(-4));
    const Transaction toDelete = registerLine(m_account.id, kDay, QStringLiteral("Diner"), dollars(-9));
    const std::vector<ImportQueueItem> items = stage({statementLine(kDay, QStringLiteral("Cafe"), dollars(-4)),
                                                      statementLine(kDay, QStringLiteral("Diner"), dollars(-9))});
    ASSERT_EQ(items[0].matchedTransactionId, toVoid.id);
    ASSERT_EQ(items[1].matchedTransactionId, toDelete.id);
    (void)m_ledger.setVoid(toVoid.id, true);
    m_ledger.deleteTransaction(toDelete.id);

    for (const ImportReviewItem& review : m_imports.fetchPendingReviewItems(m_account.id))
        EXPECT_EQ(review.matchedTransaction, std::nullopt);
    // The two refusals differ: after voiding, the error names the voided transaction, while after
    // deletion it is the one an item without any match gets.
    expectRefused(LedraError::transactionNotFound(toVoid.id),
                  [&] { (void)m_imports.matchAndMerge(items[0].id, std::nullopt); });
    expectRefused(LedraError::transactionNotFound(QStringLiteral("none")),
                  [&] { (void)m_imports.matchAndMerge(items[1].id, std::nullopt); });

    // The result lists booked items first and merged ones second. With both matches gone, the two
    // items are booked as new instead of failing the whole run.
    EXPECT_EQ(m_imports.acceptAllPending(m_account.id), (AcceptAllPendingResult{2, 0}));
    EXPECT_EQ(storedTransaction(toVoid.id)->status, TransactionStatus::voided);
    // Exactly the two newly booked lines are cleared; the voided line keeps its status and the
    // deleted one is gone.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM transactions WHERE status = 'cleared'"), 2);
}

// Brings one item into each decided state, then tries every single-item operation on each of them.
TEST_F(ImportReviewQueueTest, ADecidedItemCannotBeDecidedAgain) {
    const Transaction typed = registerLine(m_account.id, kDay, QStringLiteral("Typed"), dollars(-7));
    const std::vector<ImportQueueItem> items = stage({statementLine(kDay, QStringLiteral("Booked"), dollars(-6)),
                                                      statementLine(kDay, QStringLiteral("Typed"), dollars(-7)),
                                                      statementLine(kDay, QStringLiteral("Dropped"), dollars(-8))});
    (void)m_imports.acceptAsNew(items[0].id);
    (void)m_imports.matchAndMerge(items[1].id, std::nullopt);
    m_imports.exclude(items[2].id);
    // Taken after the three decisions, so the comparison at the end covers only the refused calls.
    const std::int64_t transactions = transactionCount();
    const std::optional<Transaction> typedAfterMerge = storedTransaction(typed.id);

    for (const ImportQueueItem& item : items) {
        const ImportQueueItem decided = *queueItem(item.id);
        SCOPED_TRACE(caseName(decided.status).toStdString());
        const LedraError refusal = LedraError::importItemNotFound(item.id);
        expectRefused(refusal, [&] { (void)m_imports.acceptAsNew(item.id); });
        // Names an existing line in the right account, so the refusal can come only from the state
        // of the item.
        expectRefused(refusal, [&] { (void)m_imports.matchAndMerge(item.id, typed.id); });
        expectRefused(refusal, [&] { m_imports.exclude(item.id); });
        expectRefused(refusal, [&] {
            m_imports.updateQueueItem(item.id, QStringLiteral("Late edit"), std::nullopt, std::nullopt, std::nullopt);
        });
        // Compares the full item, which also catches a refused edit that changed the payee before
        // failing.
        EXPECT_EQ(queueItem(item.id), decided);
    }
    EXPECT_EQ(transactionCount(), transactions);
    EXPECT_EQ(storedTransaction(typed.id), typedAfterMerge);
    EXPECT_EQ(m_imports.acceptAllPending(std::nullopt), (AcceptAllPendingResult{0, 0}));
}

// One line matches the register and two do not, giving two booked and one merged. A pending item
// in another account checks that the run stays within the account it was given.
TEST_F(ImportReviewQueueTest, AcceptingAllMergesMatchesAndBooksTheRest) {
    const Account other = createAccount(QStringLiteral("Other"));
    const Transaction typed = registerLine(m_account.id, kDay, QStringLiteral("Typed"), dollars(-7));
    const std::vector<ImportQueueItem> items = stage({statementLine(kDay, QStringLiteral("Typed"), dollars(-7)),
                                                      statementLine(kDay, QStringLiteral("New A"), dollars(-1)),
                                                      statementLine(kDay.addingDays(-3), QStringLiteral("New B"), dollars(2))});
    const ImportQueueItem untouched = stage({statementLine(kDay, QStringLiteral("Other line"), dollars(-3))}, &other).at(0);

    EXPECT_EQ(m_imports.acceptAllPending(m_account.id), (AcceptAllPendingResult{2, 1}));
    EXPECT_EQ(queueItem(items[0].id)->status, ImportQueueStatus::merged);
    EXPECT_EQ(storedTransaction(typed.id)->status, TransactionStatus::cleared);
    // Finds each booked transaction through its item and compares the amounts, so the lines cannot
    // have been swapped between items.
    for (const ImportQueueItem& item : {items[1], items[2]}) {
        const ImportQueueItem accepted = *queueItem(item.id);
        EXPECT_EQ(accepted.status, ImportQueueStatus::accepted);
        ASSERT_TRUE(accepted.matchedTransactionId);
        EXPECT_EQ(storedTransaction(*accepted.matchedTransactionId)->amount, item.amount);
    }
    EXPECT_EQ(queueItem(untouched.id)->status, ImportQueueStatus::pending);
    // A second run finds nothing pending and books nothing, so repeating the call does not
    // duplicate transactions.
    EXPECT_EQ(m_imports.acceptAllPending(m_account.id), (AcceptAllPendingResult{0, 0}));
}

// Every column of what Accept All books, as SQL quotes it (so its storage class shows with its
// value): a plain line with a payee beyond ASCII, a split line with its parts, and a transfer with
// the leg it adds to the other account. Ids and instants are checked for their form, then named;
// amounts are in ten-thousandths.
TEST_F(ImportReviewQueueTest, AcceptingAllStoresEveryColumnInItsStoredForm) {
    const Account savings = createAccount(QStringLiteral("Savings"));
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    ImportedTransaction plain =
        statementLine(kDay, QStringLiteral("Caf\u00e9 Z\u00fcrich"), MoneyAmount::cents(-450), QStringLiteral("F1"));
    plain.number = QStringLiteral("1001");
    ImportedTransaction split = statementLine(kDay, QStringLiteral("Department Store"), dollars(-50), QStringLiteral("F2"));
    // The parts add up to the line's -50, which they must for the split to be kept. The second has
    // neither category nor memo, to show how empty values are stored.
    split.splits = {ImportedSplit{QStringLiteral("Groceries"), QStringLiteral("bread"), dollars(-30)},
                    ImportedSplit{std::nullopt, std::nullopt, dollars(-20)}};
    const ImportedTransaction transfer =
        statementLine(kDay.addingDays(1), QStringLiteral("To savings"), dollars(-100), QStringLiteral("F3"));
    const std::vector<ImportQueueItem> items = stage({plain, split, transfer});
    m_imports.updateQueueItem(items[0].id, plain.payee, QStringLiteral("flat white"), groceries, std::nullopt);
    // Setting a transfer account turns the third item into a transfer; accepting it also creates
    // the opposite leg in savings. That leg does not count as an item, so the result below is 3
    // and not 4.
    m_imports.updateQueueItem(items[2].id, transfer.payee, std::nullopt, std::nullopt, savings.id);
    ASSERT_EQ(m_imports.acceptAllPending(m_account.id), (AcceptAllPendingResult{3, 0}));

    // Matches a version 4 UUID in capitals: the third group starts with 4, the fourth with 8, 9, A
    // or B. The apostrophes belong to the pattern because SQL quote() puts them around text.
    const QRegularExpression uuid(QStringLiteral("^'[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}'$"));
    const QRegularExpression instant(QStringLiteral("^'\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}'$"));
    // The quoted columns of each row the query selects, its ids and instants checked and replaced
    // by what they name.
    const auto storedRows = [&](const char* columns, const QString& query, const QString& key) {
        const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(columns), query);
        return m_writer->read([&](Connection& c) {
            std::vector<QStringList> rows;
            Statement statement = c.prepareUncached(sql);
            statement.bindAll({key});
            while (statement.step()) {
                QStringList row;
                for (int i = 0; i < statement.columnCount(); ++i)
                    row << statement.columnText(i);
                rows.push_back(row);
            }
            return rows;
        });
    };
    // The order matters: storedLine reads id at index 0, created_at at 19 and updated_at at 20,
    // and the expected rows list their values in this same order. A column added in between shifts
    // them all.
    const char* lineColumns =
        "quote(id), quote(account_id), quote(date), quote(number), quote(payee_id), quote(payee_name), "
        "quote(category_id), quote(classification_id), quote(memo), quote(amount), quote(kind), quote(status), "
        "quote(transfer_account_id), quote(transfer_transaction_id), quote(reconciliation_id), quote(fitid), "
        "quote(is_split), quote(is_reimbursable), quote(expense_report_id), quote(created_at), quote(updated_at)";
    const auto storedLine = [&](const QString& id) {
        const std::vector<QStringList> rows = storedRows(lineColumns, QStringLiteral("transactions WHERE id = ?1"), id);
        // Returns an empty list instead of calling front() on no rows; the comparison in the
        // caller then fails too, without a crash.
        if (rows.size() != 1) {
            ADD_FAILURE() << "no line " << id.toStdString();
            return QStringList();
        }
        QStringList row = rows.front();
        EXPECT_TRUE(uuid.match(row[0]).hasMatch()) << row[0].toStdString();
        EXPECT_TRUE(instant.match(row[19]).hasMatch()) << row[19].toStdString();
        EXPECT_EQ(row[20], row[19]) << "a new line is changed when it is made";
        // Ids and times differ from run to run, so once their form is checked they are replaced by
        // fixed words and the whole row can be compared with a literal list.
        row[0] = QStringLiteral("ID");
        row[19] = row[20] = QStringLiteral("NOW");
        return row;
    };
    // Only adds the surrounding apostrophes. SQL quote() also doubles apostrophes inside a text,
    // so values passed here must not contain any.
    const auto quote = [](const QString& text) { return QStringLiteral("'%1'").arg(text); };
    const auto payeeId = [&](const QString& name) {
        return quote(m_writer->read([&](Connection& c) {
            return c.fetchOne("SELECT id FROM payees WHERE name = ?1", {name})->text(u"id").value_or(QString());
        }));
    };
    const auto lineOf = [&](const ImportQueueItem& item) { return *queueItem(item.id)->matchedTransactionId; };

    // -450 cents is -4.50, stored as -45000 ten-thousandths. Numbers appear without apostrophes,
    // so an amount stored as text would show up as a difference.
    EXPECT_EQ(storedLine(lineOf(items[0])),
              (QStringList{"ID", quote(m_account.id), "'2024-03-10'", "'1001'", payeeId(plain.payee),
                           quote(plain.payee), quote(groceries), "NULL", "'flat white'", "-45000", "'withdrawal'",
                           "'cleared'", "NULL", "NULL", "NULL", "'F1'", "0", "0", "NULL", "NOW", "NOW"}));

    const QString splitLineId = lineOf(items[1]);
    // The split flag is 1 and the category NULL, since the categories are on the parts.
    EXPECT_EQ(storedLine(splitLineId),
              (QStringList{"ID", quote(m_account.id), "'2024-03-10'", "NULL", payeeId(split.payee),
                           "'Department Store'", "NULL", "NULL", "NULL", "-500000", "'withdrawal'", "'cleared'", "NULL",
                           "NULL", "NULL", "'F2'", "1", "0", "NULL", "NOW", "NOW"}));
    std::vector<QStringList> parts =
        storedRows("quote(id), quote(transaction_id), quote(sort_order), quote(category_id), quote(classification_id), "
                   "quote(memo), quote(amount), quote(tax_related), quote(is_reimbursable), quote(expense_report_id)",
                   QStringLiteral("transaction_splits WHERE transaction_id = ?1 ORDER BY sort_order"), splitLineId);
    for (QStringList& part : parts) {
        EXPECT_TRUE(uuid.match(part[0]).hasMatch()) << part[0].toStdString();
        part[0] = QStringLiteral("ID");
    }
    // sort_order starts at 0 and follows the order in the statement. The part amounts, -300000 and
    // -200000, add up to the line's -500000.
    EXPECT_EQ(parts, (std::vector<QStringList>{
                         {"ID", quote(splitLineId), "0", quote(groceries), "NULL", "'bread'", "-300000", "0", "0", "NULL"},
                         {"ID", quote(splitLineId), "1", "NULL", "NULL", "NULL", "-200000", "0", "0", "NULL"}}));

    const QString transferId = lineOf(items[2]);
    const QString legId = storedTransaction(transferId)->transferTransactionId.value_or(QString());
    // A transfer keeps its payee text but gets no payee id, and it refers both to the other
    // account and to the other leg.
    EXPECT_EQ(storedLine(transferId),
              (QStringList{"ID", quote(m_account.id), "'2024-03-11'", "NULL", "NULL", "'To savings'", "NULL", "NULL",
                           "NULL", "-1000000", "'transfer'", "'cleared'", quote(savings.id), quote(legId), "NULL", "'F3'",
                           "0", "0", "NULL", "NOW", "NOW"}));
    // The leg mirrors the transfer: opposite sign, same date, references pointing back. It is
    // unreconciled and has no bank id, as the statement line belongs to the other side.
    EXPECT_EQ(storedLine(legId),
              (QStringList{"ID", quote(savings.id), "'2024-03-11'", "NULL", "NULL", "'Transfer from Checking'", "NULL",
                           "NULL", "NULL", "1000000", "'transfer'", "'unreconciled'", quote(m_account.id),
                           quote(transferId), "NULL", "NULL", "0", "0", "NULL", "NOW", "NOW"}));
}

// Accept All remembers the payees of a batch once, at its end: each as booking its lines one after
// the other would leave it.
TEST_F(ImportReviewQueueTest, AcceptingAllRemembersEachPayeeAsBookingItsLinesInTurnWould) {
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    const QString coffee = categoryId(QStringLiteral("Dining & Entertainment : Coffee Shops"));
    TransactionDraft known;
    known.accountId = m_account.id;
    known.date = kDay.addingDays(-60);
    known.payeeName = QStringLiteral("Corner Grocery");
    known.categoryId = groceries;
    known.memo = QStringLiteral("weekly");
    known.amount = dollars(-10);
    known.kind = TransactionKind::withdrawal;
    // Creates the payee with groceries, "weekly" and -10 as its defaults, so the batch has
    // something to overwrite or keep.
    const Transaction typed = m_ledger.saveTransaction(known);
    const std::vector<ImportQueueItem> items = stage({statementLine(kDay, QStringLiteral("A"), dollars(-5)),
                                                      statementLine(kDay, QStringLiteral("B"), dollars(-6)),
                                                      statementLine(kDay, QStringLiteral("C"), dollars(-1)),
                                                      statementLine(kDay, QStringLiteral("D"), dollars(-2))});
    // Traced for this payee: line A sets the memo to "card" and the amount to -5 and, having no
    // category, leaves groceries. Line B then sets coffee and -6 and, having no memo, leaves
    // "card".
    m_imports.updateQueueItem(items[0].id, QStringLiteral("CORNER GROCERY"), QStringLiteral("card"), std::nullopt,
                              std::nullopt);
    m_imports.updateQueueItem(items[1].id, QStringLiteral("corner grocery"), std::nullopt, coffee, std::nullopt);
    m_imports.updateQueueItem(items[2].id, QStringLiteral("Night Owl"), QStringLiteral("late"), groceries,
                              std::nullopt);
    m_imports.updateQueueItem(items[3].id, QStringLiteral("Night Owl"), std::nullopt, std::nullopt, std::nullopt);

    EXPECT_EQ(m_imports.acceptAllPending(m_account.id), (AcceptAllPendingResult{4, 0}));
    std::vector<Transaction> booked;
    // Collected in item order, so booked[1] and booked[3] are the last lines of the two payees,
    // whose times are compared below.
    for (const ImportQueueItem& item : items)
        booked.push_back(*storedTransaction(*queueItem(item.id)->matchedTransactionId));
    const std::vector<Payee> payees = m_writer->read([](Connection& c) {
        std::vector<Payee> result;
        for (const SqlRow& row : c.fetchAll("SELECT * FROM payees ORDER BY normalized_name"))
            result.push_back(Payee::fromRow(row));
        return result;
    });
    // Three spellings of the grocery differ only in case and share one payee, and both Night Owl
    // lines share another. Sorting by normalized name puts the grocery first.
    ASSERT_EQ(payees.size(), 2U);
    const Payee& corner = payees[0];
    EXPECT_EQ(corner.id, typed.payeeId);
    EXPECT_EQ(corner.name, QStringLiteral("corner grocery")) << "the form booked last";
    EXPECT_EQ(corner.defaultCategoryId, coffee);
    EXPECT_EQ(corner.defaultMemo, QStringLiteral("card")) << "kept when a later line has none";
    EXPECT_EQ(corner.defaultAmount, dollars(-6));
    // The time of last use is that of the payee's last line in the batch, not a separate one taken
    // when the payees are written.
    EXPECT_EQ(corner.lastUsedAt, booked[1].updatedAt);
    const Payee& owl = payees[1];
    EXPECT_EQ(owl.name, QStringLiteral("Night Owl"));
    EXPECT_EQ(owl.defaultCategoryId, groceries) << "kept when a later line has none";
    EXPECT_EQ(owl.defaultMemo, QStringLiteral("late"));
    EXPECT_EQ(owl.defaultAmount, dollars(-2));
    EXPECT_EQ(owl.lastUsedAt, booked[3].updatedAt);
    for (size_t i = 0; i < booked.size(); ++i)
        EXPECT_EQ(booked[i].payeeId, i < 2 ? corner.id : owl.id) << "line " << i;
}

// Mixes a merge, a plain booking and a line that must fail, so that a partial run would leave a
// visible trace in the register or the queue.
TEST_F(ImportReviewQueueTest, AcceptingAllIsAllOrNothing) {
    const Transaction typed = registerLine(m_account.id, kDay, QStringLiteral("Typed"), dollars(-7));
    const std::vector<ImportQueueItem> items = stage({statementLine(kDay, QStringLiteral("Typed"), dollars(-7)),
                                                      statementLine(kDay, QStringLiteral("Fine"), dollars(-1)),
                                                      statementLine(kDay.addingDays(1), QStringLiteral("Bad"), dollars(-2))});
    // A transfer into its own account is refused by the ledger.
    m_imports.updateQueueItem(items[2].id, QStringLiteral("Bad"), std::nullopt, std::nullopt, m_account.id);
    const std::int64_t transactions = transactionCount();

    expectRefused(LedraError::selfTransferNotAllowed(), [&] { (void)m_imports.acceptAllPending(std::nullopt); });
    EXPECT_EQ(transactionCount(), transactions);
    // Compares the matched line in full: it must not have been cleared, even though merging it on
    // its own would have succeeded.
    EXPECT_EQ(storedTransaction(typed.id), typed);
    for (const ImportQueueItem& item : items)
        EXPECT_EQ(queueItem(item.id)->status, ImportQueueStatus::pending);
}

} // namespace
