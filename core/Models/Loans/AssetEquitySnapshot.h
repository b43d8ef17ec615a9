#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Loans/AssetValuation.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <optional>
#include <vector>

namespace ledra {

// The equity of the property that secures a loan, its loan-to-value ratios and when the balance
// reaches the 80 % and 78 % marks of the original value (when mortgage insurance can be dropped).
struct AssetEquitySnapshot {
    std::optional<Account> linkedAssetAccount{};
    MoneyAmount currentPropertyValue{};
    MoneyAmount originalValueForPMI{};
    // Positive.
    MoneyAmount loanBalance{};
    // Negative when the loan exceeds the value.
    MoneyAmount equityAmount{};
    double equityPercent = 0;
    double currentLTVPercent = 0;
    double originalValueLTVPercent = 0;
    MoneyAmount principalNeededFor80LTV{};
    std::optional<LocalDate> pmi80RequestableDate{};
    std::optional<LocalDate> pmi78AutoDropDate{};
    bool hasActivePMI = false;
    // Oldest first.
    std::vector<AssetValuation> valuations{};

    [[nodiscard]] bool isUnder80LTV() const { return currentLTVPercent <= 80.0; }

    bool operator==(const AssetEquitySnapshot&) const = default;
};

} // namespace ledra
