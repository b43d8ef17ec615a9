#pragma once

#include "Models/Ledger/AccountSummary.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

// The accounts the investment sheets offer: the open investment, retirement and education
// accounts, in the order given.
[[nodiscard]] std::vector<ledra::AccountSummary> openInvestmentAccounts(const std::vector<ledra::AccountSummary>& all);
// The preferred account when it is among them, else the first one, else none.
[[nodiscard]] std::optional<QString> defaultInvestmentAccountId(const std::vector<ledra::AccountSummary>& accounts,
                                                                const std::optional<QString>& preferred);

} // namespace quillfen
