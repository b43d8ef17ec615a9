/*
 * Drives the accounts overview as a user would: simulated clicks on tree cells, menu actions, a
 * check box and a button, with the results read back from the shared application state. Tests
 * write accounts to the vault and then wait until the state reports the expected count, because
 * the tree is filled from there and not by the write itself. The fixture owns both the harness and
 * the view, so each test starts with fresh ones. Clicks are aimed by cell geometry, which is why
 * the view is sized and shown before a test body runs.
 */
#include "Views/Ledger/AccountsOverviewView.h"

#include "AccountScreensTestSupport.h"
#include "ViewModels/Ledger/AccountsOverviewModel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::screentest;
using Column = AccountsOverviewModel::Column;

namespace {

class AccountsOverviewViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view.resize(900, 500);
        m_view.show();
    }

    template <class T> T* child(const char* name) { return screentest::child<T>(m_view, name); }

    // visualRect answers in viewport coordinates, so the click has to go to the viewport and not
    // to the tree. The cell must be laid out and in view, or its centre is no place to click.
    void clickCell(const QModelIndex& index) {
        auto* tree = child<QTreeView>("accountsTree");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    }

    // Clicks the row's "⋯" cell and answers the menu it opens, by the texts of its actions.
    QMenu* openActionsMenu(const QModelIndex& row) {
        clickCell(row.siblingAtColumn(static_cast<int>(Column::actions)));
        const auto menus = m_view.findChildren<QMenu*>(QStringLiteral("accountActionsMenu"));
        // A menu opened earlier in the same test can still be a child of the view. Children are
        // listed in the order they were added, so the last one belongs to the click just made.
        return menus.isEmpty() ? nullptr : menus.back();
    }

    // Separators become "-", so one list comparison covers the wording, the order and the grouping
    // of the menu.
    static QStringList actionTexts(QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // The whole text has to match, ellipsis character included; null when no action carries it.
    static QAction* action(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) return action;
        return nullptr;
    }

    // Accounts are second-level rows: the inner index is the first top-level row, and the account
    // is that row's first child.
    QModelIndex firstAccountRow() { return m_view.model().index(0, 0, m_view.model().index(0, 0)); }

    // Declared before the view, which is built from its state and vault and has to be destroyed
    // first.
    AppStateHarness m_app;
    AccountsOverviewView m_view{m_app.state(), m_app.vault()};
};

TEST_F(AccountsOverviewViewTest, AClickOnARowOpensItsRegisterAndTheMenuOffersItsActions) {
    const ledra::Account account = createAccount(m_app.vault());
    ASSERT_TRUE(m_app.waitForAccounts(1));

    clickCell(firstAccountRow().siblingAtColumn(static_cast<int>(Column::details)));
    EXPECT_EQ(m_app.state().selection(), SidebarDestination::account(account.id));

    // Leaves the register opened by the first click; otherwise a menu click that wrongly opened it
    // again would go unnoticed.
    m_app.state().setSelection(SidebarDestination::home());
    QMenu* menu = openActionsMenu(firstAccountRow());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(m_app.state().selection(), SidebarDestination::home()); // the menu cell opens no register
    EXPECT_EQ(actionTexts(menu), (QStringList{QStringLiteral("Open Register"), QStringLiteral("Reconcile Statement\u2026"),
                                              QStringLiteral("Edit Account\u2026"), QStringLiteral("-"),
                                              QStringLiteral("Close Account")}));
    // Triggering an action from code does not close the menu, so the same pointer serves for the
    // next actions until it is closed below.
    action(menu, QStringLiteral("Reconcile Statement\u2026"))->trigger();
    EXPECT_EQ(m_app.state().selection(), SidebarDestination::account(account.id));
    EXPECT_TRUE(m_app.state().isShowing(quillfen::AppSheet::reconciliation));
    action(menu, QStringLiteral("Edit Account\u2026"))->trigger();
    EXPECT_EQ(m_app.state().sheetPayload(quillfen::AppSheet::editAccount), quillfen::SheetPayload::forAccount(account.id));
    action(menu, QStringLiteral("Close Account"))->trigger();
    menu->close();
    ASSERT_TRUE(m_app.waitForAccounts(0));
    // With closed accounts left out, the top-level row goes along with its last account, so the
    // model is wholly empty.
    EXPECT_EQ(m_view.model().rowCount(), 0);

    // Brings the closed account back into the list, so the count goes from 0 to 1 and its menu can
    // be opened again.
    child<QCheckBox>("showClosedCheck")->click();
    EXPECT_TRUE(m_app.state().includeClosedAccounts());
    ASSERT_TRUE(m_app.waitForAccounts(1));
    menu = openActionsMenu(firstAccountRow());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(menu).back(), QStringLiteral("Reopen Account"));
    menu->close();

    child<QPushButton>("newAccountButton")->click();
    EXPECT_TRUE(m_app.state().isShowing(quillfen::AppSheet::newAccount));
}

TEST_F(AccountsOverviewViewTest, TheShowClosedToggleFollowsAppState) {
    auto* toggle = child<QCheckBox>("showClosedCheck");
    EXPECT_FALSE(toggle->isChecked());
    // Checks both directions: first a change of state has to tick the box, then a click on the
    // ticked box has to clear the state.
    m_app.state().setIncludeClosedAccounts(true);
    EXPECT_TRUE(toggle->isChecked());
    toggle->click();
    EXPECT_FALSE(m_app.state().includeClosedAccounts());
    EXPECT_FALSE(toggle->isChecked());
}

} // namespace

namespace {

TEST_F(AccountsOverviewViewTest, ColumnsHaveHeadersAndTheNetWorthAddsEveryBalance) {
    createAccount(m_app.vault(), {.name = QStringLiteral("Checking"), .openingBalance = ledra::MoneyAmount::dollars(2500)});
    createAccount(m_app.vault(), {.name = QStringLiteral("Visa"),
                                  .type = ledra::AccountType::creditCard,
                                  .openingBalance = ledra::MoneyAmount::dollars(-800)});
    ASSERT_TRUE(m_app.waitForAccounts(2));
    auto* tree = child<QTreeView>("accountsTree");
    EXPECT_FALSE(tree->isHeaderHidden());
    const auto title = [&](Column c) { return m_view.model().headerData(static_cast<int>(c), Qt::Horizontal).toString(); };
    EXPECT_EQ(title(Column::name), QStringLiteral("Account"));
    EXPECT_EQ(title(Column::balance), QStringLiteral("Balance"));
    EXPECT_EQ(title(Column::reconciled), QStringLiteral("Reconciled"));
    // The card's balance is negative, so plain addition gives the net worth: 2,500 + (-800) =
    // 1,700.
    EXPECT_EQ(child<QLabel>("netWorthValue")->text(), QStringLiteral("$1,700.00"));
    // Rows have room around their text.
    EXPECT_GT(tree->visualRect(firstAccountRow()).height(), tree->fontMetrics().height() + 8);
}

} // namespace
