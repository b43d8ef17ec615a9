/*
 * Checks how record timestamps pass between QDateTime and their stored text, and what a newly made
 * record id looks like. Two tables drive the timestamp tests, one for each direction, and the
 * reading test ends by handing the writer's output back to the reader. Reading takes a few
 * variants of the text, while writing gives one form: UTC, a space before the time, and three
 * digits of milliseconds.
 */
#include "Models/Records/RecordSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

using ledra::formatTimestamp;
using ledra::parseTimestamp;

TEST(RecordSupport, TimestampsReadAsUtcInTheirStoredForms) {
    const QDateTime expected(QDate(2024, 3, 10), QTime(2, 30, 5, 123), Qt::UTC);
    struct Case {
        const char* text;
        std::optional<QDateTime> value;
    };
    const Case cases[] = {
        // 02:30 on 10 March 2024 does not exist in US local time; the stored text is UTC, so it reads.
        {"2024-03-10 02:30:05.123", expected},
        {"2024-03-10T02:30:05.123", expected},
        {" 2024-03-10 02:30:05.123 ", expected},
        {"2024-03-10 02:30:05", QDateTime(QDate(2024, 3, 10), QTime(2, 30, 5), Qt::UTC)},
        {"2024-02-30 02:30:05.123", std::nullopt},
        {"2024-03-10 24:00:00.000", std::nullopt},
        {"2024-03-10 02:30:05.12", std::nullopt},
        {"2024-3-10 02:30:05.123", std::nullopt},
        {"2024-03-10 02:30:0x.123", std::nullopt},
        {"", std::nullopt},
    };
    // A null value means the text must be refused: hour 24, two-digit milliseconds or a month
    // without its zero give no timestamp at all, not a near one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTimestamp(QString::fromLatin1(c.text)), c.value);
    }
    EXPECT_EQ(parseTimestamp(formatTimestamp(expected)), expected);
}

TEST(RecordSupport, TimestampsAreWrittenInUtcToTheMillisecond) {
    struct Case {
        QDateTime instant;
        const char* text;
    };
    // The offset counts seconds east of UTC, so -18000 is five hours behind it.
    const QTimeZone fiveHoursBehind(-5 * 3600);
    const Case cases[] = {
        {QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), "1970-01-01 00:00:00.000"},
        // Before the epoch, the day and the time of day both count down from it.
        {QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC), "1969-12-31 23:59:59.999"},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC), "2024-02-29 23:59:59.999"},
        {QDateTime(QDate(2000, 3, 1), QTime(0, 0, 0, 7), Qt::UTC), "2000-03-01 00:00:00.007"},
        {QDateTime(QDate(1900, 3, 1), QTime(12, 5, 9, 40), Qt::UTC), "1900-03-01 12:05:09.040"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC), "9999-12-31 23:59:59.999"},
        // An instant of another zone is written as its UTC time: 21:30 on 31 December at UTC-5.
        {QDateTime(QDate(2023, 12, 31), QTime(21, 30, 0), fiveHoursBehind), "2024-01-01 02:30:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatTimestamp(c.instant), QString::fromLatin1(c.text));
    }
}

TEST(RecordSupport, RecordIdsAreRandomVersionFourUuidsInCapitals) {
    // The fixed 4 is the UUID version, and one of 8, 9, A or B carries the variant bits.
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = ledra::newRecordId();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // A set drops duplicates, so its size reaches 1000 only if no id came twice.
    EXPECT_EQ(seen.size(), 1000);
}
