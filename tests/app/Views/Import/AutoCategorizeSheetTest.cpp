/*
 * Drives the sheet that sorts uncategorized transactions by vendor, over an account seeded with
 * three transactions from two payees. The sheet gets a task runner that only queues its work, so a
 * test can look at the loading state first and then let the work finish with finishAll. Choices go
 * in through the view model or the list's check boxes, and the results are read from the button
 * text, the toast, the undo stack and the assignments built from the rows.
 */
#include "Views/Import/AutoCategorizeSheet.h"

#include "AppTestSupport.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Services/Ledger/LedgerService.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using namespace quillfen;

namespace {

class AutoCategorizeSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_account = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, {});
        // The repeated payee gives one vendor of two transactions and one of a single transaction,
        // so their counts tell the two rows apart.
        for (const char* payee : {"STARBUCKS #123", "STARBUCKS #123", "SHELL OIL 5543"}) {
            ledra::TransactionDraft draft;
            draft.accountId = m_account;
            draft.date = ledra::LocalDate(2024, 3, 1);
            draft.payeeName = QString::fromLatin1(payee);
            draft.amount = ledra::MoneyAmount::dollars(-5);
            m_fixture.vault().ledger().saveTransaction(draft);
        }
    }

    // Each task is a function that does the work and returns a second one to run afterwards.
    // Queuing it here keeps the sheet in its loading or applying state until finishAll.
    AutoCategorizeViewModel::TaskRunner runner() {
        return [this](std::function<std::function<void()>()> work) { m_pending.push_back(std::move(work)); };
    }
    // Takes a task off the queue before running it, so that work queued by a task or its
    // completion is met by the same loop. An empty completion is skipped.
    void finishAll() {
        while (!m_pending.empty()) {
            auto work = m_pending.front();
            m_pending.pop_front();
            if (auto done = work())
                done();
        }
        // Delivers what the completions posted to the event loop, so the widgets are up to date
        // when this returns.
        QCoreApplication::processEvents();
    }

    quillfen::testing::AppStateFixture m_fixture;
    QString m_account;
    std::deque<std::function<std::function<void()>()>> m_pending;
};

TEST_F(AutoCategorizeSheetTest, ShowsVendorsAndAppliesTheCheckedOnesThenCloses) {
    AutoCategorizeSheet sheet(m_fixture.state(), m_account, nullptr, runner());
    auto* content = sheet.findChild<QStackedWidget*>(QStringLiteral("contentStack"));
    auto* apply = sheet.findChild<QPushButton*>(QStringLiteral("applyButton"));
    ASSERT_TRUE(content && apply);
    EXPECT_EQ(content->currentWidget()->objectName(), QStringLiteral("loadingView"));
    EXPECT_FALSE(apply->isEnabled());

    finishAll();
    auto* vendors = sheet.findChild<QTreeWidget*>(QStringLiteral("vendorList"));
    ASSERT_EQ(content->currentWidget(), vendors);
    ASSERT_EQ(vendors->topLevelItemCount(), 2);

    // Pick a category for every vendor through the view model the sheet shows, then check the sheet follows.
    const QString category = m_fixture.state().categories().front().id();
    for (int i = 0; i < 2; ++i)
        sheet.viewModel().chooseVendorCategory(i, category);
    QCoreApplication::processEvents();
    // Two transactions of one vendor and one of the other make 3.
    EXPECT_EQ(apply->text(), QStringLiteral("Categorize 3 Transactions"));
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(vendors->topLevelItem(0)->checkState(0), Qt::Checked);

    // Unchecking a vendor in the list takes its transactions out of the apply.
    const int shell = sheet.viewModel().rows()[0].proposal.rawSamplePayee.contains(QStringLiteral("SHELL")) ? 0 : 1;
    for (int i = 0; i < vendors->topLevelItemCount(); ++i)
        if (vendors->topLevelItem(i)->data(0, Qt::UserRole).toInt() == shell)
            vendors->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    QCoreApplication::processEvents();
    EXPECT_EQ(apply->text(), QStringLiteral("Categorize 2 Transactions"));

    apply->click();
    // The apply is still waiting in m_pending here. Either a hidden or a disabled button will do,
    // since both rule out a second click.
    EXPECT_FALSE(apply->isVisible() && apply->isEnabled());
    finishAll();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // Only the text before the first bullet is compared, and a missing toast counts as empty text.
    EXPECT_EQ(m_fixture.state().toastMessage().value_or(QString()).section(QStringLiteral(" \u2022"), 0, 0),
              QStringLiteral("Categorized 2 transactions"));
    // Both transactions are undone as one step.
    EXPECT_EQ(m_fixture.state().bulkUndoStack().size(), 1u);
}

TEST_F(AutoCategorizeSheetTest, OpensOnTheVendorSearch) {
    AutoCategorizeSheet sheet(m_fixture.state(), m_account, nullptr, runner());
    sheet.show();
    // QWidget::focusWidget names the child that would take focus, so the window need not be
    // active.
    EXPECT_EQ(sheet.focusWidget(), sheet.findChild<QLineEdit*>(QStringLiteral("searchField")));
    // Runs the load queued by the sheet while the sheet still exists.
    finishAll();
}

TEST_F(AutoCategorizeSheetTest, TurningOnATransactionOfAnUnselectedVendorOverridesOnlyIt) {
    AutoCategorizeSheet sheet(m_fixture.state(), std::nullopt, nullptr, runner());
    finishAll();
    AutoCategorizeViewModel& vm = sheet.viewModel();
    // The vendor with two transactions is the one whose single transaction can differ from the
    // rest.
    const int coffee = vm.rows()[0].proposal.transactionCount() == 2 ? 0 : 1;
    const QString category = m_fixture.state().categories().front().id();
    vm.chooseVendorCategory(coffee, category);
    vm.setRowSelected(coffee, false);
    const QString first = vm.rows()[coffee].proposal.transactions[0].id;
    vm.setTransactionIncluded(coffee, first, true);
    EXPECT_FALSE(vm.rows()[coffee].isSelected);
    EXPECT_EQ(vm.rows()[coffee].perTransactionOverrides.size(), 1u);
    // The override counts 1, and the other vendor's only transaction adds 1 when that vendor is
    // selected.
    EXPECT_EQ(vm.readyToApplyTxCount(), 1 + (vm.rows()[1 - coffee].isSelected ? 1 : 0));
    const auto plan = AutoCategorizeViewModel::buildAssignments(vm.rows(), true, false);
    bool found = false;
    // The ids must equal a list of just this one, so an assignment that also took the vendor's
    // other transaction would not match.
    for (const auto& a : plan.overrideAssignments)
        if (a.transactionIds == std::vector<QString>{first})
            found = true;
    EXPECT_TRUE(found) << "an override of an unselected vendor never becomes a vendor rule";

    // Off is already the state of an unselected vendor's transactions, so the override is dropped
    // rather than kept as a second "off".
    vm.setTransactionIncluded(coffee, first, false);
    EXPECT_TRUE(vm.rows()[coffee].perTransactionOverrides.empty());
    EXPECT_TRUE(vm.rows()[coffee].isExcluded(first));
}

} // namespace
