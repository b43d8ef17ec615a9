#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The kind of a loan account's borrowing, in declaration order (also the order offered to the
// user). Stored and encoded as the case name; `autoLoan` is the case named "auto" (a C++ keyword).
enum class LoanType { mortgage, autoLoan, student, personal, other };

[[nodiscard]] constexpr std::array<LoanType, 5> allLoanTypes() {
    return {LoanType::mortgage, LoanType::autoLoan, LoanType::student, LoanType::personal, LoanType::other};
}

// "mortgage", "auto", "student", "personal", "other".
[[nodiscard]] QString caseName(LoanType type);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<LoanType> parseLoanType(QStringView text);
// "Mortgage", "Auto Loan", "Student Loan", "Personal Loan", "Other Loan".
[[nodiscard]] QString displayName(LoanType type);
// The symbol the loan's kind is shown with: "house.fill", "car.fill", "graduationcap.fill",
// "person.fill", "doc.text.fill".
[[nodiscard]] QString systemImage(LoanType type);

void PrintTo(LoanType type, std::ostream* out);

} // namespace ledra
