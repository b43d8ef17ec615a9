#include "Models/Loans/LoanType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct LoanTypeCase {
    LoanType value;
    const char* caseName;
    const char* displayName;
};

constexpr LoanTypeCase kCases[] = {
    {LoanType::mortgage, "mortgage", "Mortgage"},       {LoanType::autoLoan, "auto", "Auto Loan"},
    {LoanType::student, "student", "Student Loan"},     {LoanType::personal, "personal", "Personal Loan"},
    {LoanType::other, "other", "Other Loan"},
};

} // namespace

QString caseName(LoanType type) {
    return QString::fromLatin1(rowOf(kCases, type).caseName);
}

std::optional<LoanType> parseLoanType(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(LoanType type) {
    return QString::fromLatin1(rowOf(kCases, type).displayName);
}

void PrintTo(LoanType type, std::ostream* out) {
    *out << rowOf(kCases, type).caseName;
}

} // namespace ledra
