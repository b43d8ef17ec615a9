#include "Views/Tax/TaxRegistration.h"

#include "App/AppState.h"
#include "Views/ScreenRegistry.h"
#include "Views/SheetRegistry.h"
#include "Views/Tax/TaxHubView.h"
#include "Views/WidgetSync.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace quillfen {

void registerTaxScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::taxHub,
                 [](AppState& state, ledra::LedraVault& vault) { return new TaxHubView(state, vault); });
}

void registerTaxSheets(SheetRegistry& registry) {
    // Until the guided interview is built, its request opens a sheet that says so.
    registry.add(AppSheet::taxRetirementWizard, [](const SheetContext& context) -> QDialog* {
        auto* sheet = new QDialog(context.parent);
        sheet->setObjectName(QStringLiteral("taxRetirementInterviewSheet"));
        auto* column = new QVBoxLayout(sheet);
        QLabel* text = makePlainLabel(
            QStringLiteral("The Tax & Retirement Baseline Interview is not available in this version yet."),
            QStringLiteral("interviewUnavailableText"), sheet);
        text->setWordWrap(true);
        column->addWidget(text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, sheet);
        QObject::connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
        column->addWidget(buttons);
        return sheet;
    });
}

} // namespace quillfen
