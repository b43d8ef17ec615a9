/*
 * Builds the home view over a test vault and checks it from outside: the tests find child widgets
 * by object name, click them or change the data, then read label texts or the app state. The view
 * and the tests share one state object, so a click shows up there as a selection or a requested
 * sheet. Accounts are added and waited for before a view that shows them is built.
 */
#include "Views/Shell/HomeOverviewView.h"

#include "AppTestSupport.h"
#include "Views/Vault/GlobalSearchSheet.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using quillfen::HomeOverviewView;
using quillfen::SidebarDestination;
using namespace ledra::literals;

namespace {

class HomeOverviewViewTest : public testing::Test {
protected:
    // Gathers the titles in the order findChildren returns them, which is what lets a list
    // comparison check the modules' order as well as their presence.
    QStringList moduleTitles(const HomeOverviewView& view) const {
        QStringList titles;
        for (const QLabel* title : view.findChildren<QLabel*>(QStringLiteral("moduleTitle")))
            titles << title->text();
        return titles;
    }

    // GoogleTest makes a new fixture object for each test, so no account or selection carries
    // over; as a member it also outlives the views local to a test body.
    quillfen::testing::AppStateFixture m_fixture;
};

TEST_F(HomeOverviewViewTest, ShowsTheModulesItHasInStoredOrder) {
    // The name holds both an ampersand and a tag, so a label reading it as rich text or a button
    // reading it as a mnemonic would show it wrongly.
    const QString checking = m_fixture.addAccount(QStringLiteral("Bills & <i>More</i>"), ledra::AccountType::checking,
                                                  40_dollars, QStringLiteral("USD"), true);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    HomeOverviewView view(m_fixture.state());
    EXPECT_EQ(moduleTitles(view),
              (QStringList{"Net Worth & Balances Summary", "Financial Alerts & Reminders", "Favorite Accounts",
                           "Bills & Deposits Due", "Spending & Budget Snapshot", "Portfolio & Watchlist",
                           "What if\u2026?", "Market & Finance News (RSS)", "Recent Activity"}));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("homeGreeting"))->text(),
              QStringLiteral("Welcome, In-Memory Vault"));
    // QLabel's default, AutoText, would render the tag in the account name as italics, so every
    // label must be set to plain text.
    for (const QLabel* label : view.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();

    auto* favorite = view.findChild<QPushButton*>(QStringLiteral("favoriteAccountButton0"));
    ASSERT_NE(favorite, nullptr);
    EXPECT_EQ(favorite->text(), QStringLiteral("Bills && <i>More</i>")); // shows "Bills & <i>More</i>"
    favorite->click();
    EXPECT_EQ(m_fixture.state().selection(), SidebarDestination::account(checking));

    // The row is switched off, not deleted, and a second view is built after the write to read the
    // stored setting.
    m_fixture.vault().dbWriter().write([](ledra::Connection& connection) {
        connection.exec("UPDATE home_modules SET is_enabled = 0 WHERE module_key = 'kpiStrip'");
    });
    HomeOverviewView reopened(m_fixture.state());
    EXPECT_EQ(moduleTitles(reopened),
              (QStringList{"Financial Alerts & Reminders", "Favorite Accounts", "Bills & Deposits Due",
                           "Spending & Budget Snapshot", "Portfolio & Watchlist", "What if\u2026?",
                           "Market & Finance News (RSS)", "Recent Activity"}));
}

TEST_F(HomeOverviewViewTest, TheBalancesFollowWrites) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 40_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    HomeOverviewView view(m_fixture.state());
    // Looks the label up on each call, so no pointer is kept across a refresh.
    auto netWorth = [&] { return view.findChild<QLabel*>(QStringLiteral("balanceMetric0"))->text(); };
    EXPECT_EQ(netWorth(), QStringLiteral("$40.00"));
    // 40.00 less 100.00 gives the -60.00 awaited below; the wait runs the event loop until the
    // label shows it.
    m_fixture.addTransaction(checking, -(100_dollars), QStringLiteral("Rent"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return netWorth() == QStringLiteral("-$60.00"); }));
}

TEST_F(HomeOverviewViewTest, TheSearchEntryRaisesTheSearchSheet) {
    HomeOverviewView view(m_fixture.state());
    view.findChild<QPushButton*>(QStringLiteral("globalSearchButton"))->click();
    const auto request = m_fixture.state().sheetPayload(quillfen::AppSheet::globalSearch);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->modeAs<quillfen::GlobalSearchSheet::Mode>(), quillfen::GlobalSearchSheet::Mode::search);
}

// A vault met for the first time (never set up, no account) is welcomed, not welcomed back.
TEST_F(HomeOverviewViewTest, TheGreetingNamesTheHouseholdElseTheVault) {
    HomeOverviewView view(m_fixture.state());
    // The same label is read before and after the rename, with no wait between, so its text must
    // change in place and at once.
    QLabel* greeting = view.findChild<QLabel*>(QStringLiteral("homeGreeting"));
    EXPECT_EQ(greeting->text(), QStringLiteral("Welcome, In-Memory Vault"));
    m_fixture.state().updateDisplayName(QStringLiteral("Sam"));
    EXPECT_EQ(greeting->text(), QStringLiteral("Welcome, Sam"));
}

TEST_F(HomeOverviewViewTest, CommonTasksRaiseTheirSheets) {
    HomeOverviewView view(m_fixture.state());
    view.findChild<QPushButton*>(QStringLiteral("budgetBuilderTaskButton"))->click();
    EXPECT_TRUE(m_fixture.state().isShowing(quillfen::AppSheet::budgetWizard));
    view.findChild<QPushButton*>(QStringLiteral("importStatementTaskButton"))->click();
    EXPECT_TRUE(m_fixture.state().isShowing(quillfen::AppSheet::importStatement));
    view.findChild<QPushButton*>(QStringLiteral("interviewTaskButton"))->click();
    EXPECT_TRUE(m_fixture.state().isShowing(quillfen::AppSheet::taxRetirementWizard));
}

} // namespace
