/*
 * Links each budget cadence to its case name and label through one table shared by the
 * conversions, the parser and the printer.
 */
#include "Models/Budget/BudgetCadence.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    BudgetCadence value;
    const char* caseName;
    const char* displayName;
};

// Parsing goes by caseName, so "seasonal" is recognised and the label "Seasonal (Per Month)" is
// not.
constexpr Case kCases[] = {
    {BudgetCadence::monthly, "monthly", "Monthly"},
    {BudgetCadence::seasonal, "seasonal", "Seasonal (Per Month)"},
    {BudgetCadence::annual, "annual", "Annual / Occasional"},
};

} // namespace

QString caseName(BudgetCadence value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<BudgetCadence> parseBudgetCadence(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(BudgetCadence value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(BudgetCadence value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
