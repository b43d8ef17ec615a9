/*
 * Hands the registry a factory for the categories destination; no view is built until it is
 * called.
 */
#include "Views/Categories/CategoriesRegistration.h"

#include "Views/Categories/CategoryManagerView.h"
#include "Views/ScreenRegistry.h"

namespace quillfen {

void registerCategoriesScreens(ScreenRegistry& registry) {
    // Captures nothing, so it can outlive this call.
    registry.add(SidebarDestination::Kind::categories, [](AppState& state, ledra::LedraVault& vault) {
        return new CategoryManagerView(state, vault);
    });
}

} // namespace quillfen
