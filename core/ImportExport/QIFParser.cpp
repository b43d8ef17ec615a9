/*
 * Reads QIF bytes into a statement of transactions and warnings. The text is decoded, then walked
 * line by line: a field line updates the current record, while "^", a "!" header or the end of the
 * text closes it. Closing a record checks its section, its date and its amount, then builds a
 * transaction or adds a warning. Splits gather over several lines inside the record before they
 * are stored. An exception is thrown only when no transaction was read and the text has no
 * "!Type:" header.
 */
#include "ImportExport/QIFParser.h"

#include "ImportExport/StatementText.h"
#include "Models/ImportedTransaction.h"
#include "Models/RecordSupport.h"
#include "Persistence/LedraError.h"

namespace ledra::QIFParser {

namespace {

// Returns a view into the same characters, so the underlying text must outlive the result.
QStringView trimmedOfSpacesAndTabs(QStringView text) {
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// The match is exact apart from letter case. Records under any other section are read but dropped
// without a warning.
bool isAcceptedSection(const QString& type) {
    const QString lower = type.toLower();
    return lower == u"bank" || lower == u"ccard" || lower == u"cash" || lower == u"oth a" || lower == u"oth l";
}

// "Auto:Fuel" becomes "Auto : Fuel", the full-name form of categories everywhere else.
QString normalizeQIFCategory(QStringView text) {
    // Empty and blank levels vanish: "Auto: :Fuel" gives "Auto : Fuel", and ":" gives an empty
    // string, which callers treat as no category.
    QStringList parts;
    for (const QStringView part : text.split(u':', Qt::SkipEmptyParts))
        if (const QStringView trimmed = trimmedOfSpacesAndTabs(part); !trimmed.isEmpty())
            parts.append(trimmed.toString());
    return parts.join(QStringLiteral(" : "));
}

// The text after a "/" in an L or S line names a class, not a category. "L/Business" therefore
// has no category at all.
QStringView withoutClass(QStringView value) {
    // Everything from the first slash on is cut, so "Auto:Fuel/Business" leaves "Auto:Fuel".
    const qsizetype slash = value.indexOf(u'/');
    return slash < 0 ? value : value.first(slash);
}

// Holds the fields of one record while its lines are read. Date and amount must both be present
// before build may be called.
struct Record {
    std::optional<LocalDate> date;
    std::optional<MoneyAmount> amount;
    std::optional<QString> payee;
    std::optional<QString> memo;
    std::optional<QString> number;
    std::optional<QString> category;
    std::optional<QString> transferAccount;
    bool cleared = false;
    std::vector<ImportedSplit> splits;
    // Whether any field line has been read since the last record ended.
    bool started = false;
    // The category and memo of the split being read wait here until its "$" line arrives.
    std::optional<QString> splitCategory;
    std::optional<QString> splitMemo;
};

void applyField(Record& record, QChar code, QStringView value) {
    // Set even for codes that are not handled, so a record made only of those is reported as
    // incomplete rather than passed over.
    record.started = true;
    switch (code.unicode()) {
    case u'D':
        record.date = parseQIFDate(value);
        break;
    case u'T':
    case u'U':
        // T and U both carry the total, and the first that parses wins. An unreadable T leaves the
        // amount unset, so a following U can still fill it.
        if (!record.amount)
            record.amount = MoneyAmount::parsing(value);
        break;
    case u'P':
        record.payee = value.toString();
        break;
    case u'M':
        record.memo = value.toString();
        break;
    case u'N':
        record.number = value.toString();
        break;
    case u'C': {
        const QString flag = value.toString().toLower();
        record.cleared = flag == u"*" || flag == u"c" || flag == u"x" || flag == u"r";
        break;
    }
    case u'L': {
        // The class is cut before the brackets are tested, so "[Savings]/Home" is still seen as a
        // transfer to Savings.
        const QStringView target = withoutClass(value);
        if (target.size() >= 2 && target.startsWith(u'[') && target.endsWith(u']')) {
            // "[]" names no account, so it leaves the record as it was.
            if (const QStringView account = trimmedOfSpacesAndTabs(target.sliced(1, target.size() - 2));
                !account.isEmpty())
                record.transferAccount = account.toString();
        } else if (QString category = normalizeQIFCategory(target); !category.isEmpty()) {
            record.category = std::move(category);
        }
        break;
    }
    case u'S': {
        QString category = normalizeQIFCategory(withoutClass(value));
        record.splitCategory = category.isEmpty() ? std::nullopt : std::optional<QString>(std::move(category));
        // A new S line drops any memo left from a split that never got its amount, so it cannot
        // attach to this one.
        record.splitMemo.reset();
        break;
    }
    case u'E':
        record.splitMemo = nilIfBlank(value.toString());
        break;
    case u'$':
        // An unreadable amount loses the split, but the pending category and memo are cleared
        // either way. A "$" without an S line before it gives a split with no category.
        if (const auto amount = MoneyAmount::parsing(value))
            record.splits.push_back(ImportedSplit{record.splitCategory, record.splitMemo, *amount});
        record.splitCategory.reset();
        record.splitMemo.reset();
        break;
    default:
        break;
    }
}

// Reads date and amount without checking them and moves values out of the record, so the caller
// must test both first and reset the record afterwards.
ImportedTransaction build(Record& record) {
    const std::optional<QString> memo = nilIfBlank(record.memo);
    QString payee = record.payee.value_or(QString()).trimmed();
    // The memo stands in for a blank payee, and a fixed text for a blank memo. The memo itself is
    // still passed on.
    if (payee.isEmpty())
        payee = memo.value_or(QStringLiteral("QIF Transaction"));
    // A bracketed account makes the record a transfer whatever the sign of its amount, and any
    // category read for it is discarded.
    const bool isTransfer = record.transferAccount.has_value();
    return ImportedTransaction::make(*record.date, nilIfBlank(record.number), std::move(payee), memo, *record.amount,
                                     isTransfer ? TransactionKind::transfer
                                                : ImportedTransaction::defaultKind(*record.amount, std::nullopt),
                                     std::nullopt, isTransfer ? std::nullopt : std::move(record.category),
                                     std::move(record.transferAccount), record.cleared, std::move(record.splits));
}

} // namespace

ParsedStatement parse(QByteArrayView bytes) {
    const QString text = StatementText::normalized(StatementText::decode(bytes));
    ParsedStatement statement;
    statement.format = StatementFormat::qif;
    // Records that come before any header count as bank records.
    QString section = QStringLiteral("Bank");
    Record record;

    // Closes the current record. One with no field lines, as after two "^" in a row, leaves no
    // trace.
    const auto finish = [&] {
        if (record.started && isAcceptedSection(section)) {
            if (record.date && record.amount)
                statement.transactions.push_back(build(record));
            else
                statement.warnings.push_back(QStringLiteral("Skipped incomplete QIF record (missing date or amount)."));
        }
        // The reset happens on every path, so fields of a skipped record cannot leak into the
        // next.
        record = Record();
    };

    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        // The last line may lack its line break. The start then moves one past the end, which the
        // loop condition handles.
        if (end < 0)
            end = all.size();
        const QStringView line = all.sliced(start, end - start);
        start = end + 1;
        if (line.isEmpty())
            continue;
        if (line.front() == u'!') {
            // The open record must be closed before the section changes, since it belongs to the
            // old one.
            finish();
            const QStringView header = trimmedOfSpacesAndTabs(line.sliced(1));
            // "!Type:Bank" gives "Bank". Another header, such as "!Account", becomes the section
            // under its own name, so its records are ignored until an accepted type follows.
            section = header.startsWith(u"type:", Qt::CaseInsensitive) ? header.sliced(5).trimmed().toString()
                                                                       : header.toString();
        } else if (line == u"^") {
            finish();
        } else {
            applyField(record, line.front(), trimmedOfSpacesAndTabs(line.sliced(1)));
        }
    }
    // A file may end without a final "^", and its last record still counts.
    finish();

    // The header is matched in any letter case: "!type:bank" is a QIF file with no records, not
    // an unreadable one.
    if (statement.transactions.empty() && !text.contains(u"!type:", Qt::CaseInsensitive))
        throw LedraError::importParsingFailed(QStringLiteral("No valid QIF transactions found in file."));
    return statement;
}

std::optional<LocalDate> parseQIFDate(QStringView input) {
    QString text = input.trimmed().toString();
    // QIF dates may put an apostrophe before the year and pad with spaces. "1/ 5'24" becomes
    // "1/5/24" and splits into 1, 5 and 24.
    text.replace(u'\'', u'/');
    text.replace(u'-', u'/');
    text.remove(u' ');
    const QList<QStringView> parts = QStringView(text).split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    const auto a = StatementText::parseDatePart(parts[0]);
    const auto b = StatementText::parseDatePart(parts[1]);
    const auto c = StatementText::parseDatePart(parts[2]);
    if (!a || !b || !c)
        return std::nullopt;
    const auto valid = [](std::int64_t month, std::int64_t day) {
        return month >= 1 && month <= 12 && day >= 1 && day <= 31;
    };
    // Four characters in the first part mean year first, so "2024-01-15" is read as year, month,
    // day. Anything else is month first: "03/04/2024" is 4 March, and "15/1/2024" is rejected
    // because 15 is no month.
    if (parts[0].size() == 4)
        return valid(*b, *c) ? std::optional<LocalDate>(LocalDate(*a, *b, *c)) : std::nullopt;
    if (!valid(*a, *b))
        return std::nullopt;
    return LocalDate(StatementText::expandedYear(*c), *a, *b);
}

} // namespace ledra::QIFParser
