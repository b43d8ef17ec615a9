#include "ImportExport/CSVParser.h"

#include "ImportExport/DocumentText.h"
#include "ImportExport/StatementText.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraError.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

namespace ledra::CSVParser {

namespace {

constexpr QStringView kDateHeaders[] = {u"trans. date", u"trans date",   u"transaction date", u"posting date",
                                        u"post date",   u"date",         u"posted",           u"posted date",
                                        u"created",     u"created date", u"date created",     u"booking date",
                                        u"value date"};
constexpr QStringView kPayeeHeaders[] = {u"payee", u"description", u"merchant", u"name", u"original description",
                                         u"narrative"};
constexpr QStringView kMemoHeaders[] = {u"memo", u"notes", u"details", u"extended details"};
constexpr QStringView kAmountHeaders[] = {u"amount", u"transaction amount", u"amount ($)", u"amount (usd)",
                                          u"amt",    u"net",                u"total",      u"value"};
constexpr QStringView kDebitHeaders[] = {u"debit",     u"outflow",  u"withdrawal", u"charge",  u"payment",
                                         u"debits",    u"withdrawals", u"paid out", u"money out"};
constexpr QStringView kCreditHeaders[] = {u"credit", u"inflow", u"deposit", u"credits", u"deposits", u"paid in",
                                          u"money in"};
constexpr QStringView kNumberHeaders[] = {u"check", u"check number", u"ref",    u"reference",
                                          u"number", u"cheque",      u"cheque number"};
constexpr QStringView kCategoryHeaders[] = {u"category", u"type"};

// The words of a header, lower-cased, each run of other characters one space, with a space at
// either end: " posted date ". A synonym is found in a header when its words stand there whole, so
// "Checking Account" is no check number and "Update" no date.
QString headerWords(QStringView header) {
    QString words(QStringLiteral(" "));
    for (const QChar c : header) {
        if (c.isLetterOrNumber())
            words.append(c.toLower());
        else if (!words.endsWith(u' '))
            words.append(u' ');
    }
    if (!words.endsWith(u' '))
        words.append(u' ');
    return words;
}

struct Headers {
    QStringList exact;
    QStringList words;
};

Headers headersOf(const QStringList& row) {
    Headers headers;
    for (const QString& field : row) {
        headers.exact.append(field.toLower().trimmed());
        headers.words.append(headerWords(field));
    }
    return headers;
}

// Exact names win over names found as words, and a synonym earlier in the list over a column
// further left. Columns already given to another field are passed over.
template <std::size_t N>
std::optional<std::int64_t> findColumn(const Headers& headers, const QStringView (&synonyms)[N],
                                       std::initializer_list<std::optional<std::int64_t>> taken = {},
                                       bool exactOnly = false) {
    const auto free = [&](qsizetype i) {
        return std::none_of(taken.begin(), taken.end(), [&](const auto& t) { return t && *t == i; });
    };
    for (const QStringView synonym : synonyms)
        for (qsizetype i = 0; i < headers.exact.size(); ++i)
            if (headers.exact[i] == synonym && free(i))
                return i;
    if (exactOnly)
        return std::nullopt;
    for (const QStringView synonym : synonyms) {
        const QString words = headerWords(synonym);
        for (qsizetype i = 0; i < headers.words.size(); ++i)
            if (headers.words[i].contains(words) && free(i))
                return i;
    }
    return std::nullopt;
}

const QString* cell(const QStringList& row, std::optional<std::int64_t> column) {
    if (!column || *column < 0 || *column >= row.size())
        return nullptr;
    return &row[qsizetype(*column)];
}

std::optional<QString> optionalCell(const QStringList& row, std::optional<std::int64_t> column) {
    const QString* text = cell(row, column);
    return text ? nilIfBlank(*text) : std::nullopt;
}

// An amount cell of a decimal-comma file in the form the amount reader takes: "1.234,56" and
// "1 234,56" become "1234.56". Apostrophes and spaces group digits too in such files.
QString decimalPointForm(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'.' || c == u'\'' || c == QChar(0x00A0) || c == QChar(0x202F) || c == u' ')
            continue;
        out.append(c == u',' ? QChar(u'.') : c);
    }
    return out;
}

std::optional<MoneyAmount> readAmount(const QString& text, bool decimalComma) {
    return decimalComma ? MoneyAmount::parsing(decimalPointForm(text)) : MoneyAmount::parsing(text);
}

// The signed amount of a row: its amount column, or else credit (money in) less debit (money
// out) by magnitude, whatever signs the file gave them. A zero debit with a zero or missing credit
// is no amount, so empty rows of a two-column file are reported rather than imported as zero.
std::optional<MoneyAmount> rowAmount(const QStringList& row, const CSVImportTemplate& t, bool decimalComma) {
    if (const QString* amount = cell(row, t.amountColumn))
        return readAmount(*amount, decimalComma);
    const QString* debitText = cell(row, t.debitColumn);
    const MoneyAmount debit =
        (debitText ? readAmount(*debitText, decimalComma) : std::nullopt).value_or(MoneyAmount::zero()).magnitude();
    const QString* creditText = cell(row, t.creditColumn);
    const std::optional<MoneyAmount> credit = creditText ? readAmount(*creditText, decimalComma) : std::nullopt;
    // Both magnitudes lie in [0, max], so neither difference can overflow.
    if (credit) {
        if (!debit.isZero())
            return credit->magnitude() - debit;
        if (!credit->isZero())
            return credit->magnitude();
        return std::nullopt;
    }
    if (!debit.isZero())
        return debit.negated();
    return std::nullopt;
}

enum class Indicator { none, debit, credit };

Indicator indicatorOf(QStringView text, bool* isWord = nullptr) {
    text = text.trimmed();
    const auto is = [&](QStringView word) { return text.compare(word, Qt::CaseInsensitive) == 0; };
    if (isWord)
        *isWord = !(is(u"D") || is(u"C"));
    if (is(u"DR") || is(u"D") || is(u"DEBIT") || is(u"DBIT"))
        return Indicator::debit;
    if (is(u"CR") || is(u"C") || is(u"CREDIT") || is(u"CRDT"))
        return Indicator::credit;
    return Indicator::none;
}

std::size_t firstDataRow(const CSVImportTemplate& t) { return t.hasHeaderRow ? 1 : 0; }

// The parts of a numeric date, split at "/", "-" and "." (empty parts ignored).
QList<QStringView> dateParts(QStringView text, bool withDots) {
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == u'/' || text[i] == u'-' || (withDots && text[i] == u'.')) {
            if (i > start)
                parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    return parts;
}

std::optional<LocalDate> calendarDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    if (!StatementText::isCalendarDate(year, month, day))
        return std::nullopt;
    return LocalDate(year, month, day);
}

// "23-Jan-15", "23 Jan 2015", "Jan 23, 2015", "January 23 2015": day and month name in either
// order, then the year.
std::optional<LocalDate> namedMonthDate(QStringView text, bool dayFirst) {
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
    if (!month || !day || !year || tokens[2].size() > 4)
        return std::nullopt;
    return calendarDate(StatementText::expandedYear(*year), *month, *day);
}

// The cells of the first row that read as a date in some offered format: a data row, not a header.
bool rowHoldsDate(const QStringList& row) {
    const QStringList formats = dateFormats();
    for (const QString& field : row)
        for (const QString& format : formats)
            if (parseDate(field, format))
                return true;
    return false;
}

} // namespace

std::vector<QStringList> parseGrid(QStringView input, QChar delimiter) {
    const QString text = StatementText::normalized(input);
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;

    const auto endField = [&] {
        row.append(trimmedOfSpacesAndTabs(field));
        field.clear();
    };
    const auto endRow = [&] {
        for (const QString& f : std::as_const(row))
            if (!f.isEmpty()) {
                rows.push_back(std::move(row));
                break;
            }
        row = QStringList();
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != u'"') {
                field.append(c);
            } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                field.append(u'"');
                ++i;
            } else {
                inQuotes = false;
            }
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == delimiter) {
            endField();
        } else if (c == u'\n') {
            endField();
            endRow();
        } else {
            field.append(c);
        }
    }
    if (!field.isEmpty() || !row.isEmpty()) {
        endField();
        endRow();
    }
    return rows;
}

QChar detectDelimiter(QStringView text, QChar fallback) {
    constexpr char16_t kCandidates[] = {u',', u';', u'\t', u'|'};
    constexpr int kLines = 20;
    // Per candidate, the count of each sampled line.
    std::array<std::vector<int>, 4> counts;
    std::array<int, 4> line{};
    bool inQuotes = false;
    int sampled = 0;
    const auto endLine = [&] {
        if (std::any_of(line.begin(), line.end(), [](int n) { return n > 0; })) {
            for (std::size_t k = 0; k < 4; ++k)
                counts[k].push_back(line[k]);
            ++sampled;
        }
        line = {};
    };
    for (qsizetype i = 0; i < text.size() && sampled < kLines; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == u'\n' || c == u'\r')) {
            endLine();
        } else if (!inQuotes) {
            for (std::size_t k = 0; k < 4; ++k)
                if (c == kCandidates[k])
                    ++line[k];
        }
    }
    endLine();

    // The candidate whose most frequent count (above zero) is shared by the most lines; a tie goes
    // to more fields, then to the order above.
    std::optional<std::size_t> best;
    int bestLines = 0;
    int bestFields = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        QHash<int, int> frequency;
        for (const int n : counts[k])
            if (n > 0)
                ++frequency[n];
        for (auto it = frequency.cbegin(); it != frequency.cend(); ++it)
            if (it.value() > bestLines || (it.value() == bestLines && it.key() > bestFields)) {
                best = k;
                bestLines = it.value();
                bestFields = it.key();
            }
    }
    return best ? QChar(kCandidates[*best]) : fallback;
}

QStringList dateFormats() {
    return {QStringLiteral("auto"),       QStringLiteral("MM/dd/yyyy"),  QStringLiteral("dd/MM/yyyy"),
            QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd"),    QStringLiteral("dd-MMM-yyyy"),
            QStringLiteral("MMM d, yyyy")};
}

DateFormatSuggestion suggestDateFormat(const std::vector<QStringList>& rows, std::int64_t dateColumn,
                                       bool hasHeaderRow) {
    const QStringList formats = dateFormats();
    std::vector<const QString*> cells;
    for (std::size_t r = hasHeaderRow ? 1 : 0; r < rows.size(); ++r)
        if (dateColumn >= 0 && dateColumn < rows[r].size() && !rows[r][qsizetype(dateColumn)].trimmed().isEmpty())
            cells.push_back(&rows[r][qsizetype(dateColumn)]);

    DateFormatSuggestion suggestion{QStringLiteral("auto"), std::nullopt};
    std::optional<qsizetype> chosen;
    std::size_t bestRead = 0;
    for (qsizetype f = 0; f < formats.size(); ++f) {
        const std::size_t read = std::size_t(std::count_if(
            cells.begin(), cells.end(), [&](const QString* cell) { return parseDate(*cell, formats[f]).has_value(); }));
        if (read > bestRead) {
            bestRead = read;
            chosen = f;
        }
        if (read == cells.size() && !cells.empty())
            break;
    }
    if (!chosen)
        return suggestion;
    suggestion.format = formats[*chosen];
    if (bestRead != cells.size())
        return suggestion;
    for (qsizetype f = *chosen + 1; f < formats.size(); ++f) {
        bool readsAll = true;
        bool differs = false;
        for (const QString* cell : cells) {
            const std::optional<LocalDate> other = parseDate(*cell, formats[f]);
            if (!other) {
                readsAll = false;
                break;
            }
            if (*other != *parseDate(*cell, suggestion.format))
                differs = true;
        }
        if (readsAll && differs) {
            suggestion.alternative = formats[f];
            break;
        }
    }
    return suggestion;
}

CSVImportTemplate suggestTemplate(const std::vector<QStringList>& rows, const QString& name, const QString& delimiter,
                                  const QString& id, const QDateTime& createdAt) {
    CSVImportTemplate t;
    t.id = id;
    t.name = name;
    t.delimiter = delimiter;
    t.dateFormat = QStringLiteral("auto");
    t.negateAmounts = false;
    t.createdAt = createdAt;
    t.hasHeaderRow = true;
    t.dateColumn = 0;
    t.payeeColumn = 1;
    t.amountColumn = 2;
    if (rows.empty() || rows.front().isEmpty())
        return t;

    const QStringList& first = rows.front();
    const std::int64_t width = first.size();
    // A first row with a date in it is data: matching header names against its cells would only
    // find words of a payee.
    if (rowHoldsDate(first)) {
        t.hasHeaderRow = false;
        t.payeeColumn = width == 1 ? 0 : 1;
        t.amountColumn = width < 3 ? width - 1 : 2;
    } else {
        const Headers headers = headersOf(first);
        t.dateColumn = findColumn(headers, kDateHeaders).value_or(0);
        t.payeeColumn = findColumn(headers, kPayeeHeaders, {t.dateColumn}).value_or(width == 1 ? 0 : 1);
        if (const auto memo = findColumn(headers, kMemoHeaders, {t.dateColumn}); memo && *memo != t.payeeColumn)
            t.memoColumn = memo;

        const std::initializer_list<std::optional<std::int64_t>> named = {t.dateColumn, t.payeeColumn};
        const auto exactAmount = findColumn(headers, kAmountHeaders, named, true);
        const auto debit = findColumn(headers, kDebitHeaders, named);
        const auto credit = findColumn(headers, kCreditHeaders, named);
        // "Debit Amount" and "Credit Amount" are two columns of one kind each, not one amount
        // column; a single "Debit/Credit" column is a signed amount.
        const bool separate = debit && credit && *debit != *credit;
        const auto amount = exactAmount        ? exactAmount
                            : separate         ? std::nullopt
                            : debit && credit  ? debit
                                               : findColumn(headers, kAmountHeaders, named);
        if (amount) {
            t.amountColumn = amount;
        } else if (debit || credit) {
            t.amountColumn = std::nullopt;
            t.debitColumn = debit;
            t.creditColumn = credit;
        } else {
            t.amountColumn = width < 3 ? width - 1 : 2;
        }
        t.numberColumn = findColumn(headers, kNumberHeaders, {t.dateColumn, t.payeeColumn, t.amountColumn});
        t.categoryColumn = findColumn(headers, kCategoryHeaders, {t.dateColumn, t.payeeColumn, t.amountColumn});
    }
    if (t.categoryColumn && signIndicatorColumn(rows, t) == t.categoryColumn)
        t.categoryColumn = std::nullopt;
    t.dateFormat = suggestDateFormat(rows, t.dateColumn, t.hasHeaderRow).format;
    return t;
}

std::optional<LocalDate> parseDate(QStringView text, QStringView format) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (format == u"dd-MMM-yyyy")
        return namedMonthDate(text, true);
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

    const bool dayFirst = format == u"dd/MM/yyyy" || format == u"dd-MM-yyyy";
    const bool monthFirst = format == u"MM/dd/yyyy";
    const bool iso = format == u"yyyy-MM-dd";
    // "auto" keeps the reading US files have always had: no full stops between the parts.
    const QList<QStringView> parts = dateParts(dateText, dayFirst || monthFirst || iso);
    if (parts.size() != 3)
        return std::nullopt;
    const auto a = StatementText::parseDatePart(parts[0]);
    const auto b = StatementText::parseDatePart(parts[1]);
    const auto c = StatementText::parseDatePart(parts[2]);
    if (!a || !b || !c)
        return std::nullopt;
    const bool fourDigitFirst = parts[0].size() == 4;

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

bool usesDecimalComma(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    // A cell votes by its last separator when one or two digits follow it; "1,234" and "1.234"
    // could be either and say nothing.
    bool comma = false;
    for (std::size_t r = firstDataRow(t); r < rows.size(); ++r)
        for (const auto column : {t.amountColumn, t.debitColumn, t.creditColumn}) {
            const QString* text = cell(rows[r], column);
            if (!text)
                continue;
            const qsizetype separator = std::max(text->lastIndexOf(u','), text->lastIndexOf(u'.'));
            if (separator < 0)
                continue;
            qsizetype digits = 0;
            for (qsizetype i = separator + 1; i < text->size() && (*text)[i].isDigit(); ++i)
                ++digits;
            const bool both = text->contains(u',') && text->contains(u'.');
            if (digits == 0 || (digits > 2 && !both))
                continue;
            if ((*text)[separator] == u'.')
                return false;
            comma = true;
        }
    return comma;
}

std::optional<std::int64_t> signIndicatorColumn(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    if (!t.amountColumn || rows.empty())
        return std::nullopt;
    std::int64_t width = 0;
    for (const QStringList& row : rows)
        width = std::max<std::int64_t>(width, row.size());
    // A few words in a text column ("DR" as a memo, "CR" as a cheque number) are no sign: the column
    // must be free of other fields, and say what it is in its header, or show both signs without one.
    constexpr QStringView kIndicatorHeaders[] = {u"dr", u"cr", u"debit", u"credit", u"indicator", u"sign",
                                                 u"type", u"d c"};
    for (std::int64_t column = 0; column < width; ++column) {
        if (column == t.amountColumn || column == t.dateColumn || column == t.payeeColumn || column == t.memoColumn ||
            column == t.numberColumn)
            continue;
        if (t.hasHeaderRow) {
            const QString* header = cell(rows.front(), column);
            const QString words = header ? headerWords(*header) : QString();
            if (std::none_of(std::begin(kIndicatorHeaders), std::end(kIndicatorHeaders),
                             [&](QStringView name) { return words.contains(headerWords(name)); }))
                continue;
        }
        bool allIndicators = true;
        bool anyWord = false;
        bool sawDebit = false;
        bool sawCredit = false;
        for (std::size_t r = firstDataRow(t); r < rows.size() && allIndicators; ++r) {
            const QString* text = cell(rows[r], column);
            if (!text || text->isEmpty())
                continue;
            bool word = false;
            switch (indicatorOf(*text, &word)) {
            case Indicator::none:
                allIndicators = false;
                break;
            case Indicator::debit:
                sawDebit = true;
                break;
            case Indicator::credit:
                sawCredit = true;
                break;
            }
            anyWord = anyWord || word;
        }
        // A column of lone "C" letters is more likely a cleared flag than a sign.
        const bool signs = t.hasHeaderRow ? (sawDebit || sawCredit) && (anyWord || (sawDebit && sawCredit))
                                          : sawDebit && sawCredit;
        if (allIndicators && signs)
            return column;
    }
    return std::nullopt;
}

ParsedStatement parse(QByteArrayView bytes, const CSVImportTemplate& t) {
    const QChar delimiter = t.delimiter.isEmpty() ? QChar(u',') : t.delimiter.front();
    const std::vector<QStringList> grid = parseGrid(StatementText::decode(bytes), delimiter);
    if (grid.empty())
        throw LedraError::importParsingFailed(QStringLiteral("CSV file is empty."));
    const bool decimalComma = usesDecimalComma(grid, t);
    const std::optional<std::int64_t> indicatorColumn = signIndicatorColumn(grid, t);

    ParsedStatement statement;
    statement.format = StatementFormat::csv;
    for (std::size_t index = firstDataRow(t); index < grid.size(); ++index) {
        const QStringList& row = grid[index];
        const std::size_t rowNumber = index + 1;

        const QString* dateText = cell(row, t.dateColumn);
        const std::optional<LocalDate> date = dateText ? parseDate(*dateText, t.dateFormat) : std::nullopt;
        if (!date) {
            statement.warnings.push_back(QStringLiteral("Row %1: could not parse date.").arg(rowNumber));
            continue;
        }
        const QString* payeeText = cell(row, t.payeeColumn);
        const QString payeeField = payeeText ? payeeText->trimmed() : QString();

        std::optional<MoneyAmount> amount = rowAmount(row, t, decimalComma);
        if (amount && indicatorColumn && cell(row, t.amountColumn)) {
            if (const QString* mark = cell(row, indicatorColumn)) {
                const Indicator indicator = indicatorOf(*mark);
                if (indicator == Indicator::debit)
                    amount = amount->magnitude().negated();
                else if (indicator == Indicator::credit)
                    amount = amount->magnitude();
            }
        }
        if (amount && t.negateAmounts) {
            // The one amount without a positive counterpart cannot change sign.
            if (amount->rawValue() == std::numeric_limits<std::int64_t>::min())
                amount.reset();
            else
                amount = amount->negated();
        }
        if (!amount) {
            statement.warnings.push_back(QStringLiteral("Row %1: missing or invalid amount.").arg(rowNumber));
            continue;
        }

        std::optional<QString> memo = optionalCell(row, t.memoColumn);
        QString payee = !payeeField.isEmpty() ? payeeField : memo.value_or(QStringLiteral("CSV Transaction"));
        statement.transactions.push_back(ImportedTransaction::make(
            *date, optionalCell(row, t.numberColumn), std::move(payee), std::move(memo), *amount, std::nullopt,
            std::nullopt, optionalCell(row, t.categoryColumn), std::nullopt, true, {}));
    }

    // A text file that happens to be picked (one line, or one column, with nothing that reads as a
    // statement row) is not an empty statement; a header row naming a date column is one.
    if (statement.transactions.empty()) {
        const std::size_t width = std::max_element(grid.begin(), grid.end(), [](const auto& a, const auto& b) {
                                      return a.size() < b.size();
                                  })->size();
        bool namesDate = false;
        if (t.hasHeaderRow) {
            namesDate = findColumn(headersOf(grid.front()), kDateHeaders).has_value();
        }
        if ((grid.size() == 1 || width == 1) && !namesDate)
            throw LedraError::importParsingFailed(QStringLiteral(
                "This file does not look like a bank statement: it has no rows with a date and an amount."));
    }
    return statement;
}

} // namespace ledra::CSVParser
