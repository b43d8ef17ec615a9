#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// How a due date that falls on a Saturday or Sunday is moved. Stored and encoded as the case name.
enum class WeekendAdjustment {
    none,
    previousBusinessDay,
    nextBusinessDay,
};

[[nodiscard]] constexpr std::array<WeekendAdjustment, 3> allWeekendAdjustments() {
    return {WeekendAdjustment::none, WeekendAdjustment::previousBusinessDay, WeekendAdjustment::nextBusinessDay};
}

[[nodiscard]] QString caseName(WeekendAdjustment value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<WeekendAdjustment> parseWeekendAdjustment(QStringView text);
[[nodiscard]] QString displayName(WeekendAdjustment value);

void PrintTo(WeekendAdjustment value, std::ostream* out);

} // namespace ledra
