#include "Views/Investments/InvestmentsRegistration.h"

#include "Views/Investments/PortfolioView.h"
#include "Views/ScreenRegistry.h"

namespace quillfen {

QWidget* makePortfolioView(AppState& state, ledra::LedraVault& vault, std::optional<QString> initialAccountId) {
    auto* view = new PortfolioView(state, vault, std::move(initialAccountId));
    view->setQuoteHooks(InvestmentQuoteHooks::online(state));
    return view;
}

void registerInvestmentsScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::investments, [](AppState& state, ledra::LedraVault& vault) -> QWidget* {
        return makePortfolioView(state, vault, std::nullopt);
    });
}

} // namespace quillfen
