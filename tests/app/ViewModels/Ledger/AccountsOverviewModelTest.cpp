/*
 * Drives the accounts overview tree model on top of a live AppState and vault supplied by a test
 * harness. Accounts are written through the vault, the test waits until AppState lists the
 * expected number, and only then are rows, texts, colours and roles read from the model. Sections
 * are the root rows and accounts their children. The model's actions are checked by their effect
 * on AppState, its selection, open sheets and error message.
 */
#include "ViewModels/Ledger/AccountsOverviewModel.h"

#include "AccountScreensTestSupport.h"

#include <QAbstractItemModelTester>
#include <QBrush>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::screentest;
using ledra::AccountType;
using ledra::MoneyAmount;
using Column = AccountsOverviewModel::Column;

namespace {

// Whole dollars. Where a test needs the stored integer it calls rawValue() on the result, so the
// scale is not repeated here.
MoneyAmount dollars(std::int64_t units) { return MoneyAmount::dollars(units); }

// Members are built in declared order and destroyed in reverse, so the model, which is given the
// harness's state and vault, goes before the harness does. GoogleTest builds a new fixture for
// each test.
class AccountsOverviewModelTest : public ::testing::Test {
protected:
    // Works for sections and accounts alike, since a section's parent is the invalid root index. A
    // cell without data also reads as an empty string.
    QString text(const QModelIndex& row, Column column) const {
        return m_model.index(row.row(), static_cast<int>(column), row.parent()).data().toString();
    }
    // With no foreground set this yields a default brush's black, so a test for "no colour" has to
    // look at the QVariant's validity instead.
    QColor colour(const QModelIndex& row, Column column) const {
        return m_model.index(row.row(), static_cast<int>(column), row.parent())
            .data(Qt::ForegroundRole)
            .value<QBrush>()
            .color();
    }
    QModelIndex section(int row) const { return m_model.index(row, 0); }
    // Looks the section up again on each call, so no index is carried across a reload.
    QModelIndex account(int sectionRow, int row) const { return m_model.index(row, 0, section(sectionRow)); }

    AppStateHarness m_app;
    AccountsOverviewModel m_model{m_app.state(), m_app.vault()};
    // Checks the model's structure whenever it signals a change and aborts on an inconsistency. It
    // comes last because it needs a finished model.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(AccountsOverviewModelTest, AVaultWithoutAccountsHasNoSections) {
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_TRUE(m_model.sections().empty());
}

// The loan is created first yet its section comes last, so section order cannot come from creation
// order.
TEST_F(AccountsOverviewModelTest, SectionsInGroupOrderWithTotalsAndRowsInSummaryOrder) {
    ledra::LedraVault& vault = m_app.vault();
    createAccount(vault, {.name = QStringLiteral("Loan"), .type = AccountType::loan,
                          .openingBalance = dollars(-1000), .interestRate = 6.5});
    createAccount(vault, {.name = QStringLiteral("Checking"), .openingBalance = dollars(100)});
    createAccount(vault, {.name = QStringLiteral("Card"), .type = AccountType::creditCard,
                          .openingBalance = dollars(-250), .interestRate = 21.99});
    createAccount(vault, {.name = QStringLiteral("Savings"), .type = AccountType::savings,
                          .openingBalance = dollars(1000), .institutionName = QStringLiteral("Harbor Bank"),
                          .last4 = QStringLiteral("1234"), .interestRate = 4.5, .isFavorite = true});
    createAccount(vault, {.name = QStringLiteral("Euro Cash"), .type = AccountType::cash,
                          .openingBalance = dollars(50), .currencyCode = QStringLiteral("EUR"), .interestRate = 2});
    ASSERT_TRUE(m_app.waitForAccounts(5));

    ASSERT_EQ(m_model.rowCount(), 3); // no investment accounts, so no section for them
    EXPECT_EQ(text(section(0), Column::name), QStringLiteral("Banking"));
    EXPECT_EQ(text(section(1), Column::name), QStringLiteral("Credit & Debt"));
    EXPECT_EQ(text(section(2), Column::name), QStringLiteral("Assets & Loans"));
    // Raw amounts added across currencies and shown as dollars.
    EXPECT_EQ(text(section(0), Column::balance), QStringLiteral("$1,150.00"));
    // 100 + 1000 + 50 gives 1150, the euro account counted one for one.
    EXPECT_EQ(section(0).siblingAtColumn(static_cast<int>(Column::balance))
                  .data(AccountsOverviewModel::RawBalanceRole)
                  .toLongLong(),
              dollars(1150).rawValue());
    EXPECT_EQ(text(section(1), Column::balance), QStringLiteral("-$250.00"));
    // A negative section total stays uncoloured, while the card row below with the same -250 is
    // red.
    EXPECT_FALSE(section(1).siblingAtColumn(static_cast<int>(Column::balance)).data(Qt::ForegroundRole).isValid());

    ASSERT_EQ(m_model.rowCount(section(0)), 3);
    EXPECT_EQ(text(account(0, 0), Column::name), QStringLiteral("Checking"));
    // Savings is a favourite and still follows Checking, so the star does not lift a row within
    // its section.
    EXPECT_EQ(text(account(0, 1), Column::name), QStringLiteral("Savings"));
    EXPECT_EQ(text(account(0, 2), Column::name), QStringLiteral("Euro Cash"));

    const QModelIndex savings = account(0, 1);
    EXPECT_EQ(text(savings, Column::details), QStringLiteral("Savings  \u2022 Harbor Bank  \u2022\u2022\u2022\u2022 1234"));
    // Interest earned is labelled APY, interest owed on the card and loan below APR. Both are
    // padded to two decimals, 4.5 becoming 4.50.
    EXPECT_EQ(text(savings, Column::rate), QStringLiteral("\u2022 4.50% APY"));
    EXPECT_EQ(colour(savings, Column::rate), QColor(0x2E, 0x8B, 0x3E));
    EXPECT_EQ(text(savings, Column::badges), QStringLiteral("\u2605"));
    EXPECT_EQ(text(savings, Column::balance), QStringLiteral("$1,000.00"));
    EXPECT_EQ(text(savings, Column::reconciled), QStringLiteral("Reconciled: $1,000.00"));

    const QModelIndex cash = account(0, 2);
    // Without an institution or last four digits only the type is left, with no dangling bullets.
    EXPECT_EQ(text(cash, Column::details), QStringLiteral("Cash"));
    EXPECT_EQ(text(cash, Column::rate), QString()); // a stored rate, but cash has no rate
    // An account row uses its own currency, unlike the section total.
    EXPECT_EQ(text(cash, Column::balance), QStringLiteral("\u20AC50.00"));

    const QModelIndex card = account(1, 0);
    EXPECT_EQ(text(card, Column::balance), QStringLiteral("-$250.00"));
    EXPECT_EQ(colour(card, Column::balance), QColor(0xD0, 0x21, 0x21));
    EXPECT_EQ(text(card, Column::rate), QStringLiteral("\u2022 21.99% APR"));
    const QModelIndex loan = account(2, 0);
    EXPECT_EQ(text(loan, Column::rate), QStringLiteral("\u2022 6.50% APR"));
    EXPECT_EQ(colour(loan, Column::rate), QColor(0xE0, 0x7B, 0x00));
    EXPECT_EQ(m_model.summaryAt(loan)->account.name, QStringLiteral("Loan"));
}

TEST_F(AccountsOverviewModelTest, ClosedAccountsShowOnlyWithShowClosedAndTogglingTwiceRestores) {
    const ledra::Account card = createAccount(m_app.vault(), {.name = QStringLiteral("Old Card"),
                                                              .type = AccountType::creditCard,
                                                              .isFavorite = true});
    createAccount(m_app.vault());
    ASSERT_TRUE(m_app.waitForAccounts(2));

    m_model.toggleClosed(card.id);
    ASSERT_TRUE(m_app.waitForAccounts(1));
    ASSERT_EQ(m_model.rowCount(), 1); // the credit group holds only a closed account
    // Closing an account must leave the filter setting alone.
    EXPECT_FALSE(m_app.state().includeClosedAccounts());

    // The flag flips at once, but the list follows only after a reload, hence the wait before rows
    // are read.
    m_model.toggleShowClosed();
    EXPECT_TRUE(m_model.includeClosedAccounts());
    ASSERT_TRUE(m_app.waitForAccounts(2));
    ASSERT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(text(account(1, 0), Column::badges), QStringLiteral("Closed \u2605"));
    EXPECT_TRUE(account(1, 0).data(AccountsOverviewModel::IsClosedRole).toBool());

    m_model.toggleClosed(card.id); // reopen
    // The count is 2 before and after reopening, so waiting on it would return at once. The flag
    // itself is awaited, relying on the card, created first, being summary 0.
    ASSERT_TRUE(m_app.waitFor([&] { return !m_app.state().accountSummaries()[0].account.isClosed; }));
    m_model.toggleShowClosed();
    EXPECT_FALSE(m_model.includeClosedAccounts());
    ASSERT_TRUE(m_app.waitForAccounts(2));
    // With the card open again the filter hides nothing, so both sections remain.
    EXPECT_EQ(m_model.rowCount(), 2);
}

TEST_F(AccountsOverviewModelTest, RowActionsAskAppStateForTheScreenOrSheet) {
    AppState& state = m_app.state();
    const ledra::Account first = createAccount(m_app.vault(), {.name = QStringLiteral("First")});
    const ledra::Account second = createAccount(m_app.vault(), {.name = QStringLiteral("Second")});
    ASSERT_TRUE(m_app.waitForAccounts(2));

    m_model.openRegister(first.id);
    EXPECT_EQ(state.selection(), SidebarDestination::account(first.id));
    // The wizard opens for the selected account, so the row's account is selected first.
    m_model.reconcile(second.id);
    EXPECT_EQ(state.selection(), SidebarDestination::account(second.id));
    EXPECT_TRUE(state.isShowing(quillfen::AppSheet::reconciliation));
    EXPECT_EQ(state.selectedAccountSummary()->id(), second.id);
    m_model.editAccount(first.id);
    // The sheet receives the id passed in, although the account last selected above was the second
    // one.
    EXPECT_EQ(state.sheetPayload(quillfen::AppSheet::editAccount), quillfen::SheetPayload::forAccount(first.id));
    m_model.newAccount();
    EXPECT_TRUE(state.isShowing(quillfen::AppSheet::newAccount));

    // A failure to close is said, not swallowed.
    m_app.vault().accounts().deleteAccount(second.id);
    // The account was deleted directly in the vault, so the model is handed an id that no longer
    // exists. The failure surfaces in AppState's error message rather than as an exception.
    m_model.toggleClosed(second.id);
    EXPECT_EQ(state.errorMessage(), QStringLiteral("Account not found (") + second.id + QStringLiteral(")."));
}

} // namespace
