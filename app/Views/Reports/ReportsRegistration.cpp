/*
 * Adds a factory for the reports destination; each call makes a new, unparented ReportsCenterView
 * with the default environment.
 */
#include "Views/Reports/ReportsRegistration.h"

#include "Views/Reports/ReportsCenterView.h"
#include "Views/Shell/ScreenRegistry.h"

namespace quillfen {

void registerReportsScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::reports, [](AppState& state, ledra::LedraVault& vault) -> QWidget* {
        return new ReportsCenterView(state, vault);
    });
}

} // namespace quillfen
