/*
 * One table ties each loan type to its stored name, its label and its symbol, and the functions
 * here only pick a column of the matching row. Writing and parsing share that table, so caseName
 * and parseLoanType stay inverse to each other.
 */
#include "Models/Loans/LoanType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct LoanTypeCase {
    LoanType value;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
};

// A new enumerator needs a row here. The texts go through fromLatin1, so they must stay within
// Latin-1.
constexpr LoanTypeCase kCases[] = {
    {LoanType::mortgage, "mortgage", "Mortgage", "house.fill"},
    {LoanType::autoLoan, "auto", "Auto Loan", "car.fill"},
    {LoanType::student, "student", "Student Loan", "graduationcap.fill"},
    {LoanType::personal, "personal", "Personal Loan", "person.fill"},
    {LoanType::other, "other", "Other Loan", "doc.text.fill"},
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

QString systemImage(LoanType type) {
    return QString::fromLatin1(rowOf(kCases, type).systemImage);
}

void PrintTo(LoanType type, std::ostream* out) {
    *out << rowOf(kCases, type).caseName;
}

} // namespace ledra
