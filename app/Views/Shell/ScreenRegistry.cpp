/*
 * Keeps the table from sidebar destinations to the functions that build their screens.
 * application() starts with an empty table and passes it to each feature's register function,
 * which can fill it through add(). Both add() and find() search the entries one by one, and the
 * search in add() is what keeps a destination from occurring twice.
 */
#include "Views/Shell/ScreenRegistry.h"

#include "Views/Bills/BillsRegistration.h"
#include "Views/Expenses/ExpensesRegistration.h"
#include "Views/Import/ImportRegistration.h"
#include "Views/Investments/InvestmentsRegistration.h"
#include "Views/Ledger/AccountsRegistration.h"
#include "Views/Ledger/CategoriesRegistration.h"
#include "Views/Loans/LoansRegistration.h"
#include "Views/Planners/PlanningRegistration.h"
#include "Views/Reports/ReportsRegistration.h"
#include "Views/Shell/HomeRegistration.h"
#include "Views/Tax/TaxRegistration.h"

#include <algorithm>

namespace quillfen {

ScreenRegistry ScreenRegistry::application() {
    ScreenRegistry registry;
    registerHomeScreens(registry);
    registerAccountsScreens(registry);
    registerImportScreens(registry);
    registerCategoriesScreens(registry);
    registerExpensesScreens(registry);
    registerLoansScreens(registry);
    registerBillsScreens(registry);
    registerPlanningScreens(registry);
    registerTaxScreens(registry);
    registerInvestmentsScreens(registry);
    registerReportsScreens(registry);
    return registry;
}

void ScreenRegistry::add(SidebarDestination::Kind destination, Factory make) {
    Q_ASSERT_X(destination != SidebarDestination::Kind::account, "ScreenRegistry",
               "an account's screen follows its type, not the table");
    const auto existing = std::find_if(m_entries.begin(), m_entries.end(),
                                       [destination](const auto& entry) { return entry.first == destination; });
    if (existing != m_entries.end()) {
        // Replacing in place keeps the entry's position, and the later registration wins.
        existing->second = std::move(make);
        return;
    }
    m_entries.emplace_back(destination, std::move(make));
}

// The pointer leads into the vector's own storage, so it holds only until an add() makes the
// vector grow or the registry goes away; a copy of the registry has its own factories.
const ScreenRegistry::Factory* ScreenRegistry::find(SidebarDestination::Kind destination) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [destination](const auto& entry) { return entry.first == destination; });
    return found == m_entries.end() ? nullptr : &found->second;
}

} // namespace quillfen
