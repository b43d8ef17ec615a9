#include "ImportExport/CSVParser.h"

#include "ImportExport/StatementText.h"
#include "Models/ImportedTransaction.h"
#include "Models/RecordSupport.h"
#include "Persistence/LedraError.h"

#include <algorithm>
#include <limits>

namespace ledra::CSVParser {

namespace {

QString trimmedOfSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return (start == 0 && end == text.size()) ? text : text.sliced(start, end - start);
}

constexpr QStringView kDateHeaders[] = {
    u"trans. date", u"trans date", u"transaction date", u"posting date", u"post date", u"date", u"posted"};
constexpr QStringView kPayeeHeaders[] = {u"payee", u"description", u"merchant", u"name", u"original description"};
constexpr QStringView kMemoHeaders[] = {u"memo", u"notes", u"details", u"extended details"};
constexpr QStringView kAmountHeaders[] = {u"amount", u"transaction amount", u"amount ($)", u"amount (usd)", u"amt",
                                          u"net"};
constexpr QStringView kDebitHeaders[] = {u"debit", u"outflow", u"withdrawal", u"charge", u"payment"};
constexpr QStringView kCreditHeaders[] = {u"credit", u"inflow", u"deposit"};
constexpr QStringView kNumberHeaders[] = {u"check", u"check number", u"ref", u"reference", u"number"};
constexpr QStringView kCategoryHeaders[] = {u"category", u"type"};

// Exact names win over contained ones, and a synonym earlier in the list over a column further
// left.
template <std::size_t N>
std::optional<std::int64_t> findColumn(const QStringList& headers, const QStringView (&synonyms)[N]) {
    for (const QStringView synonym : synonyms)
        for (qsizetype i = 0; i < headers.size(); ++i)
            if (headers[i] == synonym)
                return i;
    for (const QStringView synonym : synonyms)
        for (qsizetype i = 0; i < headers.size(); ++i)
            if (headers[i].contains(synonym))
                return i;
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

// The signed amount of a row: its amount column, or else credit (money in) less debit (money
// out) by magnitude, whatever signs the file gave them. A zero debit with a zero or missing credit
// is no amount, so empty rows of a two-column file are reported rather than imported as zero.
std::optional<MoneyAmount> rowAmount(const QStringList& row, const CSVImportTemplate& t) {
    if (const QString* amount = cell(row, t.amountColumn))
        return MoneyAmount::parsing(*amount);
    const QString* debitText = cell(row, t.debitColumn);
    const MoneyAmount debit =
        (debitText ? MoneyAmount::parsing(*debitText) : std::nullopt).value_or(MoneyAmount::zero()).magnitude();
    const QString* creditText = cell(row, t.creditColumn);
    const std::optional<MoneyAmount> credit = creditText ? MoneyAmount::parsing(*creditText) : std::nullopt;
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
    QStringList headers;
    headers.reserve(first.size());
    for (const QString& field : first)
        headers.append(field.toLower().trimmed());
    const std::int64_t width = headers.size();

    t.dateColumn = findColumn(headers, kDateHeaders).value_or(0);
    t.payeeColumn = findColumn(headers, kPayeeHeaders).value_or(width == 1 ? 0 : 1);
    if (const auto memo = findColumn(headers, kMemoHeaders); memo && *memo != t.payeeColumn)
        t.memoColumn = memo;

    const auto amount = findColumn(headers, kAmountHeaders);
    const auto debit = findColumn(headers, kDebitHeaders);
    const auto credit = findColumn(headers, kCreditHeaders);
    if (amount) {
        t.amountColumn = amount;
    } else if (debit || credit) {
        t.amountColumn = std::nullopt;
        t.debitColumn = debit;
        t.creditColumn = credit;
    } else {
        t.amountColumn = width < 3 ? width - 1 : 2;
    }
    t.numberColumn = findColumn(headers, kNumberHeaders);
    t.categoryColumn = findColumn(headers, kCategoryHeaders);
    t.hasHeaderRow = !parseDate(first[qsizetype(t.dateColumn)], u"auto");
    return t;
}

std::optional<LocalDate> parseDate(QStringView text, QStringView format) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype cut = 0;
    while (cut < text.size() && text[cut] != u' ' && text[cut] != u'T')
        ++cut;
    const QStringView dateText = text.first(cut);

    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= dateText.size(); ++i)
        if (i == dateText.size() || dateText[i] == u'/' || dateText[i] == u'-') {
            if (i > start)
                parts.append(dateText.sliced(start, i - start));
            start = i + 1;
        }
    if (parts.size() != 3)
        return std::nullopt;
    const auto a = StatementText::parseDatePart(parts[0]);
    const auto b = StatementText::parseDatePart(parts[1]);
    const auto c = StatementText::parseDatePart(parts[2]);
    const auto valid = [](std::int64_t month, std::int64_t day) {
        return month >= 1 && month <= 12 && day >= 1 && day <= 31;
    };

    if (format == u"dd/MM/yyyy" || format == u"dd-MM-yyyy") {
        if (!a || !b || !c || !valid(*b, *a))
            return std::nullopt;
        return LocalDate(StatementText::expandedYear(*c), *b, *a);
    }

    // ISO only when the first part is a four-digit year: "03/05/24" must not become year 3.
    const bool fourDigitYear = parts[0].size() == 4 && std::all_of(parts[0].begin(), parts[0].end(),
                                                                   [](QChar d) { return d >= u'0' && d <= u'9'; });
    if (fourDigitYear) {
        QString iso = dateText.toString();
        iso.replace(u'/', u'-');
        if (const auto date = LocalDate::fromIsoString(iso))
            return date;
    }
    if (!a || !b || !c)
        return std::nullopt;
    if (parts[0].size() == 4 && valid(*b, *c))
        return LocalDate(*a, *b, *c);
    if (!valid(*a, *b))
        return std::nullopt;
    return LocalDate(StatementText::expandedYear(*c), *a, *b);
}

ParsedStatement parse(QByteArrayView bytes, const CSVImportTemplate& t) {
    const QChar delimiter = t.delimiter.isEmpty() ? QChar(u',') : t.delimiter.front();
    const std::vector<QStringList> grid = parseGrid(StatementText::decode(bytes), delimiter);
    if (grid.empty())
        throw LedraError::importParsingFailed(QStringLiteral("CSV file is empty."));

    ParsedStatement statement;
    statement.format = StatementFormat::csv;
    for (std::size_t index = t.hasHeaderRow ? 1 : 0; index < grid.size(); ++index) {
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

        std::optional<MoneyAmount> amount = rowAmount(row, t);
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
    return statement;
}

} // namespace ledra::CSVParser
