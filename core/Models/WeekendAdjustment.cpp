/*
 * Maps each weekend rule to its case name and back through one table, shared by naming, parsing
 * and printing. A new rule needs a row here.
 */
#include "Models/WeekendAdjustment.h"

#include "Models/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    WeekendAdjustment value;
    const char* caseName;
};

// Parsing matches these spellings, so renaming one changes which texts are accepted.
constexpr Case kCases[] = {
    {WeekendAdjustment::none, "none"},
    {WeekendAdjustment::previousBusinessDay, "previousBusinessDay"},
    {WeekendAdjustment::nextBusinessDay, "nextBusinessDay"},
};

} // namespace

QString caseName(WeekendAdjustment value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<WeekendAdjustment> parseWeekendAdjustment(QStringView text) { return parseCaseName(kCases, text); }

void PrintTo(WeekendAdjustment value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
