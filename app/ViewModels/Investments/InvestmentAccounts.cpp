/*
 * Narrows a list of accounts to the open ones in the investments group, and picks the account id a
 * form starts with.
 */
#include "ViewModels/Investments/InvestmentAccounts.h"

#include "Models/Ledger/AccountType.h"

namespace quillfen {

std::vector<ledra::AccountSummary> openInvestmentAccounts(const std::vector<ledra::AccountSummary>& all) {
    std::vector<ledra::AccountSummary> accounts;
    for (const auto& summary : all)
        if (!summary.account.isClosed && ledra::group(summary.account.type) == ledra::AccountGroup::investments)
            accounts.push_back(summary);
    return accounts;
}

std::optional<QString> defaultInvestmentAccountId(const std::vector<ledra::AccountSummary>& accounts,
                                                  const std::optional<QString>& preferred) {
    // A preferred id missing from the list, such as that of a closed account already filtered out,
    // falls through to the first account.
    if (preferred)
        for (const auto& summary : accounts)
            if (summary.id() == *preferred)
                return preferred;
    if (accounts.empty())
        return std::nullopt;
    return accounts.front().id();
}

} // namespace quillfen
