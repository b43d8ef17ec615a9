/*
 * Maps loan types to their case names and back through one table, which also supplies the printed
 * text.
 */
#include "Models/LoanType.h"

#include "Models/EnumCases.h"

namespace ledra {

namespace {

struct LoanTypeCase {
    LoanType value;
    const char* caseName;
};

// Enumerator and text differ for autoLoan, because auto is a C++ keyword: it is written as "auto"
// and parsed from "auto".
constexpr LoanTypeCase kCases[] = {
    {LoanType::mortgage, "mortgage"}, {LoanType::autoLoan, "auto"}, {LoanType::student, "student"},
    {LoanType::personal, "personal"}, {LoanType::other, "other"},
};

} // namespace

QString caseName(LoanType type) {
    return QString::fromLatin1(rowOf(kCases, type).caseName);
}

std::optional<LoanType> parseLoanType(QStringView text) {
    return parseCaseName(kCases, text);
}

void PrintTo(LoanType type, std::ostream* out) {
    *out << rowOf(kCases, type).caseName;
}

} // namespace ledra
