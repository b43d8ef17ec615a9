#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// How a payee clean-up rule compares its pattern with a raw payee. Stored as the case name.
enum class PayeeRuleMatchMode { contains, startsWith, exact, regex };

// Declaration order, the order pickers list them in.
[[nodiscard]] constexpr std::array<PayeeRuleMatchMode, 4> allPayeeRuleMatchModes() {
    return {PayeeRuleMatchMode::contains, PayeeRuleMatchMode::startsWith, PayeeRuleMatchMode::exact,
            PayeeRuleMatchMode::regex};
}

[[nodiscard]] QString caseName(PayeeRuleMatchMode mode);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<PayeeRuleMatchMode> parsePayeeRuleMatchMode(QStringView text);
[[nodiscard]] QString displayName(PayeeRuleMatchMode mode);

void PrintTo(PayeeRuleMatchMode mode, std::ostream* out);

} // namespace ledra
