#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>

namespace ledra {

// What paying an extra amount of principal every month changes against the plain schedule.
// The savings are never negative.
struct CurtailmentImpactSummary {
    MoneyAmount extraMonthlyPrincipal{};
    LocalDate baselinePayoffDate{};
    LocalDate acceleratedPayoffDate{};
    std::int64_t monthsSaved = 0;
    MoneyAmount interestSaved{};
    MoneyAmount pmiSaved{};
    // When the balance reaches 80 % of the original value with the extra principal.
    std::optional<LocalDate> acceleratedPMI80Date{};

    bool operator==(const CurtailmentImpactSummary&) const = default;
};

} // namespace ledra
