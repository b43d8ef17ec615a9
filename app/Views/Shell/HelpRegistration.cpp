#include "Views/Shell/HelpRegistration.h"

#include "App/AppState.h"
#include "Views/Shell/AgreementSheet.h"
#include "Views/Shell/SheetRegistry.h"

namespace quillfen {

void registerHelpSheets(SheetRegistry& registry) {
    registry.add(AppSheet::agreement, [](const SheetContext& context) -> QDialog* {
        auto* sheet = new AgreementSheet(AgreementSheet::Mode::decide, context.parent);
        AppState& state = context.state;
        // Closing the sheet any other way than Accept counts as declining; a sheet taken down
        // because the agreement was settled elsewhere declines nothing.
        QObject::connect(sheet, &QDialog::finished, &state, [&state](int result) {
            if (result == QDialog::Accepted)
                state.acceptAgreement();
            else if (state.isShowing(AppSheet::agreement))
                state.declineAgreement();
        });
        return sheet;
    });
}

} // namespace quillfen
