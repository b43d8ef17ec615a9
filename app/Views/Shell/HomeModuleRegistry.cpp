/*
 * Collects the features' module factories in a small vector that is searched from the front by
 * key. The application table is built afresh on each call and returned by value, so every caller
 * has its own copy.
 */
#include "Views/Shell/HomeModuleRegistry.h"

#include "Views/Bills/BillsRegistration.h"
#include "Views/Investments/PortfolioHomeModule.h"
#include "Views/News/NewsHomeModule.h"
#include "Views/Planners/HomeWhatIfCard.h"
#include "Views/Planners/PlanningRegistration.h"
#include "Views/Shell/HomeSummaryModules.h"

#include <algorithm>

namespace quillfen {

HomeModuleRegistry HomeModuleRegistry::application() {
    HomeModuleRegistry registry;
    registerHomeSummaryModules(registry);
    registerBillsHomeModules(registry);
    registerPlanningHomeModules(registry);
    registerWhatIfHomeModules(registry);
    registerNewsHomeModules(registry);
    registerInvestmentsHomeModules(registry);
    return registry;
}

void HomeModuleRegistry::add(HomeModuleKey key, Factory make) {
    const auto existing =
        std::find_if(m_entries.begin(), m_entries.end(), [key](const auto& entry) { return entry.first == key; });
    if (existing != m_entries.end()) {
        // Replaced in place, so a key stays unique and the feature registered last wins.
        existing->second = std::move(make);
        return;
    }
    m_entries.emplace_back(key, std::move(make));
}

const HomeModuleRegistry::Factory* HomeModuleRegistry::find(HomeModuleKey key) const {
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [key](const auto& entry) { return entry.first == key; });
    // Points into the vector: a later add() may move the entries and leave the pointer dangling,
    // so use it at once.
    return found == m_entries.end() ? nullptr : &found->second;
}

} // namespace quillfen
