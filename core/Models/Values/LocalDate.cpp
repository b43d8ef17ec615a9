/*
 * Converts calendar days to and from ISO text, JSON, database values, Qt date-times and locale
 * text, and does day and month arithmetic on them. Day arithmetic runs through one pair of inverse
 * functions: the fields become a signed count of days from 1970-01-01, the count is changed or
 * compared, and a result that is a date is rebuilt from it. Rebuilding brings month and day back
 * into range, whereas the ISO and JSON forms carry the fields exactly as stored. Month arithmetic
 * works on year and month instead and lowers the day. Counts are held in 128 bits and checked
 * before they are narrowed.
 */
#include "Models/Values/LocalDate.h"

#include "Models/Values/LocaleFormat.h"
#include "Services/Bills/RecurrenceEngine.h"

#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace ledra {

namespace {

using I128 = __int128;

// Julian day number of 1970-01-01, the origin of the civil day count.
constexpr std::int64_t kJulianDayOfEpoch = 2440588;
// About 100 million years either way: noon in milliseconds still fits a QDateTime with room to spare.
constexpr I128 kMaxInstantDays = 36'500'000'000;

[[noreturn]] void outOfRange() { throw std::overflow_error("The date is outside the supported range."); }

// Rounds towards minus infinity, where `/` rounds towards zero: floorDiv(-1, 12) is -1, not 0.
// Months before January and years before 0 need this to land in the right year and era.
I128 floorDiv(I128 a, I128 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days from 1970-01-01 in the proleptic Gregorian calendar (year 0 is 1 BC). Months and days
// outside their ranges roll over as a lenient calendar does: month 13 is January of the next
// year, day 31 of February is 2 or 3 March, day 0 the last day of the month before. In 128 bits
// no 64-bit field can overflow it.
I128 daysFromCivil(const LocalDate& date) {
    // Fields of an everyday size keep every step below within 64 bits, where it is several
    // times cheaper; the sorts and terms of tens of thousands of rows count days this way.
    constexpr std::int64_t kSmall = 1'000'000'000;
    // The month must already be 1...12 because this branch does not roll it over. The day may lie
    // outside its month, since it is only added at the end.
    if (date.year > -kSmall && date.year < kSmall && date.month >= 1 && date.month <= 12 && date.day > -kSmall &&
        date.day < kSmall) {
        const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
        // Floor division for a positive divisor: year -1 gives (-1 - 399) / 400 = -1, so yearOfEra
        // stays within 0...399.
        const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
        const std::int64_t yearOfEra = year - era * 400;
        // Days from 1 March to the first of the month: March gives 0, April (153 * 1 + 2) / 5 =
        // 31. The day of the month is not in it yet.
        const std::int64_t dayOfYear = (153 * ((date.month + 9) % 12) + 2) / 5;
        const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to
        // 1970-01-01. 2024-03-07 has era 5 and dayOfEra 8766, so 730485 + 8766 - 719468 + 6 =
        // 19789.
        return I128{era * 146097 + dayOfEra - 719468 + (date.day - 1)};
    }
    // Month 0 has index -1, which becomes month 12 of the year before; month 13 has index 12,
    // which becomes month 1 of the next.
    const I128 monthIndex = I128{date.month} - 1;
    I128 year = I128{date.year} + floorDiv(monthIndex, 12);
    const I128 month = monthIndex - 12 * floorDiv(monthIndex, 12) + 1; // 1...12
    // Counting from 1 March puts the leap day at the end of the year.
    if (month <= 2)
        year -= 1;
    const I128 era = floorDiv(year, 400);
    const I128 yearOfEra = year - era * 400;                                             // 0...399
    const I128 dayOfYear = (153 * ((month + 9) % 12) + 2) / 5;                           // 0...365
    const I128 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear; // 0...146096
    return era * 146097 + dayOfEra - 719468 + (I128{date.day} - 1);
}

// Undoes `daysFromCivil` by the same March-based count, so a date that goes through both comes out
// with its month and day in range.
LocalDate civilFromDays(I128 days) {
    const I128 z = days + 719468;
    const I128 era = floorDiv(z, 146097);
    const I128 dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where without it the result would be 400.
    const I128 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const I128 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const I128 shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 is March
    const I128 day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const I128 month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const I128 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year > std::numeric_limits<std::int64_t>::max() || year < std::numeric_limits<std::int64_t>::min())
        outOfRange();
    return LocalDate(static_cast<std::int64_t>(year), static_cast<std::int64_t>(month), static_cast<std::int64_t>(day));
}

// Reads ASCII digits after at most one "+". An empty piece, a lone "+" or a number beyond 64 bits
// gives none.
std::optional<std::int64_t> readPiece(QStringView piece) {
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (__builtin_mul_overflow(value, std::int64_t{10}, &value) ||
            __builtin_add_overflow(value, std::int64_t{c.unicode() - u'0'}, &value))
            return std::nullopt;
    }
    return value;
}

QString formattedDay(const LocalDate& date, DateStyle style, const QString& localeName) {
    const I128 days = daysFromCivil(date);
    // The fallback text shows the fields as stored, so a day the month lacks is not rolled over
    // there.
    if (days > std::numeric_limits<std::int64_t>::max() || days < std::numeric_limits<std::int64_t>::min())
        return date.isoString();
    // Dates too far out for the formatter still show, as their stored text.
    return LocaleFormat::formatDay(static_cast<std::int64_t>(days), style, localeName).value_or(date.isoString());
}

} // namespace

std::optional<LocalDate> LocalDate::fromIsoString(QStringView text) {
    // The stored form itself, read without splitting: it is by far the most common text here.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        std::int64_t fields[3] = {0, 0, 0};
        bool digits = true;
        for (qsizetype i = 0, field = 0; i < 10 && digits; ++i) {
            if (i == 4 || i == 7) {
                ++field;
                continue;
            }
            const char16_t c = text[i].unicode();
            digits = c >= u'0' && c <= u'9';
            // A character that is not a digit spoils this sum, but it also ends the loop and the
            // fields are then dropped.
            fields[field] = fields[field] * 10 + (c - u'0');
        }
        // Other text of this shape goes on to the general reader: "+024-03-07" is read there as
        // year 24.
        if (digits) {
            if (fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31)
                return std::nullopt;
            return LocalDate(fields[0], fields[1], fields[2]);
        }
    }
    const auto pieces = text.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    const auto y = readPiece(pieces[0]);
    const auto m = readPiece(pieces[1]);
    const auto d = readPiece(pieces[2]);
    // The day is not checked against its month, so "2024-02-31" is accepted and kept as it is.
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31)
        return std::nullopt;
    return LocalDate(*y, *m, *d);
}

QString LocalDate::isoString() const {
    // Three 64-bit numbers of up to 20 characters, two dashes and the terminator take 63 bytes.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return QString::fromLatin1(buffer);
}

LocalDate LocalDate::fromDate(const QDateTime& instant, const QTimeZone& zone) {
    const QDate date = instant.toTimeZone(zone).date();
    if (!instant.isValid() || !date.isValid())
        return LocalDate();
    // Through the Julian day, because QDate has no year 0 while the civil count does.
    return civilFromDays(I128{date.toJulianDay()} - kJulianDayOfEpoch);
}

QDateTime LocalDate::toDate(const QTimeZone& zone) const {
    const I128 days = daysFromCivil(*this);
    // At the limit the count is about 3.15e18 milliseconds, below the 9.22e18 a signed 64-bit
    // value holds.
    if (days > kMaxInstantDays || days < -kMaxInstantDays)
        outOfRange();
    const QDate date = QDate::fromJulianDay(static_cast<qint64>(days) + kJulianDayOfEpoch);
    QDateTime noon(date, QTime(12, 0), zone);
    if (!noon.isValid())
        outOfRange();
    return noon;
}

LocalDate LocalDate::today() { return fromDate(QDateTime::currentDateTime(), QTimeZone::systemTimeZone()); }

// The sum cannot overflow in 128 bits; only the year of the result can be out of range. Adding 0
// days still normalises: 2024-02-31 becomes 2024-03-02.
LocalDate LocalDate::addingDays(std::int64_t days) const { return civilFromDays(daysFromCivil(*this) + days); }

int LocalDate::dayOfWeek() const {
    // 1970-01-01 was a Thursday (4).
    I128 fromMonday = (daysFromCivil(*this) + 3) % 7;
    // `%` keeps the sign of the count: 1969-12-28 is day -4, which gives -1, then 6, and so Sunday
    // (7).
    if (fromMonday < 0)
        fromMonday += 7;
    return static_cast<int>(fromMonday) + 1;
}

std::int64_t LocalDate::daysUntil(const LocalDate& other) const {
    const I128 difference = daysFromCivil(other) - daysFromCivil(*this);
    if (difference > std::numeric_limits<std::int64_t>::max() || difference < std::numeric_limits<std::int64_t>::min())
        outOfRange();
    return static_cast<std::int64_t>(difference);
}

LocalDate LocalDate::addingMonthsClamped(std::int64_t months) const {
    // Months are counted from January of year 0. 2024-01 less one month is 24288 - 1 = 24287,
    // which splits into year 2023 and month 12.
    const I128 count = I128{year} * 12 + (I128{month} - 1) + months;
    const I128 newYear = floorDiv(count, 12);
    const I128 newMonth = count - newYear * 12 + 1;
    if (newYear > std::numeric_limits<std::int64_t>::max() || newYear < std::numeric_limits<std::int64_t>::min())
        outOfRange();
    // The day is only ever lowered, so steps do not add up: 2024-01-31 plus one month twice is
    // 2024-03-29, plus two at once 2024-03-31. Count a series from its first date.
    const I128 newDay = std::min<I128>(
        day, RecurrenceEngine::daysInMonth(static_cast<std::int64_t>(newYear), static_cast<std::int64_t>(newMonth)));
    return LocalDate(static_cast<std::int64_t>(newYear), static_cast<std::int64_t>(newMonth),
                     static_cast<std::int64_t>(newDay));
}

bool LocalDate::isValidDay() const {
    // The month is tested first, so `daysInMonth` is asked only about months 1...12.
    return month >= 1 && month <= 12 && day >= 1 && day <= RecurrenceEngine::daysInMonth(year, month);
}

QString LocalDate::formattedShort() const { return formattedShort(LocaleFormat::userLocaleName()); }

QString LocalDate::formattedShort(const QString& localeName) const {
    return formattedDay(*this, DateStyle::shortDate, localeName);
}

QString LocalDate::formattedMedium() const { return formattedMedium(LocaleFormat::userLocaleName()); }

QString LocalDate::formattedMedium(const QString& localeName) const {
    return formattedDay(*this, DateStyle::mediumDate, localeName);
}

QJsonValue LocalDate::toJson() const {
    return QJsonObject{{QStringLiteral("year"), static_cast<qint64>(year)},
                       {QStringLiteral("month"), static_cast<qint64>(month)},
                       {QStringLiteral("day"), static_cast<qint64>(day)}};
}

std::optional<LocalDate> LocalDate::fromJson(const QJsonValue& value) {
    // A value that is not an object gives an empty one here, whose missing keys then fail the
    // number test.
    const QJsonObject object = value.toObject();
    std::int64_t parts[3] = {};
    const char* keys[3] = {"year", "month", "day"};
    for (int i = 0; i < 3; ++i) {
        const QJsonValue v = object.value(QLatin1String(keys[i]));
        // `toInteger` gives 0 for a number with a fraction, so 7.5 differs from its integer and is
        // refused. Ranges are not checked: month 13 is accepted.
        if (!v.isDouble() || static_cast<double>(v.toInteger()) != v.toDouble())
            return std::nullopt;
        parts[i] = v.toInteger();
    }
    return LocalDate(parts[0], parts[1], parts[2]);
}

std::optional<LocalDate> LocalDate::fromSqlValue(const SqlValue& value) {
    if (const auto* text = std::get_if<QString>(&value))
        return fromIsoString(*text);
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return fromIsoString(QString::fromUtf8(*bytes));
    return std::nullopt;
}

void PrintTo(const LocalDate& date, std::ostream* os) { *os << date.isoString().toStdString(); }

} // namespace ledra
