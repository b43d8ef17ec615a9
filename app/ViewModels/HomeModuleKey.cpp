/*
 * Maps each home module key to a text identifier, a display title and a column number. caseName
 * and parseHomeModuleKey form a round trip, because parsing compares the input with caseName's own
 * output, while displayName and defaultColumn are one-way lookups.
 */
#include "ViewModels/HomeModuleKey.h"

namespace quillfen {

QString caseName(HomeModuleKey key) {
    switch (key) {
    case HomeModuleKey::kpiStrip: return QStringLiteral("kpiStrip");
    case HomeModuleKey::financialAlerts: return QStringLiteral("financialAlerts");
    case HomeModuleKey::favoriteAccounts: return QStringLiteral("favoriteAccounts");
    case HomeModuleKey::upcomingBills: return QStringLiteral("upcomingBills");
    case HomeModuleKey::budgetPulse: return QStringLiteral("budgetPulse");
    case HomeModuleKey::portfolioTicker: return QStringLiteral("portfolioTicker");
    case HomeModuleKey::whatIfScenarios: return QStringLiteral("whatIfScenarios");
    case HomeModuleKey::marketNews: return QStringLiteral("marketNews");
    case HomeModuleKey::recentActivity: return QStringLiteral("recentActivity");
    }
    // Reached only by a value outside the listed cases, for example a bad cast from an integer;
    // the result is then a null string.
    return {};
}

// The comparison is exact and case-sensitive: "marketNews" gives a key, "marketnews" gives
// nullopt. A key that allHomeModuleKeys() leaves out cannot be parsed, even if caseName names it.
std::optional<HomeModuleKey> parseHomeModuleKey(QStringView text) {
    for (HomeModuleKey key : allHomeModuleKeys())
        if (caseName(key) == text) return key;
    return std::nullopt;
}

QString displayName(HomeModuleKey key) {
    switch (key) {
    case HomeModuleKey::kpiStrip: return QStringLiteral("Net Worth & Balances Summary");
    case HomeModuleKey::financialAlerts: return QStringLiteral("Financial Alerts & Reminders");
    case HomeModuleKey::favoriteAccounts: return QStringLiteral("Favorite Accounts");
    case HomeModuleKey::upcomingBills: return QStringLiteral("Bills & Deposits Due");
    case HomeModuleKey::budgetPulse: return QStringLiteral("Spending & Budget Snapshot");
    case HomeModuleKey::portfolioTicker: return QStringLiteral("Portfolio & Watchlist");
    case HomeModuleKey::whatIfScenarios: return QStringLiteral("What if\u2026? Scenarios");
    case HomeModuleKey::marketNews: return QStringLiteral("Market & Finance News (RSS)");
    case HomeModuleKey::recentActivity: return QStringLiteral("Recent Activity");
    }
    return {};
}

int defaultColumn(HomeModuleKey key) {
    switch (key) {
    case HomeModuleKey::kpiStrip: return 0;
    case HomeModuleKey::favoriteAccounts:
    case HomeModuleKey::upcomingBills:
    case HomeModuleKey::budgetPulse:
    case HomeModuleKey::recentActivity: return 1;
    case HomeModuleKey::financialAlerts:
    case HomeModuleKey::portfolioTicker:
    case HomeModuleKey::whatIfScenarios:
    case HomeModuleKey::marketNews: return 2;
    }
    // A value outside the listed cases lands in the middle column.
    return 1;
}

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of HomeModuleKey.
void PrintTo(HomeModuleKey key, std::ostream* out) {
    *out << caseName(key).toStdString();
}

} // namespace quillfen
