#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The kind of a savings goal, in the order offered to the user. Stored as the case name.
enum class SavingsGoalType {
    retirement,
    college,
    home,
    emergency,
    travel,
    custom,
};

[[nodiscard]] constexpr std::array<SavingsGoalType, 6> allSavingsGoalTypes() {
    return {SavingsGoalType::retirement, SavingsGoalType::college, SavingsGoalType::home, SavingsGoalType::emergency, SavingsGoalType::travel, SavingsGoalType::custom};
}

[[nodiscard]] QString caseName(SavingsGoalType value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<SavingsGoalType> parseSavingsGoalType(QStringView text);
[[nodiscard]] QString displayName(SavingsGoalType value);
// The name of the symbol image shown beside the value.
[[nodiscard]] QString systemImage(SavingsGoalType value);

void PrintTo(SavingsGoalType value, std::ostream* out);

} // namespace ledra
