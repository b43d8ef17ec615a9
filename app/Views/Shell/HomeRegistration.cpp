/*
 * Adds a factory for the home destination that makes a new HomeOverviewView from the state,
 * ignoring the vault argument.
 */
#include "Views/Shell/HomeRegistration.h"

#include "Views/Shell/HomeOverviewView.h"
#include "Views/Shell/ScreenRegistry.h"

namespace quillfen {

void registerHomeScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::home,
                 [](AppState& state, ledra::LedraVault&) { return new HomeOverviewView(state); });
}

} // namespace quillfen
