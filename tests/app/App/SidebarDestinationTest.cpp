/*
 * Checks the text form of sidebar destinations in both directions, along with their equality,
 * account ids and labels. A table pairs each destination with its stored spelling, and a second
 * list holds texts that must fall back to home. Changing a spelling in the table would mean that
 * text stored earlier no longer finds its destination.
 */
#include "App/SidebarDestination.h"

#include <QSet>

#include <gtest/gtest.h>

using quillfen::SidebarDestination;
using Kind = SidebarDestination::Kind;

namespace {

// The stored text is shared with every later version, so each case must keep its spelling, and
// reading it back must give the same destination.
TEST(SidebarDestinationTest, StoredTextRoundTrips) {
    struct Case {
        SidebarDestination destination;
        const char* raw;
    };
    const Case cases[] = {
        {SidebarDestination(Kind::home), "home"},
        {SidebarDestination(Kind::accountsOverview), "accountsOverview"},
        {SidebarDestination(Kind::statementsToRead), "statementsToRead"},
        {SidebarDestination(Kind::billsAndDeposits), "billsAndDeposits"},
        {SidebarDestination(Kind::cashFlowForecast), "cashFlowForecast"},
        {SidebarDestination(Kind::investments), "investments"},
        {SidebarDestination(Kind::budgets), "budgets"},
        {SidebarDestination(Kind::loansAndDebt), "loansAndDebt"},
        {SidebarDestination(Kind::expenseReports), "expenseReports"},
        {SidebarDestination(Kind::taxHub), "taxHub"},
        {SidebarDestination(Kind::reports), "reports"},
        {SidebarDestination(Kind::lifetimePlanner), "lifetimePlanner"},
        {SidebarDestination(Kind::categories), "categories"},
        {SidebarDestination::account(QStringLiteral("5E1C0A7B-0000-4000-8000-000000000001")),
         "account:5E1C0A7B-0000-4000-8000-000000000001"},
    };
    // Collecting the destinations in a set tests equality and hashing together: if two of the 14
    // cases compared equal, the set would be smaller than the table.
    QSet<SidebarDestination> distinct;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.destination.rawValue(), QString::fromLatin1(c.raw));
        EXPECT_EQ(SidebarDestination::fromRawValue(QString::fromLatin1(c.raw)), c.destination);
        distinct.insert(c.destination);
    }
    EXPECT_EQ(distinct.size(), qsizetype(std::size(cases)));
}

// Matching is case-sensitive, so "Home" and "taxhub" are unknown, and an account needs an id that
// is more than blanks. "Home" still gives the right screen, but only through the fallback.
TEST(SidebarDestinationTest, TextNamingNoDestinationReadsAsHome) {
    for (const char* raw : {"", "Home", "taxhub", "account:", "account:  ", "settings"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(SidebarDestination::fromRawValue(QString::fromLatin1(raw)), SidebarDestination::home());
    }
}

TEST(SidebarDestinationTest, AccountsCarryTheirIdAndNoLabel) {
    const auto account = SidebarDestination::account(QStringLiteral("A1"));
    EXPECT_EQ(account.accountId(), QStringLiteral("A1"));
    EXPECT_EQ(account.label(), std::nullopt);
    EXPECT_NE(account, SidebarDestination::account(QStringLiteral("A2")));
    // The label is display text and independent of the stored text, which for this kind is
    // "lifetimePlanner".
    EXPECT_EQ(SidebarDestination(Kind::lifetimePlanner).label(), QStringLiteral("Planners & Calculators"));
    EXPECT_EQ(SidebarDestination(Kind::categories).accountId(), std::nullopt);
}

} // namespace
