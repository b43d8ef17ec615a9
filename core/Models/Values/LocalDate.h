#pragma once

#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <QTimeZone>

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>

namespace ledra {

// A calendar day without time of day or zone. The plain constructor takes any values; only the
// text reader checks ranges. Text and database form: "YYYY-MM-DD", which sorts in calendar order.
// Day arithmetic is proleptic Gregorian civil arithmetic on the day count, so it needs no time
// zone and no daylight-saving change can move a date. A day the month lacks (a stored
// "2024-02-31") rolls into the next month: 2024-02-31 is 2024-03-02 for every conversion.
struct LocalDate {
    std::int64_t year = 2000;
    std::int64_t month = 1;
    std::int64_t day = 1;

    constexpr LocalDate() = default;
    constexpr LocalDate(std::int64_t y, std::int64_t m, std::int64_t d) : year(y), month(m), day(d) {}

    // "2024-03-07"; pieces split at "-" with empty pieces dropped; month 1-12, day 1-31.
    [[nodiscard]] static std::optional<LocalDate> fromIsoString(QStringView text);
    [[nodiscard]] QString isoString() const;
    [[nodiscard]] QString description() const { return isoString(); }

    // The day of `instant` on the clock of `zone`; an invalid instant or zone gives 2000-01-01.
    [[nodiscard]] static LocalDate fromDate(const QDateTime& instant, const QTimeZone& zone);
    // 12:00 of the day in `zone`, so a one-hour offset change never reaches a neighbouring day.
    // Throws std::overflow_error for a year beyond about 100 million.
    [[nodiscard]] QDateTime toDate(const QTimeZone& zone) const;
    // Today on the system clock in the system time zone.
    [[nodiscard]] static LocalDate today();
    // Negative counts go back. Throws std::overflow_error when the year leaves the 64-bit range.
    [[nodiscard]] LocalDate addingDays(std::int64_t days) const;
    // 1 for Monday through 7 for Sunday, as QDate counts them.
    [[nodiscard]] int dayOfWeek() const;
    // Whole days from this date to `other` (negative when `other` is earlier). The civil day count
    // equals the whole-day difference of the two noons in any zone.
    [[nodiscard]] std::int64_t daysUntil(const LocalDate& other) const;
    // The same day `months` calendar months on, lowered to the length of the month reached:
    // 2024-01-31 plus one month is 2024-02-29, 2024-02-29 plus twelve is 2025-02-28.
    [[nodiscard]] LocalDate addingMonthsClamped(std::int64_t months) const;
    // Whether the fields name a day of the Gregorian calendar (2024-02-30 does not).
    [[nodiscard]] bool isValidDay() const;

    // The one form a day is shown in on screens and in sentences: the locale's short date with the
    // whole year, "3/7/2024" in US English and "07.03.2024" in German; the user's locale, or the
    // one named.
    [[nodiscard]] QString formattedShort() const;
    [[nodiscard]] QString formattedShort(const QString& localeName) const;
    // "Mar 7, 2024" in US English: kept for documents whose layout is fixed (the PDF exports).
    [[nodiscard]] QString formattedMedium() const;
    [[nodiscard]] QString formattedMedium(const QString& localeName) const;

    // JSON form {"year": y, "month": m, "day": d}; decoding needs all three as integers.
    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<LocalDate> fromJson(const QJsonValue& value);

    // Database form: TEXT holding `isoString`. Reading also takes a BLOB of UTF-8 text; NULL,
    // INTEGER, REAL and text the reader rejects are no date.
    [[nodiscard]] static std::optional<LocalDate> fromSqlValue(const SqlValue& value);
    [[nodiscard]] SqlValue toSqlValue() const { return SqlValue(isoString()); }

    constexpr auto operator<=>(const LocalDate&) const = default;
};

void PrintTo(const LocalDate& date, std::ostream* os);

inline std::size_t qHash(const LocalDate& date, std::size_t seed = 0) noexcept {
    return qHashMulti(seed, static_cast<qint64>(date.year), static_cast<qint64>(date.month),
                      static_cast<qint64>(date.day));
}

} // namespace ledra

template <> struct std::hash<ledra::LocalDate> {
    std::size_t operator()(const ledra::LocalDate& date) const noexcept { return ledra::qHash(date); }
};
