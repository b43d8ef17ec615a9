#pragma once

#include "Models/Loans/PropertyCostType.h"
#include "Models/Loans/PropertyCostYearPoint.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

// The history of one cost type: one point per tax year with records, oldest first, and the
// growth between the first and the newest point.
struct PropertyCostInflationTrend {
    PropertyCostType costType = PropertyCostType::propertyTax;
    std::vector<PropertyCostYearPoint> points{};
    std::optional<std::int64_t> latestYear{};
    MoneyAmount latestAnnualAmount{};
    MoneyAmount latestMonthlyEquivalent{};
    std::optional<double> latestYoYPercent{};
    std::optional<double> totalGrowthPercent{};
    std::optional<double> cagrPercent{};

    bool operator==(const PropertyCostInflationTrend&) const = default;
};

} // namespace ledra
