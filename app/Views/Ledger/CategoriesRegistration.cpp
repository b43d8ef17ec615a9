/*
 * Ties the categories destination to a factory that makes a new CategoryManagerView from the state
 * and vault it is given.
 */
#include "Views/Ledger/CategoriesRegistration.h"

#include "Views/Ledger/CategoryManagerView.h"
#include "Views/Shell/ScreenRegistry.h"

namespace quillfen {

void registerCategoriesScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::categories, [](AppState& state, ledra::LedraVault& vault) {
        return new CategoryManagerView(state, vault);
    });
}

} // namespace quillfen
