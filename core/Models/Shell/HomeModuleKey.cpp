/*
 * Holds the fixed facts about each dashboard module in one table: stored name, title, symbol name
 * and default column. Lookups by key and parsing by text share its rows, so adding a module means
 * adding a row here and an entry in allHomeModuleKeys.
 */
#include "Models/Shell/HomeModuleKey.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    HomeModuleKey value;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
    int defaultColumn;
};

// The rows follow the declaration order of the enumeration, while the column numbers are mixed, so
// a module's column cannot be told from its position.
constexpr Case kCases[] = {
    {HomeModuleKey::kpiStrip, "kpiStrip", "Net Worth & Balances Summary", "chart.bar.doc.horizontal", 0},
    {HomeModuleKey::financialAlerts, "financialAlerts", "Financial Alerts & Reminders", "bell.badge", 2},
    {HomeModuleKey::favoriteAccounts, "favoriteAccounts", "Favorite Accounts", "star", 1},
    {HomeModuleKey::upcomingBills, "upcomingBills", "Bills & Deposits Due", "calendar.badge.clock", 1},
    {HomeModuleKey::budgetPulse, "budgetPulse", "Spending & Budget Snapshot", "chart.bar.xaxis", 1},
    {HomeModuleKey::portfolioTicker, "portfolioTicker", "Portfolio & Watchlist", "chart.line.uptrend.xyaxis", 2},
    {HomeModuleKey::whatIfScenarios, "whatIfScenarios", "What if…? Scenarios", "sparkles", 2},
    {HomeModuleKey::marketNews, "marketNews", "Market & Finance News (RSS)", "newspaper", 2},
    {HomeModuleKey::recentActivity, "recentActivity", "Recent Activity", "clock.arrow.circlepath", 1},
};

} // namespace

QString caseName(HomeModuleKey value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<HomeModuleKey> parseHomeModuleKey(QStringView text) { return parseCaseName(kCases, text); }

// Unlike the other texts, the titles are read as UTF-8: the ellipsis in "What if…? Scenarios"
// takes three bytes, which Latin-1 would show as three wrong characters.
QString displayName(HomeModuleKey value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

QString systemImage(HomeModuleKey value) { return QString::fromLatin1(rowOf(kCases, value).systemImage); }

int defaultColumn(HomeModuleKey value) { return rowOf(kCases, value).defaultColumn; }

void PrintTo(HomeModuleKey value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
