/*
 * Ties each recurrence frequency to its stored name and its label through one table, which both
 * conversions, the parser and the printer read, so written and parsed text cannot drift apart.
 */
#include "Models/Bills/RecurrenceFrequency.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    RecurrenceFrequency value;
    const char* caseName;
    const char* displayName;
};

// Saved series hold caseName, so changing one makes existing rows unreadable; displayName can be
// reworded freely. A new enumerator needs a row here and a place in allRecurrenceFrequencies.
constexpr Case kCases[] = {
    {RecurrenceFrequency::once, "once", "One-Time"},
    {RecurrenceFrequency::daily, "daily", "Daily"},
    {RecurrenceFrequency::weekly, "weekly", "Weekly"},
    {RecurrenceFrequency::biweekly, "biweekly", "Every 2 Weeks"},
    {RecurrenceFrequency::semiMonthly, "semiMonthly", "Twice a Month (1st & 15th)"},
    {RecurrenceFrequency::monthly, "monthly", "Monthly"},
    {RecurrenceFrequency::quarterly, "quarterly", "Quarterly"},
    {RecurrenceFrequency::yearly, "yearly", "Yearly"},
};

} // namespace

QString caseName(RecurrenceFrequency value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<RecurrenceFrequency> parseRecurrenceFrequency(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(RecurrenceFrequency value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(RecurrenceFrequency value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
