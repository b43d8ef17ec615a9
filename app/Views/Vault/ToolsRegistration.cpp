/*
 * Fills the registry with one factory per tool sheet, each run only when its sheet is requested,
 * so nothing is built at registration. Each factory takes the application state and the parent
 * from the context, and returns a new dialog that is handed its parent.
 */
#include "Views/Vault/ToolsRegistration.h"

#include "App/AppState.h"
#include "Views/Import/AutoCategorizeSheet.h"
#include "Views/Shell/SheetRegistry.h"
#include "Views/Shell/UpdateCheckSheet.h"
#include "Views/Vault/GlobalSearchSheet.h"
#include "Views/Vault/RestoreBackupSheet.h"
#include "Views/Vault/VaultToolsSheet.h"

namespace quillfen {

void registerToolsSheets(SheetRegistry& registry) {
    // Needs no vault: the update check is the application's, not the vault's.
    registry.add(AppSheet::updateCheck, [](const SheetContext& context) -> QDialog* {
        return new UpdateCheckSheet(context.state, context.parent);
    });
    // Needs an open vault, as vault() is dereferenced the moment the sheet is requested; the same
    // goes for the vault tools below.
    registry.add(AppSheet::globalSearch, [](const SheetContext& context) -> QDialog* {
        return new GlobalSearchSheet(context.state, *context.state.vault(),
                                     context.payload.modeAs<GlobalSearchSheet::Mode>(), context.parent);
    });
    registry.add(AppSheet::vaultTools, [](const SheetContext& context) -> QDialog* {
        return new VaultToolsSheet(context.state, *context.state.vault(), context.parent);
    });
    // Takes only the state: the sheet reads the vault's path from it and copes with there being
    // none.
    registry.add(AppSheet::restoreBackup, [](const SheetContext& context) -> QDialog* {
        return new RestoreBackupSheet(context.state, context.parent);
    });
    // For the account the request names; none categorises every account.
    registry.add(AppSheet::autoCategorize, [](const SheetContext& context) -> QDialog* {
        return new AutoCategorizeSheet(context.state, context.payload.accountId, context.parent);
    });
}

} // namespace quillfen
