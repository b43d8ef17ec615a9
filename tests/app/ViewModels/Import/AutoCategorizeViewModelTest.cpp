/*
 * Drives the auto-categorization sheet's view model against a fixture vault while the test itself
 * decides when background work runs. The view model gets its task runner from ManualRunner, so
 * reloadProposals() and applySelected() just queue a job, and finish() later runs that job and the
 * completion it returns. The fixture saves uncategorized withdrawals, and the tests read the
 * outcome back through the rows, a fresh preview of the vault, the bulk undo stack and the toast.
 * Jobs are addressed by their position in the queue, which shifts when an earlier one is taken
 * out.
 */
#include "ViewModels/Import/AutoCategorizeViewModel.h"

#include "AppTestSupport.h"
#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/LedgerService.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace quillfen;
using ledra::LocalDate;
using ledra::MoneyAmount;

namespace {

// Holds each worker job until the test finishes it, so completions arrive in the order the test picks.
class ManualRunner {
public:
    // The returned callable keeps a plain pointer to this runner, so the runner must outlive the
    // view models that can still start work. The outer function is the work, and what it returns
    // is the completion to run afterwards.
    AutoCategorizeViewModel::TaskRunner runner() {
        return [this](std::function<std::function<void()>()> work) { m_pending.push_back(std::move(work)); };
    }
    [[nodiscard]] size_t pendingCount() const { return m_pending.size(); }
    // The index counts the jobs still pending at the time of the call. The job is copied out and
    // erased before it runs, so work that queues another job does not disturb the erase. With two
    // jobs waiting, finish(1) and then finish(0) runs the newer one first. An index with no job
    // makes at() throw, which fails the test.
    void finish(size_t index = 0) {
        auto work = m_pending.at(index);
        m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(index));
        // A job may return an empty function when it has nothing to complete, and calling that
        // would throw.
        if (auto done = work()) done();
    }

private:
    std::deque<std::function<std::function<void()>()>> m_pending;
};

class AutoCategorizeViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, MoneyAmount());
        m_card = m_fixture.addAccount(QStringLiteral("Card"), ledra::AccountType::creditCard, MoneyAmount());
        for (const auto& item : m_fixture.state().categories()) {
            // The first expense category found fills m_firstExpense, the next one m_secondExpense,
            // and then the loop stops.
            if (item.category.kind != ledra::CategoryKind::expense) continue;
            (m_firstExpense.isEmpty() ? m_firstExpense : m_secondExpense) = item.id();
            if (!m_secondExpense.isEmpty()) break;
        }
        // Tests that sort two vendors need two different categories. A fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_FALSE(m_secondExpense.isEmpty());
    }

    // Takes a positive number of dollars and stores it as money out, so 5 becomes -5. The draft
    // carries no category, which is what makes the transaction turn up in the preview.
    QString spend(const QString& accountId, const QString& payee, int dollars, LocalDate date = LocalDate(2024, 3, 1)) {
        ledra::TransactionDraft draft;
        draft.accountId = accountId;
        draft.date = date;
        draft.payeeName = payee;
        draft.amount = MoneyAmount::dollars(-dollars);
        draft.kind = ledra::TransactionKind::withdrawal;
        return m_fixture.vault().ledger().saveTransaction(draft).id;
    }

    // Returns a view model whose first preview has already arrived. finish() takes the job at
    // index 0, so no other job may be pending when this is called, or that one would run in place
    // of the preview.
    std::unique_ptr<AutoCategorizeViewModel> makeLoaded(std::optional<QString> accountId = std::nullopt) {
        auto vm = std::make_unique<AutoCategorizeViewModel>(m_fixture.state(), accountId, m_runner.runner());
        vm->reloadProposals();
        m_runner.finish();
        return vm;
    }

    // Finds a row by part of its payee, so the tests do not depend on the order of the proposals.
    // Gives -1 when no row matches.
    int rowIndexOf(const AutoCategorizeViewModel& vm, const QString& vendorPart) {
        for (size_t i = 0; i < vm.rows().size(); ++i)
            if (vm.rows()[i].proposal.rawSamplePayee.contains(vendorPart)) return static_cast<int>(i);
        return -1;
    }

    // Asks the vault for a new preview instead of the view model, so it counts what is really
    // stored, across accounts. Proposals are per vendor, hence the sum: a vendor with two payments
    // and one with a single payment give 3.
    int uncategorizedLeft() {
        int total = 0;
        for (const auto& p : m_fixture.vault().imports().previewAutoCategorization(std::nullopt))
            total += p.transactionCount();
        return total;
    }

    // Declared before the runner, so that jobs still queued at the end of a test are destroyed
    // while the state and vault exist.
    quillfen::testing::AppStateFixture m_fixture;
    ManualRunner m_runner;
    QString m_checking;
    QString m_card;
    QString m_firstExpense;
    QString m_secondExpense;
};

TEST_F(AutoCategorizeViewModelTest, AppliesChosenVendorsAndTheToastUndoesExactlyThat) {
    spend(m_checking, QStringLiteral("STARBUCKS #123"), 5);
    spend(m_checking, QStringLiteral("STARBUCKS #123"), 6, LocalDate(2024, 3, 2));
    spend(m_checking, QStringLiteral("SHELL OIL 5543"), 40);
    auto vm = makeLoaded();
    // Two of the three payments share a payee, so there are two rows, while the totals and the
    // button text count transactions.
    ASSERT_EQ(vm->rows().size(), 2u);
    EXPECT_EQ(vm->totalUncategorizedTx(), 3);
    const int coffee = rowIndexOf(*vm, QStringLiteral("STARBUCKS"));
    const int fuel = rowIndexOf(*vm, QStringLiteral("SHELL"));
    ASSERT_GE(coffee, 0);
    ASSERT_GE(fuel, 0);
    vm->chooseVendorCategory(coffee, m_firstExpense);
    vm->chooseVendorCategory(fuel, m_secondExpense);
    EXPECT_EQ(vm->readyToApplyTxCount(), 3);
    EXPECT_EQ(vm->applyButtonText(), QStringLiteral("Categorize 3 Transactions"));

    // Applying also saves vendor rules, so their number is taken first to compare with the number
    // after the undo.
    const size_t rulesBefore = m_fixture.vault().imports().fetchPayeeRules().size();
    QSignalSpy applied(vm.get(), &AutoCategorizeViewModel::applied);
    vm->applySelected();
    EXPECT_TRUE(vm->isApplying());
    EXPECT_FALSE(vm->canApply());
    vm->applySelected();
    ASSERT_EQ(m_runner.pendingCount(), 1u) << "a second click while applying starts nothing";
    m_runner.finish();

    EXPECT_FALSE(vm->isApplying());
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(uncategorizedLeft(), 0);
    ASSERT_EQ(m_fixture.state().bulkUndoStack().size(), 1u);
    EXPECT_EQ(m_fixture.state().bulkUndoStack().back().summary, QStringLiteral("Categorized 3 transactions"));
    EXPECT_TRUE(m_fixture.state().toastMessage()->startsWith(QStringLiteral("Categorized 3 transactions")));
    EXPECT_TRUE(m_fixture.state().toastShowsUndo());

    m_fixture.state().undoLastAutoCategorization();
    EXPECT_EQ(uncategorizedLeft(), 3);
    EXPECT_TRUE(m_fixture.state().bulkUndoStack().empty());
    EXPECT_EQ(m_fixture.vault().imports().fetchPayeeRules().size(), rulesBefore)
        << "the saved vendor rules go with the undo";
}

TEST_F(AutoCategorizeViewModelTest, PreviewForAnEarlierAccountArrivingLateIsDropped) {
    spend(m_checking, QStringLiteral("STARBUCKS #123"), 5);
    spend(m_card, QStringLiteral("SHELL OIL 5543"), 40);
    AutoCategorizeViewModel vm(m_fixture.state(), m_checking, m_runner.runner());
    vm.reloadProposals();
    vm.setSelectedAccountId(m_card);
    ASSERT_EQ(m_runner.pendingCount(), 2u);

    // Job 1 is the card's preview, queued by the account change. Its arrival ends the loading
    // although the checking preview is still waiting.
    m_runner.finish(1);
    ASSERT_EQ(vm.rows().size(), 1u);
    EXPECT_TRUE(vm.rows()[0].proposal.rawSamplePayee.contains(QStringLiteral("SHELL")));
    EXPECT_FALSE(vm.isLoading());

    // The checking preview completes now. If it were accepted, it would replace the card's row
    // with the coffee payment.
    m_runner.finish(0);
    ASSERT_EQ(vm.rows().size(), 1u);
    EXPECT_TRUE(vm.rows()[0].proposal.rawSamplePayee.contains(QStringLiteral("SHELL")));
}

TEST_F(AutoCategorizeViewModelTest, NothingAppliesWhileAPreviewLoads) {
    spend(m_checking, QStringLiteral("STARBUCKS #123"), 5);
    spend(m_card, QStringLiteral("SHELL OIL 5543"), 40);
    auto vm = makeLoaded(m_checking);
    vm->chooseVendorCategory(0, m_firstExpense);
    ASSERT_TRUE(vm->canApply());
    // The rows on screen still belong to the account the user just left.
    vm->setSelectedAccountId(m_card);
    EXPECT_TRUE(vm->isLoading());
    EXPECT_FALSE(vm->canApply());
    vm->applySelected();
    // The one job is the card's preview; an apply that got through would have made it two.
    EXPECT_EQ(m_runner.pendingCount(), 1u);
    EXPECT_EQ(uncategorizedLeft(), 2);
}

TEST_F(AutoCategorizeViewModelTest, AClosedSheetsPreviewIsDroppedAndItsApplyStillKeepsItsUndo) {
    spend(m_checking, QStringLiteral("STARBUCKS #123"), 5);
    auto vm = makeLoaded();
    vm->chooseVendorCategory(0, m_firstExpense);
    vm->applySelected();
    vm->reloadProposals();
    vm.reset();
    // Job 0 is the apply and job 1 the reload, and both complete after the view model is gone, so
    // neither completion may touch it. The undo has to be recorded in the app state, which
    // outlives the sheet.
    m_runner.finish(1);
    m_runner.finish(0);
    EXPECT_EQ(uncategorizedLeft(), 0);
    EXPECT_EQ(m_fixture.state().bulkUndoStack().size(), 1u);
    EXPECT_TRUE(m_fixture.state().toastShowsUndo());
}

TEST_F(AutoCategorizeViewModelTest, FailedSecondStepKeepsTheFirstStepsUndoAndShowsTheFailure) {
    spend(m_checking, QStringLiteral("STARBUCKS #123"), 5);
    const QString fuelId = spend(m_checking, QStringLiteral("SHELL OIL 5543"), 40);
    auto vm = makeLoaded();
    const int coffee = rowIndexOf(*vm, QStringLiteral("STARBUCKS"));
    const int fuel = rowIndexOf(*vm, QStringLiteral("SHELL"));
    vm->chooseVendorCategory(coffee, m_firstExpense);
    // A category deleted since the preview, on a row that is not selected: the second call, which
    // carries the overrides, fails after the first stored the coffee shop's category.
    vm->setRowSelected(fuel, false);
    vm->chooseTransactionCategory(fuel, fuelId, QStringLiteral("NO-SUCH-CATEGORY"));
    QSignalSpy applied(vm.get(), &AutoCategorizeViewModel::applied);
    vm->applySelected();
    // Both steps belong to one job, so a single finish() runs the step that succeeds and the one
    // that fails. The fuel payment is the one left uncategorized.
    m_runner.finish();

    EXPECT_EQ(applied.count(), 0);
    EXPECT_TRUE(vm->errorMessage().has_value());
    EXPECT_EQ(uncategorizedLeft(), 1) << vm->errorMessage().value_or(QString()).toStdString();
    ASSERT_EQ(m_fixture.state().bulkUndoStack().size(), 1u);
    // The toast claims only what the first call stored, and offers its undo.
    EXPECT_EQ(m_fixture.state().toastMessage().value_or(QString()).section(QStringLiteral(" \u2022"), 0, 0),
              QStringLiteral("Categorized 1 transaction"));
    EXPECT_TRUE(m_fixture.state().toastShowsUndo());
    m_fixture.state().undoLastAutoCategorization();
    EXPECT_EQ(uncategorizedLeft(), 2);
}

TEST_F(AutoCategorizeViewModelTest, ToastOffersUndoOnlyForItsOwnBatch) {
    spend(m_checking, QStringLiteral("STARBUCKS #123"), 5);
    // Two sheets' worth of rows read before either applies: the second apply finds nothing to change.
    auto first = makeLoaded();
    auto second = makeLoaded();
    first->chooseVendorCategory(0, m_firstExpense);
    second->chooseVendorCategory(0, m_firstExpense);
    first->applySelected();
    m_runner.finish();
    ASSERT_EQ(m_fixture.state().bulkUndoStack().size(), 1u);
    ASSERT_TRUE(m_fixture.state().toastShowsUndo());

    second->applySelected();
    m_runner.finish();
    EXPECT_EQ(m_fixture.state().bulkUndoStack().size(), 1u);
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Categorized 0 transactions"));
    EXPECT_FALSE(m_fixture.state().toastShowsUndo()) << "Undo would revert the first sheet's batch";
}

} // namespace
