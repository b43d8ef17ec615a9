#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// How a budget item's target is spread over the twelve months. Stored as the case name.
enum class BudgetCadence {
    monthly,
    seasonal,
    annual,
};

[[nodiscard]] constexpr std::array<BudgetCadence, 3> allBudgetCadences() {
    return {BudgetCadence::monthly, BudgetCadence::seasonal, BudgetCadence::annual};
}

[[nodiscard]] QString caseName(BudgetCadence value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<BudgetCadence> parseBudgetCadence(QStringView text);
[[nodiscard]] QString displayName(BudgetCadence value);

void PrintTo(BudgetCadence value, std::ostream* out);

} // namespace ledra
