#pragma once

#include <QString>

#include <array>
#include <iosfwd>
#include <optional>

namespace ledra {

// How a PDF statement is read: left to the reader or fixed as a bank or card statement. Stored as
// the case name; `auto` is a C++ keyword, so that case is spelled automatic here and stored "auto".
enum class StatementAccountStyle { automatic, checkingOrSavings, creditCard };

// Declaration order, the order pickers list them in.
inline constexpr std::array kAllStatementAccountStyles{StatementAccountStyle::automatic,
                                                       StatementAccountStyle::checkingOrSavings,
                                                       StatementAccountStyle::creditCard};

[[nodiscard]] QString caseName(StatementAccountStyle value);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<StatementAccountStyle> parseStatementAccountStyle(QStringView text);
[[nodiscard]] QString displayName(StatementAccountStyle value);

void PrintTo(StatementAccountStyle value, std::ostream* os);

} // namespace ledra
