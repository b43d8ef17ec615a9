/*
 * Reads typed dates and writes them in the locale's short form with a full year. parse first looks
 * for three groups of digits, and only text without that shape goes on to the forms with month
 * names. Both paths end in dayOf, which refuses days that do not exist. The writing functions and
 * formWords all build on displayFormat, so a shown date and the description of its form keep the
 * same order. Overloads without a locale use the default QLocale.
 */
#include "ViewModels/Common/TypedDate.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace quillfen::TypedDate {

namespace {

// The enumerators' values index the positions array in localeOrder, so both must stay in the order
// day, month, year.
enum class Part { day, month, year };

// The order of day, month and year in the locale's short format ("M/d/yy" gives month, day, year).
std::array<Part, 3> localeOrder(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::array<Part, 3> order{Part::month, Part::day, Part::year};
    qsizetype positions[3] = {format.indexOf(u'd'), format.indexOf(u'M'), format.indexOf(u'y')};
    // A format lacking one of the three letters gives no usable order, so month, day, year stands
    // in.
    if (positions[0] < 0 || positions[1] < 0 || positions[2] < 0)
        return order;
    std::array<Part, 3> parts{Part::day, Part::month, Part::year};
    // Sorts the parts by where their letters first appear: "dd.MM.yy" has d at 0, M at 3 and y at
    // 6, giving day, month, year.
    std::sort(parts.begin(), parts.end(),
              [&](Part a, Part b) { return positions[static_cast<int>(a)] < positions[static_cast<int>(b)]; });
    return parts;
}

std::optional<ledra::LocalDate> dayOf(int year, int month, int day) {
    // QDate knows every month's length, leap years included; it never clamps.
    if (year < 1 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return ledra::LocalDate(year, month, day);
}

// The count of digits decides, not the value: "26" is 2026 but "0026" is the year 26. One or three
// digits give none.
std::optional<int> yearOf(const QString& digits) {
    if (digits.size() == 4)
        return digits.toInt();
    if (digits.size() == 2)
        return 2000 + digits.toInt();
    return std::nullopt;
}

} // namespace

std::optional<ledra::LocalDate> parse(const QString& text, const QLocale& locale) {
    // Three runs of digits, each pair apart by one run of separators (slash, dash, dot, comma or
    // space); nothing else, so "12/5/2026x" or "12//5" are not dates.
    static const QRegularExpression numeric(
        QStringLiteral(R"(^\s*(\d{1,4})\s*[/.\-, ]\s*(\d{1,4})\s*[/.\-, ]\s*(\d{1,4})\s*\.?\s*$)"));
    const QRegularExpressionMatch match = numeric.match(text);
    if (match.hasMatch()) {
        const QString groups[3] = {match.captured(1), match.captured(2), match.captured(3)};
        // Four leading digits mean year, month, day whatever the locale's order.
        if (groups[0].size() == 4) {
            if (groups[1].size() > 2 || groups[2].size() > 2)
                return std::nullopt;
            return dayOf(groups[0].toInt(), groups[1].toInt(), groups[2].toInt());
        }
        const std::array<Part, 3> order = localeOrder(locale);
        std::optional<int> year;
        int month = 0;
        int day = 0;
        for (int i = 0; i < 3; ++i) {
            switch (order[static_cast<std::size_t>(i)]) {
            case Part::year: year = yearOf(groups[i]); break;
            // A group of three or four digits cannot be a month or a day; it becomes 0, which
            // dayOf refuses.
            case Part::month: month = groups[i].size() <= 2 ? groups[i].toInt() : 0; break;
            case Part::day: day = groups[i].size() <= 2 ? groups[i].toInt() : 0; break;
            }
        }
        if (!year)
            return std::nullopt;
        // Parts are not swapped to make a date fit: "13/1/2026" in month-first order has month 13
        // and gives none.
        return dayOf(*year, month, day);
    }
    // Dates written with month names ("Dec 5, 2026") in the locale's own words.
    for (const QString& form : {locale.dateFormat(QLocale::LongFormat), QStringLiteral("MMM d, yyyy"),
                                QStringLiteral("d MMM yyyy"), QStringLiteral("MMMM d, yyyy"),
                                QStringLiteral("d MMMM yyyy")}) {
        const QDate date = locale.toDate(text.trimmed(), form);
        if (date.isValid())
            return dayOf(date.year(), date.month(), date.day());
    }
    return std::nullopt;
}

std::optional<ledra::LocalDate> parse(const QString& text) { return parse(text, QLocale()); }

QString displayFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // "yy" alone becomes "yyyy"; a format that already has four (or more) y's keeps them.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

// Walks the format once, one quoted piece or one run of equal letters at a time. "dd.MM.yyyy"
// gives "day", ".", "month", ".", "year", the length of a run making no difference to its word.
QString formWords(const QLocale& locale) {
    const QString form = displayFormat(locale);
    QString words;
    for (qsizetype i = 0; i < form.size();) {
        const QChar c = form[i];
        if (c == u'\'') {
            // Quoted text stands as written; two quotes are one.
            const qsizetype close = form.indexOf(u'\'', i + 1);
            // A quote that is not closed takes the rest of the format; the index then passes the
            // end and the loop stops.
            const qsizetype end = close < 0 ? form.size() : close;
            words += end == i + 1 ? QStringLiteral("'") : form.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        qsizetype run = i + 1;
        while (run < form.size() && form[run] == c)
            ++run;
        words += c == u'd'   ? QStringLiteral("day")
                 : c == u'M' ? QStringLiteral("month")
                 : c == u'y' ? QStringLiteral("year")
                             : form.mid(i, run - i);
        i = run;
    }
    return words;
}

QString formWords() { return formWords(QLocale()); }

QString format(const ledra::LocalDate& date, const QLocale& locale) {
    const QDate day(static_cast<int>(date.year), static_cast<int>(date.month), static_cast<int>(date.day));
    // A date QDate does not accept is shown in its ISO form, as toString would give an empty text
    // for it.
    if (!day.isValid())
        return date.isoString();
    return locale.toString(day, displayFormat(locale));
}

QString format(const ledra::LocalDate& date) { return format(date, QLocale()); }

// Date and time are taken as the moment holds them, with no conversion to another time zone.
QString formatMoment(const QDateTime& moment, const QLocale& locale) {
    return locale.toString(moment.date(), displayFormat(locale)) + u' ' +
           locale.toString(moment.time(), QLocale::ShortFormat);
}

QString formatMoment(const QDateTime& moment) { return formatMoment(moment, QLocale()); }

} // namespace quillfen::TypedDate
