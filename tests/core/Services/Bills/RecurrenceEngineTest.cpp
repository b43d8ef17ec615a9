/*
 * Checks schedule generation at three levels: small calculations such as month lengths and weekend
 * moves, whole generated schedules, and the rules that end one. A builder makes a series whose
 * start date and next due date agree, and a wrapper runs the engine and keeps just the unadjusted
 * dates, so a schedule can be compared as a plain list. Generation begins at the next due date,
 * while the start date supplies the day of the month; keep these two roles apart when adding
 * cases. Tests of the date bound call the engine directly, because they need the moved date as
 * well.
 */
#include "Services/Bills/RecurrenceEngine.h"

#include "Models/Bills/RecurringSeries.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ledra;

namespace {

// Fields not set here keep their defaults, and the tests rely on those meaning an active series
// with no end date and no limit on occurrences; a changed default would empty or shorten the
// expected lists.
RecurringSeries series(RecurrenceFrequency frequency, LocalDate start, std::int64_t interval = 1,
                       WeekendAdjustment adjustment = WeekendAdjustment::none) {
    RecurringSeries s;
    s.id = QStringLiteral("S");
    s.frequency = frequency;
    s.interval = interval;
    s.weekendAdjustment = adjustment;
    s.startDate = start;
    s.nextDueDate = start;
    return s;
}

// Drops the adjusted date of each result, so weekend moves can't be seen through this helper. The
// default cap of 400 lies well above the longest list expected here, which leaves the other stop
// rules to decide the length.
std::vector<LocalDate> originals(const RecurringSeries& s, LocalDate through, std::int64_t maxCount = 400) {
    std::vector<LocalDate> dates;
    for (const RecurrenceDate& d : RecurrenceEngine::generateDates(s, through, maxCount))
        dates.push_back(d.original);
    return dates;
}

TEST(RecurrenceEngine, MonthLengthsFollowTheGregorianLeapRule) {
    struct Case {
        std::int64_t year, month;
        int days;
    };
    // The century years separate the parts of the leap rule: 2100 divides by 100 but not by 400
    // and has 28 days in February, while 2000 and -400 divide by 400 and have 29. Months 0 and 13
    // fix the answer for a month outside 1 to 12, which is 30 days and no error.
    for (const Case c : {Case{2024, 2, 29}, Case{2023, 2, 28}, Case{2100, 2, 28}, Case{2000, 2, 29},
                         Case{2025, 4, 30}, Case{2025, 12, 31}, Case{2025, 1, 31}, Case{2025, 0, 30},
                         Case{2025, 13, 30}, Case{-400, 2, 29}}) {
        // Packs year and month into one number for the failure message, so February 2024 shows as
        // 202402.
        SCOPED_TRACE(c.year * 100 + c.month);
        EXPECT_EQ(RecurrenceEngine::daysInMonth(c.year, c.month), c.days);
    }
}

// The name becomes part of the test's name, so it must be unique in the suite and hold no spaces
// or punctuation.
struct ScheduleCase {
    const char* name;
    RecurringSeries series;
    LocalDate through;
    std::vector<LocalDate> expected;
};

class Schedules : public testing::TestWithParam<ScheduleCase> {};

// Compares the whole list, so a missing date, an extra one after the bound or a wrong order fails
// as well as a wrong date.
TEST_P(Schedules, GenerateTheExpectedOriginalDates) {
    EXPECT_EQ(originals(GetParam().series, GetParam().through), GetParam().expected);
}

// Works on a copy and leaves the start date alone. With a start on 31 January and a next due date
// of 15 March, the 15th appears once and the schedule then goes back to month ends, 30 April and
// 31 May.
RecurringSeries editedNextDue(RecurringSeries s, LocalDate next) {
    s.nextDueDate = next;
    return s;
}

// Month steps take the day from the start date and shorten it to the month's length, so 31 January
// gives 29 February and then 31 March again. A quarterly interval of 2 moves six months, a
// biweekly one 28 days: 1 January, 29 January, 26 February, the last equal to the bound and still
// included. Semi-monthly schedules ignore the interval: with 5 stored, 10 March is still followed
// by 15 March and 1 April. A stored interval of 0 steps as 1, which keeps the schedule moving
// forward.
INSTANTIATE_TEST_SUITE_P(
    RecurrenceEngine, Schedules,
    testing::Values(
        ScheduleCase{"MonthEndAnchorReturnsInLongMonths",
                     series(RecurrenceFrequency::monthly, LocalDate(2024, 1, 31)),
                     LocalDate(2024, 5, 31),
                     {LocalDate(2024, 1, 31), LocalDate(2024, 2, 29), LocalDate(2024, 3, 31), LocalDate(2024, 4, 30),
                      LocalDate(2024, 5, 31)}},
        ScheduleCase{"AnchorStaysOnTheStartDayAfterAnEdit",
                     editedNextDue(series(RecurrenceFrequency::monthly, LocalDate(2024, 1, 31)), LocalDate(2024, 3, 15)),
                     LocalDate(2024, 5, 31),
                     {LocalDate(2024, 3, 15), LocalDate(2024, 4, 30), LocalDate(2024, 5, 31)}},
        ScheduleCase{"YearlyFromALeapDay",
                     series(RecurrenceFrequency::yearly, LocalDate(2024, 2, 29)),
                     LocalDate(2028, 12, 31),
                     {LocalDate(2024, 2, 29), LocalDate(2025, 2, 28), LocalDate(2026, 2, 28), LocalDate(2027, 2, 28),
                      LocalDate(2028, 2, 29)}},
        ScheduleCase{"QuarterlyEveryOtherQuarter",
                     series(RecurrenceFrequency::quarterly, LocalDate(2025, 1, 15), 2),
                     LocalDate(2026, 3, 1),
                     {LocalDate(2025, 1, 15), LocalDate(2025, 7, 15), LocalDate(2026, 1, 15)}},
        ScheduleCase{"MonthlyAcrossTheYearEnd",
                     series(RecurrenceFrequency::monthly, LocalDate(2025, 11, 30)),
                     LocalDate(2026, 2, 28),
                     {LocalDate(2025, 11, 30), LocalDate(2025, 12, 30), LocalDate(2026, 1, 30), LocalDate(2026, 2, 28)}},
        ScheduleCase{"SemiMonthlyFromTheTenth",
                     series(RecurrenceFrequency::semiMonthly, LocalDate(2025, 3, 10), 5),
                     LocalDate(2025, 5, 1),
                     {LocalDate(2025, 3, 10), LocalDate(2025, 3, 15), LocalDate(2025, 4, 1), LocalDate(2025, 4, 15),
                      LocalDate(2025, 5, 1)}},
        // The 1st and the 15th: from the 14th the 15th is the next day; from the 15th the next 1st.
        ScheduleCase{"SemiMonthlyFromTheFourteenth",
                     series(RecurrenceFrequency::semiMonthly, LocalDate(2025, 3, 14)),
                     LocalDate(2025, 4, 15),
                     {LocalDate(2025, 3, 14), LocalDate(2025, 3, 15), LocalDate(2025, 4, 1), LocalDate(2025, 4, 15)}},
        ScheduleCase{"SemiMonthlyFromTheFifteenth",
                     series(RecurrenceFrequency::semiMonthly, LocalDate(2025, 6, 15)),
                     LocalDate(2025, 7, 31),
                     {LocalDate(2025, 6, 15), LocalDate(2025, 7, 1), LocalDate(2025, 7, 15)}},
        ScheduleCase{"SemiMonthlyFromAMonthEnd",
                     series(RecurrenceFrequency::semiMonthly, LocalDate(2025, 1, 31)),
                     LocalDate(2025, 2, 15),
                     {LocalDate(2025, 1, 31), LocalDate(2025, 2, 1), LocalDate(2025, 2, 15)}},
        ScheduleCase{"BiweeklyIntervalTwoStepsFourWeeks",
                     series(RecurrenceFrequency::biweekly, LocalDate(2025, 1, 1), 2),
                     LocalDate(2025, 2, 26),
                     {LocalDate(2025, 1, 1), LocalDate(2025, 1, 29), LocalDate(2025, 2, 26)}},
        ScheduleCase{"WeeklyIntervalThree",
                     series(RecurrenceFrequency::weekly, LocalDate(2025, 1, 1), 3),
                     LocalDate(2025, 1, 31),
                     {LocalDate(2025, 1, 1), LocalDate(2025, 1, 22)}},
        ScheduleCase{"StoredIntervalZeroStepsAsOne",
                     series(RecurrenceFrequency::daily, LocalDate(2025, 1, 1), 0),
                     LocalDate(2025, 1, 3),
                     {LocalDate(2025, 1, 1), LocalDate(2025, 1, 2), LocalDate(2025, 1, 3)}},
        ScheduleCase{"OnceGivesOneDate",
                     series(RecurrenceFrequency::once, LocalDate(2025, 1, 1)),
                     LocalDate(2030, 1, 1),
                     {LocalDate(2025, 1, 1)}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST(RecurrenceEngine, WeekendMovesCrossMonthsAndYears) {
    struct Case {
        LocalDate date;
        WeekendAdjustment adjustment;
        LocalDate expected;
    };
    using W = WeekendAdjustment;
    // 1 June 2024 is a Saturday, so it moves back one day or forward two; Sunday the 2nd moves
    // back two or forward one. Only weekends count as days off: 31 December 2022 goes to Monday 2
    // January 2023. A weekday, such as Wednesday 5 June, stays where it is even with an adjustment
    // set.
    for (const Case c : {Case{LocalDate(2024, 6, 1), W::previousBusinessDay, LocalDate(2024, 5, 31)},
                         Case{LocalDate(2024, 6, 1), W::nextBusinessDay, LocalDate(2024, 6, 3)},
                         Case{LocalDate(2024, 6, 2), W::previousBusinessDay, LocalDate(2024, 5, 31)},
                         Case{LocalDate(2024, 6, 2), W::nextBusinessDay, LocalDate(2024, 6, 3)},
                         Case{LocalDate(2025, 3, 1), W::previousBusinessDay, LocalDate(2025, 2, 28)},
                         Case{LocalDate(2022, 1, 1), W::previousBusinessDay, LocalDate(2021, 12, 31)},
                         Case{LocalDate(2022, 12, 31), W::nextBusinessDay, LocalDate(2023, 1, 2)},
                         Case{LocalDate(2024, 6, 1), W::none, LocalDate(2024, 6, 1)},
                         Case{LocalDate(2024, 6, 5), W::nextBusinessDay, LocalDate(2024, 6, 5)}}) {
        SCOPED_TRACE(c.date.isoString().toStdString());
        EXPECT_EQ(RecurrenceEngine::adjustedDate(c.date, c.adjustment), c.expected);
    }
}

TEST(RecurrenceEngine, TheThroughBoundTakesEitherDate) {
    // Friday 7 June 2024 is the last day; the next occurrence falls on Saturday the 8th.
    const LocalDate friday(2024, 6, 7);
    // Occurrences fall on Saturdays: the 1st moves back to 31 May and the 8th to Friday the 7th.
    // The 8th itself is past the bound, but its moved date is on it, so it counts; the 15th moves
    // to the 14th and is out on both dates.
    RecurringSeries s = series(RecurrenceFrequency::weekly, LocalDate(2024, 6, 1), 1, WeekendAdjustment::previousBusinessDay);
    const std::vector<RecurrenceDate> back = RecurrenceEngine::generateDates(s, friday, 400);
    ASSERT_EQ(back.size(), 2u);
    // The result keeps both dates, the scheduled Saturday and the Friday it moved to.
    EXPECT_EQ(back[1], (RecurrenceDate{LocalDate(2024, 6, 8), friday}));

    s.weekendAdjustment = WeekendAdjustment::nextBusinessDay;
    // Moved forward, the 8th becomes Monday the 10th, so both of its dates lie past the bound and
    // only the first occurrence is left.
    EXPECT_EQ(RecurrenceEngine::generateDates(s, friday, 400).size(), 1u);
    s.weekendAdjustment = WeekendAdjustment::none;
    EXPECT_EQ(RecurrenceEngine::generateDates(s, friday, 400).size(), 1u);

    // A Sunday last day moved forward to Monday is still in.
    s = series(RecurrenceFrequency::once, LocalDate(2024, 6, 2), 1, WeekendAdjustment::nextBusinessDay);
    // Here the scheduled date is what keeps the occurrence in, since the moved one is a day past
    // the bound.
    EXPECT_EQ(RecurrenceEngine::generateDates(s, LocalDate(2024, 6, 2), 400),
              (std::vector<RecurrenceDate>{{LocalDate(2024, 6, 2), LocalDate(2024, 6, 3)}}));
}

TEST(RecurrenceEngine, StopRules) {
    const LocalDate far(2030, 1, 1);
    RecurringSeries s = series(RecurrenceFrequency::monthly, LocalDate(2025, 1, 10));
    // The cap wins over a far bound, and zero or a negative cap gives an empty list instead of
    // meaning no limit.
    EXPECT_EQ(originals(s, far, 2).size(), 2u);
    EXPECT_TRUE(originals(s, far, 0).empty());
    EXPECT_TRUE(originals(s, far, -1).empty());

    // Monthly dates up to 2030 would number 60, so a list of three can only come from the
    // remaining count. Zero remaining means finished, unlike an empty value, which sets no limit.
    s.remainingOccurrences = 3;
    EXPECT_EQ(originals(s, far).size(), 3u);
    s.remainingOccurrences = 0;
    EXPECT_TRUE(originals(s, far).empty());

    // Must be cleared first, or the zero left from the check above would empty the lists that test
    // the end date.
    s.remainingOccurrences.reset();
    // The end date is inclusive: 10 March is itself an occurrence and is kept. Set one day before
    // the first occurrence, it leaves nothing.
    s.endDate = LocalDate(2025, 3, 10);
    EXPECT_EQ(originals(s, far), (std::vector<LocalDate>{LocalDate(2025, 1, 10), LocalDate(2025, 2, 10),
                                                         LocalDate(2025, 3, 10)}));
    s.endDate = LocalDate(2025, 1, 9);
    EXPECT_TRUE(originals(s, far).empty());

    // Clearing the end date leaves the inactive flag as the only reason for an empty list.
    s.endDate.reset();
    s.isActive = false;
    EXPECT_TRUE(originals(s, far).empty());

    // Past dates come first: there is no lower bound.
    s = series(RecurrenceFrequency::daily, LocalDate(2020, 1, 1));
    EXPECT_EQ(originals(s, LocalDate(2020, 1, 5)).front(), LocalDate(2020, 1, 1));
}

TEST(RecurrenceEngine, AStepBeyondTheCalendarEndsTheSchedule) {
    // A one-time series has no following date, and that is reported the same way as a step that
    // can't be calculated: an empty optional, with no exception.
    EXPECT_EQ(RecurrenceEngine::nextDate(LocalDate(2025, 1, 1), RecurrenceFrequency::once, 1, std::nullopt),
              std::nullopt);
    // Two weeks times the largest 64-bit interval does not fit in 64 bits, so the multiplication
    // has to be guarded before a date is made.
    EXPECT_EQ(RecurrenceEngine::nextDate(LocalDate(2025, 1, 1), RecurrenceFrequency::biweekly,
                                         std::numeric_limits<std::int64_t>::max(), std::nullopt),
              std::nullopt);
    // Half the maximum still overflows once years are turned into months by multiplying by 12.
    EXPECT_EQ(RecurrenceEngine::nextDate(LocalDate(2025, 1, 1), RecurrenceFrequency::yearly,
                                         std::numeric_limits<std::int64_t>::max() / 2, std::nullopt),
              std::nullopt);
    // 31 December 9999 is the last date the calendar holds, so even a step of one day has no
    // result.
    EXPECT_EQ(RecurrenceEngine::nextDate(LocalDate(9999, 12, 31), RecurrenceFrequency::daily, 1, std::nullopt),
              std::nullopt);
    // The step to 1 June 9999 still fits, and the schedule then ends normally with the dates found
    // so far.
    const RecurringSeries s = series(RecurrenceFrequency::yearly, LocalDate(9998, 6, 1), 1);
    EXPECT_EQ(originals(s, LocalDate(9999, 12, 31)), (std::vector<LocalDate>{LocalDate(9998, 6, 1), LocalDate(9999, 6, 1)}));
}

} // namespace
