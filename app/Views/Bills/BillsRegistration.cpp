/*
 * Connects the bills screens and the import sheet to the shell's registries by adding a factory
 * for each key.
 */
#include "Views/Bills/BillsRegistration.h"

#include "App/AppState.h"
#include "Views/Bills/BillsAndDepositsView.h"
#include "Views/Bills/CashFlowForecastView.h"
#include "Views/Bills/ImportBillSheet.h"
#include "Views/Shell/ScreenRegistry.h"
#include "Views/Shell/SheetRegistry.h"

namespace quillfen {

void registerBillsScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::billsAndDeposits,
                 [](AppState& state, ledra::LedraVault& vault) { return new BillsAndDepositsView(state, vault); });
    registry.add(SidebarDestination::Kind::cashFlowForecast,
                 [](AppState& state, ledra::LedraVault& vault) { return new CashFlowForecastView(state, vault); });
}

void registerBillsSheets(SheetRegistry& registry) {
    // A screen factory is given a vault, but this one has to look it up in the state. Without one
    // it returns null, so the caller must accept that no dialog was made.
    registry.add(AppSheet::importBill, [](const SheetContext& context) -> QDialog* {
        if (!context.state.vault())
            return nullptr;
        return new ImportBillSheet(context.state, *context.state.vault(), context.parent);
    });
}

} // namespace quillfen
