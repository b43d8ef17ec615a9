/*
 * Checks the tick positions and labels of a chart's value and date axes against tables of expected
 * results. chooseValueTicks turns a low and a high into round steps with labels in a unit and a
 * locale, while axisValueText writes a single figure in full for a tool tip. chooseDateTicks picks
 * day, month or year steps from the span between two dates, and monthLabels names a given run of
 * months with the same rule for the year. Small helpers pull positions, labels and dates out of
 * the tick structs, so that a whole axis is compared as one list.
 */
#include "ViewModels/Common/DateAxisTicks.h"
#include "ViewModels/Common/ValueAxisTicks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ledra::LocalDate;
using namespace quillfen;

// Both locales put a no-break space between figure and sign.
QString nb(const char* text) { return QString::fromUtf8(text).replace(u'_', QChar(0x00A0)); }

// The doubles are later compared for exact equality. A position found by adding 0.2 three times
// drifts to 0.6000000000000001 and would fail against 0.6.
std::vector<double> positions(const ValueAxisTicks& ticks) {
    std::vector<double> values;
    for (const AxisTick& tick : ticks.ticks)
        values.push_back(tick.position);
    return values;
}

QStringList labels(const ValueAxisTicks& ticks) {
    QStringList texts;
    for (const AxisTick& tick : ticks.ticks)
        texts << tick.label;
    return texts;
}

// Each row is run twice with the same numbers, once for US and once for German labels. The steps
// expected are 1, 2 or 5 times a power of ten, and no row has more than eight ticks.
TEST(AxisTicksTest, ValueAxesTickAtRoundStepsInTheLocalesForm) {
    struct Case {
        const char* what;
        // low and high are the ends of the data, not of the axis, which may reach further on
        // either side.
        double low;
        double high;
        AxisUnit unit;
        // One list serves both locales, because the language may change the labels but not where
        // the ticks stand.
        std::vector<double> ticks;
        QStringList us;
        QStringList german;
    };
    // An end that falls on a tick gets one more step beyond it, unless that end is zero: 1,000,000
    // in steps of 200,000 runs on to 1,200,000, while a high of 0 stays put. An end between two
    // ticks moves outward to the next, as 43,959 does to 50,000. Equal ends are measured against
    // zero, so 500 alone gives 0 to 600, and 0 alone gives 0 to 1.2. A range narrow for its size,
    // such as 12.32 to 12.34 million, does not start at zero, but 0.5 to 3.2 does.
    const std::vector<Case> cases{
        {"balances from zero", 0, 43959, AxisUnit::money, {0, 10000, 20000, 30000, 40000, 50000},
         {"$0", "$10,000", "$20,000", "$30,000", "$40,000", "$50,000"},
         {nb("0_$"), nb("10.000_$"), nb("20.000_$"), nb("30.000_$"), nb("40.000_$"), nb("50.000_$")}},
        {"balances dipping below zero", -2719, 43959, AxisUnit::money,
         {-10000, 0, 10000, 20000, 30000, 40000, 50000},
         {"-$10,000", "$0", "$10,000", "$20,000", "$30,000", "$40,000", "$50,000"},
         {nb("-10.000_$"), nb("0_$"), nb("10.000_$"), nb("20.000_$"), nb("30.000_$"), nb("40.000_$"),
          nb("50.000_$")}},
        // "$1,200,000" is too wide for the axis, so the short form is used throughout.
        {"a million, with room above", 0, 1000000, AxisUnit::money,
         {0, 200000, 400000, 600000, 800000, 1000000, 1200000},
         {"$0", "$200K", "$400K", "$600K", "$800K", "$1M", "$1.2M"},
         {nb("0_$"), nb("200.000_$"), nb("400.000_$"), nb("600.000_$"), nb("800.000_$"), nb("1_Mio._$"),
          nb("1,2_Mio._$")}},
        {"a rate", 0.5, 3.2, AxisUnit::percent, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5},
         {"0.0%", "0.5%", "1.0%", "1.5%", "2.0%", "2.5%", "3.0%", "3.5%"},
         {nb("0,0_%"), nb("0,5_%"), nb("1,0_%"), nb("1,5_%"), nb("2,0_%"), nb("2,5_%"), nb("3,0_%"), nb("3,5_%")}},
        {"one value, against zero", 500, 500, AxisUnit::money, {0, 100, 200, 300, 400, 500, 600},
         {"$0", "$100", "$200", "$300", "$400", "$500", "$600"},
         {nb("0_$"), nb("100_$"), nb("200_$"), nb("300_$"), nb("400_$"), nb("500_$"), nb("600_$")}},
        {"equal debts, below zero only", -1250, -1250, AxisUnit::money,
         {-1400, -1200, -1000, -800, -600, -400, -200, 0},
         {"-$1,400", "-$1,200", "-$1,000", "-$800", "-$600", "-$400", "-$200", "$0"},
         {nb("-1.400_$"), nb("-1.200_$"), nb("-1.000_$"), nb("-800_$"), nb("-600_$"), nb("-400_$"), nb("-200_$"),
          nb("0_$")}},
        {"nothing but zero", 0, 0, AxisUnit::number, {0, 0.2, 0.4, 0.6, 0.8, 1, 1.2},
         {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"},
         {"0,0", "0,2", "0,4", "0,6", "0,8", "1,0", "1,2"}},
        // "-$120,000" is nine characters, as many as the axis takes: the full form stays. German's
        // "-120.000 $" is one more and takes the short form, which writes thousands out in full.
        {"a debt paid down to zero", -100000, 0, AxisUnit::money,
         {-120000, -100000, -80000, -60000, -40000, -20000, 0},
         {"-$120,000", "-$100,000", "-$80,000", "-$60,000", "-$40,000", "-$20,000", "$0"},
         {nb("-120.000_$"), nb("-100.000_$"), nb("-80.000_$"), nb("-60.000_$"), nb("-40.000_$"), nb("-20.000_$"),
          nb("0_$")}},
        {"gains and losses", -300, 700, AxisUnit::money, {-400, -200, 0, 200, 400, 600, 800},
         {"-$400", "-$200", "$0", "$200", "$400", "$600", "$800"},
         {nb("-400_$"), nb("-200_$"), nb("0_$"), nb("200_$"), nb("400_$"), nb("600_$"), nb("800_$")}},
        // A step of 5,000 is half a hundredth of a million: the short form takes a third digit
        // where two would read "$12.32M" three times.
        {"a narrow range of millions", 12320000, 12340000, AxisUnit::money,
         {12315000, 12320000, 12325000, 12330000, 12335000, 12340000, 12345000},
         {"$12.315M", "$12.32M", "$12.325M", "$12.33M", "$12.335M", "$12.34M", "$12.345M"},
         {nb("12,315_Mio._$"), nb("12,32_Mio._$"), nb("12,325_Mio._$"), nb("12,33_Mio._$"), nb("12,335_Mio._$"),
          nb("12,34_Mio._$"), nb("12,345_Mio._$")}},
        // A step of 500 is half a thousandth of a million: four digits, where three would read
        // "$12.32M" at 12,319,500, 12,320,000 and 12,320,500.
        {"a narrower range of millions", 12320000, 12322000, AxisUnit::money,
         {12319500, 12320000, 12320500, 12321000, 12321500, 12322000, 12322500},
         {"$12.3195M", "$12.32M", "$12.3205M", "$12.321M", "$12.3215M", "$12.322M", "$12.3225M"},
         {nb("12,3195_Mio._$"), nb("12,32_Mio._$"), nb("12,3205_Mio._$"), nb("12,321_Mio._$"),
          nb("12,3215_Mio._$"), nb("12,322_Mio._$"), nb("12,3225_Mio._$")}},
        {"fractions of a cent", 0.001, 0.004, AxisUnit::money, {0, 0.001, 0.002, 0.003, 0.004, 0.005},
         {"$0.000", "$0.001", "$0.002", "$0.003", "$0.004", "$0.005"},
         {nb("0,000_$"), nb("0,001_$"), nb("0,002_$"), nb("0,003_$"), nb("0,004_$"), nb("0,005_$")}},
        {"either side of zero", -5, 5, AxisUnit::number, {-6, -4, -2, 0, 2, 4, 6},
         {"-6", "-4", "-2", "0", "2", "4", "6"},
         {"-6", "-4", "-2", "0", "2", "4", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AxisLabelStyle style;
        // Only the unit is set for the first pass, so the style's default locale has to produce
        // the US forms.
        style.unit = c.unit;
        const ValueAxisTicks us = chooseValueTicks(c.low, c.high, style);
        EXPECT_EQ(positions(us), c.ticks);
        EXPECT_EQ(labels(us), c.us);
        // The axis must end exactly on its outer ticks, so that both edges of the plot carry a
        // label.
        EXPECT_EQ(us.lower, c.ticks.front());
        EXPECT_EQ(us.upper, c.ticks.back());
        // Only the locale changes between the passes. The form of the labels may still differ:
        // 200,000 is "$200K" in one and written out in the other, because the German short form
        // starts at a million.
        style.localeName = QStringLiteral("de_DE");
        const ValueAxisTicks german = chooseValueTicks(c.low, c.high, style);
        EXPECT_EQ(positions(german), c.ticks);
        EXPECT_EQ(labels(german), c.german);
    }
}

// The last argument limits the number of ticks. The tick at zero and the one past the data both
// count towards it.
TEST(AxisTicksTest, AShortPlotGetsFewerCoarserTicks) {
    // Four ticks at most over $0 to $134,000: steps of $50,000.
    const ValueAxisTicks ticks = chooseValueTicks(0, 134000, AxisLabelStyle{}, 4);
    // Steps of 20,000 would need eight ticks, from 0 to 140,000. Steps of 50,000 end at 150,000
    // with the four allowed.
    EXPECT_EQ(positions(ticks), (std::vector<double>{0, 50000, 100000, 150000}));
    EXPECT_EQ(labels(ticks), (QStringList{"$0", "$50,000", "$100,000", "$150,000"}));
    // Fewer than three is not an axis: three it is.
    EXPECT_EQ(positions(chooseValueTicks(0, 100, AxisLabelStyle{}, 1)), (std::vector<double>{0, 100, 200}));
}

// A tool tip has room for the whole figure, so -1,200,000 keeps all its digits and two decimals
// where an axis may write millions in short form.
TEST(AxisTicksTest, ToolTipFiguresAreFullAmounts) {
    AxisLabelStyle style;
    EXPECT_EQ(axisValueText(23830.5, style), QStringLiteral("$23,830.50"));
    EXPECT_EQ(axisValueText(-1200000, style), QStringLiteral("-$1,200,000.00"));
    style.localeName = QStringLiteral("de_DE");
    EXPECT_EQ(axisValueText(23830.5, style), nb("23.830,50_$"));
    style.unit = AxisUnit::percent;
    // Percentages keep one decimal. 3.25 is exact in binary, so this row shows that a half rounds
    // up; rounding half to even would give 3,2.
    EXPECT_EQ(axisValueText(3.25, style), nb("3,3_%"));
}

QStringList dateLabels(const std::vector<DateTick>& ticks) {
    QStringList texts;
    for (const DateTick& tick : ticks)
        texts << tick.label;
    return texts;
}

// Dates are checked apart from labels because "Feb" alone does not tell which year or which day
// its tick stands on.
std::vector<LocalDate> dates(const std::vector<DateTick>& ticks) {
    std::vector<LocalDate> days;
    for (const DateTick& tick : ticks)
        days.push_back(tick.date);
    return days;
}

// The year is written on the first tick and again on each January, so a reader can date the ticks
// between them. The step grows with the span to keep the count down.
TEST(AxisTicksTest, MonthTicksAreEveryMonthWithTheYearOncePerYear) {
    const QString us = QStringLiteral("en_US");
    // Across a year end: the first whole month is November.
    const auto yearEnd = chooseDateTicks(LocalDate(2026, 10, 15), LocalDate(2027, 3, 20), us);
    EXPECT_EQ(dateLabels(yearEnd), (QStringList{"Nov 2026", "Dec", "Jan 2027", "Feb", "Mar"}));
    // Month ticks stand on the first of the month. October 2026 gets none, since its first lies
    // before the range starts on the 15th.
    EXPECT_EQ(dates(yearEnd), (std::vector<LocalDate>{LocalDate(2026, 11, 1), LocalDate(2026, 12, 1),
                                                       LocalDate(2027, 1, 1), LocalDate(2027, 2, 1),
                                                       LocalDate(2027, 3, 1)}));
    // A five-month debt plan: no month left out.
    const auto plan = chooseDateTicks(LocalDate(2027, 1, 1), LocalDate(2027, 5, 1), us);
    EXPECT_EQ(dateLabels(plan), (QStringList{"Jan 2027", "Feb", "Mar", "Apr", "May"}));
    // Three years: quarters from January, twelve ticks.
    const auto years = chooseDateTicks(LocalDate(2026, 1, 1), LocalDate(2028, 12, 31), us);
    // Thirty-six monthly ticks would be too many. Every third month gives twelve, counted from
    // January so that the year changes on a tick.
    EXPECT_EQ(dateLabels(years), (QStringList{"Jan 2026", "Apr", "Jul", "Oct", "Jan 2027", "Apr", "Jul", "Oct",
                                              "Jan 2028", "Apr", "Jul", "Oct"}));
    // Ten years: one tick a year.
    const auto decade = chooseDateTicks(LocalDate(2027, 6, 1), LocalDate(2036, 6, 1), us);
    // Each tick is a January here, so each label carries its year. The range opens in June 2027,
    // which makes January 2028 the first.
    EXPECT_EQ(dateLabels(decade), (QStringList{"Jan 2028", "Jan 2029", "Jan 2030", "Jan 2031", "Jan 2032", "Jan 2033",
                                               "Jan 2034", "Jan 2035", "Jan 2036"}));
    // A thirty-year mortgage: every fifth year.
    const auto mortgage = chooseDateTicks(LocalDate(2027, 1, 1), LocalDate(2057, 1, 1), us);
    // Five-year ticks fall on years divisible by five, not on every fifth year from the start:
    // 2027 and 2057 are in the range but get no tick.
    EXPECT_EQ(dateLabels(mortgage),
              (QStringList{"Jan 2030", "Jan 2035", "Jan 2040", "Jan 2045", "Jan 2050", "Jan 2055"}));
    // The same five months in room for three ticks: every other month, from January.
    EXPECT_EQ(dateLabels(chooseDateTicks(LocalDate(2027, 1, 1), LocalDate(2027, 5, 1), us, 3)),
              (QStringList{"Jan 2027", "Mar", "May"}));
}

TEST(AxisTicksTest, ShortSpansTickByDays) {
    const auto month = chooseDateTicks(LocalDate(2027, 3, 1), LocalDate(2027, 3, 31), QStringLiteral("en_US"));
    // Weekly ticks count from the first day of the range, whatever weekday it is. The next one, 5
    // April, would lie past the end.
    EXPECT_EQ(dateLabels(month), (QStringList{"Mar 1", "Mar 8", "Mar 15", "Mar 22", "Mar 29"}));
    const auto week = chooseDateTicks(LocalDate(2026, 12, 29), LocalDate(2027, 1, 2), QStringLiteral("en_US"));
    // Day labels leave out the year even when the range crosses into a new one.
    EXPECT_EQ(dateLabels(week), (QStringList{"Dec 29", "Dec 30", "Dec 31", "Jan 1", "Jan 2"}));
    // Sixty-one days are still days: from 1 January to 3 March, weekly.
    const auto sixtyOne = chooseDateTicks(LocalDate(2027, 1, 1), LocalDate(2027, 3, 3), QStringLiteral("en_US"));
    // The span is the difference between the two dates, 61 here, not the 62 days touched. Ticks
    // stop at 26 February because 5 March is outside the range.
    EXPECT_EQ(dateLabels(sixtyOne), (QStringList{"Jan 1", "Jan 8", "Jan 15", "Jan 22", "Jan 29", "Feb 5", "Feb 12",
                                                 "Feb 19", "Feb 26"}));
    // German writes the day first, with its point: "1. März", never "März 1".
    const auto german = chooseDateTicks(LocalDate(2027, 3, 1), LocalDate(2027, 3, 31), QStringLiteral("de_DE"));
    EXPECT_EQ(dateLabels(german), (QStringList{"1. März", "8. März", "15. März", "22. März", "29. März"}));
    // Sixty-two days and more are months.
    const auto twoMonths = chooseDateTicks(LocalDate(2027, 1, 1), LocalDate(2027, 3, 4), QStringLiteral("en_US"));
    // One day more than the case above switches to month ticks. March is included because its
    // first day is still within the range.
    EXPECT_EQ(dateLabels(twoMonths), (QStringList{"Jan 2027", "Feb", "Mar"}));
}

TEST(AxisTicksTest, MonthCategoriesNameTheYearOnceAYear) {
    // The months are given by the caller, so nothing is thinned out: four dates in, four labels
    // out, in the same order.
    const std::vector<LocalDate> months{LocalDate(2026, 11, 1), LocalDate(2026, 12, 1), LocalDate(2027, 1, 1),
                                        LocalDate(2027, 2, 1)};
    EXPECT_EQ(monthLabels(months, QStringLiteral("en_US")), (QStringList{"Nov 2026", "Dec", "Jan 2027", "Feb"}));
}

} // namespace
