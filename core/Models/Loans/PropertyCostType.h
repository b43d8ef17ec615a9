#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The kind of one yearly property cost. Stored as the case name in `property_cost_records`.
enum class PropertyCostType { propertyTax, homeownersInsurance, floodInsurance, hoa, escrowShortage, specialAssessment };

[[nodiscard]] constexpr std::array<PropertyCostType, 6> allPropertyCostTypes() {
    return {PropertyCostType::propertyTax,    PropertyCostType::homeownersInsurance, PropertyCostType::floodInsurance,
            PropertyCostType::hoa,            PropertyCostType::escrowShortage,      PropertyCostType::specialAssessment};
}

[[nodiscard]] QString caseName(PropertyCostType type);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<PropertyCostType> parsePropertyCostType(QStringView text);
// "Property Tax", "Homeowners Insurance", "Flood / Hazard Insurance", "HOA / Condo Dues", ...
[[nodiscard]] QString displayName(PropertyCostType type);
// The kinds a lender can pay out of escrow: property tax and the two insurances.
[[nodiscard]] bool isEscrowEligible(PropertyCostType type);

void PrintTo(PropertyCostType type, std::ostream* out);

} // namespace ledra
