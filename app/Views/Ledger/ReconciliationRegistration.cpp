#include "Views/Ledger/ReconciliationRegistration.h"

#include "App/AppState.h"
#include "Views/Ledger/ReconciliationWizardSheet.h"
#include "Views/Shell/SheetRegistry.h"

namespace quillfen {

void registerReconciliationSheets(SheetRegistry& registry) {
    registry.add(AppSheet::reconciliation, [](const SheetContext& context) -> QDialog* {
        AppState& state = context.state;
        // The account is the one on screen when the wizard opens; it keeps it while it is open.
        const auto summary = state.selectedAccountSummary();
        if (!summary) return nullptr;
        return new ReconciliationWizardSheet(
            *state.vault(), *summary, [&state](const QString& text) { state.showToast(text); }, context.parent);
    });
}

} // namespace quillfen
