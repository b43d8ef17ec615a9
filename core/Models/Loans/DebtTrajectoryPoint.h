#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>

namespace ledra {

// The total owed after a number of months, under the plan and with minimums only.
struct DebtTrajectoryPoint {
    std::int64_t monthIndex = 0;
    LocalDate date{};
    MoneyAmount strategyRemainingDebt{};
    MoneyAmount baselineRemainingDebt{};

    bool operator==(const DebtTrajectoryPoint&) const = default;
};

} // namespace ledra
