#pragma once

#include <QString>

#include <array>
#include <optional>

namespace ledra {

// The two kinds of mortgage document the reader knows: a monthly statement and the year-end Form
// 1098. Exchanged as the case name.
enum class MortgageDocumentKind { monthlyStatement, form1098 };

[[nodiscard]] constexpr std::array<MortgageDocumentKind, 2> allMortgageDocumentKinds() {
    return {MortgageDocumentKind::monthlyStatement, MortgageDocumentKind::form1098};
}

[[nodiscard]] QString caseName(MortgageDocumentKind kind);
// Exactly "monthlyStatement" or "form1098"; none for any other text.
[[nodiscard]] std::optional<MortgageDocumentKind> parseMortgageDocumentKind(QStringView text);
// "Monthly Mortgage Statement", "Form 1098 (Year-End Tax)".
[[nodiscard]] QString displayName(MortgageDocumentKind kind);

} // namespace ledra
