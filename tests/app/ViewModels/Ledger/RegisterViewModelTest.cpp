/*
 * Runs RegisterViewModel against a real in-memory ledger, without a table on top. Settings such as
 * search, filters and sort order take effect on the object at once, while the rows follow in a
 * later delivery, so the tests check flags directly and wait for rows. Writes go through the view
 * model to the vault; refused ones leave a message in errorMessage(). Selection is kept as a set
 * of ids, which deliveries prune and moves and deletes shrink. The last two tests deal with
 * reconciled lines, whose changes are refused unless the caller passes the confirmation.
 */
#include "ViewModels/Ledger/RegisterViewModel.h"

#include "Persistence/LedraError.h"
#include "RegisterTestSupport.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::MoneyAmount;
using ledra::TransactionStatus;
using namespace registertest;

class RegisterViewModelTest : public ::testing::Test {
protected:
    // The vault has to stay above the accounts: members are initialised in declaration order, and
    // both accounts are created in it.
    std::unique_ptr<ledra::LedraVault> vault = ledra::LedraVault::makeInMemory();
    ledra::Account checking = addAccount(*vault, QStringLiteral("Checking"));
    ledra::Account savings = addAccount(*vault, QStringLiteral("Savings"), ledra::AccountType::savings);

    // Three lines in date order: rent (-40), pay (+250), coffee (-5.50, cleared).
    void addThree() {
        // The account opens with 100 dollars, so the balances after the three lines are 60, 310
        // and 304.50. The tests below count on these numbers.
        rent = saveLine(*vault, checking.id, {MoneyAmount::dollars(-40), QStringLiteral("Rent"), {2024, 3, 1}}).id;
        pay = saveLine(*vault, checking.id, {MoneyAmount::dollars(250), QStringLiteral("Payroll"), {2024, 3, 2}}).id;
        coffee = saveLine(*vault, checking.id,
                          {MoneyAmount::cents(-550), QStringLiteral("Coffee 100%"), {2024, 3, 3},
                           TransactionStatus::cleared})
                     .id;
    }
    // Returns once the first delivery has brought the expected number of rows. A timeout is
    // recorded with EXPECT, because ASSERT cannot be used in a function that returns a value; the
    // caller then goes on with whatever rows there are.
    std::unique_ptr<RegisterViewModel> makeModel(size_t expectedRows) {
        auto model = std::make_unique<RegisterViewModel>(*vault, checking.id);
        EXPECT_TRUE(waitFor([&] { return model->entries().size() == expectedRows; }));
        return model;
    }
    // Lists the names in display order, so one comparison covers both which rows are shown and how
    // they are sorted.
    static QStringList payees(const RegisterViewModel& model) {
        QStringList names;
        for (const auto& row : model.entries())
            names << row.transaction.payeeName;
        return names;
    }
    QString rent, pay, coffee;
};

TEST_F(RegisterViewModelTest, StartsEmptyAndDeliversNewestFirstWithRunningBalances) {
    addThree();
    // Built directly and not with makeModel(), which would already have waited for the rows.
    RegisterViewModel model(*vault, checking.id);
    // The first rows arrive in a later task, never during construction.
    EXPECT_TRUE(model.entries().empty());
    EXPECT_TRUE(model.selectedEntryIds().isEmpty());
    EXPECT_FALSE(model.errorMessage());
    EXPECT_TRUE(model.sortDescending());
    ASSERT_TRUE(waitFor([&] { return model.entries().size() == 3; }));
    EXPECT_EQ(payees(model), (QStringList{"Coffee 100%", "Payroll", "Rent"}));
    // 100 - 40 + 250 - 5.50 = 304.50 for the newest line; the oldest, now last, stands at 100 - 40
    // = 60. Balances are added up by date even though the rows are shown the other way round.
    EXPECT_EQ(model.entries()[0].runningBalance, MoneyAmount::cents(30450));
    EXPECT_EQ(model.entries()[2].runningBalance, MoneyAmount::dollars(60));

    model.setSortDescending(false);
    // There are three rows in either order, so the wait looks at the first name and not at the
    // count.
    ASSERT_TRUE(waitFor([&] { return payees(model).first() == "Rent"; }));
}

TEST_F(RegisterViewModelTest, SearchAndFiltersNarrowTheRowsAndClearFiltersKeepsTheOrder) {
    addThree();
    auto model = makeModel(3);
    // The percent sign is part of the payee's name, and a search that contains it must still find
    // the line.
    model->setSearchText(QStringLiteral("100%"));
    ASSERT_TRUE(waitFor([&] { return model->entries().size() == 1; }));
    EXPECT_EQ(model->entries()[0].id(), coffee);
    EXPECT_TRUE(model->hasActiveFilter());

    model->setSearchText(QString());
    model->setKindFilter(ledra::TransactionKind::deposit);
    // One row was shown before this change and one is shown after it, so the count alone would be
    // true too early. The id tells the deposit from the coffee line.
    ASSERT_TRUE(waitFor([&] { return model->entries().size() == 1 && model->entries()[0].id() == pay; }));

    model->setKindFilter(std::nullopt);
    model->setStatusFilter(TransactionStatus::cleared);
    ASSERT_TRUE(waitFor([&] { return model->entries().size() == 1 && model->entries()[0].id() == coffee; }));

    // The order is changed from its default first; otherwise the check after clearFilters() could
    // not tell a kept order from a reset one.
    model->setSortDescending(false);
    model->clearFilters();
    // Both answers are read without waiting, since they come from the settings and not from the
    // rows.
    EXPECT_FALSE(model->hasActiveFilter());
    EXPECT_FALSE(model->sortDescending());
    ASSERT_TRUE(waitFor([&] { return model->entries().size() == 3; }));

    // One space is a filter too (it is sent untrimmed).
    model->setSearchText(QStringLiteral(" "));
    EXPECT_TRUE(model->hasActiveFilter());
}

TEST_F(RegisterViewModelTest, SelectionTotalsIgnoreVoidLinesAndDeliveriesPruneTheSelection) {
    addThree();
    auto model = makeModel(3);
    EXPECT_EQ(model->selectedNetTotal(), MoneyAmount::zero());
    model->selectAllVisible();
    EXPECT_EQ(model->selectedEntryIds().size(), 3);
    // There is a single selected entry when exactly one id is selected, so three give nothing.
    EXPECT_FALSE(model->singleSelectedEntry());
    // -40 + 250 - 5.50 = 204.50.
    EXPECT_EQ(model->selectedNetTotal(), MoneyAmount::cents(20450));

    // The entry is looked up again for each call and each wait, because a delivery can replace the
    // rows and with them the status that decides whether the toggle voids or restores.
    model->toggleVoid(*model->entry(pay));
    ASSERT_TRUE(waitFor([&] { return model->entry(pay)->transaction.status == TransactionStatus::voided; }));
    // The voided 250 stays selected but counts as nothing: -40 - 5.50 = -45.50.
    EXPECT_EQ(model->selectedNetTotal(), MoneyAmount::cents(-4550));
    // Restoring gives unreconciled, whatever it was before.
    model->toggleVoid(*model->entry(pay));
    ASSERT_TRUE(waitFor([&] { return model->entry(pay)->transaction.status == TransactionStatus::unreconciled; }));

    model->setSearchText(QStringLiteral("rent"));
    ASSERT_TRUE(waitFor([&] { return model->entries().size() == 1; }));
    // All three were selected. The delivery for the search hides pay and coffee and takes them out
    // of the selection, which leaves a single entry.
    EXPECT_EQ(model->selectedEntryIds(), QSet<QString>{rent});
    ASSERT_TRUE(model->singleSelectedEntry());
    EXPECT_EQ(model->singleSelectedEntry()->id(), rent);
}

TEST_F(RegisterViewModelTest, SaveSelectsTheSavedLineAndAFailedSaveKeepsTheSelection) {
    addThree();
    auto model = makeModel(3);
    // Two lines are selected beforehand, so that the save has a selection to replace.
    model->setSelectedEntryIds({rent, pay});

    ledra::TransactionDraft draft;
    draft.accountId = checking.id;
    draft.date = ledra::LocalDate(2024, 3, 4);
    draft.payeeName = QStringLiteral("Grocer");
    draft.amount = MoneyAmount::dollars(-12);
    ASSERT_TRUE(model->save(draft));
    // The selection moves to the new line as part of save(), before its row has been delivered.
    // The check also guards the dereference of the set's first element on the next line.
    ASSERT_EQ(model->selectedEntryIds().size(), 1);
    const QString saved = *model->selectedEntryIds().cbegin();
    ASSERT_TRUE(waitFor([&] { return model->entries().size() == 4; }));
    // The delivery that brings the fourth row must not prune the new id.
    EXPECT_EQ(model->selectedEntryIds(), QSet<QString>{saved});

    // Turning the same draft into a transfer from the account to itself makes the ledger refuse
    // it.
    draft.kind = ledra::TransactionKind::transfer;
    draft.transferAccountId = checking.id;
    EXPECT_FALSE(model->save(draft));
    EXPECT_EQ(model->errorMessage(), ledra::LedraError::selfTransferNotAllowed().message());
    EXPECT_EQ(model->selectedEntryIds(), QSet<QString>{saved});
}

TEST_F(RegisterViewModelTest, BulkActionsCountWhatChangedAndLeaveOtherSelectedIds) {
    addThree();
    auto model = makeModel(3);
    model->selectAllVisible();
    // An empty set is an explicit choice of no lines. It does not fall back on the selection,
    // which holds all three rows here; leaving the argument out does.
    EXPECT_EQ(model->deleteSelected(QSet<QString>{}), 0);
    // Lines cannot be marked reconciled through this bulk action, so nothing is changed or
    // counted.
    EXPECT_EQ(model->setSelectedStatus(TransactionStatus::reconciled), 0);
    // Coffee is cleared already and does not count as changed, which leaves rent and pay.
    EXPECT_EQ(model->setSelectedStatus(TransactionStatus::cleared), 2);
    EXPECT_EQ(model->selectedEntryIds().size(), 3);

    // With a set of ids given, the move touches pay alone. Its id leaves the selection, while rent
    // and coffee stay selected.
    EXPECT_EQ(model->moveSelected(savings.id, QSet<QString>{pay}), 1);
    EXPECT_EQ(model->selectedEntryIds(), (QSet<QString>{rent, coffee}));
    EXPECT_EQ(model->deleteSelected(QSet<QString>{rent}), 1);
    EXPECT_EQ(model->selectedEntryIds(), QSet<QString>{coffee});
    // Pay now belongs to savings and rent is deleted, so coffee is the one row left.
    ASSERT_TRUE(waitFor([&] { return model->entries().size() == 1; }));

    // No ids are passed, so this acts on the selection, which is coffee. The unknown target
    // account makes it fail as a whole, with a count of 0.
    EXPECT_EQ(model->moveSelected(QStringLiteral("missing")), 0);
    EXPECT_EQ(model->errorMessage(), ledra::LedraError::accountNotFound("missing").message());

    // The earlier message is removed so that the next check can be met by the failed delete alone.
    model->setErrorMessage(std::nullopt);
    // A copy of a shown row with another id stands for a line that the vault does not hold.
    ledra::RegisterEntry gone = model->entries()[0];
    gone.transaction.id = QStringLiteral("nope");
    model->deleteEntry(gone);
    EXPECT_EQ(model->errorMessage(), ledra::LedraError::transactionNotFound("nope").message());
}

// The search looks at every field the user sees (and the split lines), and a filtered row still
// shows the balance of the whole account after it.
TEST_F(RegisterViewModelTest, SearchFindsEveryShownFieldAndKeepsAccountWideBalances) {
    addThree();
    ledra::TransactionDraft cheque;
    cheque.accountId = checking.id;
    // One day after coffee, so this line's balance comes on top of all three others.
    cheque.date = ledra::LocalDate(2024, 3, 4);
    cheque.number = QStringLiteral("1042");
    cheque.payeeName = QStringLiteral("Hardware Depot");
    cheque.memo = QStringLiteral("Garden hose");
    cheque.amount = MoneyAmount::cents(-123456);
    // -1000.00 and -234.56 add up to the cheque's -1234.56. The word "sprinkler" occurs in the
    // first line's memo and nowhere on the transaction itself.
    cheque.splits = {ledra::TransactionSplitDraft(QStringLiteral("a"), std::nullopt, std::nullopt,
                                                  QStringLiteral("Sprinkler parts"), MoneyAmount::cents(-100000),
                                                  false, false, std::nullopt),
                     ledra::TransactionSplitDraft(QStringLiteral("b"), std::nullopt, std::nullopt, std::nullopt,
                                                  MoneyAmount::cents(-23456), false, false, std::nullopt)};
    // Saved before the view model is built, so the first delivery already has four rows.
    const QString chequeId = vault->ledger().saveTransaction(cheque).id;
    auto model = makeModel(4);
    const MoneyAmount balanceAfterCheque = model->entry(chequeId)->runningBalance;
    // 304.50 - 1234.56 = -930.06.
    EXPECT_EQ(balanceAfterCheque, MoneyAmount::cents(30450 - 123456));

    struct Case {
        const char* search;
        QStringList payees;
    };
    const std::vector<Case> cases = {
        {"hardware", {"Hardware Depot"}},         // payee, any case
        {"  Garden HOSE ", {"Hardware Depot"}},  // memo, trimmed by the query
        {"1042", {"Hardware Depot"}},             // cheque number
        {"$1,234.56", {"Hardware Depot"}},        // amount as shown
        {"1234.56", {"Hardware Depot"}},          // amount as typed in the editor
        {"sprinkler", {"Hardware Depot"}},        // a split line's memo
        {"split", {"Hardware Depot"}},            // the category label of a split
        {"5.50", {"Coffee 100%"}},
        {"no such text", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        model->setSearchText(QString::fromUtf8(c.search));
        // On a timeout the names that are shown instead are added to the failure message.
        ASSERT_TRUE(waitFor([&] { return payees(*model) == c.payees; })) << payees(*model).join(',').toStdString();
    }
    model->setSearchText(QStringLiteral("hardware"));
    ASSERT_TRUE(waitFor([&] { return model->entries().size() == 1; }));
    // Rent, pay and coffee are hidden now but still count, so the balance stays at -930.06 and
    // does not start again from the opening amount.
    EXPECT_EQ(model->entries()[0].runningBalance, balanceAfterCheque);
    model->setSearchText(QString());
    model->setStatusFilter(TransactionStatus::cleared);
    ASSERT_TRUE(waitFor([&] { return payees(*model) == QStringList{"Coffee 100%"}; }));
    // The hidden rent and pay, both earlier, are included in the 304.50; the later cheque is not.
    EXPECT_EQ(model->entries()[0].runningBalance, MoneyAmount::cents(30450));
}

// A reconciled line belongs to a balanced statement: every change to it needs the user's word.
TEST_F(RegisterViewModelTest, ReconciledLinesChangeOnlyWhenConfirmed) {
    addThree();
    const QString settled =
        saveLine(*vault, checking.id, {MoneyAmount::dollars(-9), QStringLiteral("Settled"), {2024, 2, 1},
                                       TransactionStatus::reconciled})
            .id;
    auto model = makeModel(4);
    // A copy and not the pointer: the cases below use this row again and again, also after
    // deliveries may have replaced the rows it came from.
    const ledra::RegisterEntry row = *model->entry(settled);
    const QString refusal = ledra::LedraError::cannotModifyReconciledWithoutConfirmation().message();

    // The flag passed to act is the confirmation, handed on to the view model's method.
    struct Case {
        const char* name;
        std::function<void(bool)> act;
    };
    // Everything but the payee is as stored, so even a mere change of name counts as a change to a
    // reconciled line.
    ledra::TransactionDraft edit;
    edit.id = settled;
    edit.accountId = checking.id;
    edit.date = row.transaction.date;
    edit.payeeName = QStringLiteral("Renamed");
    edit.amount = row.transaction.amount;
    edit.status = TransactionStatus::reconciled;
    // The move and the bulk delete mix the reconciled line with an ordinary one. One such line in
    // the set is enough for a refusal.
    const std::vector<Case> cases = {
        {"edit", [&](bool ok) { model->save(edit, ok); }},
        {"void", [&](bool ok) { model->toggleVoid(row, ok); }},
        {"move", [&](bool ok) { model->moveSelected(savings.id, QSet<QString>{settled, rent}, ok); }},
        {"bulk delete", [&](bool ok) { model->deleteSelected(QSet<QString>{settled, pay}, ok); }},
        {"delete", [&](bool ok) { model->deleteEntry(row, ok); }},
    };
    EXPECT_TRUE(model->touchesReconciled(QSet<QString>{settled, rent}));
    EXPECT_FALSE(model->touchesReconciled(QSet<QString>{rent}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the refusal left by the case before would satisfy the check below.
        model->setErrorMessage(std::nullopt);
        c.act(false);
        EXPECT_EQ(model->errorMessage(), refusal);
        // Read from the vault and not from the rows, which could still show the old state after a
        // write had gone through.
        const auto stored = vault->ledger().fetchTransaction(settled);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->transaction.status, TransactionStatus::reconciled);
        EXPECT_EQ(stored->transaction.payeeName, QStringLiteral("Settled"));
        EXPECT_EQ(stored->transaction.accountId, checking.id);
    }
    // Confirmed, the delete goes through.
    model->deleteEntry(row, true);
    EXPECT_FALSE(vault->ledger().fetchTransaction(settled));
}

// The question does not depend on which rows happen to be read: a reconciled line further down
// than the first screenful, or one the filter hides, is looked up in the vault, and a write that
// would change it is refused until the user has agreed.
TEST_F(RegisterViewModelTest, ReconciledLinesNotReadIntoTheTableStillNeedTheUsersWord) {
    // 50 rows more than one page, so the oldest ones are not among the rows read at first.
    const int lines = RegisterViewModel::kPageSize + 50;
    // Newest first, the reconciled line (the oldest) is the last row, past the first screenful.
    const QString settled =
        saveLine(*vault, checking.id,
                 {MoneyAmount::dollars(-9), QStringLiteral("Settled"), {2023, 12, 1}, TransactionStatus::reconciled})
            .id;
    // The loop starts at 1 because the reconciled line is already there, which makes the total
    // exactly "lines". The dates run from 2024-01-02 on, all later than the reconciled one.
    for (int i = 1; i < lines; ++i)
        (void)saveLine(
            *vault, checking.id,
            {MoneyAmount::dollars(-1), QStringLiteral("Line %1").arg(i), ledra::LocalDate(2024, 1, 1).addingDays(i)});
    RegisterViewModel model(*vault, checking.id);
    // rowCount() covers the whole register, read or not.
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == lines; }));
    // entry() answers from the rows read so far. The null shows that the reconciled line is not
    // among them, which the cases below depend on.
    ASSERT_EQ(model.entry(settled), nullptr);
    const QString refusal = ledra::LedraError::cannotModifyReconciledWithoutConfirmation().message();
    // Counts the account's lines in the vault with an empty filter, so the search set by the last
    // case does not affect it.
    const auto storedLines = [&] { return vault->ledger().fetchRegister(checking.id, ledra::RegisterFilter{}).size(); };

    ledra::TransactionDraft edit;
    edit.id = settled;
    edit.accountId = checking.id;
    edit.date = ledra::LocalDate(2023, 12, 1);
    edit.payeeName = QStringLiteral("Renamed");
    edit.amount = MoneyAmount::dollars(-9);
    edit.status = TransactionStatus::reconciled;
    // Each case runs as prepare, then touches, then act: set the scene, ask whether a confirmation
    // is needed, and try the write without one.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<bool()> touches;
        std::function<void()> act;
    };
    // The cases share one view model, and the one that sets a search comes last. Its filter would
    // hide the reconciled line from the two cases that select everything visible.
    const std::vector<Case> cases = {
        {"delete everything selected", [&] { model.selectAllVisible(); }, [&] { return model.touchesReconciled(); },
         [&] { EXPECT_EQ(model.deleteSelected(), 0); }},
        {"move everything selected", [&] { model.selectAllVisible(); }, [&] { return model.touchesReconciled(); },
         [&] { EXPECT_EQ(model.moveSelected(savings.id), 0); }},
        {"edit the line", [] {}, [&] { return model.draftEditsReconciled(edit); },
         [&] { EXPECT_FALSE(model.save(edit)); }},
        {"delete lines of which the filter hides the reconciled one",
         [&] {
             model.setSearchText(QStringLiteral("Line"));
             // "Settled" does not contain "Line", so exactly one row goes.
             ASSERT_TRUE(waitFor([&] { return model.rowCount() == lines - 1; }));
             ASSERT_EQ(model.rowOf(settled), std::nullopt);
         },
         [&] {
             // The id of the first visible row is paired with the hidden one, so the answer has to
             // come from the line that is not shown.
             return model.touchesReconciled(QSet<QString>{settled, *model.idsAt({0}).cbegin()});
         },
         [&] {
             EXPECT_EQ(model.deleteSelected(QSet<QString>{settled, *model.idsAt({0}).cbegin()}), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setErrorMessage(std::nullopt);
        c.prepare();
        EXPECT_TRUE(c.touches());
        c.act();
        EXPECT_EQ(model.errorMessage(), refusal);
        // The refusal covers the whole request: not even the ordinary lines of the selection may
        // be deleted or moved.
        EXPECT_EQ(storedLines(), static_cast<std::size_t>(lines));
        const auto stored = vault->ledger().fetchTransaction(settled);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->transaction.payeeName, QStringLiteral("Settled"));
        EXPECT_EQ(stored->transaction.accountId, checking.id);
    }
}

} // namespace
} // namespace quillfen
