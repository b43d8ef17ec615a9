/*
 * Covers a calendar date held as plain year, month and day integers, with no time or zone. The
 * fields may name a day that does not exist, such as 31 February; they are kept as given, and day
 * arithmetic, conversion to an instant and display roll them over into a real date. Day counts
 * follow the Gregorian calendar in both directions without end, including year 0 and negative
 * years, and throw when the result can't be held. The remaining tests take the date through its
 * outside forms: ISO text, instants in a time zone, localized text, database values and JSON.
 */
#include "Models/Values/LocalDate.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using ledra::LocalDate;
using ledra::SqlValue;

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The instants passed in end in Z, which makes the parsed value UTC whatever the zone of the
// machine.
QDateTime utc(const char* isoInstant) { return QDateTime::fromString(QString::fromLatin1(isoInstant), Qt::ISODate); }

} // namespace

TEST(LocalDate, ReadsIsoTextLeniently) {
    struct Case {
        const char* text;
        std::optional<LocalDate> expected;
    };
    // Empty pieces between hyphens are ignored, so a doubled hyphen does no harm and a leading one
    // is not a minus sign: -2024-03-07 reads as the year 2024. Exactly three numbers must remain.
    // The month must lie in 1 to 12 and the day in 1 to 31, whatever the month, which is why 31
    // February passes and 32 January doesn't.
    const Case cases[] = {
        {"2024-03-07", LocalDate(2024, 3, 7)},
        {"2024-3-7", LocalDate(2024, 3, 7)},
        {"2024--03-07", LocalDate(2024, 3, 7)},
        {"-2024-03-07", LocalDate(2024, 3, 7)},
        {"+2024-+03-07", LocalDate(2024, 3, 7)},
        {"2024-02-31", LocalDate(2024, 2, 31)}, // kept as stored; the calendar rolls it over
        {"2023-04-31", LocalDate(2023, 4, 31)},
        {"0005-01-02", LocalDate(5, 1, 2)},
        {"2024-13-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-01-32", std::nullopt},
        {"2024-01-00", std::nullopt},
        {"20240307", std::nullopt},
        {"2024-03", std::nullopt},
        {"2024-03-07-01", std::nullopt},
        {"2024-03-07T10:00", std::nullopt},
        {" 2024-03-07", std::nullopt},
        {"99999999999999999999-01-01", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LocalDate::fromIsoString(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(LocalDate, TextFormIsZeroPaddedAndSortsInCalendarOrder) {
    EXPECT_EQ(LocalDate(5, 1, 2).isoString().toStdString(), "0005-01-02");
    EXPECT_EQ(LocalDate(2024, 12, 31).isoString().toStdString(), "2024-12-31");
    EXPECT_EQ(LocalDate(2024, 3, 7).description().toStdString(), "2024-03-07");
    const std::pair<LocalDate, LocalDate> ordered[] = {
        {LocalDate(2023, 12, 31), LocalDate(2024, 1, 1)},
        {LocalDate(2024, 2, 10), LocalDate(2024, 10, 2)},
        {LocalDate(2024, 3, 6), LocalDate(2024, 3, 7)},
    };
    for (const auto& [earlier, later] : ordered) {
        SCOPED_TRACE(earlier.isoString().toStdString());
        EXPECT_LT(earlier, later);
        // Zero padding is what makes text order match date order. Unpadded, 2024-10-2 would sort
        // before 2024-2-10, as 1 comes before 2.
        EXPECT_LT(earlier.isoString(), later.isoString()); // what SQL compares
    }
}

TEST(LocalDate, AddingDaysUsesCivilArithmetic) {
    struct Case {
        LocalDate from;
        std::int64_t days;
        LocalDate expected;
    };
    // Adding zero days still rolls a date over: 31 February 2024 is two days past the 29th, so 2
    // March. 1900 is no leap year but 2000 is, as centuries need to divide by 400. 146097 is the
    // number of days in 400 years. From year 0 to 2024 there are 2024 years of 365 days plus 491
    // leap days, the count subtracted to reach year 0.
    const Case cases[] = {
        {LocalDate(2024, 3, 1), -1, LocalDate(2024, 2, 29)},
        {LocalDate(2024, 12, 31), 1, LocalDate(2025, 1, 1)},
        {LocalDate(2024, 3, 9), 1, LocalDate(2024, 3, 10)}, // a daylight-saving change in the US
        {LocalDate(2024, 2, 31), 0, LocalDate(2024, 3, 2)}, // an impossible stored day rolls over
        {LocalDate(2024, 2, 31), 1, LocalDate(2024, 3, 3)},
        {LocalDate(2023, 4, 31), 0, LocalDate(2023, 5, 1)},
        {LocalDate(2023, 2, 31), -1, LocalDate(2023, 3, 2)},
        {LocalDate(1900, 2, 28), 1, LocalDate(1900, 3, 1)},
        {LocalDate(2000, 2, 28), 1, LocalDate(2000, 2, 29)},
        {LocalDate(0, 3, 1), -1, LocalDate(0, 2, 29)}, // year 0 (1 BC) is a leap year
        {LocalDate(2024, 1, 1), 146097, LocalDate(2424, 1, 1)},
        {LocalDate(2024, 1, 1), -365 * 2024 - 491, LocalDate(0, 1, 1)},
        {LocalDate(1970, 1, 1), -1, LocalDate(1969, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.isoString().toStdString() + " + " + std::to_string(c.days));
        EXPECT_EQ(c.from.addingDays(c.days), c.expected);
    }
}

TEST(LocalDate, AddingDaysAgreesWithQtsCalendar) {
    const QDate origin(1600, 1, 1);
    // The range runs a little past 800 years, two full cycles of the leap-year rule. Steps of 37
    // days land on changing days of the month.
    for (qint64 offset = 0; offset < 800 * 366; offset += 37) {
        const QDate expected = origin.addDays(offset);
        // Stops at the first disagreement and prints its offset, instead of reporting thousands of
        // failures.
        ASSERT_EQ(LocalDate(1600, 1, 1).addingDays(offset),
                  LocalDate(expected.year(), expected.month(), expected.day()))
            << offset;
    }
}

TEST(LocalDate, DayCountsAgreeOnBothSidesOfEverydayFields) {
    // Everyday fields are counted in 64 bits, the rest in 128: neighbours across that line, and
    // months and days that roll over, count as one calendar.
    struct Case {
        LocalDate from;
        LocalDate to;
        std::int64_t days;
    };
    // The first four rows have one date on each side of the switch between 64-bit and 128-bit
    // counting. Month 13 is January of the next year and month 0 is December of the year before.
    // Years are numbered with a year 0, so -400 divides by 400 and has a 29 February, giving 2
    // days from the 28th to 1 March; -401 has none and gives 1.
    const Case cases[] = {
        {LocalDate(999'999'999, 12, 31), LocalDate(1'000'000'000, 1, 1), 1},
        {LocalDate(-1'000'000'000, 12, 31), LocalDate(-999'999'999, 1, 1), 1},
        {LocalDate(2024, 1, 999'999'999), LocalDate(2024, 1, 1'000'000'000), 1},
        {LocalDate(2024, 1, -999'999'999), LocalDate(2024, 1, -1'000'000'000), -1},
        {LocalDate(2023, 12, 31), LocalDate(2023, 13, 1), 1},
        {LocalDate(2024, 0, 31), LocalDate(2024, 1, 1), 1},
        {LocalDate(2024, 2, 31), LocalDate(2024, 3, 2), 0},
        {LocalDate(-1, 12, 31), LocalDate(0, 1, 1), 1},
        {LocalDate(-401, 2, 28), LocalDate(-401, 3, 1), 1},
        {LocalDate(-400, 2, 28), LocalDate(-400, 3, 1), 2}, // 401 BC, a leap year
        {LocalDate(1970, 1, 1), LocalDate(2024, 3, 7), 19'789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.isoString().toStdString() + " to " + c.to.isoString().toStdString());
        EXPECT_EQ(c.from.daysUntil(c.to), c.days);
        // Swapping the two dates must give the same count with the opposite sign, also where the
        // fields lie on different sides of the switch.
        EXPECT_EQ(c.to.daysUntil(c.from), -c.days);
    }
}

TEST(LocalDate, AbsurdYearsReportOverflow) {
    EXPECT_THROW((void)LocalDate(kMax, 12, 31).addingDays(1), std::overflow_error);
    EXPECT_THROW((void)LocalDate(-kMax - 1, 1, 1).addingDays(-1), std::overflow_error);
    // No days are added, but rolling the huge month and day over would carry the year past 64
    // bits.
    EXPECT_THROW((void)LocalDate(kMax, kMax, kMax).addingDays(0), std::overflow_error);
    // QDateTime counts milliseconds in 64 bits, which reaches roughly 292 million years from 1970,
    // far short of this year, though LocalDate itself can hold it.
    EXPECT_THROW((void)LocalDate(1'000'000'000, 1, 1).toDate(QTimeZone::utc()), std::overflow_error);
    // Huge but representable counts round-trip.
    const LocalDate far = LocalDate(2024, 3, 7).addingDays(kMax);
    EXPECT_EQ(far.addingDays(-kMax), LocalDate(2024, 3, 7));
}

TEST(LocalDate, ConvertsThroughNoonOfTheDay) {
    // Noon keeps clear of clock changes, which usually fall at night; the dates include US and
    // European change days in 2024. Kiritimati is 14 hours ahead of UTC, so its noon is 22:00 UTC
    // on the day before, and reading it back gives the right day only in the same zone.
    for (const char* zoneId : {"America/New_York", "Europe/Berlin", "Pacific/Kiritimati", "UTC"}) {
        SCOPED_TRACE(zoneId);
        const QTimeZone zone(zoneId);
        ASSERT_TRUE(zone.isValid());
        for (const LocalDate date : {LocalDate(2024, 3, 10), LocalDate(2024, 3, 31), LocalDate(2024, 11, 3),
                                     LocalDate(1, 1, 1), LocalDate(9999, 12, 31)}) {
            const QDateTime noon = date.toDate(zone);
            EXPECT_EQ(noon.toTimeZone(zone).time(), QTime(12, 0));
            EXPECT_EQ(LocalDate::fromDate(noon, zone), date);
        }
    }
    // The instant is that of the rolled-over day, so an impossible date doesn't survive this
    // conversion as it was stored.
    const QDateTime rolled = LocalDate(2024, 2, 31).toDate(QTimeZone::utc());
    EXPECT_EQ(rolled, utc("2024-03-02T12:00:00Z"));
}

TEST(LocalDate, FromAnInstantTakesTheZonesCalendarDay) {
    // At this instant it is 08:30 the next morning in Tokyo and 15:30 the same day in Los Angeles.
    const QDateTime lateEvening = utc("2024-03-07T23:30:00Z");
    EXPECT_EQ(LocalDate::fromDate(lateEvening, QTimeZone::utc()), LocalDate(2024, 3, 7));
    EXPECT_EQ(LocalDate::fromDate(lateEvening, QTimeZone("Asia/Tokyo")), LocalDate(2024, 3, 8));
    EXPECT_EQ(LocalDate::fromDate(lateEvening, QTimeZone("America/Los_Angeles")), LocalDate(2024, 3, 7));
    // An invalid instant gives the fixed date 2000-01-01 rather than an error.
    EXPECT_EQ(LocalDate::fromDate(QDateTime(), QTimeZone::utc()), LocalDate(2000, 1, 1));
}

TEST(LocalDate, FormattedInTheNamedLocale) {
    struct Case {
        LocalDate date;
        const char* locale;
        const char* shortText;
        const char* mediumText;
    };
    // The short form writes the year in full even where a locale would shorten it. The C locale
    // gives the same text as en_US, and a year too large for the formatter falls back to ISO text.
    const Case cases[] = {
        {LocalDate(2024, 3, 7), "en_US", "3/7/2024", "Mar 7, 2024"},
        {LocalDate(2024, 3, 7), "C", "3/7/2024", "Mar 7, 2024"},
        {LocalDate(2024, 3, 7), "de_DE", "07.03.2024", "07.03.2024"},
        {LocalDate(2024, 2, 31), "en_US", "3/2/2024", "Mar 2, 2024"},
        {LocalDate(1500, 3, 1), "en_US", "3/1/1500", "Mar 1, 1500"}, // no Julian dates before 1582; never "00"
        {LocalDate(1'000'000'000, 1, 1), "en_US", "1000000000-01-01", "1000000000-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.isoString().toStdString() + " " + c.locale);
        EXPECT_EQ(c.date.formattedShort(QString::fromLatin1(c.locale)).toStdString(), c.shortText);
        EXPECT_EQ(c.date.formattedMedium(QString::fromLatin1(c.locale)).toStdString(), c.mediumText);
    }
}

TEST(LocalDate, DatabaseFormReadsTextOrUtf8Blob) {
    EXPECT_EQ(LocalDate(2024, 3, 7).toSqlValue(), SqlValue(QStringLiteral("2024-03-07")));
    EXPECT_EQ(LocalDate::fromSqlValue(SqlValue(QStringLiteral("2024-03-07"))), LocalDate(2024, 3, 7));
    EXPECT_EQ(LocalDate::fromSqlValue(SqlValue(QByteArrayLiteral("2024-03-07"))), LocalDate(2024, 3, 7));
    // The escape ends at the hyphen, which is no hex digit, so this is the single byte 0xFF. That
    // byte never occurs in UTF-8, and the blob is refused rather than repaired.
    EXPECT_EQ(LocalDate::fromSqlValue(SqlValue(QByteArrayLiteral("2024-\xff-07"))), std::nullopt);
    EXPECT_EQ(LocalDate::fromSqlValue(SqlValue(QStringLiteral("2024-13-07"))), std::nullopt);
    // Numbers are refused even when their digits look like a date; text and blobs are the forms
    // that can be read.
    EXPECT_EQ(LocalDate::fromSqlValue(SqlValue(std::int64_t{20240307})), std::nullopt);
    EXPECT_EQ(LocalDate::fromSqlValue(SqlValue(2024.0)), std::nullopt);
    EXPECT_EQ(LocalDate::fromSqlValue(SqlValue()), std::nullopt);
}

TEST(LocalDate, JsonFormIsAnObjectOfThreeIntegers) {
    const QJsonValue json = LocalDate(2024, 3, 7).toJson();
    // QJsonObject keeps its keys sorted, so day comes first in the text.
    EXPECT_EQ(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact).toStdString(),
              R"({"day":7,"month":3,"year":2024})");
    EXPECT_EQ(LocalDate::fromJson(json), LocalDate(2024, 3, 7));
    // A missing field, a fraction or a number written as a string makes the whole date null; no
    // field is filled in or rounded.
    EXPECT_EQ(LocalDate::fromJson(QJsonObject{{"year", 2024}, {"month", 3}}), std::nullopt);
    EXPECT_EQ(LocalDate::fromJson(QJsonObject{{"year", 2024}, {"month", 3}, {"day", 7.5}}), std::nullopt);
    EXPECT_EQ(LocalDate::fromJson(QJsonObject{{"year", 2024}, {"month", "3"}, {"day", 7}}), std::nullopt);
}
