#include "Views/Bills/BillsRegistration.h"

#include "Views/Bills/BillsAndDepositsView.h"
#include "Views/Bills/CashFlowForecastView.h"
#include "Views/ScreenRegistry.h"

namespace quillfen {

void registerBillsScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::billsAndDeposits,
                 [](AppState& state, ledra::LedraVault& vault) { return new BillsAndDepositsView(state, vault); });
    registry.add(SidebarDestination::Kind::cashFlowForecast,
                 [](AppState& state, ledra::LedraVault& vault) { return new CashFlowForecastView(state, vault); });
}

void registerBillsSheets(SheetRegistry&) {}

void registerBillsHomeModules(HomeModuleRegistry&) {}

} // namespace quillfen
