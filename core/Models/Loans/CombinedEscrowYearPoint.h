#pragma once

#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>

namespace ledra {

// Every escrow-relevant cost of one tax year. `totalEscrowAnnual` counts only the costs the lender
// pays out of escrow; the columns count every record of their kind.
struct CombinedEscrowYearPoint {
    std::int64_t taxYear = 0;
    MoneyAmount propertyTaxAnnual{};
    // Homeowners and flood insurance.
    MoneyAmount insuranceAnnual{};
    MoneyAmount hoaAnnual{};
    MoneyAmount shortageAnnual{};
    MoneyAmount totalEscrowAnnual{};
    MoneyAmount totalMonthlyEscrow{};
    std::optional<double> yearOverYearEscrowPercent{};

    bool operator==(const CombinedEscrowYearPoint&) const = default;
};

} // namespace ledra
