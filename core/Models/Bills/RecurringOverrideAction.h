#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// What the user did to one occurrence of a recurring series. Stored as the case name.
enum class RecurringOverrideAction {
    modified,
    skipped,
    entered,
};

[[nodiscard]] constexpr std::array<RecurringOverrideAction, 3> allRecurringOverrideActions() {
    return {RecurringOverrideAction::modified, RecurringOverrideAction::skipped, RecurringOverrideAction::entered};
}

[[nodiscard]] QString caseName(RecurringOverrideAction value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<RecurringOverrideAction> parseRecurringOverrideAction(QStringView text);

void PrintTo(RecurringOverrideAction value, std::ostream* out);

} // namespace ledra
