/*
 * Converts statement styles to and from their stored names and gives their display texts, with one
 * table behind all the lookups.
 */
#include "Models/Import/StatementAccountStyle.h"

#include "Models/Values/EnumCases.h"

#include <ostream>

namespace ledra {

namespace {

struct StyleCase {
    StatementAccountStyle value;
    const char* caseName;
    const char* displayName;
};

// The first row's stored name differs from its enumerator: parsing "auto" gives automatic, while
// the text "automatic" gives no value. The stored names must stay as they are for saved profiles
// to be read.
constexpr StyleCase kCases[] = {
    {StatementAccountStyle::automatic, "auto", "Auto-Detect"},
    {StatementAccountStyle::checkingOrSavings, "checkingOrSavings", "Checking / Savings"},
    {StatementAccountStyle::creditCard, "creditCard", "Credit Card"},
};

} // namespace

QString caseName(StatementAccountStyle style) {
    return QString::fromLatin1(rowOf(kCases, style).caseName);
}

std::optional<StatementAccountStyle> parseStatementAccountStyle(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(StatementAccountStyle style) {
    return QString::fromUtf8(rowOf(kCases, style).displayName);
}

void PrintTo(StatementAccountStyle style, std::ostream* out) {
    *out << rowOf(kCases, style).caseName;
}

} // namespace ledra
