/*
 * Places the latest year's cut-off day in the previous year, limited to that month's length.
 */
#include "Models/Reports/MultiYearReportRows.h"

#include "Services/Bills/RecurrenceEngine.h"

#include <algorithm>

namespace ledra {

std::optional<LocalDate> CategoryInflationSummary::previousComparedThrough() const {
    if (!comparedThrough || !previousYear)
        return std::nullopt;
    const std::int64_t month = comparedThrough->month;
    const std::int64_t lastDay = RecurrenceEngine::daysInMonth(*previousYear, month);
    // For 2024-02-29 against 2023, min(29, 28) gives 2023-02-28.
    return LocalDate(*previousYear, month, std::min(comparedThrough->day, lastDay));
}

} // namespace ledra
