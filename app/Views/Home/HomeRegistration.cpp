/*
 * Ties the home destination to a factory that makes a new, parentless HomeOverviewView each time
 * it is called.
 */
#include "Views/Home/HomeRegistration.h"

#include "Views/Home/HomeOverviewView.h"
#include "Views/ScreenRegistry.h"

namespace quillfen {

void registerHomeScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::home,
                 [](AppState& state, ledra::LedraVault&) { return new HomeOverviewView(state); });
}

} // namespace quillfen
