#include "ImportExport/Statements/Csv/CSVDateCell.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Documents/DocumentText.h"
#include "ImportExport/Statements/StatementText.h"

#include <algorithm>
#include <array>

namespace ledra::CSVParser {

namespace {

// The parts of a numeric date, split at "/", "-" and "." (empty parts ignored); a fourth part
// only marks the text as no date.
struct DateParts {
    std::array<QStringView, 3> parts;
    qsizetype count = 0;
    [[nodiscard]] qsizetype size() const { return count; }
    QStringView operator[](qsizetype i) const { return parts[std::size_t(i)]; }
};

DateParts dateParts(QStringView text, bool withDots) {
    DateParts found;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size() && found.count <= 3; ++i)
        if (i == text.size() || text[i] == u'/' || text[i] == u'-' || (withDots && text[i] == u'.')) {
            if (i > start) {
                if (found.count < 3)
                    found.parts[std::size_t(found.count)] = text.sliced(start, i - start);
                ++found.count;
            }
            start = i + 1;
        }
    return found;
}

// Thai exports count the years of the Buddhist era, 543 above the common era ("03/06/2567" is
// 3 June 2024): a year of 2400 to 2700, which no statement of the common era is dated in, is one
// of those.
constexpr std::int64_t kFirstBuddhistEraYear = 2400;
constexpr std::int64_t kLastBuddhistEraYear = 2700;
constexpr std::int64_t kBuddhistEraOffset = 543;

std::optional<LocalDate> calendarDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    if (year >= kFirstBuddhistEraYear && year <= kLastBuddhistEraYear)
        year -= kBuddhistEraOffset;
    if (!StatementText::isStatementDate(year, month, day))
        return std::nullopt;
    return LocalDate(year, month, day);
}

// Taiwanese banks count the years of the Republic of China, 1911 below the common era: a year of
// three digits first ("113/06/03" is 3 June 2024).
constexpr std::int64_t kRepublicEraOffset = 1911;

std::optional<LocalDate> republicEraDate(QStringView text) {
    const DateParts parts = dateParts(text, true);
    if (parts.size() != 3 || parts[0].size() != 3 || parts[1].size() > 2 || parts[2].size() > 2)
        return std::nullopt;
    const auto year = StatementText::parseDatePart(parts[0]);
    const auto month = StatementText::parseDatePart(parts[1]);
    const auto day = StatementText::parseDatePart(parts[2]);
    if (!year || !month || !day || parts[0].startsWith(u'+'))
        return std::nullopt;
    if (!StatementText::isStatementDate(*year + kRepublicEraOffset, *month, *day))
        return std::nullopt;
    return LocalDate(*year + kRepublicEraOffset, *month, *day);
}

// "23-Jan-15", "23 Jan 2015", "Jan 23, 2015", "January 23 2015": day and month name in either
// order, then the year.
// With `twoDigitYear` the year must be written with two digits and means 20yy.
std::optional<LocalDate> namedMonthDate(QStringView text, bool dayFirst, bool twoDigitYear = false) {
    QList<QStringView> tokens;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == u' ' || text[i] == u'-' || text[i] == u'/' || text[i] == u',' ||
            text[i] == u'.') {
            if (i > start)
                tokens.append(text.sliced(start, i - start));
            start = i + 1;
        }
    if (tokens.size() < 3)
        return std::nullopt;
    const QStringView monthWord = dayFirst ? tokens[1] : tokens[0];
    // "Jan", "Sept" or the whole name, never a longer word that starts like one.
    static constexpr QStringView kMonthNames[] = {u"january", u"february", u"march",     u"april",
                                                  u"may",     u"june",     u"july",      u"august",
                                                  u"september", u"october", u"november", u"december"};
    const std::optional<int> month = DocumentText::monthNumber(monthWord);
    if (!month || (monthWord.size() != 3 && monthWord.compare(u"sept", Qt::CaseInsensitive) != 0 &&
                   monthWord.compare(kMonthNames[*month - 1], Qt::CaseInsensitive) != 0))
        return std::nullopt;
    const auto day = StatementText::parseDatePart(dayFirst ? tokens[0] : tokens[1]);
    const auto year = StatementText::parseDatePart(tokens[2]);
    if (!month || !day || !year || tokens[2].size() > 4 || (twoDigitYear && tokens[2].size() != 2))
        return std::nullopt;
    return calendarDate(twoDigitYear ? 2000 + *year : StatementText::expandedYear(*year), *month, *day);
}

} // namespace

bool rowHoldsDate(const QStringList& row) {
    const QStringList formats = dateFormats();
    for (const QString& field : row)
        for (const QString& format : formats)
            if (parseDate(field, format))
                return true;
    return false;
}

QStringList dateFormats() {
    return {QStringLiteral("auto"),       QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd/MM/yyyy"),
            QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd"),   QStringLiteral("dd-MMM-yyyy"),
            QStringLiteral("MMM d, yyyy"), QStringLiteral("MM/dd/yy"),  QStringLiteral("dd/MM/yy"),
            QStringLiteral("yy-MM-dd"),   QStringLiteral("dd-MMM-yy")};
}

QStringList yearContextFormats() {
    return {QStringLiteral("dd/MM"), QStringLiteral("MM/dd"), QStringLiteral("yyy/MM/dd")};
}

std::optional<LocalDate> parseDate(QStringView text, QStringView format) {
    text = text.trimmed();
    // A spreadsheet keeps a cell as text behind an apostrophe ("'03/06").
    if (text.startsWith(u'\''))
        text = text.sliced(1).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (format == u"dd-MMM-yyyy")
        return namedMonthDate(text, true);
    if (format == u"dd-MMM-yy")
        return namedMonthDate(text, true, true);
    if (format == u"MMM d, yyyy")
        return namedMonthDate(text, false);

    qsizetype cut = 0;
    while (cut < text.size() && text[cut] != u' ' && text[cut] != u'T')
        ++cut;
    const QStringView dateText = text.first(cut);

    if (format == u"yyyyMMdd") {
        if (dateText.size() != 8)
            return std::nullopt;
        const auto year = StatementText::parseDatePart(dateText.first(4));
        const auto month = StatementText::parseDatePart(dateText.sliced(4, 2));
        const auto day = StatementText::parseDatePart(dateText.sliced(6, 2));
        if (!year || !month || !day || dateText.startsWith(u'+'))
            return std::nullopt;
        return calendarDate(*year, *month, *day);
    }

    if (format == u"yyy/MM/dd")
        return republicEraDate(dateText);
    // A day and a month whose year the reader added from the statement's period, as an ISO date;
    // else the form with its year in the same order.
    const bool withoutYear = format == u"dd/MM" || format == u"MM/dd";
    if (withoutYear) {
        if (const DateParts parts = dateParts(dateText, true); parts.size() == 3 && parts[0].size() == 4)
            return parseDate(dateText, u"yyyy-MM-dd");
    }
    const bool dayFirst = format == u"dd/MM/yyyy" || format == u"dd-MM-yyyy" || format == u"dd/MM";
    const bool monthFirst = format == u"MM/dd/yyyy" || format == u"MM/dd";
    const bool iso = format == u"yyyy-MM-dd";
    // The forms with a two-digit year read nothing else, and the year is this century's.
    const bool shortDayFirst = format == u"dd/MM/yy";
    const bool shortMonthFirst = format == u"MM/dd/yy";
    const bool shortIso = format == u"yy-MM-dd";
    // The year-first short form is written with dashes only, as ISO dates are.
    if (shortIso && (dateText.contains(u'/') || dateText.contains(u'.')))
        return std::nullopt;
    const bool withDots = dayFirst || monthFirst || iso || shortDayFirst || shortMonthFirst;
    // "auto" keeps the reading US files have always had: no full stops between the parts.
    const DateParts parts = dateParts(dateText, withDots);
    if (parts.size() != 3)
        return std::nullopt;
    const auto a = StatementText::parseDatePart(parts[0]);
    const auto b = StatementText::parseDatePart(parts[1]);
    const auto c = StatementText::parseDatePart(parts[2]);
    if (!a || !b || !c)
        return std::nullopt;
    const bool fourDigitFirst = parts[0].size() == 4;

    if (shortDayFirst || shortMonthFirst) {
        if (parts[2].size() != 2 || parts[0].size() > 2 || parts[1].size() > 2)
            return std::nullopt;
        return shortDayFirst ? calendarDate(2000 + *c, *b, *a) : calendarDate(2000 + *c, *a, *b);
    }
    if (shortIso) {
        if (parts[0].size() != 2 || parts[1].size() > 2 || parts[2].size() > 2)
            return std::nullopt;
        return calendarDate(2000 + *a, *b, *c);
    }
    if (dayFirst)
        return fourDigitFirst ? std::nullopt : calendarDate(StatementText::expandedYear(*c), *b, *a);
    if (monthFirst)
        return fourDigitFirst ? std::nullopt : calendarDate(StatementText::expandedYear(*c), *a, *b);
    if (iso)
        return fourDigitFirst ? calendarDate(*a, *b, *c) : std::nullopt;

    // ISO only when the first part is a four-digit year: "03/05/24" must not become year 3.
    if (fourDigitFirst && std::all_of(parts[0].begin(), parts[0].end(), [](QChar d) { return d >= u'0' && d <= u'9'; }))
        return calendarDate(*a, *b, *c);
    return calendarDate(StatementText::expandedYear(*c), *a, *b);
}
} // namespace ledra::CSVParser
