#include "Views/Loans/LoansRegistration.h"

#include "App/AppState.h"
#include "ImportExport/Documents/MortgageDocumentKind.h"
#include "Views/Loans/LoansAndDebtView.h"
#include "Views/Loans/MortgageDocumentWorkbenchSheet.h"
#include "Views/Shell/ScreenRegistry.h"
#include "Views/Shell/SheetRegistry.h"

namespace quillfen {

void registerLoansScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::loansAndDebt, [](AppState& state, ledra::LedraVault& vault) -> QWidget* {
        return new LoansAndDebtView(state, vault);
    });
}

void registerLoansSheets(SheetRegistry& registry) {
    // The payload names the loan to preselect (kept only when it is one of the listed loans) and
    // the kind of document the workbench starts with.
    registry.add(AppSheet::mortgageDocumentWorkbench, [](const SheetContext& context) -> QDialog* {
        AppState& state = context.state;
        if (!state.hasVault())
            return nullptr;
        const auto mode = context.payload.modeAs<ledra::MortgageDocumentKind>() == ledra::MortgageDocumentKind::form1098
                              ? ledra::MortgageDocumentKind::form1098
                              : ledra::MortgageDocumentKind::monthlyStatement;
        return new MortgageDocumentWorkbenchSheet(state, *state.vault(), context.payload.accountId, mode, {},
                                                  context.parent);
    });
}

} // namespace quillfen
