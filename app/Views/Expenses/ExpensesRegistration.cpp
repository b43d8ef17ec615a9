/*
 * Registers a factory that builds the expense reports screen on request, with the default
 * environment and no parent widget.
 */
#include "Views/Expenses/ExpensesRegistration.h"

#include "Views/Expenses/ExpenseReportsView.h"
#include "Views/Shell/ScreenRegistry.h"

namespace quillfen {

void registerExpensesScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::expenseReports,
                 [](AppState& state, ledra::LedraVault& vault) { return new ExpenseReportsView(state, vault); });
}

} // namespace quillfen
