/*
 * Ties three wizard sheets to their AppSheet keys in the registry. Each entry is a factory that
 * builds a new dialog from the context it is handed, and each dereferences the state's vault, so a
 * vault must be there by the time a sheet is asked for. Onboarding can lead on to the budget
 * builder by requesting its key through the state.
 */
#include "Views/Wizards/WizardsRegistration.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "Views/Shell/SheetRegistry.h"
#include "Views/Wizards/BudgetBuilderWizardSheet.h"
#include "Views/Wizards/OnboardingSetupWizardSheet.h"
#include "Views/Wizards/TaxAndRetirementWizardSheet.h"

#include <QPointer>
#include <QTimer>

namespace quillfen {

void registerWizardsSheets(SheetRegistry& registry) {
    registry.add(AppSheet::onboardingWizard, [](const SheetContext& context) -> QDialog* {
        // The callback outlives this call, so it keeps the state's address and not the context
        // reference.
        AppState* state = &context.state;
        // With the budget option on, the budgets screen comes up and the builder opens next, once
        // this sheet has gone.
        const auto onCompleted = [state](bool launchBudgetNext) {
            if (!launchBudgetNext)
                return;
            // A zero timer fires from the event loop, after the current handler has returned; with
            // the state as its context object, it is dropped if the state is destroyed first.
            QTimer::singleShot(0, state, [state] {
                state->setSelection(SidebarDestination(SidebarDestination::Kind::budgets));
                state->requestSheet(AppSheet::budgetWizard);
            });
        };
        // Whether there are accounts yet is read each time the sheet is built, not at
        // registration.
        return new OnboardingSetupWizardSheet(context.state, *context.state.vault(),
                                              context.state.accountSummaries().empty(), onCompleted, context.parent);
    });
    registry.add(AppSheet::budgetWizard, [](const SheetContext& context) -> QDialog* {
        AppState* state = &context.state;
        return new BudgetBuilderWizardSheet(
            context.state, *context.state.vault(),
            [state] { state->setSelection(SidebarDestination(SidebarDestination::Kind::budgets)); }, context.parent);
    });
    registry.add(AppSheet::taxRetirementWizard, [](const SheetContext& context) -> QDialog* {
        return new TaxAndRetirementWizardSheet(context.state, *context.state.vault(), {}, context.parent);
    });
}

} // namespace quillfen
