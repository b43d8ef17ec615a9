/*
 * Registers factories for the account sheets and the accounts screen, which build their widgets
 * when called. Both sheets go through makeAccountEditor, which connects the editor's results to
 * AppState: the selection, the toasts and the handling of a deleted account. An edit request first
 * looks up the account's current data and yields no sheet if that fails.
 */
#include "Views/Ledger/AccountsRegistration.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AccountService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Ledger/AccountEditorViewModel.h"
#include "Views/Ledger/AccountEditorSheet.h"
#include "Views/Ledger/AccountsOverviewView.h"
#include "Views/Shell/ScreenRegistry.h"
#include "Views/Shell/SheetRegistry.h"

#include <algorithm>

namespace quillfen {

namespace {

// An empty existing account means a new one. The handlers keep a reference to AppState, which must
// outlive the sheet, and the vault pointer is dereferenced, so a vault has to be open. isNew is
// copied because existing is gone by the time a save happens.
QDialog* makeAccountEditor(const SheetContext& context, std::optional<ledra::Account> existing) {
    AppState& state = context.state;
    auto* sheet = new AccountEditorSheet(
        *state.vault(), existing,
        [&state, isNew = !existing](const ledra::Account& account) {
            if (isNew) {
                // Only a new account moves the selection; after an edit the user stays where they
                // were.
                state.setSelection(SidebarDestination::account(account.id));
                state.showToast(QStringLiteral("Added ") + account.name);
            } else {
                state.showToast(QStringLiteral("Updated ") + account.name);
            }
        },
        context.parent);
    // The name is copied now because the handler receives just the id. It is empty for a new
    // account, for which the editor hides its delete button.
    sheet->setOnDeleted([&state, name = existing ? existing->name : QString()](const QString& id) {
        state.handleAccountDeleted(id);
        state.showToast(QStringLiteral("Deleted ") + name);
    });
    return sheet;
}

// The account as it is now: from the observed summaries, else (a closed account that is hidden)
// from the vault.
std::optional<ledra::Account> currentAccount(AppState& state, const QString& accountId) {
    const auto& summaries = state.accountSummaries();
    const auto listed = std::find_if(summaries.begin(), summaries.end(),
                                     [&](const ledra::AccountSummary& summary) { return summary.id() == accountId; });
    if (listed != summaries.end())
        return listed->account;
    // A failed read is reported through AppState, and the empty result makes the edit factory
    // return no sheet.
    try {
        return state.vault()->accounts().fetchAccount(accountId);
    } catch (const std::exception& error) {
        state.setErrorMessage(errorDescription(error));
        return std::nullopt;
    }
}

} // namespace

void registerAccountsSheets(SheetRegistry& registry) {
    registry.add(AppSheet::newAccount, [](const SheetContext& context) -> QDialog* {
        // The cast holds because makeAccountEditor creates nothing but an AccountEditorSheet.
        auto* sheet = static_cast<AccountEditorSheet*>(makeAccountEditor(context, std::nullopt));
        if (context.payload.modeAs<NewAccountMode>() == NewAccountMode::investment)
            sheet->viewModel().setType(ledra::AccountType::investment);
        return sheet;
    });
    registry.add(AppSheet::editAccount, [](const SheetContext& context) -> QDialog* {
        // A request that names no account gets a null sheet, as does one whose account cannot be
        // read.
        if (!context.payload.accountId)
            return nullptr;
        const auto account = currentAccount(context.state, *context.payload.accountId);
        if (!account)
            return nullptr;
        return makeAccountEditor(context, account);
    });
}

void registerAccountsScreens(ScreenRegistry& registry) {
    // The view is handed over without a parent.
    registry.add(SidebarDestination::Kind::accountsOverview,
                 [](AppState& state, ledra::LedraVault& vault) { return new AccountsOverviewView(state, vault); });
}

} // namespace quillfen
