#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The federal filing statuses. Stored and written in JSON as the case name.
enum class TaxFilingStatus { single, marriedFilingJointly, marriedFilingSeparately, headOfHousehold };

// In the order every comparison and export lists them.
[[nodiscard]] constexpr std::array<TaxFilingStatus, 4> allTaxFilingStatuses() {
    return {TaxFilingStatus::single, TaxFilingStatus::marriedFilingJointly, TaxFilingStatus::marriedFilingSeparately,
            TaxFilingStatus::headOfHousehold};
}

[[nodiscard]] QString caseName(TaxFilingStatus status);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<TaxFilingStatus> parseTaxFilingStatus(QStringView text);
// "Single", "Married Filing Jointly", "Married Filing Separately", "Head of Household".
[[nodiscard]] QString displayName(TaxFilingStatus status);
// "Single", "MFJ", "MFS", "HOH".
[[nodiscard]] QString shortName(TaxFilingStatus status);

void PrintTo(TaxFilingStatus status, std::ostream* out);

} // namespace ledra
