#include "Views/Investments/InvestmentsRegistration.h"

#include "Views/Investments/PortfolioView.h"
#include "Views/ScreenRegistry.h"

namespace quillfen {

void registerInvestmentsScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::investments, [](AppState& state, ledra::LedraVault& vault) -> QWidget* {
        return new PortfolioView(state, vault, std::nullopt);
    });
}

} // namespace quillfen
