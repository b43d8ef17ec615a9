#pragma once

#include "Models/Values/LocalDate.h"

#include <QString>

#include <array>
#include <optional>
#include <ostream>
#include <utility>

namespace ledra {

// The named date ranges of a report, stored (in saved reports) as the case name.
enum class ReportDatePreset { thisMonth, lastMonth, last3Months, ytd, last12Months, lastYear, allTime };

[[nodiscard]] constexpr std::array<ReportDatePreset, 7> allReportDatePresets() {
    return {ReportDatePreset::thisMonth, ReportDatePreset::lastMonth,    ReportDatePreset::last3Months,
            ReportDatePreset::ytd,       ReportDatePreset::last12Months, ReportDatePreset::lastYear,
            ReportDatePreset::allTime};
}

[[nodiscard]] QString caseName(ReportDatePreset preset);
[[nodiscard]] std::optional<ReportDatePreset> parseReportDatePreset(QStringView text);
// "This Month", ..., "All Time".
[[nodiscard]] QString displayName(ReportDatePreset preset);

// The first and last day of the range, both included, as of `asOf`: whole calendar months for
// this and last month, 90 and 365 days back for the last 3 and 12 months, 1 January to `asOf` for
// the year to date, the previous calendar year, and 2000-01-01 to a year past `asOf` for all time.
[[nodiscard]] std::pair<LocalDate, LocalDate> resolveRange(ReportDatePreset preset, const LocalDate& asOf);

void PrintTo(ReportDatePreset preset, std::ostream* out);

} // namespace ledra
