/*
 * Keeps the table from application-wide sheets to the functions that build their dialogs.
 * application() hands one registry to each feature in turn, and the finished table is returned by
 * value. A sheet is identified by its AppSheet value alone, which add() checks so that find() has
 * at most one match.
 */
#include "Views/Shell/SheetRegistry.h"

#include "Views/Bills/BillsRegistration.h"
#include "Views/Import/ImportRegistration.h"
#include "Views/Investments/InvestmentsRegistration.h"
#include "Views/Ledger/AccountsRegistration.h"
#include "Views/Ledger/ReconciliationRegistration.h"
#include "Views/Loans/LoansRegistration.h"
#include "Views/Planners/PlanningRegistration.h"
#include "Views/Shell/HelpRegistration.h"
#include "Views/Vault/ToolsRegistration.h"
#include "Views/Wizards/WizardsRegistration.h"

#include <algorithm>

namespace quillfen {

SheetRegistry SheetRegistry::application() {
    SheetRegistry registry;
    registerHelpSheets(registry);
    registerAccountsSheets(registry);
    registerReconciliationSheets(registry);
    registerImportSheets(registry);
    registerToolsSheets(registry);
    registerLoansSheets(registry);
    registerBillsSheets(registry);
    registerWizardsSheets(registry);
    registerInvestmentsSheets(registry);
    return registry;
}

void SheetRegistry::add(AppSheet sheet, Factory make) {
    const auto existing =
        std::find_if(m_entries.begin(), m_entries.end(), [sheet](const auto& entry) { return entry.first == sheet; });
    if (existing != m_entries.end()) {
        // The old factory is dropped but its place stays, so sheets() still lists the sheet where
        // it was first added.
        existing->second = std::move(make);
        return;
    }
    m_entries.emplace_back(sheet, std::move(make));
}

// The caller does not own the result: it points at an entry of this registry, and adding another
// sheet may move the entries and leave it invalid.
const SheetRegistry::Factory* SheetRegistry::find(AppSheet sheet) const {
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [sheet](const auto& entry) { return entry.first == sheet; });
    return found == m_entries.end() ? nullptr : &found->second;
}

// Returns a separate list, so the caller may add entries while going through it.
std::vector<AppSheet> SheetRegistry::sheets() const {
    std::vector<AppSheet> sheets;
    sheets.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        sheets.push_back(entry.first);
    return sheets;
}

} // namespace quillfen
