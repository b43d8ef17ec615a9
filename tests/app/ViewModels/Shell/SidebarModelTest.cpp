/*
 * Checks the sidebar's item model: fixed destinations first, then one section per account group
 * with its accounts as children, and the net worth as the last top-level row. Accounts and bills
 * are written to a test vault, and the tests wait until the app state's observations have carried
 * them into the model. Pending import counts are the exception, as they are set on the model
 * directly. Helpers look rows up by destination or position each time, because new sections shift
 * the rows below them.
 */
#include "ViewModels/Shell/SidebarModel.h"

#include "AppTestSupport.h"
#include "Models/Records/RecordSupport.h"
#include "Services/Bills/BillsService.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using quillfen::SidebarDestination;
using quillfen::SidebarModel;
using namespace ledra::literals;
using Column = SidebarModel::Column;
using RowKind = SidebarModel::RowKind;

namespace {

// Member order matters: the model is built from the fixture's state and the tester from the model,
// so each must exist before the next and be destroyed after it.
class SidebarModelTest : public testing::Test {
protected:
    // Takes any cell of a row and reads another column of it. Passing on the parent makes it work
    // for accounts inside a section as well as for top-level rows.
    QString text(const QModelIndex& row, Column column) const {
        return m_model.index(row.row(), static_cast<int>(column), row.parent()).data().toString();
    }
    // The top-level rows after the destinations: section titles and the net worth.
    QStringList sectionTitles() const {
        QStringList titles;
        // Destinations are skipped by their row kind and not by a count, so this holds however
        // many there are.
        for (int row = 0; row < m_model.rowCount(); ++row)
            if (m_model.index(row, 0).data(SidebarModel::RowKindRole).toInt() != static_cast<int>(RowKind::destination))
                titles << m_model.index(row, 0).data().toString();
        return titles;
    }
    // Looked up on each call, since a new section moves the last row down.
    QModelIndex netWorth() const { return m_model.index(m_model.rowCount() - 1, 0); }
    // Gives an invalid index for an account that has no row, which tests use to check that one is
    // hidden.
    QModelIndex account(const QString& id) const { return m_model.indexOf(SidebarDestination::account(id)); }

    quillfen::testing::AppStateFixture m_fixture;
    SidebarModel m_model{m_fixture.state()};
    // Checks every change of the model for consistency, and aborts the test on the first fault.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// The totals add the amounts without conversion: 100 - 50 + 1000 = 1050, with the 1000 euros
// counted as dollars, while the account's own row keeps its euro sign. The tags in the first name
// must come back unchanged as plain text.
TEST_F(SidebarModelTest, GroupsAccountsWithBalancesAndFollowsWrites) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Everyday <b>Checking</b>"),
                                                  ledra::AccountType::checking, 100_dollars);
    const QString card = m_fixture.addAccount(QStringLiteral("Visa"), ledra::AccountType::creditCard, -(50_dollars));
    const QString house =
        m_fixture.addAccount(QStringLiteral("Flat"), ledra::AccountType::asset, 1000_dollars, QStringLiteral("EUR"));
    ASSERT_TRUE(m_fixture.waitForAccounts(3));

    // A group without accounts gets no section; amounts of other currencies add up as dollars.
    EXPECT_EQ(sectionTitles(), (QStringList{"Banking", "Credit & Debt", "Assets & Loans", "Net Worth"}));
    EXPECT_EQ(text(account(checking), Column::name), QStringLiteral("Everyday <b>Checking</b>"));
    EXPECT_EQ(text(account(checking), Column::balance), QStringLiteral("$100.00"));
    EXPECT_EQ(text(account(card), Column::balance), QStringLiteral("-$50.00"));
    EXPECT_EQ(text(account(house), Column::balance), QStringLiteral("\u20AC1,000.00"));
    EXPECT_EQ(text(account(card).parent(), Column::balance), QStringLiteral("-$50.00"));
    EXPECT_EQ(text(netWorth(), Column::balance), QStringLiteral("$1,050.00"));
    // A child index needs the section as its parent; the row number alone would point at a
    // top-level row.
    const QModelIndex cardBalance = m_model.index(account(card).row(), static_cast<int>(Column::balance), account(card).parent());
    EXPECT_EQ(cardBalance.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    // The raw role carries the signed integer behind the formatted text.
    EXPECT_EQ(cardBalance.data(SidebarModel::RawBalanceRole).toLongLong(), (-(50_dollars)).rawValue());

    // A write anywhere reaches the sidebar through the observation; the rows stay in place.
    QSignalSpy resets(&m_model, &QAbstractItemModel::modelReset);
    // Checking goes from 100 to 100 - 1200 = -1100, and the net worth to -1100 - 50 + 1000 = -150.
    // Both the section and the net worth must follow the account.
    m_fixture.addTransaction(checking, -(1200_dollars), QStringLiteral("Rent"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(netWorth(), Column::balance) == QStringLiteral("-$150.00"); }));
    EXPECT_EQ(text(account(checking), Column::balance), QStringLiteral("-$1,100.00"));
    EXPECT_EQ(text(account(checking).parent(), Column::balance), QStringLiteral("-$1,100.00"));
    EXPECT_EQ(netWorth().siblingAtColumn(static_cast<int>(Column::balance)).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    // A model reset would make attached views drop their selection and expanded sections, so a
    // changed balance must not cause one.
    EXPECT_EQ(resets.count(), 0);

    // A new group's section appears in group order.
    (void)m_fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, 10_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(4));
    // Investments was added last but belongs between Credit & Debt and Assets & Loans.
    EXPECT_EQ(sectionTitles(), (QStringList{"Banking", "Credit & Debt", "Investments", "Assets & Loans", "Net Worth"}));
}

TEST_F(SidebarModelTest, OnlyDestinationsAndAccountsAreSelectable) {
    const QString savings = m_fixture.addAccount(QStringLiteral("Savings"), ledra::AccountType::savings, 5_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));

    const auto& order = SidebarModel::destinationOrder();
    // The equal sizes tie the display order to the list of fixed kinds, so a kind added to one and
    // not the other fails here. It stops the test because the loop takes row numbers from this
    // order.
    ASSERT_EQ(order.size(), SidebarDestination::fixedKinds().size());
    for (size_t row = 0; row < order.size(); ++row) {
        const QModelIndex index = m_model.index(static_cast<int>(row), 0);
        SCOPED_TRACE(index.data().toString().toStdString());
        EXPECT_EQ(index.data().toString(), SidebarDestination::label(order[row]));
        EXPECT_TRUE(index.flags() & Qt::ItemIsSelectable);
        // destinationAt and indexOf have to undo each other, for a destination here and for an
        // account below.
        EXPECT_EQ(m_model.destinationAt(index), SidebarDestination(order[row]));
        EXPECT_EQ(m_model.indexOf(SidebarDestination(order[row])), index);
    }
    // The loop compares the model with its own order; these two lines pin actual positions in it.
    EXPECT_EQ(m_model.index(0, 0).data().toString(), QStringLiteral("Home"));
    EXPECT_EQ(m_model.index(5, 0).data().toString(), QStringLiteral("Budget"));

    const QModelIndex row = account(savings);
    ASSERT_TRUE(row.isValid());
    EXPECT_TRUE(row.flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(m_model.destinationAt(row), SidebarDestination::account(savings));
    // Section titles and the net worth are rows without a destination, so selecting them would
    // lead nowhere.
    EXPECT_FALSE(row.parent().flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(m_model.destinationAt(row.parent()), std::nullopt);
    EXPECT_FALSE(netWorth().flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(account(QStringLiteral("no-such-account")).isValid());
}

// A closed account leaves both the list and the net worth: 1 + 2 = 3 dollars become 1. Including
// closed accounts brings back the row and its 2 dollars.
TEST_F(SidebarModelTest, ClosedAccountsShowOnlyWhenIncludedAndGreyed) {
    const QString open = m_fixture.addAccount(QStringLiteral("Open"), ledra::AccountType::checking, 1_dollars);
    const QString closed = m_fixture.addAccount(QStringLiteral("Old"), ledra::AccountType::checking, 2_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    m_fixture.vault().accounts().setClosed(closed, true);
    // The count waited for is that of listed accounts, so it drops from two to one.
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    EXPECT_FALSE(account(closed).isValid());
    EXPECT_EQ(text(netWorth(), Column::balance), QStringLiteral("$1.00"));

    m_fixture.state().setIncludeClosedAccounts(true);
    // The setting comes first, so that the observations started here work with it.
    m_fixture.state().startObservations();
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    ASSERT_TRUE(account(closed).isValid());
    EXPECT_TRUE(account(closed).data(Qt::ForegroundRole).isValid());
    // An open account gives no colour at all, which leaves the choice to the view.
    EXPECT_FALSE(account(open).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(text(netWorth(), Column::balance), QStringLiteral("$3.00"));
}

TEST_F(SidebarModelTest, PendingImportsShowAsBadges) {
    const QString first = m_fixture.addAccount(QStringLiteral("First"), ledra::AccountType::checking, 0_dollars);
    const QString second = m_fixture.addAccount(QStringLiteral("Second"), ledra::AccountType::checking, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    const QModelIndex statements = m_model.indexOf(SidebarDestination(SidebarDestination::Kind::statementsToRead));
    EXPECT_EQ(text(statements, Column::badge), QString());

    QSignalSpy changes(&m_model, &QAbstractItemModel::dataChanged);
    // The statements badge sums the whole map, 3 + 0 + 2 = 5, including the id that has no row in
    // the sidebar. A count of zero shows as an empty badge and not as "0".
    m_model.setPendingImportCounts({{first, 3}, {second, 0}, {QStringLiteral("gone"), 2}});
    EXPECT_GT(changes.count(), 0);
    EXPECT_EQ(text(account(first), Column::badge), QStringLiteral("3"));
    EXPECT_EQ(text(account(second), Column::badge), QString());
    EXPECT_EQ(text(statements, Column::badge), QStringLiteral("5"));
}

TEST_F(SidebarModelTest, BillsDueInTheNextThirtyDaysShowAsTheBillsBadge) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
    // Destinations sit above the account sections, so this row keeps its place when the section
    // for Checking appears.
    const QModelIndex bills = m_model.indexOf(SidebarDestination(SidebarDestination::Kind::billsAndDeposits));
    EXPECT_EQ(text(bills, Column::badge), QString());

    QSignalSpy changes(&m_model, &QAbstractItemModel::dataChanged);
    const QDateTime now = ledra::currentTimestamp();
    // Weekly from today: five occurrences fall within the 30 days.
    (void)m_fixture.vault().bills().saveSeries(ledra::RecurringSeries::make(
        ledra::newRecordId(), checking, QStringLiteral("Lunch"), QStringLiteral("Cafe"), std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, -(10_dollars), ledra::TransactionKind::withdrawal, ledra::RecurrenceFrequency::weekly,
        1, ledra::WeekendAdjustment::none, ledra::LocalDate::today(), std::nullopt, std::nullopt, std::nullopt, false,
        0, true, now, now));
    // The occurrences fall on days 0, 7, 14, 21 and 28; the next one, on day 35, is outside the
    // window. Saving the series is enough, as the badge follows the vault without a call on the
    // model.
    ASSERT_TRUE(quillfen::testing::AppStateFixture::waitFor([&] { return text(bills, Column::badge) == "5"; }));
    EXPECT_GT(changes.count(), 0);
    EXPECT_EQ(text(m_model.indexOf(SidebarDestination(SidebarDestination::Kind::statementsToRead)), Column::badge),
              QString());
}

TEST_F(SidebarModelTest, ATotalTooLargeToAddSaysSoInsteadOfWrapping) {
    // One below the largest 64-bit value: each amount fits by itself, but the sum of two does not.
    const auto huge = ledra::MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max() - 1);
    const QString a = m_fixture.addAccount(QStringLiteral("A"), ledra::AccountType::asset, huge);
    (void)m_fixture.addAccount(QStringLiteral("B"), ledra::AccountType::asset, huge);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    const QString sentence = QStringLiteral("The amount is too large to calculate with.");
    EXPECT_EQ(text(netWorth(), Column::balance), sentence);
    EXPECT_EQ(text(account(a).parent(), Column::balance), sentence);
    // Without a valid total there is no raw number either, so code reading this role has to expect
    // an empty value.
    EXPECT_EQ(netWorth().siblingAtColumn(static_cast<int>(Column::balance)).data(SidebarModel::RawBalanceRole),
              QVariant());
    // The failure stays with the totals. A raw unit is a ten-thousandth of a dollar, so
    // 9223372036854775806 reads as 922,337,203,685,477.5806 and shows two decimals.
    EXPECT_EQ(text(account(a), Column::balance), QStringLiteral("$922,337,203,685,477.58"));
}

} // namespace
