/*
 * Maps each vesting preset to its stored name and its display label through one table shared by
 * the lookups, the parser and the printer; the spacing of vest dates is not decided here.
 */
#include "Models/Equity/VestingSchedulePreset.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    VestingSchedulePreset value;
    const char* caseName;
    const char* displayName;
};

// The middle column is the stored form that parsing matches, so it must stay stable once rows
// exist, whereas the label can be reworded freely.
constexpr Case kCases[] = {
    {VestingSchedulePreset::quarterly, "quarterly", "Quarterly (Equal)"},
    {VestingSchedulePreset::monthly, "monthly", "Monthly (Equal)"},
    {VestingSchedulePreset::annual, "annual", "Annual (Equal)"},
    {VestingSchedulePreset::cliff1YrThenQuarterly, "cliff1YrThenQuarterly", "1-Yr Cliff, then Quarterly"},
    {VestingSchedulePreset::cliff1YrThenMonthly, "cliff1YrThenMonthly", "1-Yr Cliff, then Monthly"},
    {VestingSchedulePreset::custom, "custom", "Custom Tranche Dates"},
};

} // namespace

QString caseName(VestingSchedulePreset value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<VestingSchedulePreset> parseVestingSchedulePreset(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(VestingSchedulePreset value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(VestingSchedulePreset value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
