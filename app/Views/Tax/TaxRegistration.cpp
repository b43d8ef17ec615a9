/*
 * Gives the screen registry a factory for the tax hub; each call builds a new TaxHubView without a
 * parent.
 */
#include "Views/Tax/TaxRegistration.h"

#include "App/AppState.h"
#include "Views/Shell/ScreenRegistry.h"
#include "Views/Tax/TaxHubView.h"

namespace quillfen {

void registerTaxScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::taxHub,
                 [](AppState& state, ledra::LedraVault& vault) { return new TaxHubView(state, vault); });
}

} // namespace quillfen
