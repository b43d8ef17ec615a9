/*
 * Gives each weekend rule its stored name and its label from one table, which the parser and
 * printer share; moving the dates themselves happens elsewhere.
 */
#include "Models/Bills/WeekendAdjustment.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    WeekendAdjustment value;
    const char* caseName;
    const char* displayName;
};

// The caseName column is saved with each series and must stay fixed. The displayName column is
// only a label, and parseWeekendAdjustment does not accept it.
constexpr Case kCases[] = {
    {WeekendAdjustment::none, "none", "Exact Calendar Date"},
    {WeekendAdjustment::previousBusinessDay, "previousBusinessDay", "Previous Business Day (Fri)"},
    {WeekendAdjustment::nextBusinessDay, "nextBusinessDay", "Next Business Day (Mon)"},
};

} // namespace

QString caseName(WeekendAdjustment value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<WeekendAdjustment> parseWeekendAdjustment(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(WeekendAdjustment value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(WeekendAdjustment value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
