/*
 * Hooks the investment screen and the holdings import sheet into the application's registries. The
 * registered lambdas run later, when a screen or sheet is requested, and read the application
 * state at that moment. The screen lambda goes through the same factory that other callers can use
 * with a single account.
 */
#include "Views/Investments/InvestmentsRegistration.h"

#include "App/AppState.h"
#include "ViewModels/Investments/InvestmentAccounts.h"
#include "Views/Investments/ImportHoldingsWorkbenchSheet.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/Shell/ScreenRegistry.h"
#include "Views/Shell/SheetRegistry.h"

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

void registerInvestmentsSheets(SheetRegistry& registry) {
    registry.add(AppSheet::importHoldings, [](const SheetContext& context) -> QDialog* {
        AppState& state = context.state;
        // The import sheet takes the vault by reference, so without an open vault there is nothing
        // to build and the caller gets null.
        if (!state.vault())
            return nullptr;
        auto accounts = openInvestmentAccounts(state.accountSummaries());
        const auto selected = state.selection() ? state.selection()->accountId() : std::nullopt;
        // Must run before the account list is moved into the sheet below. The selected account is
        // only a hint and may be absent.
        const auto defaultAccountId = defaultInvestmentAccountId(accounts, selected);
        return new ImportHoldingsWorkbenchSheet(
            state, *state.vault(), std::move(accounts), defaultAccountId,
            [&state](const QString& confirmation) { state.showToast(confirmation, false); }, context.parent);
    });
}

} // namespace quillfen
