#pragma once

#include "Models/Loans/PropertyCostType.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// The total of one cost type in one tax year.
struct PropertyCostYearPoint {
    std::int64_t taxYear = 0;
    PropertyCostType costType = PropertyCostType::propertyTax;
    MoneyAmount annualAmount{};
    // The annual amount per month, in whole cents.
    MoneyAmount monthlyEquivalent{};
    // Change against the previous point of the same type, in percent; none for the first.
    std::optional<double> yearOverYearPercent{};

    // "propertyTax-2024": the cost type's case name and the year.
    [[nodiscard]] QString id() const { return caseName(costType) + QLatin1Char('-') + QString::number(taxYear); }

    bool operator==(const PropertyCostYearPoint&) const = default;
};

} // namespace ledra
