#pragma once

#include <QMetaType>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace quillfen {

// The application-wide sheets: the dialogs any screen or menu may ask the main window for. Each is
// asked for with AppState::requestSheet(kind, payload) and stays wanted until it closes. A member
// exists for every such sheet the application knows; the main window presents those that have a
// registration in its sheet registry, and drops a request for one that has none yet.
// Each member's comment names the flag it replaces and what its payload carries.
enum class AppSheet {
    agreement,       // showingAgreementSheet
    updateCheck,     // showingUpdateCheckSheet
    newAccount,      // showingNewAccount
    editAccount,     // editingAccount: the account id
    reconciliation,  // showingReconciliationSheet, for the selected account
    autoCategorize,  // showingAutoCategorizeSheet: autoCategorizeAccountId (none: every account)
    importStatement, // showingImportStatementSheet, for the register on screen
    globalSearch,    // showingGlobalSearchSheet: globalSearchInitialBulkMode as GlobalSearchSheet::Mode
    vaultTools,      // showingVaultToolsSheet
    restoreBackup,   // Restore from Backup…
    // Named for the features still to come; each joins the sheet registry with its screens.
    importBill,                // showingImportBillSheet
    budgetWizard,              // showingBudgetWizard
    taxRetirementWizard,       // showingTaxRetirementWizard
    onboardingWizard,          // showingOnboardingWizard
    importHoldings,            // showingImportHoldingsSheet
    mortgageDocumentWorkbench, // showingMortgageDocumentWorkbench: mortgageWorkbenchLoanAccountId and
                               // mortgageWorkbenchInitialMode (MortgageDocumentKind)
};

[[nodiscard]] constexpr std::array<AppSheet, 16> allAppSheets() {
    return {AppSheet::agreement,        AppSheet::updateCheck,    AppSheet::newAccount,
            AppSheet::editAccount,      AppSheet::reconciliation, AppSheet::autoCategorize,
            AppSheet::importStatement,  AppSheet::globalSearch,   AppSheet::vaultTools,
            AppSheet::restoreBackup,    AppSheet::importBill,     AppSheet::budgetWizard,
            AppSheet::taxRetirementWizard, AppSheet::onboardingWizard, AppSheet::importHoldings,
            AppSheet::mortgageDocumentWorkbench};
}

[[nodiscard]] QString caseName(AppSheet sheet);
// Every sheet works on the open vault except the agreement and the update check, which belong to
// the application: a request for any other sheet while no vault is open is dropped.
[[nodiscard]] bool needsVault(AppSheet sheet);

void PrintTo(AppSheet sheet, std::ostream* out);

// What a request hands its sheet, set together with the request so the sheet never opens with the
// values of an earlier one: the account it is for (the account to edit, the account to categorise,
// the loan a document belongs to), a transaction, and the sheet's own opening mode.
struct SheetPayload {
    std::optional<QString> accountId;
    std::optional<QString> transactionId;
    // The sheet's own mode enumeration as its underlying value; 0 is the sheet's default mode.
    int mode = 0;

    template <typename Mode> [[nodiscard]] static SheetPayload withMode(Mode value) {
        SheetPayload payload;
        payload.mode = static_cast<int>(value);
        return payload;
    }
    [[nodiscard]] static SheetPayload forAccount(std::optional<QString> accountId) {
        SheetPayload payload;
        payload.accountId = std::move(accountId);
        return payload;
    }
    template <typename Mode> [[nodiscard]] Mode modeAs() const { return static_cast<Mode>(mode); }

    bool operator==(const SheetPayload&) const = default;
};

void PrintTo(const SheetPayload& payload, std::ostream* out);

} // namespace quillfen

Q_DECLARE_METATYPE(quillfen::AppSheet)
