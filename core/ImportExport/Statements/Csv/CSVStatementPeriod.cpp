#include "ImportExport/Statements/Csv/CSVStatementPeriod.h"

#include "ImportExport/Statements/Csv/CSVCellKinds.h"
#include "ImportExport/Statements/Csv/CSVColumnContent.h"
#include "ImportExport/Statements/Csv/CSVDateCell.h"
#include "ImportExport/Statements/Csv/CSVGrid.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/StatementText.h"

#include <algorithm>

namespace ledra::CSVParser {

namespace {

// The account facts stand in the first rows of a file.
constexpr std::size_t kFactRows = 30;
// A statement covers a month, a quarter, a year at most.
constexpr std::int64_t kLongestPeriod = 400;
// A card's lines may be dated a few weeks before or after the period they are billed in.
constexpr std::int64_t kDaysAroundPeriod = 31;
// The years a Republic of China date may fall in, around today.
constexpr std::int64_t kEraYearsBack = 30;
constexpr std::int64_t kEraYearsAhead = 1;

constexpr QStringView kEraFormat = u"yyy/MM/dd";

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isDateSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.'; }

qsizetype digitsFrom(QStringView text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    return end - from;
}

// The cell without the blanks around it and the apostrophe a spreadsheet keeps text behind.
QStringView dateText(QStringView text) {
    text = text.trimmed();
    return text.startsWith(u'\'') ? text.sliced(1).trimmed() : text;
}

// A day and a month alone ("03/06", "3-6", "03.06", "3.6."), a time of day after them allowed. With
// full stops, both numbers have two digits or a full stop closes them: "12.5" is an amount.
struct DayMonth {
    std::int64_t first = 0;
    std::int64_t second = 0;
};

std::optional<DayMonth> dayMonthOf(QStringView text) {
    text = dateText(text);
    const qsizetype a = digitsFrom(text, 0);
    if (a < 1 || a > 2 || a >= text.size() || !isDateSeparator(text[a]))
        return std::nullopt;
    const QChar separator = text[a];
    const qsizetype b = digitsFrom(text, a + 1);
    if (b < 1 || b > 2)
        return std::nullopt;
    qsizetype end = a + 1 + b;
    const bool closed = separator == u'.' && end < text.size() && text[end] == u'.';
    if (closed)
        ++end;
    if (separator == u'.' && !closed && (a != 2 || b != 2))
        return std::nullopt;
    if (end < text.size()) {
        const QStringView rest = text.sliced(end).trimmed();
        if (text[end] != u' ' || !rest.contains(u':') ||
            !std::all_of(rest.begin(), rest.end(), [](QChar c) { return isAsciiDigit(c) || c == u':'; }))
            return std::nullopt;
    }
    return DayMonth{*StatementText::parseDatePart(text.first(a)), *StatementText::parseDatePart(text.sliced(a + 1, b))};
}

// A cell the offered formats read as a date of the common era.
bool isCommonEraDate(const QString& text) {
    static const QStringList formats = dateFormats();
    return std::any_of(formats.begin(), formats.end(), [&](const QString& format) { return parseDate(text, format); });
}

// Three digits and a separator first, as a year of the Republic of China is written: the cells worth
// reading so.
bool startsLikeEraDate(QStringView text) {
    text = dateText(text);
    return digitsFrom(text, 0) == 3 && text.size() > 3 && isDateSeparator(text[3]);
}

// The dates written in a text: three numbers with the same separator between them ("01/06/2024",
// "2024-06-01", "113/06/01"), whatever stands around them.
void datesWrittenIn(QStringView text, bool dayFirst, std::vector<LocalDate>& dates) {
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isAsciiDigit(text[i]) || (i > 0 && isAsciiDigit(text[i - 1]))) {
            ++i;
            continue;
        }
        const qsizetype a = digitsFrom(text, i);
        const qsizetype first = i + a;
        if (first >= text.size() || !isDateSeparator(text[first])) {
            i = first;
            continue;
        }
        const qsizetype b = digitsFrom(text, first + 1);
        const qsizetype second = first + 1 + b;
        if (b < 1 || b > 2 || second >= text.size() || text[second] != text[first]) {
            i = first + 1;
            continue;
        }
        const qsizetype c = digitsFrom(text, second + 1);
        const qsizetype end = second + 1 + c;
        if (c < 1 || (end < text.size() && isAsciiDigit(text[end]))) {
            i = second + 1;
            continue;
        }
        const QStringView token = text.sliced(i, end - i);
        std::optional<LocalDate> date;
        if (a == 4)
            date = parseDate(token, u"yyyy-MM-dd");
        else if (a == 3)
            date = parseDate(token, kEraFormat);
        else if (c == 2 || c == 4)
            date = parseDate(token, dayFirst ? u"dd/MM/yyyy" : u"MM/dd/yyyy");
        if (date)
            dates.push_back(*date);
        i = end;
    }
}

// The cell written as the ISO date it stands for, the time after it kept.
QString isoCell(QStringView text, const LocalDate& date) {
    text = dateText(text);
    const qsizetype space = text.indexOf(u' ');
    return date.isoString() + (space < 0 ? QString() : text.sliced(space).toString());
}

// Each day and month of the column from its first on, given the year of the period above it.
bool addYears(std::vector<QStringList>& rows, std::int64_t column, bool dayFirst) {
    std::optional<std::size_t> firstRow;
    for (std::size_t r = 0; r < rows.size() && !firstRow; ++r)
        if (const QString* text = cell(rows[r], column); text && dayMonthOf(*text))
            firstRow = r;
    if (!firstRow)
        return false;
    const std::optional<StatementPeriod> period = statementPeriod(rows, *firstRow, dayFirst);
    if (!period)
        return false;
    bool changed = false;
    for (std::size_t r = *firstRow; r < rows.size(); ++r) {
        if (column >= rows[r].size())
            continue;
        QString& text = rows[r][qsizetype(column)];
        const std::optional<DayMonth> written = dayMonthOf(text);
        if (!written)
            continue;
        const std::int64_t month = dayFirst ? written->second : written->first;
        const std::int64_t day = dayFirst ? written->first : written->second;
        if (const std::optional<LocalDate> date = dateInPeriod(month, day, *period)) {
            text = isoCell(text, *date);
            changed = true;
        }
    }
    return changed;
}

// Columns whose dates all have a three-digit year of the Republic of China, in the years around today.
std::optional<DatesInContext> eraColumns(const std::vector<QStringList>& rows, std::size_t end, qsizetype width,
                                         const LocalDate& today) {
    DatesInContext found{{}, kEraFormat.toString()};
    for (qsizetype c = 0; c < width; ++c) {
        const bool written = std::any_of(rows.begin(), rows.begin() + std::ptrdiff_t(end), [&](const QStringList& row) {
            const QString* text = cell(row, c);
            return text && startsLikeEraDate(*text);
        });
        if (!written)
            continue;
        std::size_t dates = 0;
        bool other = false;
        for (std::size_t r = 0; r < end && !other; ++r) {
            const QString* text = cell(rows[r], c);
            if (!text || !hasDigit(*text))
                continue;
            if (const std::optional<LocalDate> date = parseDate(*text, kEraFormat)) {
                other = date->year < today.year - kEraYearsBack || date->year > today.year + kEraYearsAhead;
                ++dates;
            } else {
                other = isCommonEraDate(*text);
            }
        }
        if (dates > 0 && !other)
            found.columns.push_back(c);
    }
    if (found.columns.empty())
        return std::nullopt;
    const auto isEraColumn = [&](qsizetype c) {
        return std::find(found.columns.begin(), found.columns.end(), c) != found.columns.end();
    };
    // Beside dates of the common era, a three-digit first number is no year.
    for (std::size_t r = 0; r < end; ++r) {
        const QStringList& row = rows[r];
        const bool line = std::any_of(found.columns.begin(), found.columns.end(), [&](std::int64_t c) {
            const QString* text = cell(row, c);
            return text && parseDate(*text, kEraFormat);
        });
        if (!line)
            continue;
        for (qsizetype c = 0; c < row.size(); ++c)
            if (!isEraColumn(c) && hasDigit(row[c]) && isCommonEraDate(row[c]))
                return std::nullopt;
    }
    return found;
}

// How one column writes a day and a month: day first or not, and how many fall inside the period;
// none where its cells are not all such dates of the period.
struct DayMonthReading {
    bool dayFirst = true;
    std::size_t inside = 0;
};

std::optional<DayMonthReading> dayMonthReading(const std::vector<QStringList>& rows, std::size_t end, qsizetype c) {
    std::optional<std::size_t> firstRow;
    std::vector<DayMonth> written;
    std::vector<const QString*> others;
    for (std::size_t r = 0; r < end; ++r) {
        const QString* text = cell(rows[r], c);
        if (!text || !hasDigit(*text))
            continue;
        if (const std::optional<DayMonth> dayMonth = dayMonthOf(*text)) {
            firstRow = firstRow.value_or(r);
            written.push_back(*dayMonth);
        } else if (firstRow) {
            others.push_back(text);
        }
    }
    if (written.empty() || written.size() < others.size())
        return std::nullopt;
    std::optional<DayMonthReading> best;
    for (const bool dayFirst : {true, false}) {
        const std::optional<StatementPeriod> period = statementPeriod(rows, *firstRow, dayFirst);
        if (!period)
            continue;
        const LocalDate from = period->first.addingDays(-kDaysAroundPeriod);
        const LocalDate to = period->last.addingDays(kDaysAroundPeriod);
        DayMonthReading reading{dayFirst, 0};
        const bool all = std::all_of(written.begin(), written.end(), [&](const DayMonth& dayMonth) {
            const std::optional<LocalDate> date = dateInPeriod(dayFirst ? dayMonth.second : dayMonth.first,
                                                               dayFirst ? dayMonth.first : dayMonth.second, *period);
            if (!date || *date < from || *date > to)
                return false;
            reading.inside += *date >= period->first && *date <= period->last ? 1 : 0;
            return true;
        });
        if (all && (!best || reading.inside > best->inside))
            best = reading;
    }
    // A column of whole dates with an odd cell is none.
    if (best && std::any_of(others.begin(), others.end(), [](const QString* text) {
            return isCommonEraDate(*text) || parseDate(*text, kEraFormat);
        }))
        return std::nullopt;
    return best;
}

std::optional<DatesInContext> dayMonthColumns(const std::vector<QStringList>& rows, std::size_t end, qsizetype width) {
    std::optional<DatesInContext> found;
    for (qsizetype c = 0; c < width; ++c) {
        const std::optional<DayMonthReading> reading = dayMonthReading(rows, end, c);
        if (!reading)
            continue;
        const QString format = reading->dayFirst ? QStringLiteral("dd/MM") : QStringLiteral("MM/dd");
        if (!found)
            found = DatesInContext{{}, format};
        if (found->format == format)
            found->columns.push_back(c);
    }
    return found;
}

} // namespace

std::optional<StatementPeriod> statementPeriod(const std::vector<QStringList>& rows, std::size_t end, bool dayFirst) {
    end = std::min({end, rows.size(), kFactRows});
    for (std::size_t r = 0; r < end; ++r) {
        std::vector<LocalDate> dates;
        for (const QString& text : rows[r])
            if (hasDigit(text))
                datesWrittenIn(text, dayFirst, dates);
        if (dates.size() == 2 && dates[0] <= dates[1] && dates[0].daysUntil(dates[1]) <= kLongestPeriod)
            return StatementPeriod{dates[0], dates[1]};
    }
    return std::nullopt;
}

std::optional<LocalDate> dateInPeriod(std::int64_t month, std::int64_t day, const StatementPeriod& period) {
    std::optional<LocalDate> nearest;
    std::int64_t distance = 0;
    for (std::int64_t year = period.first.year - 1; year <= period.last.year + 1; ++year) {
        if (!StatementText::isStatementDate(year, month, day))
            continue;
        const LocalDate date(year, month, day);
        const std::int64_t away = date < period.first ? date.daysUntil(period.first)
                                  : date > period.last ? period.last.daysUntil(date)
                                                       : 0;
        if (!nearest || away < distance) {
            nearest = date;
            distance = away;
        }
    }
    return nearest;
}

std::optional<DatesInContext> datesInContext(const std::vector<QStringList>& rows, const LocalDate& today) {
    const std::size_t end = std::min(rows.size(), kFactRows + kSampleRows);
    qsizetype width = 0;
    for (std::size_t r = 0; r < end; ++r)
        width = std::max(width, rows[r].size());
    if (std::optional<DatesInContext> era = eraColumns(rows, end, width, today))
        return era;
    return dayMonthColumns(rows, end, width);
}

std::vector<QStringList> withCommonEraDates(const std::vector<QStringList>& rows, const DatesInContext& dates,
                                            std::size_t count) {
    std::vector<QStringList> written(rows.begin(), rows.begin() + std::ptrdiff_t(std::min(count, rows.size())));
    if (dates.format != kEraFormat) {
        for (const std::int64_t column : dates.columns)
            addYears(written, column, dates.format == u"dd/MM");
        return written;
    }
    for (QStringList& row : written)
        for (const std::int64_t column : dates.columns)
            if (column < row.size())
                if (const std::optional<LocalDate> date = parseDate(row[qsizetype(column)], kEraFormat))
                    row[qsizetype(column)] = isoCell(row[qsizetype(column)], *date);
    return written;
}

bool addPeriodYears(std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    if (t.dateFormat != u"dd/MM" && t.dateFormat != u"MM/dd")
        return false;
    return addYears(rows, t.dateColumn, t.dateFormat == u"dd/MM");
}

} // namespace ledra::CSVParser
