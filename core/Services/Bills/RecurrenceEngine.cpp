/*
 * Steps recurring schedules through the calendar and lists the dates on which a series falls due.
 * generateDates starts at the series' next due date and repeats nextDate, which hands day-based
 * steps to plusDays and month-based ones to plusMonths; each date it lists also goes through
 * adjustedDate for the weekend rule. The next step starts from the unadjusted date, so weekend
 * shifts do not build up. No state is kept between calls, and a step that leaves the calendar's
 * range comes back as an empty optional, which ends the loop.
 */
#include "Services/Bills/RecurrenceEngine.h"

#include "Models/Bills/RecurringSeries.h"

#include <QDate>

#include <algorithm>
#include <limits>
#include <ostream>

namespace ledra::RecurrenceEngine {

namespace {

// Four-digit years: the stored "YYYY-MM-DD" text sorts in date order only with four digits (and
// every such day is one QDate can show). A step beyond ends the schedule rather than wrapping.
constexpr std::int64_t kFirstYear = -9999;
constexpr std::int64_t kLastYear = 9999;

bool inRange(const LocalDate& date) { return date.year >= kFirstYear && date.year <= kLastYear; }

std::optional<LocalDate> plusDays(const LocalDate& date, std::int64_t perStep, std::int64_t steps) {
    std::int64_t days = 0;
    // The cap is 19,999 years of 366 days, more than the whole range holds, so a larger step is
    // turned down before addingDays has to work with it.
    if (__builtin_mul_overflow(perStep, steps, &days) || days > (kLastYear - kFirstYear + 1) * 366)
        return std::nullopt;
    const LocalDate next = date.addingDays(days);
    return inRange(next) ? std::optional<LocalDate>(next) : std::nullopt;
}

// Counts months from January of year 0, so a step is one addition and the year and month follow by
// division. 31 January 2023 plus one month is index 24277: year 2023, month 2, and the anchor 31
// is cut to 28.
std::optional<LocalDate> plusMonths(const LocalDate& date, std::int64_t perStep, std::int64_t steps,
                                    std::int64_t anchorDay) {
    std::int64_t months = 0, index = 0;
    if (__builtin_mul_overflow(perStep, steps, &months) || __builtin_mul_overflow(date.year, std::int64_t{12}, &index) ||
        __builtin_add_overflow(index, date.month - 1, &index) || __builtin_add_overflow(index, months, &index))
        return std::nullopt;
    // Floor division, so that months before year 0 still count correctly.
    const std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    // Index -1 gives year -1 and so month 12, the December before year 0.
    const std::int64_t month = index - year * 12 + 1;
    const LocalDate next(year, month, std::clamp<std::int64_t>(anchorDay, 1, daysInMonth(year, month)));
    return inRange(next) ? std::optional<LocalDate>(next) : std::nullopt;
}

} // namespace

int daysInMonth(std::int64_t year, std::int64_t month) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    default: return 30;
    }
}

std::optional<LocalDate> nextDate(const LocalDate& date, RecurrenceFrequency frequency, std::int64_t interval,
                                  std::optional<std::int64_t> anchorDay) {
    const std::int64_t n = std::max<std::int64_t>(interval, 1);
    const std::int64_t anchor = anchorDay.value_or(date.day);
    switch (frequency) {
    case RecurrenceFrequency::once: return std::nullopt;
    case RecurrenceFrequency::daily: return plusDays(date, 1, n);
    case RecurrenceFrequency::weekly: return plusDays(date, 7, n);
    case RecurrenceFrequency::biweekly: return plusDays(date, 14, n);
    case RecurrenceFrequency::semiMonthly:
        // Neither the interval nor the anchor counts here: 1 to 14 March give 15 March, and 15 to
        // 31 March give 1 April.
        if (date.day <= 14)
            return LocalDate(date.year, date.month, 15);
        return plusMonths(date, 1, 1, 1);
    case RecurrenceFrequency::monthly: return plusMonths(date, 1, n, anchor);
    case RecurrenceFrequency::quarterly: return plusMonths(date, 3, n, anchor);
    case RecurrenceFrequency::yearly: return plusMonths(date, 12, n, anchor);
    }
    return std::nullopt;
}

LocalDate adjustedDate(const LocalDate& date, WeekendAdjustment adjustment) {
    if (adjustment == WeekendAdjustment::none)
        return date;
    const int weekday = date.dayOfWeek();
    if (weekday < 6)
        return date;
    const bool saturday = weekday == 6;
    if (adjustment == WeekendAdjustment::previousBusinessDay)
        return date.addingDays(saturday ? -1 : -2);
    return date.addingDays(saturday ? 2 : 1);
}

std::vector<RecurrenceDate> generateDates(const RecurringSeries& series, const LocalDate& through,
                                          std::int64_t maxCount) {
    std::vector<RecurrenceDate> dates;
    if (!series.isActive || maxCount < 1)
        return dates;
    // Taken from the start date, not from the current one: after 31 January and 28 February the
    // next monthly date is 31 March again.
    const std::int64_t anchor = series.startDate.day;
    const std::int64_t n = std::max<std::int64_t>(series.interval, 1);
    std::optional<LocalDate> current = series.nextDueDate;
    // A stored date outside the calendar's range has no weekday to adjust by.
    if (!inRange(*current))
        return dates;
    std::int64_t count = 0;
    while (current) {
        if (series.endDate && *current > *series.endDate)
            break;
        if (series.remainingOccurrences && count >= *series.remainingOccurrences)
            break;
        const LocalDate adjusted = adjustedDate(*current, series.weekendAdjustment);
        // Both dates must be past the last day before the list ends. With previousBusinessDay,
        // Saturday 1 June 2024 is due on Friday 31 May, so it still belongs to a list through 31
        // May.
        if (*current > through && adjusted > through)
            break;
        dates.push_back(RecurrenceDate{*current, adjusted});
        if (series.frequency == RecurrenceFrequency::once)
            break;
        current = nextDate(*current, series.frequency, n, anchor);
        if (++count == maxCount)
            break;
    }
    return dates;
}

} // namespace ledra::RecurrenceEngine

namespace ledra {

void PrintTo(const RecurrenceDate& date, std::ostream* out) {
    *out << date.original.isoString().toStdString() << "->" << date.adjusted.isoString().toStdString();
}

} // namespace ledra
