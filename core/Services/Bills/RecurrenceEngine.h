#pragma once

#include "Models/Bills/RecurrenceFrequency.h"
#include "Models/Bills/WeekendAdjustment.h"
#include "Models/Values/LocalDate.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

struct RecurringSeries;

// One generated occurrence date: `original` is what the schedule produced (the occurrence's
// identity and the key of its override), `adjusted` the same day after the weekend rule (when it
// is due).
struct RecurrenceDate {
    LocalDate original{};
    LocalDate adjusted{};

    bool operator==(const RecurrenceDate&) const = default;
};

void PrintTo(const RecurrenceDate& date, std::ostream* out);

// The calendar rules of recurring series, as pure functions of their arguments: month lengths,
// the step from one scheduled date to the next, the weekend rule, and the dates of a series up to
// a last day. Proleptic Gregorian throughout; no holidays, only Saturday and Sunday are moved.
namespace RecurrenceEngine {

// The system's one month-length function: 28 to 31 by the Gregorian leap rule (2000 and 2024 are
// leap years, 2100 is not); 30 for a month number outside 1 to 12.
[[nodiscard]] int daysInMonth(std::int64_t year, std::int64_t month);

// The next scheduled date after `date`; none for a one-time series, and none when the step would
// leave the range of dates the calendar can hold (a series with an absurd interval simply ends).
// An interval below 1 steps as 1. Month-based steps land on the anchor day (the day of `date` when
// none is given) or the month's last day when it is shorter, so a schedule anchored on the 31st
// returns to the 31st in long months.
[[nodiscard]] std::optional<LocalDate> nextDate(const LocalDate& date, RecurrenceFrequency frequency,
                                                std::int64_t interval, std::optional<std::int64_t> anchorDay);

// Saturday and Sunday moved back to Friday or forward to Monday, across month and year ends.
[[nodiscard]] LocalDate adjustedDate(const LocalDate& date, WeekendAdjustment adjustment);

// The occurrences of `series` from its next due date on, in schedule order, while the original or
// the adjusted date is on or before `through`; at most `maxCount`, at most the remaining count,
// never an original date after the end date. An inactive series gives none.
[[nodiscard]] std::vector<RecurrenceDate> generateDates(const RecurringSeries& series, const LocalDate& through,
                                                        std::int64_t maxCount);

} // namespace RecurrenceEngine

} // namespace ledra
