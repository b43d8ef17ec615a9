/*
 * Connects the budgets destination to BudgetView and answers a request for the budget wizard with
 * a message instead of a dialog.
 */
#include "Views/Planning/PlanningRegistration.h"

#include "App/AppState.h"
#include "Views/Planning/BudgetView.h"
#include "Views/ScreenRegistry.h"
#include "Views/SheetRegistry.h"

namespace quillfen {

void registerPlanningScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::budgets,
                 [](AppState& state, ledra::LedraVault& vault) { return new BudgetView(state, vault); });
}

void registerPlanningSheets(SheetRegistry& registry) {
    // The message is put on the application state, and the null result tells the caller there is
    // no dialog to open.
    registry.add(AppSheet::budgetWizard, [](const SheetContext& context) -> QDialog* {
        context.state.setErrorMessage(
            QStringLiteral("The Smart Budget Builder Wizard is not available in this version yet."));
        return nullptr;
    });
}

void registerPlanningHomeModules(HomeModuleRegistry&) {}

} // namespace quillfen
