/*
 * Edits lines through m_ledger, singly and in bulk, and checks the stored rows after status
 * changes, toggling, voiding, deleting and moving, then checks the list of recent lines. The tests
 * save drafts through the fixture, call the ledger, and compare its return value or count with
 * what stored() reads back. Reconciled lines and a damaged pair are written with SQL through
 * craft(), behind any Transaction already held, so such a line has to be read again before whole
 * values are compared. Bulk calls skip the lines they cannot change and count the rest, while
 * single-line calls throw on an unknown id.
 */
#include "LedgerFixture.h"

#include <set>

namespace ledra::testing {
namespace {

class LedgerLinesTest : public LedgerFixture {
protected:
    // The status travels in the draft, so the ledger itself saves a cleared or void line.
    // Reconciled lines start out unreconciled here and then go through reconcile(), which adds the
    // reconciliation row as well.
    Transaction saveWithStatus(TransactionStatus status, MoneyAmount amount = cents(-100)) {
        TransactionDraft d = draft(m_checking, amount);
        d.status = status;
        return save(d);
    }

    // Marks the line reconciled on a statement of its account, as the reconciliation would.
    void reconcile(const Transaction& line, const QString& status = QStringLiteral("reconciled")) {
        // An id built from the line's own id gives each line its own statement, so several lines
        // can be reconciled in one test, and a test can work out the expected id again as "R-"
        // plus the line's id.
        const QString reconciliationId = QStringLiteral("R-") + line.id;
        // The reconciliation row is written first, so that the line never points at a row that is
        // not there yet.
        craft("INSERT INTO reconciliations (id, account_id, statement_date, starting_balance, ending_balance, "
              "completed_at) VALUES (?1, ?2, '2024-03-31', 0, 0, '2024-04-01 10:00:00.000')",
              {reconciliationId, line.accountId});
        // The status is plain text, which lets a caller pair "void" with a reconciliation link.
        // The caller's Transaction is not updated and still shows the old status and no link.
        craft("UPDATE transactions SET status = ?1, reconciliation_id = ?2 WHERE id = ?3",
              {status, reconciliationId, line.id});
    }

    // Member initialisers run after the LedgerFixture base is built, so makeAccount can be called
    // here. GoogleTest builds a new fixture object for each test, which gives each test its own
    // three accounts.
    Account m_checking = makeAccount(QStringLiteral("Checking"));
    Account m_savings = makeAccount(QStringLiteral("Savings"));
    Account m_brokerage = makeAccount(QStringLiteral("Brokerage"));
};

TEST_F(LedgerLinesTest, BulkStatusChangesTouchOnlyUnreconciledAndClearedLines) {
    const Transaction open = saveWithStatus(TransactionStatus::unreconciled);
    const Transaction cleared = saveWithStatus(TransactionStatus::cleared);
    const Transaction reconciledLine = saveWithStatus(TransactionStatus::unreconciled);
    reconcile(reconciledLine);
    const Transaction voided = saveWithStatus(TransactionStatus::voided);
    // Read again because reconcile() changed the row after reconciledLine was returned.
    const Transaction reconciled = stored(reconciledLine.id);

    // Of the three ids only the open line counts: one is already cleared, and the reconciled one
    // is left alone.
    EXPECT_EQ(m_ledger.setTransactionsStatus({open.id, cleared.id, reconciled.id}, TransactionStatus::cleared), 1);
    EXPECT_EQ(stored(open.id).status, TransactionStatus::cleared);
    EXPECT_EQ(stored(cleared.id), cleared) << "an unchanged line keeps its updatedAt";
    EXPECT_EQ(stored(reconciled.id), reconciled);

    const QSet<QString> all{open.id, cleared.id, reconciled.id, voided.id};
    // Reconciled and void are refused as targets for every line of the set, including the two that
    // are cleared by now and could otherwise change.
    EXPECT_EQ(m_ledger.setTransactionsStatus(all, TransactionStatus::reconciled), 0);
    EXPECT_EQ(m_ledger.setTransactionsStatus(all, TransactionStatus::voided), 0);
    EXPECT_EQ(m_ledger.setTransactionsStatus({}, TransactionStatus::cleared), 0);
    EXPECT_EQ(stored(reconciled.id), reconciled);
    EXPECT_EQ(stored(voided.id), voided);

    // Both open and cleared hold the cleared status here, so two lines change. The void line and
    // the unknown id are passed over without an error.
    EXPECT_EQ(m_ledger.setTransactionsStatus({open.id, cleared.id, voided.id, QStringLiteral("NOPE")},
                                             TransactionStatus::unreconciled),
              2);
    EXPECT_EQ(stored(cleared.id).status, TransactionStatus::unreconciled);
}

TEST_F(LedgerLinesTest, ToggleClearedFlipsOpenLinesAndReturnsOthersUntouched) {
    const Transaction pairLeg = save(transfer(m_checking, m_savings, cents(-2500)));
    Transaction toggled = m_ledger.toggleCleared(pairLeg.id);
    EXPECT_EQ(toggled.status, TransactionStatus::cleared);
    // Whole values are compared, so the returned line has to be the row as written, not the row as
    // it was before the toggle.
    EXPECT_EQ(stored(pairLeg.id), toggled);
    EXPECT_EQ(stored(*pairLeg.transferTransactionId).status, TransactionStatus::unreconciled) << "the other leg stays";
    toggled = m_ledger.toggleCleared(pairLeg.id);
    EXPECT_EQ(toggled.status, TransactionStatus::unreconciled);

    const Transaction voided = saveWithStatus(TransactionStatus::voided);
    const Transaction reconciledLine = saveWithStatus(TransactionStatus::unreconciled);
    reconcile(reconciledLine);
    // The reconciled line is read again for the list, since the copy from save() predates
    // reconcile(). Full equality also shows that nothing, not even updatedAt, was written.
    for (const Transaction& untouched : {voided, stored(reconciledLine.id)}) {
        EXPECT_EQ(m_ledger.toggleCleared(untouched.id), untouched);
        EXPECT_EQ(stored(untouched.id), untouched);
    }

    const std::optional<LedraError> error = ledraErrorOf([&] { m_ledger.toggleCleared(QStringLiteral("NOPE")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(), QStringLiteral("Transaction not found (NOPE)."));
}

TEST_F(LedgerLinesTest, VoidingActsOnBothLegsAndUnvoidingKeepsTheLink) {
    const Transaction leg = save(transfer(m_checking, m_savings, cents(-2500)));
    const QString otherId = *leg.transferTransactionId;
    // Each leg gets a reconciliation of its own, so voiding one leg has two links to drop, not
    // just that of the leg it was given.
    reconcile(leg);
    reconcile(stored(otherId));

    const Transaction voided = m_ledger.setVoid(leg.id, true);
    EXPECT_EQ(voided, stored(leg.id));
    for (const QString& id : {leg.id, otherId}) {
        EXPECT_EQ(stored(id).status, TransactionStatus::voided);
        EXPECT_EQ(stored(id).reconciliationId, std::nullopt);
        // The magnitude is compared so that one expected value serves both legs, whichever sign
        // each carries.
        EXPECT_EQ(stored(id).amount.magnitude(), cents(2500)) << "a void line keeps its amount";
    }
    // The pair was voided through one leg and is restored through the other, so either id has to
    // reach both rows. They come back unreconciled, not with the reconciled status they had
    // before.
    m_ledger.setVoid(otherId, false);
    EXPECT_EQ(stored(leg.id).status, TransactionStatus::unreconciled);
    EXPECT_EQ(stored(otherId).status, TransactionStatus::unreconciled);

    const Transaction linkedVoid = saveWithStatus(TransactionStatus::unreconciled);
    // setVoid(…, true) drops the link, as checked above, so a void line that still has one is
    // written by SQL. Unvoiding must change its status and keep the link.
    reconcile(linkedVoid, QStringLiteral("void"));
    const Transaction unvoided = m_ledger.setVoid(linkedVoid.id, false);
    EXPECT_EQ(unvoided.status, TransactionStatus::unreconciled);
    EXPECT_EQ(unvoided.reconciliationId, QStringLiteral("R-") + linkedVoid.id);

    const std::optional<LedraError> error = ledraErrorOf([&] { m_ledger.setVoid(QStringLiteral("NOPE"), true); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, LedraError::transactionNotFound(QStringLiteral("NOPE")));
}

TEST_F(LedgerLinesTest, DeletingALegDeletesThePairAndCountsItOnce) {
    const Transaction single = save(transfer(m_checking, m_savings, cents(-100)));
    // The id given is the other leg's, and both rows must go.
    m_ledger.deleteTransaction(*single.transferTransactionId);
    EXPECT_FALSE(exists(single.id));
    EXPECT_FALSE(exists(*single.transferTransactionId));

    const Transaction pair = save(transfer(m_checking, m_savings, cents(-200)));
    // Both ids name one pair, so the count is 1, not 2, and the second id must not fail once its
    // row has gone with the first.
    EXPECT_EQ(m_ledger.deleteTransactions({pair.id, *pair.transferTransactionId}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM transactions"), 0);

    // The split amounts, -100 and -200, add up to the line's -300. Deleting the line has to remove
    // its split rows too, which the count of transaction_splits checks.
    TransactionDraft split = draft(m_checking, cents(-300));
    split.splits = {splitLine(cents(-100)), splitLine(cents(-200))};
    const Transaction splitLineSaved = save(split);
    EXPECT_EQ(m_ledger.deleteTransactions({splitLineSaved.id, QStringLiteral("NOPE")}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM transaction_splits"), 0);
    EXPECT_EQ(m_ledger.deleteTransactions({}), 0);
    // Fetching a deleted line gives an empty optional, whereas deleting an unknown one throws.
    EXPECT_EQ(m_ledger.fetchTransaction(splitLineSaved.id), std::nullopt);

    const std::optional<LedraError> error = ledraErrorOf([&] { m_ledger.deleteTransaction(QStringLiteral("NOPE")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, LedraError::transactionNotFound(QStringLiteral("NOPE")));
}

TEST_F(LedgerLinesTest, MovingLinesFollowsTheRulesOfTheirKindAndStatus) {
    const Transaction reconciledLine = saveWithStatus(TransactionStatus::unreconciled);
    reconcile(reconciledLine);
    // The line leaves the account its statement belongs to, so it loses the reconciliation link
    // and drops from reconciled to cleared.
    EXPECT_EQ(m_ledger.moveTransactions({reconciledLine.id}, m_brokerage.id), 1);
    const Transaction moved = stored(reconciledLine.id);
    EXPECT_EQ(moved.accountId, m_brokerage.id);
    EXPECT_EQ(moved.status, TransactionStatus::cleared);
    EXPECT_EQ(moved.reconciliationId, std::nullopt);
    EXPECT_EQ(m_ledger.moveTransactions({reconciledLine.id}, m_brokerage.id), 0) << "already there";

    const Transaction leg = save(transfer(m_checking, m_savings, cents(-2500)));
    // Moving the Checking leg into Savings would make both legs stand in Savings, a transfer from
    // an account to itself, so the line is skipped.
    EXPECT_EQ(m_ledger.moveTransactions({leg.id}, m_savings.id), 0) << "into the account it transfers to";
    EXPECT_EQ(m_ledger.moveTransactions({leg.id}, m_brokerage.id), 1);
    const Transaction other = stored(*leg.transferTransactionId);
    // Only one leg moved, but the other leg names the account it transfers to and must follow it
    // to Brokerage.
    EXPECT_EQ(other.transferAccountId, m_brokerage.id);
    EXPECT_EQ(other.payeeName, QStringLiteral("Transfer from Checking")) << "the payee text is left as it was";

    // Taken after the successful move, so the comparison below shows that the failed one changed
    // nothing.
    const Transaction before = stored(leg.id);
    const std::optional<LedraError> error =
        ledraErrorOf([&] { m_ledger.moveTransactions({leg.id}, QStringLiteral("NOPE")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(), QStringLiteral("Account not found (NOPE)."));
    EXPECT_EQ(stored(leg.id), before);
    // With no lines to move, the unknown account is not an error.
    EXPECT_EQ(m_ledger.moveTransactions({}, QStringLiteral("NOPE")), 0);
}

TEST_F(LedgerLinesTest, MovingBothLegsOfAPairNeverLeavesASelfTransferOrAStaleLeg) {
    // Both reading orders are tried because the result must hold whichever leg is handled first.
    for (const bool checkingLegFirst : {true, false}) {
        SCOPED_TRACE(checkingLegFirst ? "checking leg read first" : "savings leg read first");
        const Transaction checkingLeg = save(transfer(m_checking, m_savings, cents(-2500)));
        const QString savingsLegId = *checkingLeg.transferTransactionId;
        // The set is read in register order; an earlier creation time puts that leg first.
        craft("UPDATE transactions SET created_at = '2000-01-01 00:00:00.000' WHERE id = ?1",
              {checkingLegFirst ? checkingLeg.id : savingsLegId});

        // If both legs went to Brokerage they would form a self-transfer, so just one moves. The
        // pair ends as Brokerage with Savings or as Checking with Brokerage, and the checks accept
        // either.
        EXPECT_EQ(m_ledger.moveTransactions({checkingLeg.id, savingsLegId}, m_brokerage.id), 1);
        const Transaction a = stored(checkingLeg.id);
        const Transaction b = stored(savingsLegId);
        EXPECT_NE(a.accountId, a.transferAccountId);
        EXPECT_NE(b.accountId, b.transferAccountId);
        EXPECT_EQ(a.transferAccountId, b.accountId);
        EXPECT_EQ(b.transferAccountId, a.accountId);
        EXPECT_TRUE(a.accountId == m_brokerage.id || b.accountId == m_brokerage.id);
        // Removes both legs, so the next round starts without this pair.
        m_ledger.deleteTransaction(a.id);
    }

    // A damaged pair whose other leg already sits in the destination is not joined to it there.
    const Transaction damaged = save(transfer(m_checking, m_savings, cents(-100)));
    // Only account_id of the other leg changes. The first leg still names Savings as its transfer
    // account, so looking at that field alone would not reveal the clash.
    craft("UPDATE transactions SET account_id = ?1 WHERE id = ?2", {m_brokerage.id, *damaged.transferTransactionId});
    EXPECT_EQ(m_ledger.moveTransactions({damaged.id}, m_brokerage.id), 0);
    EXPECT_EQ(stored(damaged.id).accountId, m_checking.id);
}

TEST_F(LedgerLinesTest, RecentLinesAreTheNewestNonVoidOnesWithTheirLabels) {
    const Category food =
        m_categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense, false, std::nullopt);
    const Category groceries =
        m_categories.createCategory(QStringLiteral("Groceries"), food.id, CategoryKind::expense, false, std::nullopt);
    TransactionDraft shopping = draft(m_checking, cents(-100));
    shopping.date = LocalDate(2024, 1, 1);
    shopping.categoryId = groceries.id;
    const Transaction categorised = save(shopping);
    TransactionDraft move = transfer(m_checking, m_savings, cents(-200));
    move.date = LocalDate(2024, 2, 1);
    const Transaction leg = save(move);
    TransactionDraft split = draft(m_savings, cents(-300));
    split.date = LocalDate(2024, 3, 1);
    split.splits = {splitLine(cents(-300))};
    const Transaction splitLineSaved = save(split);
    // A transfer drafted with no second account, which the list labels as going to an external
    // account.
    TransactionDraft oneSided = draft(m_brokerage, cents(400), {}, TransactionKind::transfer);
    oneSided.date = LocalDate(2024, 3, 2);
    const Transaction external = save(oneSided);
    TransactionDraft voided = draft(m_checking, cents(-500));
    voided.date = LocalDate(2024, 4, 1);
    voided.status = TransactionStatus::voided;
    save(voided);

    // Six rows are stored, as the transfer makes two. The void line of 1 April is the newest but
    // is left out, which leaves five: 2 March, 1 March, the two legs of 1 February and 1 January.
    const std::vector<RecentTransaction> recent = m_ledger.fetchRecentTransactions(10);
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_EQ(recent[0].transaction.id, external.id);
    EXPECT_EQ(recent[0].accountName, QStringLiteral("Brokerage"));
    EXPECT_EQ(recent[0].categoryLabel, QStringLiteral("Transfer : External Account"));
    EXPECT_EQ(recent[1].transaction.id, splitLineSaved.id);
    EXPECT_EQ(recent[1].categoryLabel, QStringLiteral("Split Transaction"));
    // The two legs share a date, so the test does not fix which comes first and compares their
    // labels as a set.
    const std::set<QString> transferLabels{recent[2].categoryLabel, recent[3].categoryLabel};
    EXPECT_EQ(transferLabels, (std::set<QString>{QStringLiteral("Transfer : Savings"),
                                                 QStringLiteral("Transfer : Checking")}));
    EXPECT_TRUE(recent[2].transaction.id == leg.id || recent[3].transaction.id == leg.id);
    EXPECT_EQ(recent[4].transaction.id, categorised.id);
    EXPECT_EQ(recent[4].accountName, QStringLiteral("Checking"));
    EXPECT_EQ(recent[4].categoryLabel, QStringLiteral("Food : Groceries"));

    EXPECT_EQ(m_ledger.fetchRecentTransactions(2).size(), 2u);
    EXPECT_TRUE(m_ledger.fetchRecentTransactions(0).empty());
    EXPECT_TRUE(m_ledger.fetchRecentTransactions(-1).empty()) << "a negative limit is no limit to SQLite";
}

} // namespace
} // namespace ledra::testing
