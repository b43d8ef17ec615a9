#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// How often a recurring series falls due, in declaration order (the order offered to the user).
// Stored and encoded as the case name.
enum class RecurrenceFrequency {
    once,
    daily,
    weekly,
    biweekly,
    semiMonthly,
    monthly,
    quarterly,
    yearly,
};

[[nodiscard]] constexpr std::array<RecurrenceFrequency, 8> allRecurrenceFrequencies() {
    return {RecurrenceFrequency::once,      RecurrenceFrequency::daily,       RecurrenceFrequency::weekly,
            RecurrenceFrequency::biweekly,  RecurrenceFrequency::semiMonthly, RecurrenceFrequency::monthly,
            RecurrenceFrequency::quarterly, RecurrenceFrequency::yearly};
}

[[nodiscard]] QString caseName(RecurrenceFrequency value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<RecurrenceFrequency> parseRecurrenceFrequency(QStringView text);
[[nodiscard]] QString displayName(RecurrenceFrequency value);

void PrintTo(RecurrenceFrequency value, std::ostream* out);

} // namespace ledra
