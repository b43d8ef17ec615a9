#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// How a PDF statement is read: left to the reader or fixed as a bank or card statement. Stored as
// the case name; `auto` is a C++ keyword, so that case is spelled automatic here and stored "auto".
enum class StatementAccountStyle { automatic, checkingOrSavings, creditCard };

// Declaration order, the order pickers list them in.
[[nodiscard]] constexpr std::array<StatementAccountStyle, 3> allStatementAccountStyles() {
    return {StatementAccountStyle::automatic, StatementAccountStyle::checkingOrSavings,
            StatementAccountStyle::creditCard};
}

[[nodiscard]] QString caseName(StatementAccountStyle style);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<StatementAccountStyle> parseStatementAccountStyle(QStringView text);
[[nodiscard]] QString displayName(StatementAccountStyle style);

void PrintTo(StatementAccountStyle style, std::ostream* out);

} // namespace ledra
