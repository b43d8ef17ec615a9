#include "Views/Investments/InvestmentsRegistration.h"

#include "App/AppState.h"
#include "ViewModels/InvestmentAccounts.h"
#include "Views/Investments/ImportHoldingsWorkbenchSheet.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/ScreenRegistry.h"
#include "Views/SheetRegistry.h"

namespace quillfen {

void registerInvestmentsScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::investments, [](AppState& state, ledra::LedraVault& vault) -> QWidget* {
        return new PortfolioView(state, vault, std::nullopt);
    });
}

void registerInvestmentsSheets(SheetRegistry& registry) {
    registry.add(AppSheet::importHoldings, [](const SheetContext& context) -> QDialog* {
        AppState& state = context.state;
        if (!state.vault())
            return nullptr;
        auto accounts = openInvestmentAccounts(state.accountSummaries());
        const auto selected = state.selection() ? state.selection()->accountId() : std::nullopt;
        const auto defaultAccountId = defaultInvestmentAccountId(accounts, selected);
        return new ImportHoldingsWorkbenchSheet(
            state, *state.vault(), std::move(accounts), defaultAccountId,
            [&state](const QString& confirmation) { state.showToast(confirmation, false); }, context.parent);
    });
}

} // namespace quillfen
