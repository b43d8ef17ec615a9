#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The nine modules of the home dashboard, in declaration order; the vault's home_modules table
// stores each as its case name with a switch and a sort order.
enum class HomeModuleKey {
    kpiStrip,
    financialAlerts,
    favoriteAccounts,
    upcomingBills,
    budgetPulse,
    portfolioTicker,
    whatIfScenarios,
    marketNews,
    recentActivity,
};

[[nodiscard]] constexpr std::array<HomeModuleKey, 9> allHomeModuleKeys() {
    return {HomeModuleKey::kpiStrip, HomeModuleKey::financialAlerts, HomeModuleKey::favoriteAccounts, HomeModuleKey::upcomingBills, HomeModuleKey::budgetPulse, HomeModuleKey::portfolioTicker, HomeModuleKey::whatIfScenarios, HomeModuleKey::marketNews, HomeModuleKey::recentActivity};
}

[[nodiscard]] QString caseName(HomeModuleKey value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<HomeModuleKey> parseHomeModuleKey(QStringView text);
[[nodiscard]] QString displayName(HomeModuleKey value);
// The name of the symbol image shown beside the value.
[[nodiscard]] QString systemImage(HomeModuleKey value);
// 0 for the strip across the top of the dashboard, 1 for the left column, 2 for the right one.
[[nodiscard]] int defaultColumn(HomeModuleKey value);

void PrintTo(HomeModuleKey value, std::ostream* out);

} // namespace ledra
