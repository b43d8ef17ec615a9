#include "ImportExport/Statements/OFXParser.h"

#include "ImportExport/Statements/StatementText.h"
#include "Models/Import/ImportedTransaction.h"
#include "Persistence/LedraError.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ledra::OFXParser {

namespace {

// The elements the reader looks at; every other tag is skipped. The three statement aggregates
// (bank, card, investment) each start the statement of one account.
enum class Tag {
    ofx,
    stmtrs,
    ccstmtrs,
    invstmtrs,
    stmttrn,
    ledgerbal,
    curdef,
    acctid,
    balamt,
    dtasof,
    dtposted,
    trnamt,
    trntype,
    fitid,
    name,
    memo,
    checknum,
    refnum,
    // The aggregates of investment activity (INVTRANLIST), each one transaction; their cash side
    // (INVBANKTRAN) holds ordinary STMTTRN blocks, which are read.
    investmentTransaction,
    // The bank's answer to a transfer the user asked it to make (INTRARS, INTERRS), which restates
    // the transfer but is no statement line.
    transferResponse,
    unknown,
};

struct TagName {
    const char* text;
    Tag tag;
};

constexpr TagName kTags[] = {
    {"OFX", Tag::ofx},           {"STMTRS", Tag::stmtrs},
    {"CCSTMTRS", Tag::ccstmtrs}, {"INVSTMTRS", Tag::invstmtrs},
    {"STMTTRN", Tag::stmttrn},   {"LEDGERBAL", Tag::ledgerbal},
    {"CURDEF", Tag::curdef},     {"ACCTID", Tag::acctid},
    {"BALAMT", Tag::balamt},     {"DTASOF", Tag::dtasof},
    {"DTPOSTED", Tag::dtposted}, {"TRNAMT", Tag::trnamt},
    {"TRNTYPE", Tag::trntype},   {"FITID", Tag::fitid},
    {"NAME", Tag::name},         {"MEMO", Tag::memo},
    {"CHECKNUM", Tag::checknum}, {"REFNUM", Tag::refnum},
    {"BUYDEBT", Tag::investmentTransaction},    {"BUYMF", Tag::investmentTransaction},
    {"BUYOPT", Tag::investmentTransaction},     {"BUYOTHER", Tag::investmentTransaction},
    {"BUYSTOCK", Tag::investmentTransaction},   {"CLOSUREOPT", Tag::investmentTransaction},
    {"INCOME", Tag::investmentTransaction},     {"INVEXPENSE", Tag::investmentTransaction},
    {"JRNLFUND", Tag::investmentTransaction},   {"JRNLSEC", Tag::investmentTransaction},
    {"MARGININTEREST", Tag::investmentTransaction}, {"REINVEST", Tag::investmentTransaction},
    {"RETOFCAP", Tag::investmentTransaction},   {"SELLDEBT", Tag::investmentTransaction},
    {"SELLMF", Tag::investmentTransaction},     {"SELLOPT", Tag::investmentTransaction},
    {"SELLOTHER", Tag::investmentTransaction},  {"SELLSTOCK", Tag::investmentTransaction},
    {"SPLIT", Tag::investmentTransaction},      {"TRANSFER", Tag::investmentTransaction},
    {"INTRARS", Tag::transferResponse},         {"INTERRS", Tag::transferResponse},
};
constexpr qsizetype kLongestTag = 15;

// A name of up to fifteen characters packed into two integers, so that looking a tag up costs a
// few integer comparisons whatever the file holds.
struct TagKey {
    std::uint64_t head = 0; // the first eight characters
    std::uint64_t tail = 0; // the next seven characters and the length
    friend constexpr bool operator==(const TagKey&, const TagKey&) = default;
};

constexpr char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

constexpr TagKey tagKey(const char* name, qsizetype length) {
    TagKey key;
    for (qsizetype i = 0; i < length && i < 8; ++i)
        key.head |= std::uint64_t(static_cast<unsigned char>(upperAscii(name[i]))) << (8 * i);
    for (qsizetype i = 8; i < length && i < kLongestTag; ++i)
        key.tail |= std::uint64_t(static_cast<unsigned char>(upperAscii(name[i]))) << (8 * (i - 8));
    key.tail |= std::uint64_t(length) << 56;
    return key;
}

constexpr qsizetype lengthOf(const char* text) {
    qsizetype n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

struct KeyedTag {
    TagKey key;
    Tag tag;
};

// Sorted by name length, so a lookup compares only the names of the tag's own length.
constexpr auto kTagKeys = [] {
    std::array<KeyedTag, std::size(kTags)> keys{};
    std::size_t next = 0;
    for (qsizetype length = 1; length <= kLongestTag; ++length)
        for (const TagName& name : kTags)
            if (lengthOf(name.text) == length)
                keys[next++] = KeyedTag{tagKey(name.text, length), name.tag};
    return keys;
}();

// Where the names of each length start in kTagKeys; the last entry is the end.
constexpr auto kFirstOfLength = [] {
    std::array<std::size_t, kLongestTag + 2> first{};
    std::size_t next = 0;
    for (qsizetype length = 0; length <= kLongestTag + 1; ++length) {
        while (next < kTagKeys.size() && qsizetype(kTagKeys[next].key.tail >> 56) < length)
            ++next;
        first[std::size_t(length)] = next;
    }
    return first;
}();

// Tag names match in any letter case, as OFX readers have always allowed.
Tag lookupTag(const char* name, qsizetype length) {
    if (length == 0 || length > kLongestTag)
        return Tag::unknown;
    const TagKey key = tagKey(name, length);
    for (std::size_t i = kFirstOfLength[std::size_t(length)]; i < kFirstOfLength[std::size_t(length) + 1]; ++i)
        if (kTagKeys[i].key == key)
            return kTagKeys[i].tag;
    return Tag::unknown;
}

enum class Charset { utf8WhereValid, windows1252 };

QByteArrayView trimmedBytes(QByteArrayView v) {
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '"' || v.front() == '\''))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '"' || v.back() == '\''))
        v.chop(1);
    return v;
}

bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool namesWindows1252(QByteArrayView value) {
    value = trimmedBytes(value);
    for (const char* name :
         {"1252", "WINDOWS-1252", "CP1252", "ISO-8859-1", "ISO8859-1", "8859-1", "LATIN1", "LATIN-1"})
        if (equalsIgnoringCase(value, name))
            return true;
    return false;
}

bool namesUtf8(QByteArrayView value) {
    value = trimmedBytes(value);
    return equalsIgnoringCase(value, "UTF-8") || equalsIgnoringCase(value, "UTF8") ||
           equalsIgnoringCase(value, "UNICODE");
}

// The header before the first tag: "KEY:VALUE" lines in 1.x, the XML declaration in 2.x. In 1.x
// ENCODING names the encoding and CHARSET the code page of USASCII files, so UTF-8 wins over a
// CHARSET line.
Charset declaredCharset(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Charset::utf8WhereValid;
    qsizetype start = 0;
    while (start < bytes.size() &&
           (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\n' || bytes[start] == '\r'))
        ++start;
    const QByteArrayView rest = bytes.sliced(start);
    if (rest.size() >= 5 && equalsIgnoringCase(rest.first(5), "<?xml")) {
        const qsizetype end = rest.indexOf(QByteArrayView("?>"));
        const QByteArrayView declaration = rest.first(end < 0 ? rest.size() : end);
        const qsizetype key = declaration.indexOf(QByteArrayView("encoding"));
        if (key < 0)
            return Charset::utf8WhereValid;
        QByteArrayView value = declaration.sliced(key + 8);
        const qsizetype equals = value.indexOf('=');
        if (equals < 0)
            return Charset::utf8WhereValid;
        value = value.sliced(equals + 1);
        while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t'))
            value = value.sliced(1);
        if (value.isEmpty() || (value.front() != '"' && value.front() != '\''))
            return Charset::utf8WhereValid;
        const char quote = value.front();
        value = value.sliced(1);
        const qsizetype close = value.indexOf(quote);
        return namesWindows1252(value.first(close < 0 ? value.size() : close)) ? Charset::windows1252
                                                                               : Charset::utf8WhereValid;
    }

    const qsizetype firstTag = rest.indexOf('<');
    const QByteArrayView header = rest.first(firstTag < 0 ? rest.size() : firstTag);
    QByteArrayView encoding;
    QByteArrayView charset;
    qsizetype lineStart = 0;
    while (lineStart < header.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < header.size() && header[lineEnd] != '\n' && header[lineEnd] != '\r')
            ++lineEnd;
        const QByteArrayView line = header.sliced(lineStart, lineEnd - lineStart);
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            const QByteArrayView key = trimmedBytes(line.first(colon));
            if (equalsIgnoringCase(key, "ENCODING"))
                encoding = line.sliced(colon + 1);
            else if (equalsIgnoringCase(key, "CHARSET"))
                charset = line.sliced(colon + 1);
        }
        lineStart = lineEnd + 1;
    }
    if (namesUtf8(encoding))
        return Charset::utf8WhereValid;
    return namesWindows1252(charset) ? Charset::windows1252 : Charset::utf8WhereValid;
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

QString decodeText(QByteArrayView raw, Charset charset) {
    if (isAscii(raw))
        return QString::fromLatin1(raw);
    if (charset == Charset::utf8WhereValid && raw.isValidUtf8()) {
        QString text = QString::fromUtf8(raw);
        text.remove(QChar(0xFEFF));
        return text;
    }
    return StatementText::decodeWindows1252(raw);
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

std::optional<MoneyAmount> parseOFXAmount(QStringView text) {
    if (text.contains(u',') && !text.contains(u'.')) {
        QString decimalPoint = text.toString();
        decimalPoint.replace(u',', u'.');
        return MoneyAmount::parsing(decimalPoint);
    }
    return MoneyAmount::parsing(text);
}

std::optional<char32_t> referencedCharacter(QStringView name) {
    if (name == u"amp")
        return U'&';
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    if (name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const QStringView digits = name.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return std::nullopt;
    std::uint32_t value = 0; // at most nine digits reach here, which cannot overflow
    for (const QChar c : digits) {
        int digit = -1;
        if (isDigit(c))
            digit = c.unicode() - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + std::uint32_t(digit);
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return char32_t(value);
}

// One pass, so the output of one reference is never read as the start of another.
QString decodeEntities(QString text) {
    qsizetype i = text.indexOf(u'&');
    if (i < 0)
        return text;
    const QStringView view(text);
    // The longest reference, "&#x10FFFF;" or "&#1114111;", ends ten characters after its "&".
    constexpr qsizetype kLongestReference = 11;
    QString out;
    out.reserve(text.size());
    out.append(view.first(i));
    while (i < view.size()) {
        if (view[i] != u'&') {
            qsizetype next = view.indexOf(u'&', i);
            if (next < 0)
                next = view.size();
            out.append(view.sliced(i, next - i));
            i = next;
            continue;
        }
        qsizetype semicolon = -1;
        for (qsizetype k = i + 1; k < view.size() && k - i <= kLongestReference; ++k)
            if (view[k] == u';') {
                semicolon = k;
                break;
            }
        if (semicolon > 0)
            if (const auto character = referencedCharacter(view.sliced(i + 1, semicolon - i - 1))) {
                if (QChar::requiresSurrogates(*character)) {
                    out.append(QChar(QChar::highSurrogate(*character)));
                    out.append(QChar(QChar::lowSurrogate(*character)));
                } else {
                    out.append(QChar(char16_t(*character)));
                }
                i = semicolon + 1;
                continue;
            }
        out.append(u'&');
        ++i;
    }
    return out;
}

// The white space that "\s" stands for before a value; trimming also takes a vertical tab.
bool isWhiteSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isTrimmedByte(char c) { return isWhiteSpaceByte(c) || c == '\v'; }
bool isLineEndByte(char c) { return c == '\n' || c == '\r'; }

// An element's value as it stands in the file, trimmed of ASCII white space. Values are decoded
// only when a transaction is built from them, and dates and amounts are read without making
// text of them at all, so reading a large file allocates little beyond what it returns.
struct Field {
    bool matched = false;
    QByteArrayView raw;
};

// The value as text: decoded, trimmed (also of the white space of other scripts, which only
// decoding reveals) and with entities decoded; none when the element had no value or only
// blank text.
std::optional<QString> fieldText(const Field& field, Charset charset) {
    if (!field.matched || field.raw.isEmpty())
        return std::nullopt;
    QString text = decodeText(field.raw, charset).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return decodeEntities(std::move(text));
}

// Plain ASCII needs no decoding: its characters are its bytes.
bool isPlainAscii(QByteArrayView raw) { return isAscii(raw) && !raw.contains('&'); }

std::optional<LocalDate> fieldDate(const Field& field, Charset charset) {
    if (isPlainAscii(field.raw)) {
        if (!field.matched || field.raw.isEmpty())
            return std::nullopt;
        char16_t buffer[8];
        const qsizetype length = std::min<qsizetype>(field.raw.size(), 8);
        for (qsizetype i = 0; i < length; ++i)
            buffer[i] = char16_t(static_cast<unsigned char>(field.raw[i]));
        return parseOFXDate(QStringView(buffer, length));
    }
    const std::optional<QString> text = fieldText(field, charset);
    return text ? parseOFXDate(*text) : std::nullopt;
}

std::optional<MoneyAmount> fieldAmount(const Field& field, Charset charset) {
    // Longer text is no amount anyway; MoneyAmount decides that for it on the slow path.
    constexpr qsizetype kShortAmount = 64;
    if (field.raw.size() <= kShortAmount && isPlainAscii(field.raw)) {
        if (!field.matched || field.raw.isEmpty())
            return std::nullopt;
        char16_t buffer[kShortAmount];
        for (qsizetype i = 0; i < field.raw.size(); ++i)
            buffer[i] = char16_t(static_cast<unsigned char>(field.raw[i]));
        return parseOFXAmount(QStringView(buffer, field.raw.size()));
    }
    const std::optional<QString> text = fieldText(field, charset);
    return text ? parseOFXAmount(*text) : std::nullopt;
}

// The leaf value after an opening tag, with the matching rule of "<TAG>\s*([^<\n]+)": white space
// (line ends included) is skipped and the value runs to the next "<" or line end, trimmed. When
// only line ends stand between the tag and the next "<" the element has no value here and a
// later element of the same name is looked at instead; other blank text is a value that is
// absent. `end` is where scanning resumes; no "<" lies before it.
struct Leaf {
    Field field;
    qsizetype end = 0;
};

Leaf readLeaf(QByteArrayView data, qsizetype position) {
    const qsizetype n = data.size();
    qsizetype q = position;
    bool onlyLineEnds = true;
    while (q < n && isWhiteSpaceByte(data[q])) {
        if (!isLineEndByte(data[q]))
            onlyLineEnds = false;
        ++q;
    }
    if (q == n || data[q] == '<')
        return Leaf{Field{!onlyLineEnds, {}}, q};
    const char* found = static_cast<const char*>(std::memchr(data.data() + q, '<', std::size_t(n - q)));
    const qsizetype limit = found ? found - data.data() : n;
    qsizetype end = q;
    while (end < limit && !isLineEndByte(data[end]))
        ++end;
    qsizetype last = end;
    while (last > q && isTrimmedByte(data[last - 1]))
        --last;
    return Leaf{Field{true, data.sliced(q, last - q)}, end};
}

enum TransactionField { dtPosted, trnAmt, trnType, fitId, name, memo, checkNum, refNum, kFieldCount };

std::optional<int> transactionField(Tag tag) {
    switch (tag) {
    case Tag::dtposted:
        return dtPosted;
    case Tag::trnamt:
        return trnAmt;
    case Tag::trntype:
        return trnType;
    case Tag::fitid:
        return fitId;
    case Tag::name:
        return name;
    case Tag::memo:
        return memo;
    case Tag::checknum:
        return checkNum;
    case Tag::refnum:
        return refNum;
    default:
        return std::nullopt;
    }
}

struct LedgerBalance {
    Field amount;
    Field asOf;
};

// What one statement aggregate yielded.
struct Statement {
    Field currency;
    Field account;
    std::optional<LedgerBalance> ledger;
    std::vector<ImportedTransaction> transactions;
    std::vector<QString> warnings;
};

QString skipped(std::int64_t number, const char* element) {
    return QStringLiteral("Skipped OFX transaction #%1: missing or invalid %2.")
        .arg(number)
        .arg(QLatin1String(element));
}

void addTransaction(Statement& statement, const std::array<Field, kFieldCount>& f, std::int64_t number,
                    Charset charset) {
    const std::optional<LocalDate> date = fieldDate(f[dtPosted], charset);
    if (!date) {
        statement.warnings.push_back(skipped(number, "DTPOSTED"));
        return;
    }
    const std::optional<MoneyAmount> amount = fieldAmount(f[trnAmt], charset);
    if (!amount) {
        statement.warnings.push_back(skipped(number, "TRNAMT"));
        return;
    }
    QString nameText = fieldText(f[name], charset).value_or(QString());
    QString memoText = fieldText(f[memo], charset).value_or(QString());
    std::optional<QString> checkNumber = fieldText(f[checkNum], charset);
    if (!checkNumber)
        checkNumber = fieldText(f[refNum], charset);

    QString payee;
    std::optional<QString> memoOut;
    if (!nameText.isEmpty()) {
        if (!memoText.isEmpty() && memoText.compare(nameText, Qt::CaseInsensitive) != 0)
            memoOut = std::move(memoText);
        payee = std::move(nameText);
    } else if (!memoText.isEmpty()) {
        payee = std::move(memoText);
    } else {
        const QString type = fieldText(f[trnType], charset).value_or(QString()).toUpper();
        payee = type.isEmpty() ? QStringLiteral("Bank Transaction") : type;
    }
    statement.transactions.push_back(
        ImportedTransaction::make(*date, std::move(checkNumber), std::move(payee), std::move(memoOut), *amount,
                                  std::nullopt, fieldText(f[fitId], charset), std::nullopt, std::nullopt, true, {}));
}

struct Scan {
    Charset charset = Charset::utf8WhereValid;
    bool sawRoot = false;
    std::vector<Statement> statements;
    // The first statement collects what stands before any statement aggregate.
    bool firstIsLoose = false;
    std::int64_t transactionBlocks = 0;
    std::int64_t investmentTransactions = 0;
    std::int64_t transferResponses = 0;
};

// One pass over the bytes. Aggregates are tracked by flags, not a stack: SGML leaves have no end
// tags, so depth means nothing, and flags keep the work linear and free of recursion whatever
// the input. A STMTTRN or LEDGERBAL block runs from its tag to the first end tag of its name; an
// opening tag inside an open block of the same name is ignored, and a block still open at the
// end of the file is dropped.
Scan scan(QByteArrayView data) {
    const Charset charset = declaredCharset(data);
    const qsizetype n = data.size();
    const char* bytes = data.data();
    Scan result;
    result.charset = charset;

    bool inTransaction = false;
    bool inLedger = false;
    std::array<Field, kFieldCount> transaction;
    LedgerBalance ledger;
    std::int64_t blockCount = 0;

    auto current = [&]() -> Statement& {
        if (result.statements.empty()) {
            result.statements.emplace_back();
            result.firstIsLoose = true;
        }
        return result.statements.back();
    };
    auto take = [&](Field& field, qsizetype position) -> qsizetype {
        const Leaf leaf = readLeaf(data, position);
        if (leaf.field.matched)
            field = leaf.field;
        return leaf.end;
    };

    qsizetype i = 0;
    while (i < n) {
        const void* found = std::memchr(bytes + i, '<', std::size_t(n - i));
        if (!found)
            break;
        const qsizetype open = static_cast<const char*>(found) - bytes;
        qsizetype j = open + 1;
        const bool closing = j < n && bytes[j] == '/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        while (j < n && j - nameStart <= kLongestTag && bytes[j] != '>' && bytes[j] != '<')
            ++j;
        if (j >= n || bytes[j] != '>') {
            i = open + 1;
            continue;
        }
        const Tag tag = lookupTag(bytes + nameStart, j - nameStart);
        i = j + 1;
        if (tag == Tag::unknown)
            continue;

        if (closing) {
            if (tag == Tag::stmttrn && inTransaction) {
                inTransaction = false;
                addTransaction(current(), transaction, ++blockCount, charset);
            } else if (tag == Tag::ledgerbal && inLedger) {
                inLedger = false;
                Statement& statement = current();
                if (!statement.ledger)
                    statement.ledger = std::move(ledger);
            }
            continue;
        }

        switch (tag) {
        case Tag::ofx:
            result.sawRoot = true;
            break;
        case Tag::investmentTransaction:
            // SPLIT and TRANSFER name other things inside a bank statement's lines.
            if (!inTransaction)
                ++result.investmentTransactions;
            break;
        case Tag::transferResponse:
            ++result.transferResponses;
            break;
        case Tag::stmtrs:
        case Tag::ccstmtrs:
        case Tag::invstmtrs:
            result.statements.emplace_back();
            break;
        case Tag::stmttrn:
            if (!inTransaction) {
                inTransaction = true;
                transaction = {};
            }
            break;
        case Tag::ledgerbal:
            if (!inLedger) {
                inLedger = true;
                ledger = {};
            }
            break;
        case Tag::curdef:
            if (Statement& statement = current(); !statement.currency.matched)
                i = take(statement.currency, i);
            break;
        case Tag::acctid:
            // Inside a transaction ACCTID names the other side of a transfer (BANKACCTTO).
            if (Statement& statement = current(); !inTransaction && !statement.account.matched)
                i = take(statement.account, i);
            break;
        case Tag::balamt:
            if (inLedger && !ledger.amount.matched)
                i = take(ledger.amount, i);
            break;
        case Tag::dtasof:
            if (inLedger && !ledger.asOf.matched)
                i = take(ledger.asOf, i);
            break;
        default:
            if (const auto field = transactionField(tag); field && inTransaction && !transaction[*field].matched)
                i = take(transaction[*field], i);
            break;
        }
    }
    result.transactionBlocks = blockCount;
    return result;
}

QString transferResponsesNotImported(std::int64_t count) {
    return count == 1 ? QStringLiteral("1 transfer response in this file is not imported: it answers a transfer "
                                       "request and is not a statement line.")
                      : QStringLiteral("%1 transfer responses in this file are not imported: they answer transfer "
                                       "requests and are not statement lines.")
                            .arg(count);
}

// Statements of one account, merged in file order: a file may split one account's lines over
// several aggregates. Header facts come from the first statement that has them.
struct AccountStatements {
    std::optional<QString> identifier;
    Statement merged;
};

std::vector<AccountStatements> groupByAccount(Scan&& scanned) {
    const Charset charset = scanned.charset;
    std::vector<Statement>& statements = scanned.statements;
    if (scanned.firstIsLoose && statements.size() > 1 && statements.front().transactions.empty() &&
        statements.front().warnings.empty())
        statements.erase(statements.begin());

    std::vector<AccountStatements> groups;
    QHash<QString, std::size_t> indexById;
    std::optional<std::size_t> withoutId;
    for (Statement& statement : statements) {
        const std::optional<QString> id = fieldText(statement.account, charset);
        std::optional<std::size_t> index;
        if (id) {
            if (const auto it = indexById.constFind(*id); it != indexById.cend())
                index = *it;
        } else {
            index = withoutId;
        }
        if (!index) {
            index = groups.size();
            if (id)
                indexById.insert(*id, *index);
            else
                withoutId = index;
            groups.push_back(AccountStatements{id, std::move(statement)});
            continue;
        }
        Statement& target = groups[*index].merged;
        if (!fieldText(target.currency, charset))
            target.currency = statement.currency;
        if (!target.ledger)
            target.ledger = std::move(statement.ledger);
        for (ImportedTransaction& t : statement.transactions)
            target.transactions.push_back(std::move(t));
        for (QString& w : statement.warnings)
            target.warnings.push_back(std::move(w));
    }
    if (groups.empty())
        groups.push_back(AccountStatements{});
    return groups;
}

} // namespace

ParsedStatement parse(QByteArrayView bytes, StatementFormat format, const std::optional<QString>& accountIdentifier) {
    StatementText::refuseOversizedFile(bytes);
    Scan scanned = scan(bytes);
    if (!scanned.sawRoot)
        throw LedraError::importParsingFailed(QStringLiteral("File does not contain a valid <OFX> root element."));
    const std::int64_t investments = scanned.investmentTransactions;
    const std::int64_t transferResponses = scanned.transferResponses;
    // A file of nothing but activity that is not ours to read is refused with its reason, never
    // shown as a statement without lines.
    if (scanned.transactionBlocks == 0 && investments > 0)
        throw LedraError::importParsingFailed(StatementText::onlyInvestmentActivity(investments));
    if (scanned.transactionBlocks == 0 && transferResponses > 0)
        throw LedraError::importParsingFailed(
            QStringLiteral("This file holds only transfer responses (%1), which are not statement lines.")
                .arg(transferResponses));
    const Charset charset = scanned.charset;
    std::vector<AccountStatements> groups = groupByAccount(std::move(scanned));

    std::size_t chosen = 0;
    if (accountIdentifier) {
        const QString wanted = accountIdentifier->trimmed();
        const auto it = std::find_if(groups.begin(), groups.end(),
                                     [&](const AccountStatements& g) { return g.identifier == wanted; });
        if (it == groups.end())
            throw LedraError::importParsingFailed(
                QStringLiteral("File does not contain a statement for account %1.").arg(wanted));
        chosen = std::size_t(it - groups.begin());
    }
    AccountStatements& account = groups[chosen];
    Statement& statement = account.merged;

    std::vector<QString> warnings;
    // A caller that names the account knows of the others and offers them itself.
    if (groups.size() > 1 && !accountIdentifier) {
        warnings.push_back(
            account.identifier
                ? QStringLiteral("This file holds statements for %1 accounts; only the transactions of account %2 "
                                 "were read.")
                      .arg(groups.size())
                      .arg(*account.identifier)
                : QStringLiteral("This file holds statements for %1 accounts; only the transactions of the first "
                                 "statement were read.")
                      .arg(groups.size()));
    }
    for (QString& w : statement.warnings)
        warnings.push_back(std::move(w));
    if (investments > 0)
        warnings.push_back(StatementText::investmentActivityNotImported(investments));
    if (transferResponses > 0)
        warnings.push_back(transferResponsesNotImported(transferResponses));

    ParsedStatement result;
    result.format = format;
    result.accountIdentifier = account.identifier;
    result.currencyCode = fieldText(statement.currency, charset);
    if (statement.ledger) {
        result.statementBalance = fieldAmount(statement.ledger->amount, charset);
        result.statementAsOfDate = fieldDate(statement.ledger->asOf, charset);
    }
    result.transactions = std::move(statement.transactions);
    result.warnings = std::move(warnings);
    return result;
}

std::vector<QString> accountIdentifiers(QByteArrayView bytes) {
    std::vector<QString> ids;
    for (AccountStatements& group : groupByAccount(scan(bytes)))
        if (group.identifier)
            ids.push_back(std::move(*group.identifier));
    return ids;
}

std::optional<LocalDate> parseOFXDate(QStringView text) {
    text = text.trimmed();
    if (text.size() < 8)
        return std::nullopt;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        digits[i] = text[i].unicode() - u'0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // "20120231" is a slip of the bank's software, not 2 March.
    if (!StatementText::isStatementDate(year, month, day))
        return std::nullopt;
    return LocalDate(year, month, day);
}

} // namespace ledra::OFXParser
