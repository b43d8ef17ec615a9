/*
 * Translates the holdings import modes to and from text by looking up one table of case names and
 * display names.
 */
#include "Models/Investments/HoldingsImportMode.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    HoldingsImportMode value;
    const char* caseName;
    const char* displayName;
};

// Only the case name is parsed and printed, so "buy" is recognised while its longer label is not;
// the label can change without affecting parsing.
constexpr Case kCases[] = {
    {HoldingsImportMode::addShares, "addShares", "Opening Lots (Add Shares)"},
    {HoldingsImportMode::buy, "buy", "Buy From Cash (Deducts Cash)"},
};

} // namespace

QString caseName(HoldingsImportMode value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<HoldingsImportMode> parseHoldingsImportMode(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(HoldingsImportMode value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(HoldingsImportMode value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
