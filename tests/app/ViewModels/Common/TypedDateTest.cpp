/*
 * Checks that dates typed in numbers or words are read in a locale's own order, and that dates and
 * moments are shown in its short form with a four-digit year. parse, format, formatMoment and
 * formWords each take the locale as an argument, so these tests leave the process default alone.
 * What format writes must be accepted by parse in the same locale, and formWords describes that
 * form in words for a refusal.
 */
#include "ViewModels/Common/TypedDate.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using ledra::LocalDate;
using quillfen::TypedDate::parse;

TEST(TypedDateTest, ReadsEveryWrittenFormInTheLocalesOrder) {
    struct Case {
        const char* text;
        std::optional<LocalDate> us;
        std::optional<LocalDate> german;
    };
    // The locale decides the order of day and month whichever separator is typed, so "12.5.2026"
    // is 5 December in US form. A four-digit number in front means year, month, day in both.
    // Two-digit years belong to this century: 99 is 2099. Years of one or three digits are
    // refused. "2/29/24" is a leap day in US form, but in German order it would need a month 29.
    const Case cases[] = {
        {"12/05/2026", LocalDate(2026, 12, 5), LocalDate(2026, 5, 12)},
        {"12/5/26", LocalDate(2026, 12, 5), LocalDate(2026, 5, 12)},
        {"12-5-2026", LocalDate(2026, 12, 5), LocalDate(2026, 5, 12)},
        {" 12.5.2026 ", LocalDate(2026, 12, 5), LocalDate(2026, 5, 12)},
        {"05.12.2026", LocalDate(2026, 5, 12), LocalDate(2026, 12, 5)},
        {"2026-12-05", LocalDate(2026, 12, 5), LocalDate(2026, 12, 5)},
        {"2026/2/28", LocalDate(2026, 2, 28), LocalDate(2026, 2, 28)},
        {"2/29/24", LocalDate(2024, 2, 29), std::nullopt},
        {"1/31/99", LocalDate(2099, 1, 31), std::nullopt},
        {"Dec 5, 2026", LocalDate(2026, 12, 5), std::nullopt},
        // Refused, never moved to a neighbouring day or century.
        {"2/29/2026", std::nullopt, std::nullopt},
        {"13/45/2026", std::nullopt, std::nullopt},
        {"12/31/0000", std::nullopt, std::nullopt},
        {"12/5/202", std::nullopt, std::nullopt},
        {"12/5/2", std::nullopt, std::nullopt},
        {"12/5", std::nullopt, std::nullopt},
        {"12//5/2026", std::nullopt, std::nullopt},
        {"12/5/2026x", std::nullopt, std::nullopt},
        {"2026-13-01", std::nullopt, std::nullopt},
        {"tomorrow", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(QString::fromUtf8(c.text), us), c.us);
        EXPECT_EQ(parse(QString::fromUtf8(c.text), german), c.german);
    }
}

TEST(TypedDateTest, ShowsTheLocalesShortDateWithTheWholeYear) {
    struct Case {
        QLocale locale;
        const char* shown;
        const char* words; // the form, as a refusal names it
    };
    // German pads day and month with zeros and US form does not, while the year has four digits in
    // all three.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/31/2024", "month/day/year"},
        {QLocale(QLocale::German, QLocale::Germany), "31.01.2024", "day.month.year"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024/01/31", "year/month/day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const QString shown = quillfen::TypedDate::format(LocalDate(2024, 1, 31), c.locale);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        // What is shown reads back as the same day.
        EXPECT_EQ(parse(shown, c.locale), LocalDate(2024, 1, 31));
        // The read-only screens show the same text as the fields.
        EXPECT_EQ(LocalDate(2024, 1, 31).formattedShort(c.locale.name()), shown);
        // The words must follow the order and separators of the date shown, since they tell the
        // user what to type.
        EXPECT_EQ(quillfen::TypedDate::formWords(c.locale), QString::fromLatin1(c.words));
    }
    // Quoted text in the form is written as it stands.
    EXPECT_EQ(quillfen::TypedDate::formWords(QLocale(QLocale::Bulgarian, QLocale::Bulgaria)),
              QStringLiteral("day.month.year \u0433."));
}

} // namespace

namespace {

// A moment shows the same short date with the whole year, then the locale's short time.
TEST(TypedDateTest, MomentsShowTheShortDateWithTheWholeYear) {
    const QDateTime moment(QDate(2024, 1, 31), QTime(16, 5));
    // The check stops after the minutes, because the space and the day-period mark behind them
    // depend on Qt's locale data.
    EXPECT_TRUE(quillfen::TypedDate::formatMoment(moment, QLocale(QLocale::English, QLocale::UnitedStates))
                    .startsWith(QStringLiteral("1/31/2024 4:05")));
    EXPECT_EQ(quillfen::TypedDate::formatMoment(moment, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("31.01.2024 16:05"));
}

} // namespace
