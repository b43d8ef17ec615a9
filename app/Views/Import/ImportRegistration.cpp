#include "Views/Import/ImportRegistration.h"

#include "App/AppState.h"
#include "Views/Import/ImportStatementSheet.h"
#include "Views/Import/PDFStatementWorkbenchSheet.h"
#include "Views/Import/StatementReviewView.h"
#include "Views/Shell/ScreenRegistry.h"
#include "Views/Shell/SheetRegistry.h"

#include <QPointer>

namespace quillfen {

void registerImportSheets(SheetRegistry& registry) {
    registry.add(AppSheet::importStatement, [](const SheetContext& context) -> QDialog* {
        AppState& state = context.state;
        // The account whose register is on screen; a portfolio or any other screen preselects none.
        std::optional<QString> preselected;
        if (state.selectionShowsRegister()) preselected = state.selection()->accountId();
        auto* sheet = new ImportStatementSheet(state, *state.vault(), preselected, context.parent);
        // PDFs and photos go on to the workbench, above the import sheet; once it has staged, both
        // close. One workbench at a time.
        auto workbench = std::make_shared<QPointer<QDialog>>();
        QObject::connect(
            sheet, &ImportStatementSheet::pdfStatementsChosen, sheet,
            [&state, sheet, workbench, openSheet = context.openSheet](const QStringList& paths,
                                                                      const std::optional<QString>& accountId) {
                if (!state.hasVault() || *workbench) return;
                // A staging run outlives a workbench closed meanwhile; the import sheet still goes then.
                PDFStatementWorkbenchSheet::Options options;
                options.onStaged = [importSheet = QPointer<ImportStatementSheet>(sheet)] {
                    if (importSheet) importSheet->closeAfterWorkbenchStaged();
                };
                auto* opened =
                    new PDFStatementWorkbenchSheet(state, *state.vault(), paths, accountId, sheet, std::move(options));
                opened->setAttribute(Qt::WA_DeleteOnClose);
                *workbench = opened;
                openSheet(opened);
            });
        return sheet;
    });
}

void registerImportScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::statementsToRead, [](AppState& state, ledra::LedraVault& vault) {
        auto* review = new StatementReviewView(state, vault);
        // The queue's workbench starts with no files, for the account its filter shows.
        review->setPDFWorkbenchFactory([](AppState& state, ledra::LedraVault& vault,
                                          const std::optional<QString>& accountId, QWidget* parent) -> QDialog* {
            return new PDFStatementWorkbenchSheet(state, vault, {}, accountId, parent);
        });
        return review;
    });
}

} // namespace quillfen
