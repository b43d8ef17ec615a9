#include "Views/Shell/HomeModuleRegistry.h"

#include "AppTestSupport.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using ledra::HomeModuleKey;
using quillfen::HomeModuleRegistry;

namespace {

// The modules this version shows have an entry, each builds its own card; the others have none yet
// and take no room.
TEST(HomeModuleRegistryTest, EachModuleOfThisVersionBuildsItsOwnCard) {
    quillfen::testing::AppStateFixture fixture;
    quillfen::HomeDashboardViewModel dashboard(fixture.state());
    dashboard.reload();
    const HomeModuleRegistry registry = HomeModuleRegistry::application();
    const std::vector<HomeModuleKey> shown{
        HomeModuleKey::kpiStrip,        HomeModuleKey::financialAlerts, HomeModuleKey::favoriteAccounts,
        HomeModuleKey::upcomingBills,   HomeModuleKey::budgetPulse,     HomeModuleKey::portfolioTicker,
        HomeModuleKey::whatIfScenarios, HomeModuleKey::marketNews,      HomeModuleKey::recentActivity};
    for (const HomeModuleKey key : ledra::allHomeModuleKeys()) {
        SCOPED_TRACE(ledra::caseName(key).toStdString());
        const HomeModuleRegistry::Factory* make = registry.find(key);
        const bool isShown = std::find(shown.begin(), shown.end(), key) != shown.end();
        ASSERT_EQ(make != nullptr, isShown);
        if (!make)
            continue;
        const std::unique_ptr<QWidget> module((*make)({fixture.state(), dashboard}));
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->objectName(), ledra::caseName(key) + QStringLiteral("Module"));
        // The what-if card heads itself with its question rather than the module's name.
        EXPECT_EQ(module->findChild<QLabel*>(QStringLiteral("moduleTitle"))->text(),
                  key == HomeModuleKey::whatIfScenarios ? QStringLiteral("What if\u2026?") : ledra::displayName(key));
    }
}

} // namespace
