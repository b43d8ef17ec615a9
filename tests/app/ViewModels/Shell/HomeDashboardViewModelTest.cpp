/*
 * Drives the home dashboard's view model against an app state with a test vault and checks the
 * modules, figures, activity lines, storage counts and greeting it hands out. Changes enter the
 * vault through the fixture: raw SQL for the stored layout, accounts and transactions for the
 * figures. They reach the view model either through reload() or while a test waits and the Qt
 * event loop runs, so a check right after a write may still see old values. Opening an account or
 * the search goes the other way: the view model changes the app state, and the test reads the
 * result there.
 */
#include "ViewModels/Shell/HomeDashboardViewModel.h"

#include "AppTestSupport.h"
#include "Views/Vault/GlobalSearchSheet.h"

#include <gtest/gtest.h>

using quillfen::HomeDashboardViewModel;
using quillfen::HomeMetric;
using ledra::HomeModuleKey;
using namespace ledra::literals;

namespace {

class HomeDashboardViewModelTest : public testing::Test {
protected:
    // Goes straight to the tables on the write connection. One string may hold several statements
    // separated by semicolons, as the case with the unreadable row does.
    void sql(const char* statement) {
        m_fixture.vault().dbWriter().write([&](ledra::Connection& connection) { connection.exec(statement); });
    }

    // Declared before the view model, whose initializer takes the fixture's state. Members are
    // built in this order and destroyed in reverse, so the state outlives the view model that uses
    // it.
    quillfen::testing::AppStateFixture m_fixture;
    HomeDashboardViewModel m_viewModel{m_fixture.state()};
};

TEST_F(HomeDashboardViewModelTest, ModulesFollowTheStoredLayout) {
    const auto all = ledra::allHomeModuleKeys();
    // The order of the key list is the expected result twice: for the seeded layout and for a
    // table without rows.
    const std::vector<HomeModuleKey> every(all.begin(), all.end());
    struct Case {
        const char* name;
        const char* change;
        std::vector<HomeModuleKey> expected;
    };
    // Modules come out in ascending sort_order: -5 moves recentActivity to the front, 1000 moves
    // financialAlerts to the end, and the seven others keep their seeded places. Rows that are all
    // switched off differ from no rows at all: the first gives an empty dashboard, the second
    // falls back to the full list.
    const Case cases[] = {
        {"the seeded layout shows every module in order", "", every},
        {"switched-off modules are left out",
         "UPDATE home_modules SET is_enabled = 0 WHERE module_key IN ('marketNews', 'kpiStrip')",
         {HomeModuleKey::financialAlerts, HomeModuleKey::favoriteAccounts, HomeModuleKey::upcomingBills,
          HomeModuleKey::budgetPulse, HomeModuleKey::portfolioTicker, HomeModuleKey::whatIfScenarios,
          HomeModuleKey::recentActivity}},
        {"the stored order decides",
         "UPDATE home_modules SET sort_order = CASE module_key WHEN 'recentActivity' THEN -5 "
         "WHEN 'financialAlerts' THEN 1000 ELSE sort_order END",
         {HomeModuleKey::recentActivity, HomeModuleKey::kpiStrip, HomeModuleKey::favoriteAccounts,
          HomeModuleKey::upcomingBills, HomeModuleKey::budgetPulse, HomeModuleKey::portfolioTicker,
          HomeModuleKey::whatIfScenarios, HomeModuleKey::marketNews, HomeModuleKey::financialAlerts}},
        {"every module switched off shows none", "UPDATE home_modules SET is_enabled = 0", {}},
        {"no stored layout shows every module", "DELETE FROM home_modules", every},
        // A module of a later build, say, is left out; the rest of the layout still decides.
        {"a row that cannot be read is left out of the layout",
         "UPDATE home_modules SET is_enabled = 0 WHERE module_key IN ('marketNews', 'kpiStrip'); "
         "INSERT INTO home_modules VALUES ('x', 'tickerTape', 1, 5)",
         {HomeModuleKey::financialAlerts, HomeModuleKey::favoriteAccounts, HomeModuleKey::upcomingBills,
          HomeModuleKey::budgetPulse, HomeModuleKey::portfolioTicker, HomeModuleKey::whatIfScenarios,
          HomeModuleKey::recentActivity}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the seeded layout back. Without this step the modules switched off in
        // the second case would still be missing in the third, which expects all nine.
        m_fixture.attachInMemoryVault();
        if (*c.change) sql(c.change);
        // The reload follows the write, so the modules are read from the changed rows.
        m_viewModel.reload();
        EXPECT_EQ(m_viewModel.modules(), c.expected);
    }
}

// The seeded layout spreads its nine modules over three columns as 1 + 4 + 4, with none in two
// places. Inside a column the modules keep their relative order from the layout.
TEST_F(HomeDashboardViewModelTest, ColumnsFollowEachModulesPlace) {
    m_viewModel.reload();
    EXPECT_EQ(m_viewModel.modulesInColumn(0), std::vector<HomeModuleKey>{HomeModuleKey::kpiStrip});
    EXPECT_EQ(m_viewModel.modulesInColumn(1),
              (std::vector<HomeModuleKey>{HomeModuleKey::favoriteAccounts, HomeModuleKey::upcomingBills,
                                          HomeModuleKey::budgetPulse, HomeModuleKey::recentActivity}));
    EXPECT_EQ(m_viewModel.modulesInColumn(2),
              (std::vector<HomeModuleKey>{HomeModuleKey::financialAlerts, HomeModuleKey::portfolioTicker,
                                          HomeModuleKey::whatIfScenarios, HomeModuleKey::marketNews}));
}

// No reload here: the figures have to follow the accounts by themselves. Without accounts there is
// only the net worth; an account group gets a metric once it holds an account. Net worth is 250 -
// 400 = -150, and the flag in each metric tells that the value is negative.
TEST_F(HomeDashboardViewModelTest, BalancesAndFavoritesFollowTheAccounts) {
    EXPECT_EQ(m_viewModel.balanceMetrics(), (std::vector<HomeMetric>{{"Net Worth", "$0.00", false}}));
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking,
                                                  250_dollars, QStringLiteral("USD"), true);
    (void)m_fixture.addAccount(QStringLiteral("Mortgage"), ledra::AccountType::loan, -(400_dollars));
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    EXPECT_EQ(m_viewModel.balanceMetrics(),
              (std::vector<HomeMetric>{{"Net Worth", "-$150.00", true},
                                       {"Banking", "$250.00", false},
                                       {"Assets & Loans", "-$400.00", true}}));
    // Only Checking was added with the favorite argument set to true, so the mortgage does not
    // appear.
    EXPECT_EQ(m_viewModel.favoriteAccounts(), (std::vector<HomeMetric>{{"Checking", "$250.00", false}}));

    // Spending 300 takes Checking from 250 to -50, and the net worth from -150 to -450. The wait
    // is on the favorite's value, after which the net worth is expected to be current too.
    m_fixture.addTransaction(checking, -(300_dollars), QStringLiteral("Groceries"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_viewModel.favoriteAccounts().at(0).value == "-$50.00"; }));
    EXPECT_TRUE(m_viewModel.favoriteAccounts().at(0).isNegative);
    EXPECT_EQ(m_viewModel.balanceMetrics().at(0), (HomeMetric{"Net Worth", "-$450.00", true}));

    // The ids run parallel to the favorite metrics, so index 0 means Checking in both lists.
    m_viewModel.openAccount(m_viewModel.favoriteAccountIds().at(0));
    EXPECT_EQ(m_fixture.state().selection(), quillfen::SidebarDestination::account(checking));
}

// The opening balance of 250 dollars is not an activity line: the list reaches two entries from
// the two transactions alone.
TEST_F(HomeDashboardViewModelTest, RecentActivityShowsTheNewestLinesAndFollowsEveryWrite) {
    m_viewModel.reload();
    EXPECT_TRUE(m_viewModel.recentActivity().empty());
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking,
                                                  250_dollars, QStringLiteral("USD"), false);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    // Fixed dates keep the order and the date in the label independent of the day the test runs.
    // March 7 has to come out above March 1.
    m_fixture.addTransaction(checking, -(12_dollars), QStringLiteral("Corner Market"), ledra::LocalDate(2024, 3, 1));
    m_fixture.addTransaction(checking, 900_dollars, QStringLiteral("Payroll"), ledra::LocalDate(2024, 3, 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_viewModel.recentActivity().size() == 2; }));
    EXPECT_EQ(m_viewModel.recentActivity().at(0),
              (HomeMetric{QStringLiteral("3/7/2024 \u00B7 Payroll \u00B7 Checking"), "$900.00", false}));
    EXPECT_EQ(m_viewModel.recentActivity().at(1).value, QStringLiteral("-$12.00"));
    EXPECT_TRUE(m_viewModel.recentActivity().at(1).isNegative);
}

TEST_F(HomeDashboardViewModelTest, StorageSummaryCountsWhatTheVaultHolds) {
    m_viewModel.reload();
    // Asks the view model again on each call, so the wait below sees new counts instead of a copy
    // taken at the start.
    auto values = [&] {
        QStringList shown;
        for (const HomeMetric& metric : m_viewModel.storageMetrics())
            shown << metric.label + QStringLiteral(": ") + metric.value;
        return shown;
    };
    // Stops the test on a wrong size, since the checks below index up to 3. The message lists what
    // was shown instead.
    ASSERT_EQ(m_viewModel.storageMetrics().size(), 4u) << values().join(", ").toStdString();
    EXPECT_EQ(values().at(0), QStringLiteral("Accounts: 0"));
    EXPECT_EQ(values().at(1), QStringLiteral("Transactions: 0"));
    // Only the start is compared; the text inside the brackets is left open.
    EXPECT_TRUE(values().at(2).startsWith(QStringLiteral("Attachments: 0 ("))) << values().at(2).toStdString();
    EXPECT_EQ(values().at(3), QStringLiteral("Backups: 0"));

    // A commit that changes the balances brings fresh counts without a reload.
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    m_fixture.addTransaction(checking, 12_dollars, QStringLiteral("Refund"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return values().at(1) == QStringLiteral("Transactions: 1"); }));
    EXPECT_EQ(values().at(0), QStringLiteral("Accounts: 1"));

    // Only a vault with a file has a file size to show.
    QTemporaryDir dir;
    m_fixture.state().createVault(dir.filePath(QStringLiteral("Household.ledramac")));
    // A failed creation shows up as an error message in the state. Stopping here keeps the later
    // checks from running against the previous vault.
    ASSERT_EQ(m_fixture.state().errorMessage(), std::nullopt);
    m_viewModel.reload();
    // The file adds a fifth metric after the four known ones. The greeting below takes its name
    // from the file name without the extension.
    ASSERT_EQ(m_viewModel.storageMetrics().size(), 5u);
    EXPECT_EQ(m_viewModel.storageMetrics().back().label, QStringLiteral("Vault File"));
    // The first start with a vault welcomes; the next start with it, once it holds an account,
    // welcomes back.
    EXPECT_EQ(m_viewModel.greeting(), QStringLiteral("Welcome, Household"));
    m_fixture.addAccount(QStringLiteral("Savings"), ledra::AccountType::savings, 0_dollars);
    m_fixture.state().openVault(dir.filePath(QStringLiteral("Household.ledramac")));
    ASSERT_EQ(m_fixture.state().errorMessage(), std::nullopt);
    EXPECT_EQ(m_viewModel.greeting(), QStringLiteral("Welcome back, Household"));
}

// Opening the search leaves a request in the app state, so no sheet has to be built. The mode is
// read back with the sheet's own enum, which is why the view's header is included.
TEST_F(HomeDashboardViewModelTest, SearchOpensTheSearchSheetInSearchMode) {
    m_viewModel.openGlobalSearch();
    const auto request = m_fixture.state().sheetPayload(quillfen::AppSheet::globalSearch);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->modeAs<quillfen::GlobalSearchSheet::Mode>(), quillfen::GlobalSearchSheet::Mode::search);
}

} // namespace
