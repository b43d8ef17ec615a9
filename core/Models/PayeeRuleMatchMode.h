#pragma once

#include <QString>

#include <array>
#include <iosfwd>
#include <optional>

namespace ledra {

// How a payee clean-up rule compares its pattern with a raw payee. Stored as the case name.
enum class PayeeRuleMatchMode { contains, startsWith, exact, regex };

// Declaration order, the order pickers list them in.
inline constexpr std::array kAllPayeeRuleMatchModes{PayeeRuleMatchMode::contains,
                                                    PayeeRuleMatchMode::startsWith, PayeeRuleMatchMode::exact,
                                                    PayeeRuleMatchMode::regex};

[[nodiscard]] QString caseName(PayeeRuleMatchMode value);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<PayeeRuleMatchMode> parsePayeeRuleMatchMode(QStringView text);
[[nodiscard]] QString displayName(PayeeRuleMatchMode value);

void PrintTo(PayeeRuleMatchMode value, std::ostream* os);

} // namespace ledra
