/*
 * Gives each holding term its case name and display name from one table, so that writing, parsing
 * and printing agree.
 */
#include "Models/Investments/HoldingTerm.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    HoldingTerm value;
    const char* caseName;
    const char* displayName;
};

// The parser looks at the case name: "shortTerm" gives a value, "Short-Term" does not. A new term
// needs its own row.
constexpr Case kCases[] = {
    {HoldingTerm::shortTerm, "shortTerm", "Short-Term"},
    {HoldingTerm::longTerm, "longTerm", "Long-Term"},
};

} // namespace

QString caseName(HoldingTerm value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<HoldingTerm> parseHoldingTerm(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(HoldingTerm value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(HoldingTerm value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
