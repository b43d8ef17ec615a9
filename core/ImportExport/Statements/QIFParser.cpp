#include "ImportExport/Statements/QIFParser.h"

#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
#include "ImportExport/Statements/StatementText.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraError.h"

#include <algorithm>
#include <array>

namespace ledra::QIFParser {

namespace {

QStringView trimmedOfSpacesAndTabs(QStringView text) {
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

bool isAcceptedSection(const QString& type) {
    const QString lower = type.toLower();
    return lower == u"bank" || lower == u"ccard" || lower == u"cash" || lower == u"oth a" || lower == u"oth l";
}

// "Auto:Fuel" becomes "Auto : Fuel", the full-name form of categories everywhere else.
QString normalizeQIFCategory(QStringView text) {
    if (!text.contains(u':'))
        return trimmedOfSpacesAndTabs(text).toString();
    QStringList parts;
    for (const QStringView part : text.split(u':', Qt::SkipEmptyParts))
        if (const QStringView trimmed = trimmedOfSpacesAndTabs(part); !trimmed.isEmpty())
            parts.append(trimmed.toString());
    return parts.join(QStringLiteral(" : "));
}

// The text after a "/" in an L or S line names a class, not a category. "L/Business" therefore
// has no category at all.
QStringView withoutClass(QStringView value) {
    const qsizetype slash = value.indexOf(u'/');
    return slash < 0 ? value : value.first(slash);
}

// The three parts of a QIF date, as its reader sees them: split at "/", "'" and "-" (and "."
// when asked), with every space dropped first, so "12/31' 5" is 12, 31 and 5. Anything but three
// parts is none.
struct QIFDateParts {
    std::array<std::array<QChar, 20>, 3> chars{};
    std::array<qsizetype, 3> lengths{};
    [[nodiscard]] QStringView operator[](std::size_t i) const { return QStringView(chars[i].data(), lengths[i]); }
};

std::optional<QIFDateParts> qifDateParts(QStringView text, bool dotSeparates) {
    text = text.trimmed();
    QIFDateParts parts;
    std::size_t part = 0;
    bool separated = false;
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        if (c == u'/' || c == u'\'' || c == u'-' || (dotSeparates && c == u'.')) {
            separated = separated || parts.lengths[part] > 0;
            continue;
        }
        if (separated) {
            if (part == 2)
                return std::nullopt;
            ++part;
            separated = false;
        }
        // Longer than any number of days, months or years.
        if (parts.lengths[part] == qsizetype(parts.chars[part].size()))
            return std::nullopt;
        parts.chars[part][std::size_t(parts.lengths[part]++)] = c;
    }
    if (part == 2 && parts.lengths[2] > 0)
        return parts;
    return std::nullopt;
}

// How the file writes its amounts: with a decimal point, its commas grouping the thousands
// ("-1,150.00"), or with a decimal comma, its points grouping them ("-1.150,00", "-87,45").
enum class NumberForm { decimalPoint, decimalComma };

std::optional<MoneyAmount> amountIn(QStringView value, NumberForm form) {
    if (form == NumberForm::decimalPoint)
        return MoneyAmount::parsing(value);
    return CSVParser::readAmount(value, CSVParser::NumberStyle{true});
}

struct Record {
    // The last D line as written; read once the file's date order is known.
    std::optional<QString> dateText;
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
    // From the first split line on, a D line belongs to a split and leaves the date alone.
    bool inSplits = false;
    std::optional<QString> splitCategory;
    std::optional<QString> splitMemo;
    std::optional<QString> splitTransfer;
};

// "[Savings]" names an account; "[]" names none.
std::optional<QString> bracketedAccount(QStringView target) {
    if (target.size() < 2 || !target.startsWith(u'[') || !target.endsWith(u']'))
        return std::nullopt;
    const QStringView account = trimmedOfSpacesAndTabs(target.sliced(1, target.size() - 2));
    return account.isEmpty() ? std::nullopt : std::optional<QString>(account.toString());
}

bool isBracketed(QStringView target) { return target.size() >= 2 && target.startsWith(u'[') && target.endsWith(u']'); }

void applyField(Record& record, QChar code, QStringView value, NumberForm form) {
    record.started = true;
    switch (code.unicode()) {
    case u'D':
        if (!record.inSplits)
            record.dateText = value.toString();
        break;
    case u'T':
    case u'U':
        if (!record.amount)
            record.amount = amountIn(value, form);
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
        const QStringView target = withoutClass(value);
        // "--Split--" is how some programs mark a split transaction in the category line.
        if (trimmedOfSpacesAndTabs(target) == u"--Split--")
            break;
        if (isBracketed(target)) {
            if (std::optional<QString> account = bracketedAccount(target))
                record.transferAccount = std::move(account);
        } else if (QString category = normalizeQIFCategory(target); !category.isEmpty()) {
            record.category = std::move(category);
        }
        break;
    }
    case u'S': {
        record.inSplits = true;
        const QStringView target = withoutClass(value);
        record.splitTransfer = bracketedAccount(target);
        QString category = isBracketed(target) ? QString() : normalizeQIFCategory(target);
        record.splitCategory = category.isEmpty() ? std::nullopt : std::optional<QString>(std::move(category));
        record.splitMemo.reset();
        break;
    }
    case u'E':
        record.splitMemo = nilIfBlank(value.toString());
        break;
    case u'$':
        record.inSplits = true;
        if (const auto amount = amountIn(value, form))
            record.splits.push_back(ImportedSplit{record.splitCategory, record.splitMemo, *amount, record.splitTransfer});
        record.splitCategory.reset();
        record.splitMemo.reset();
        record.splitTransfer.reset();
        break;
    default:
        break;
    }
}

ImportedTransaction build(Record& record, const LocalDate& date) {
    const std::optional<QString> memo = nilIfBlank(record.memo);
    QString payee = record.payee.value_or(QString()).trimmed();
    if (payee.isEmpty())
        payee = memo.value_or(QStringLiteral("QIF Transaction"));
    // Splits that all move the money to one other account are that transfer, written long-hand.
    if (!record.transferAccount && !record.splits.empty() &&
        std::all_of(record.splits.begin(), record.splits.end(), [&](const ImportedSplit& split) {
            return split.transferAccountName && !split.categoryName &&
                   split.transferAccountName->compare(*record.splits.front().transferAccountName,
                                                      Qt::CaseInsensitive) == 0;
        })) {
        record.transferAccount = record.splits.front().transferAccountName;
        record.splits.clear();
    }
    const bool isTransfer = record.transferAccount.has_value();
    return ImportedTransaction::make(date, nilIfBlank(record.number), std::move(payee), memo, *record.amount,
                                     isTransfer ? TransactionKind::transfer
                                                : ImportedTransaction::defaultKind(*record.amount, std::nullopt),
                                     std::nullopt, isTransfer ? std::nullopt : std::move(record.category),
                                     std::move(record.transferAccount), record.cleared, std::move(record.splits));
}

// What one account's block (or the whole file, when it names no account) yielded.
struct Group {
    std::optional<QString> account;
    std::vector<ImportedTransaction> transactions;
    std::vector<QString> warnings;
};

struct Scan {
    std::vector<Group> groups;
    std::int64_t investmentRecords = 0;
    bool sawTypeHeader = false;
};

// Calls `onLine` with every line that belongs to the file's records and headers, in order:
// empty lines and, when the file has a "!" header at all, the comment lines before the first one
// are passed over.
template <class F> void forEachLine(QStringView all, F&& onLine) {
    qsizetype start = 0;
    if (!all.startsWith(u'!'))
        if (const qsizetype header = all.indexOf(u"\n!"); header >= 0)
            start = header + 1;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        const QStringView line = all.sliced(start, end - start);
        start = end + 1;
        if (!line.isEmpty())
            onLine(line);
    }
}

// "-87,45", "1.150,00": a comma with exactly two digits after it ends the amount.
bool endsInDecimalComma(QStringView value) {
    return value.size() >= 3 && value[value.size() - 3] == u',' && value[value.size() - 2].isDigit() &&
           value.back().isDigit();
}

// The file's number form, decided over all its T, U and $ amounts: the decimal comma where some
// amount ends in one and every amount reads so (its points grouping threes), unless fewer
// records' splits then add up to their totals than with the decimal point. Where no amount ends so
// ("-1.150"), the splits decide, and the decimal point stays where they do not.
NumberForm numberFormOf(const QString& text) {
    bool commaWritten = false;
    bool commaReadsAll = true;
    std::size_t pointSums = 0;
    std::size_t commaSums = 0;
    std::optional<QStringView> total;
    std::vector<QStringView> splits;
    const auto addsUp = [&](NumberForm form) {
        const std::optional<MoneyAmount> whole = amountIn(*total, form);
        if (!whole)
            return false;
        __int128 sum = 0;
        for (const QStringView split : splits) {
            const std::optional<MoneyAmount> part = amountIn(split, form);
            if (!part)
                return false;
            sum += part->rawValue();
        }
        return sum == whole->rawValue();
    };
    const auto endRecord = [&] {
        if (total && !splits.empty()) {
            pointSums += addsUp(NumberForm::decimalPoint) ? 1 : 0;
            commaSums += addsUp(NumberForm::decimalComma) ? 1 : 0;
        }
        total.reset();
        splits.clear();
    };
    forEachLine(text, [&](QStringView line) {
        if (line.front() == u'!' || line == u"^") {
            endRecord();
            return;
        }
        const QChar code = line.front();
        if (code != u'T' && code != u'U' && code != u'$')
            return;
        const QStringView value = trimmedOfSpacesAndTabs(line.sliced(1));
        const bool readsWithPoint = amountIn(value, NumberForm::decimalPoint).has_value();
        const bool readsWithComma = amountIn(value, NumberForm::decimalComma).has_value();
        // A line that is no amount either way ("TBank" in an account list) says nothing.
        if (!readsWithPoint && !readsWithComma)
            return;
        commaWritten = commaWritten || endsInDecimalComma(value);
        commaReadsAll = commaReadsAll && readsWithComma;
        if (code == u'$')
            splits.push_back(value);
        else if (!total)
            total = value;
    });
    endRecord();
    if (!commaReadsAll || commaSums < pointSums)
        return NumberForm::decimalPoint;
    return commaWritten || commaSums > pointSums ? NumberForm::decimalComma : NumberForm::decimalPoint;
}

Scan scan(const QString& text, DateOrder order) {
    const NumberForm form = numberFormOf(text);
    Scan result;
    QString section = QStringLiteral("Bank");
    std::optional<QString> currentAccount;
    Record record;

    const auto groupFor = [&](const std::optional<QString>& account) -> Group& {
        for (Group& group : result.groups)
            if (group.account == account)
                return group;
        result.groups.push_back(Group{account, {}, {}});
        return result.groups.back();
    };
    const auto finish = [&] {
        if (record.started) {
            const QString lower = section.toLower();
            if (isAcceptedSection(section)) {
                Group& group = groupFor(currentAccount);
                const std::optional<LocalDate> date =
                    record.dateText ? parseQIFDate(*record.dateText, order) : std::nullopt;
                if (date && record.amount)
                    group.transactions.push_back(build(record, *date));
                else
                    group.warnings.push_back(QStringLiteral("Skipped incomplete QIF record (missing date or amount)."));
            } else if (lower == u"invst") {
                ++result.investmentRecords;
            } else if (lower == u"account") {
                // An account block names the account whose records follow (its N line).
                if (std::optional<QString> name = nilIfBlank(record.number))
                    currentAccount = name->trimmed();
            }
        }
        record = Record();
    };

    forEachLine(text, [&](QStringView line) {
        if (line.front() == u'!') {
            finish();
            const QStringView header = trimmedOfSpacesAndTabs(line.sliced(1));
            const bool isType = header.startsWith(u"type:", Qt::CaseInsensitive);
            result.sawTypeHeader = result.sawTypeHeader || isType;
            section = isType ? header.sliced(5).trimmed().toString() : header.toString();
        } else if (line == u"^") {
            finish();
        } else {
            applyField(record, line.front(), trimmedOfSpacesAndTabs(line.sliced(1)), form);
        }
    });
    finish();
    return result;
}

} // namespace

namespace {

DateOrder dateOrderOf(const QString& text) {
    bool onlyDayFirst = false;
    bool onlyMonthFirst = false;
    forEachLine(text, [&](QStringView line) {
        if (line.front() != u'D')
            return;
        const std::optional<QIFDateParts> parts = qifDateParts(line.sliced(1), true);
        if (!parts || (*parts)[0].size() == 4)
            return;
        const auto first = StatementText::parseDatePart((*parts)[0]);
        const auto second = StatementText::parseDatePart((*parts)[1]);
        if (!first || !second)
            return;
        if (*first > 12 && *first <= 31 && *second >= 1 && *second <= 12)
            onlyDayFirst = true;
        if (*second > 12 && *second <= 31 && *first >= 1 && *first <= 12)
            onlyMonthFirst = true;
    });
    return onlyDayFirst && !onlyMonthFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
}

} // namespace

DateOrder detectDateOrder(QByteArrayView bytes) {
    return dateOrderOf(StatementText::normalized(StatementText::decode(bytes)));
}

std::vector<QString> accountNames(QByteArrayView bytes) {
    std::vector<QString> names;
    for (AccountStatement& account : parseAccounts(bytes))
        names.push_back(std::move(account.account));
    return names;
}

std::vector<AccountStatement> parseAccounts(QByteArrayView bytes, std::optional<DateOrder> order) {
    if (bytes.size() > StatementText::kMaxStatementFileBytes)
        return {}; // parse() refuses it with its reason
    const QString text = StatementText::normalized(StatementText::decode(bytes));
    Scan scanned = scan(text, order ? *order : dateOrderOf(text));
    std::vector<AccountStatement> accounts;
    for (Group& group : scanned.groups) {
        // An account of the file is one with records of its own, also when none of them could be
        // read: its lines are then warned about, not put down to another account.
        if (!group.account || (group.transactions.empty() && group.warnings.empty()))
            continue;
        AccountStatement account;
        account.account = std::move(*group.account);
        account.statement.format = StatementFormat::qif;
        account.statement.transactions = std::move(group.transactions);
        account.statement.warnings = std::move(group.warnings);
        if (scanned.investmentRecords > 0)
            account.statement.warnings.push_back(
                StatementText::investmentActivityNotImported(scanned.investmentRecords));
        accounts.push_back(std::move(account));
    }
    return accounts;
}

ParsedStatement parse(QByteArrayView bytes, std::optional<DateOrder> order, const std::optional<QString>& accountName) {
    StatementText::refuseOversizedFile(bytes);
    const QString text = StatementText::normalized(StatementText::decode(bytes));
    Scan scanned = scan(text, order ? *order : dateOrderOf(text));

    ParsedStatement statement;
    statement.format = StatementFormat::qif;
    const auto hasLines = [](const Group& group) { return !group.transactions.empty(); };
    const std::size_t withLines = std::size_t(std::count_if(scanned.groups.begin(), scanned.groups.end(), hasLines));

    std::optional<std::size_t> chosen;
    if (accountName) {
        const QString wanted = accountName->trimmed();
        for (std::size_t i = 0; i < scanned.groups.size() && !chosen; ++i)
            if (scanned.groups[i].account == wanted)
                chosen = i;
        if (!chosen)
            throw LedraError::importParsingFailed(
                QStringLiteral("File does not contain transactions for account %1.").arg(wanted));
    } else if (!scanned.groups.empty()) {
        const auto first = std::find_if(scanned.groups.begin(), scanned.groups.end(), hasLines);
        chosen = std::size_t((first == scanned.groups.end() ? scanned.groups.begin() : first) - scanned.groups.begin());
    }

    if (chosen) {
        Group& group = scanned.groups[*chosen];
        // A caller that names the account knows of the others and offers them itself.
        if (withLines > 1 && !accountName)
            statement.warnings.push_back(
                group.account ? QStringLiteral("This file holds transactions of %1 accounts; only those of account %2 "
                                               "were read.")
                                    .arg(withLines)
                                    .arg(*group.account)
                              : QStringLiteral("This file holds transactions of %1 accounts; only those of the first "
                                               "were read.")
                                    .arg(withLines));
        statement.transactions = std::move(group.transactions);
        for (QString& warning : group.warnings)
            statement.warnings.push_back(std::move(warning));
    }
    if (scanned.investmentRecords > 0) {
        if (withLines == 0)
            throw LedraError::importParsingFailed(StatementText::onlyInvestmentActivity(scanned.investmentRecords));
        statement.warnings.push_back(StatementText::investmentActivityNotImported(scanned.investmentRecords));
    }

    // The header is matched in any letter case: "!type:bank" is a QIF file with no records, not
    // an unreadable one.
    if (statement.transactions.empty() && !scanned.sawTypeHeader)
        throw LedraError::importParsingFailed(QStringLiteral("No valid QIF transactions found in file."));
    return statement;
}

std::optional<LocalDate> parseQIFDate(QStringView input, DateOrder order) {
    const std::optional<QIFDateParts> found = qifDateParts(input, order == DateOrder::dayFirst);
    if (!found)
        return std::nullopt;
    const QIFDateParts& parts = *found;
    const auto a = StatementText::parseDatePart(parts[0]);
    const auto b = StatementText::parseDatePart(parts[1]);
    const auto c = StatementText::parseDatePart(parts[2]);
    if (!a || !b || !c)
        return std::nullopt;
    const auto date = [](std::int64_t year, std::int64_t month, std::int64_t day) -> std::optional<LocalDate> {
        if (!StatementText::isStatementDate(year, month, day))
            return std::nullopt;
        return LocalDate(year, month, day);
    };
    if (parts[0].size() == 4)
        return date(*a, *b, *c);
    if (order == DateOrder::dayFirst)
        return date(StatementText::expandedYear(*c), *b, *a);
    return date(StatementText::expandedYear(*c), *a, *b);
}

} // namespace ledra::QIFParser
