#pragma once

#include "Models/Values/LocalDate.h"

#include <QString>

#include <array>
#include <optional>

namespace quillfen {

// The windows the investments charts offer, each labelled by its text ("1M" ... "ALL"). Windows are
// counted in calendar days, never in months.
enum class ChartTimeRange { oneMonth, threeMonths, sixMonths, oneYear, all };

[[nodiscard]] const std::array<ChartTimeRange, 5>& allChartTimeRanges();
[[nodiscard]] QString rawValue(ChartTimeRange range);
// Exact, case-sensitive match of a label.
[[nodiscard]] std::optional<ChartTimeRange> chartTimeRangeFromRawValue(const QString& text);

// The first day of the window that ends on `today`. "ALL" starts 3 days before the earliest data
// point when that point lies more than 7 days back, else where "3M" starts.
[[nodiscard]] ledra::LocalDate chartStartDate(ChartTimeRange range, const std::optional<ledra::LocalDate>& earliestDate,
                                              const ledra::LocalDate& today);

} // namespace quillfen
