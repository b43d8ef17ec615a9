/*
 * Turns a date preset into its stored name, its label and a concrete first and last day. The names
 * and labels come from one table, which the parser also reads, so writing and reading a name
 * agree. The ranges are computed from the day passed in, not from the system clock, so the same
 * inputs give the same range.
 */
#include "Models/Reports/ReportDatePreset.h"

#include "Models/Values/EnumCases.h"
#include "Services/Bills/RecurrenceEngine.h"

namespace ledra {

namespace {

struct PresetCase {
    ReportDatePreset value;
    const char* caseName;
    const char* displayName;
};

// A changed case name no longer matches the text in reports already saved; a display name can
// change freely.
constexpr PresetCase kCases[] = {
    {ReportDatePreset::thisMonth, "thisMonth", "This Month"},
    {ReportDatePreset::lastMonth, "lastMonth", "Last Month"},
    {ReportDatePreset::last3Months, "last3Months", "Last 3 Months"},
    {ReportDatePreset::ytd, "ytd", "Year to Date"},
    {ReportDatePreset::last12Months, "last12Months", "Last 12 Months"},
    {ReportDatePreset::lastYear, "lastYear", "Last Calendar Year"},
    {ReportDatePreset::allTime, "allTime", "All Time"},
};

std::pair<LocalDate, LocalDate> wholeMonth(std::int64_t year, std::int64_t month) {
    return {LocalDate(static_cast<int>(year), static_cast<int>(month), 1),
            LocalDate(static_cast<int>(year), static_cast<int>(month), RecurrenceEngine::daysInMonth(year, month))};
}

} // namespace

QString caseName(ReportDatePreset preset) { return QString::fromLatin1(rowOf(kCases, preset).caseName); }

std::optional<ReportDatePreset> parseReportDatePreset(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(ReportDatePreset preset) { return QString::fromLatin1(rowOf(kCases, preset).displayName); }

std::pair<LocalDate, LocalDate> resolveRange(ReportDatePreset preset, const LocalDate& asOf) {
    switch (preset) {
    case ReportDatePreset::thisMonth:
        return wholeMonth(asOf.year, asOf.month);
    case ReportDatePreset::lastMonth: {
        // Months are counted from year 0, so stepping back one crosses the year by itself: January
        // 2024 gives 24287, which is year 2023 and month 12.
        const std::int64_t index = static_cast<std::int64_t>(asOf.year) * 12 + (asOf.month - 1) - 1;
        // Integer division truncates toward zero, so a negative index is rounded down by hand: -1
        // gives year -1, month 12.
        const std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
        return wholeMonth(year, index - year * 12 + 1);
    }
    case ReportDatePreset::last3Months:
        return {asOf.addingDays(-90), asOf};
    case ReportDatePreset::ytd:
        return {LocalDate(asOf.year, 1, 1), asOf};
    case ReportDatePreset::last12Months:
        return {asOf.addingDays(-365), asOf};
    case ReportDatePreset::lastYear:
        return {LocalDate(asOf.year - 1, 1, 1), LocalDate(asOf.year - 1, 12, 31)};
    case ReportDatePreset::allTime:
        return {LocalDate(2000, 1, 1), asOf.addingDays(365)};
    }
    // Reached only by a value outside the enumeration; the range is then the single day.
    return {asOf, asOf};
}

void PrintTo(ReportDatePreset preset, std::ostream* out) { *out << rowOf(kCases, preset).caseName; }

} // namespace ledra
