/*
 * Turns the text of a stock grant agreement into one ParsedStockGrantDocument by matching labels,
 * keywords and patterns line by line. The page overload of parse joins the pages and hands over to
 * the text overload, which splits the text into trimmed ContentLines and runs one detector per
 * fact. Some steps depend on earlier ones: the labelled share total lets percentage rows become
 * counts, the vesting rows supply the fallback total and the vesting length, and the employer name
 * feeds the symbol lookup. A fact that is not found stays empty or takes a default, and gaps in
 * the rows, total or ticker add warnings. Keywords are written in upper case, so they have to be
 * compared with upper-cased text.
 */
#include "ImportExport/Documents/StockGrantDocumentParser.h"

#include "Models/Records/RecordSupport.h"
#include "Models/Values/Decimal.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace ledra::StockGrantDocumentParser {

namespace {

using Words = std::initializer_list<const char16_t*>;

// formatCompanyName compares whole blank-separated words with this list, punctuation included, so
// LLC and L.L.C. need an entry each.
constexpr Words kKeepUpperWords = {u"LLC", u"L.L.C.", u"LLP", u"LP",   u"PLC", u"IBM",  u"VLMR", u"AMD", u"HP",
                                   u"HPE", u"AT&T",   u"USA", u"U.S.", u"RSU", u"RSUS", u"ESPP", u"ISO", u"NSO"};
// Set in lower case by formatCompanyName except as the first word of a name.
constexpr Words kLowerWords = {u"OF", u"AND", u"THE", u"FOR", u"IN", u"TO", u"AT", u"BY", u"ON"};
constexpr Words kEmployerLabels = {u"COMPANY", u"ISSUER", u"EMPLOYER", u"GRANTOR", u"CORPORATION"};
// Matched as substrings, and only in the unlabelled search of detectEmployerName: a line holding
// one of these is skipped there, while a labelled value is not tested.
constexpr Words kEmployerExclusions = {u"AGREEMENT",
                                       u"PLAN",
                                       u"BY ACCEPTING",
                                       u"RECIPIENT",
                                       u"GRANT DATE",
                                       u"RESTRICTED STOCK",
                                       u"AWARD DETAILS",
                                       u"VOLUNTARILY AGREES",
                                       u"TERMS AND CONDITIONS",
                                       u"PURSUANT TO",
                                       u"EACH RSU",
                                       u"SECTION"};
// Compared with whole tokens that keep their points, so INC. and INC are separate entries.
constexpr Words kCompanySuffixes = {u"CORPORATION", u"CORP.",    u"CORP",   u"INCORPORATED", u"INC.",
                                    u"INC",         u"HOLDINGS", u"GROUP",  u"TECHNOLOGIES", u"SYSTEMS",
                                    u"SOLUTIONS",   u"LLC",      u"L.L.C.", u"LTD.",         u"LTD",
                                    u"PLC",         u"COMPANY",  u"CO.",    u"PARTNERS",     u"BANCORP"};
// Dropped by normalizedCompanyTokens before names are compared. Points are already split off
// there, so no pointed forms are listed.
constexpr Words kStopWords = {u"INC", u"INCORPORATED", u"CORP", u"CORPORATION", u"LLC",  u"LTD",
                              u"CO",  u"COMPANY",      u"THE",  u"HOLDINGS",    u"GROUP"};
constexpr Words kRecipientLabels = {u"RECIPIENT", u"PARTICIPANT", u"GRANTEE", u"EMPLOYEE NAME", u"AWARD RECIPIENT"};
constexpr Words kGrantDateLabels = {u"GRANT DATE", u"DATE OF GRANT", u"AWARD DATE", u"VESTING COMMENCEMENT DATE",
                                    u"VESTING START DATE"};
constexpr Words kAcknowledgeLabels = {u"ACKNOWLEDGE DATE", u"ACKNOWLEDGEMENT DATE", u"ACCEPTANCE DATE",
                                      u"DATE ACCEPTED"};
// Within a line the labels are tried in this order. GRANT NO. has to come before GRANT NO: for
// "Grant No. 1234" the shorter one would leave ". 1234", whose first word is a lone point that
// detectGrantCode refuses.
constexpr Words kGrantCodeLabels = {
    u"GRANT ID",           u"GRANT NUMBER",   u"GRANT NO.",           u"GRANT NO",         u"GRANT #",
    u"AWARD ID",           u"AWARD NUMBER",   u"AWARD NO.",           u"AWARD NO",         u"AWARD #",
    u"CERTIFICATE NUMBER", u"CERTIFICATE NO", u"CONFIRMATION NUMBER", u"CONFIRMATION CODE"};
// A label counts only at the head of a line. "Total shares granted: 500" is therefore passed over
// by SHARES GRANTED and taken by TOTAL SHARES GRANTED, which is listed ahead of the shorter TOTAL
// SHARES.
constexpr Words kTotalShareLabels = {u"RESTRICTED STOCK UNITS",
                                     u"NUMBER OF RSUS",
                                     u"NUMBER OF UNITS",
                                     u"NUMBER OF SHARES",
                                     u"SHARES GRANTED",
                                     u"UNITS GRANTED",
                                     u"TOTAL SHARES GRANTED",
                                     u"TOTAL SHARES",
                                     u"OPTIONS GRANTED",
                                     u"SHARES SUBJECT TO OPTION",
                                     u"AWARD QUANTITY",
                                     u"GRANT QUANTITY",
                                     u"TOTAL AWARD"};
constexpr Words kStrikeLabels = {u"EXERCISE PRICE", u"STRIKE PRICE", u"OPTION PRICE", u"PURCHASE PRICE PER SHARE"};
constexpr Words kGrantPriceLabels = {u"GRANT PRICE", u"FAIR MARKET VALUE", u"GRANT DATE FMV", u"FMV PER SHARE",
                                     u"SHARE PRICE"};
// Lines with these words may carry a date and a number without being a vesting row. "AM " and "PM
// " need a following blank, so parseVestingRow tests separately for a time at the very end of the
// line.
constexpr Words kRowExclusions = {u"AM ",      u"PM ",        u"EASTERN",          u"PACIFIC",
                                  u"UTC",      u"GRANT DATE", u"ACKNOWLEDGE DATE", u"ACCEPTANCE DATE",
                                  u"SIGNATURE"};
// A table header must hold one of these words and one of the quantity words below.
constexpr Words kColumnDateWords = {u"DATE", u"VEST"};
constexpr Words kColumnQuantityWords = {u"QUANTITY", u"SHARES", u"UNITS", u"QTY", u"OPTIONS", u"PERCENT", u"%"};
// Looked for in a table header and the six lines above it, to tell a vesting table from some other
// table with dates.
constexpr Words kScheduleContextWords = {u"VEST",   u"APPENDIX", u"SCHEDULE", u"TRANCHE",
                                         u"SHARES", u"QUANTITY", u"UNITS"};
constexpr Words kSectionEndPrefixes = {u"TOTAL", u"GRAND TOTAL", u"NOTE:", u"FOOTNOTE"};
constexpr Words kNeverTickers = {u"RSU", u"RSA", u"ISO", u"NSO", u"USD", u"USA", u"EST",
                                 u"PST", u"CST", u"IRS", u"SEC", u"FMV", u"PLAN"};

// The page overload writes this marker between pages and the text overload skips lines equal to
// it. Both must use the same text, or the marker would be read as content.
const QString kPageBreak = QStringLiteral("--- PAGE BREAK ---");

QStringView word(const char16_t* text) { return QStringView(text); }

// A substring test: UNVESTED also contains VESTED, so callers that must tell such words apart have
// to order their tests.
template <typename Range> bool containsAny(const QString& upper, const Range& words) {
    return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return upper.contains(word(w)); });
}
// Lets callers pass a braced list directly, since a template parameter cannot be deduced from one.
bool containsAny(const QString& upper, Words words) { return containsAny<Words>(upper, words); }
bool isOneOf(const QString& upper, Words words) {
    return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return upper == word(w); });
}

// With the Unicode option \s also matches a no-break space and \d matches digits outside ASCII, so
// callers still check the conversion to a number. Callers hold the result in a function-local
// static, which compiles each pattern once.
QRegularExpression compiled(const char* pattern, bool caseInsensitive = false) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression expression(QString::fromUtf8(pattern), options);
    expression.optimize();
    return expression;
}

// An upper-cased copy of a line that knows, for every one of its characters, which characters of
// the line it came from: upper-casing "ß" gives "SS" and "ﬁ" gives "FI", so positions in the copy
// and in the line differ, and a cut found in the copy is made at the matching place of the line.
struct UpperLine {
    QString upper;
    std::vector<qsizetype> sourceStart; // per character of `upper`
    std::vector<qsizetype> sourceEnd;

    bool identity = false; // one upper-case character per character of the line

    // For "Maße" the copy is "MASSE", with starts 0, 1, 2, 2, 3 and ends 1, 2, 3, 3, 4: both S
    // characters point at the one "ß".
    explicit UpperLine(const QString& line) {
        // ASCII text keeps its length when upper-cased, so offsets map to themselves and both
        // vectors stay empty.
        if (std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            upper = line.toUpper();
            identity = true;
            return;
        }
        upper.reserve(line.size());
        for (qsizetype i = 0; i < line.size();) {
            // A surrogate pair is upper-cased as one piece, because neither half is a character by
            // itself.
            const qsizetype length =
                line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate() ? 2 : 1;
            const QString upperPiece = line.mid(i, length).toUpper();
            for (qsizetype k = 0; k < upperPiece.size(); ++k) {
                sourceStart.push_back(i);
                sourceEnd.push_back(i + length);
            }
            upper += upperPiece;
            i += length;
        }
    }
    // The line's offset where the copy's character at `index` starts, and where the one before
    // `index` ends (the line's length at the end).
    [[nodiscard]] qsizetype startOf(qsizetype index, qsizetype lineLength) const {
        // The vectors are empty in this case and must not be indexed.
        if (identity)
            return std::min(index, lineLength);
        return index < qsizetype(sourceStart.size()) ? sourceStart[std::size_t(index)] : lineLength;
    }
    // `index` may run from 0 to the length of the copy. When it falls between the two S characters
    // of a "ß", the result is the end of the whole "ß", so a cut never splits a source character.
    [[nodiscard]] qsizetype endBefore(qsizetype index) const {
        if (identity)
            return index;
        return index > 0 ? sourceEnd[std::size_t(index - 1)] : 0;
    }
};

// The document's content lines, each with its upper-cased copy, made once per parse.
struct ContentLines {
    // Both vectors run in parallel: entry i of one belongs to entry i of the other, so they must
    // grow together. parse stores only trimmed, non-empty lines.
    std::vector<QString> text;
    std::vector<UpperLine> upper;

    [[nodiscard]] std::size_t size() const { return text.size(); }
    [[nodiscard]] const QString& upperOf(std::size_t i) const { return upper[i].upper; }
};

QString trimmedOf(const QString& text, QStringView characters) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    // The bound on `start` makes a text consisting only of these characters come out empty instead
    // of being counted twice.
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QStringList whitespaceParts(const QString& text) {
    QString spaced = text;
    spaced.replace(u'\t', u' ');
    static const QRegularExpression space = compiled("\\s+");
    // Blanks at the ends give no empty parts, so blank text yields an empty list.
    return spaced.split(space, Qt::SkipEmptyParts);
}

// A decimal number read exactly, scaled to `places` and rounded half to even; none when it does
// not fit a 64-bit count.
std::optional<std::int64_t> scaledCount(const QString& digits, int places) {
    const std::optional<Decimal> number = Decimal::parse(digits);
    if (!number)
        return std::nullopt;
    return number->scaledInteger(places, RoundingMode::halfEven);
}

bool isWholeNumber(const QString& text) {
    // Only ASCII digits count, and empty text is not a number.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// --- Dates ---

struct FoundDate {
    // `start` and `length` refer to the text that was searched, so parseVestingRow can split its
    // line into what stands before and after the date.
    LocalDate date;
    qsizetype start;
    qsizetype length;
};

std::optional<int> monthNumber(const QString& name) {
    static const std::array<std::pair<const char16_t*, int>, 24> kMonths = {{
        {u"JAN", 1},  {u"JANUARY", 1},  {u"FEB", 2},    {u"FEBRUARY", 2},  {u"MAR", 3},  {u"MARCH", 3},
        {u"APR", 4},  {u"APRIL", 4},    {u"MAY", 5},    {u"JUN", 6},       {u"JUNE", 6}, {u"JUL", 7},
        {u"JULY", 7}, {u"AUG", 8},      {u"AUGUST", 8}, {u"SEP", 9},       {u"SEPT", 9}, {u"SEPTEMBER", 9},
        {u"OCT", 10}, {u"OCTOBER", 10}, {u"NOV", 11},   {u"NOVEMBER", 11}, {u"DEC", 12}, {u"DECEMBER", 12},
    }};
    const QString upper = name.toUpper();
    for (const auto& [text, number] : kMonths)
        if (upper == word(text))
            return number;
    return std::nullopt;
}

std::optional<FoundDate> findDateWithRange(const QString& text) {
    // Reads forms such as "Jan. 15th, 2024".
    static const QRegularExpression monthFirst =
        compiled("\\b(Jan(?:uary)?|Feb(?:ruary)?|Mar(?:ch)?|Apr(?:il)?|May|Jun(?:e)?|Jul(?:y)?|Aug(?:ust)?|"
                 "Sep(?:t(?:ember)?)?|Oct(?:ober)?|Nov(?:ember)?|Dec(?:ember)?)[-.\\s]+(\\d{1,2})(?:st|nd|rd|th)?"
                 "[,\\-\\s]+(20\\d{2}|19\\d{2})\\b",
                 true);
    // Reads forms such as "15-Jan-2024".
    static const QRegularExpression dayFirst =
        compiled("\\b(\\d{1,2})[-.\\s]+(Jan(?:uary)?|Feb(?:ruary)?|Mar(?:ch)?|Apr(?:il)?|May|Jun(?:e)?|Jul(?:y)?|"
                 "Aug(?:ust)?|Sep(?:t(?:ember)?)?|Oct(?:ober)?|Nov(?:ember)?|Dec(?:ember)?)[-.,\\s]+"
                 "(20\\d{2}|19\\d{2})\\b",
                 true);
    static const QRegularExpression yearFirst = compiled("\\b(20\\d{2}|19\\d{2})[-/](\\d{1,2})[-/](\\d{1,2})\\b");
    // The month comes first: "03/04/2025" is March 4, and "15/03/2024" gives no date because 15 is
    // no month.
    static const QRegularExpression usOrder = compiled("\\b(\\d{1,2})[/-](\\d{1,2})[/-](20\\d{2}|19\\d{2})\\b");

    // A failed conversion gives -1, which the range checks on day and month refuse.
    const auto number = [](const QRegularExpressionMatch& m, int group) {
        bool ok = false;
        const int value = m.captured(group).toInt(&ok);
        return ok ? value : -1;
    };
    const auto found = [](const QRegularExpressionMatch& m, int year, int month, int day) {
        return FoundDate{LocalDate(year, month, day), m.capturedStart(0), m.capturedLength(0)};
    };
    // The forms are tried in a fixed order and the first valid one wins, wherever it stands:
    // "01/15/2024 to March 3, 2025" gives March 3, 2025. Only the first match of each form is
    // looked at; if its numbers are out of range, the next form gets its turn.
    if (const QRegularExpressionMatch m = monthFirst.match(text); m.hasMatch()) {
        const std::optional<int> month = monthNumber(m.captured(1));
        const int day = number(m, 2);
        if (month && day >= 1 && day <= 31)
            return found(m, number(m, 3), *month, day);
    }
    if (const QRegularExpressionMatch m = dayFirst.match(text); m.hasMatch()) {
        const std::optional<int> month = monthNumber(m.captured(2));
        const int day = number(m, 1);
        if (month && day >= 1 && day <= 31)
            return found(m, number(m, 3), *month, day);
    }
    if (const QRegularExpressionMatch m = yearFirst.match(text); m.hasMatch()) {
        const int month = number(m, 2);
        const int day = number(m, 3);
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
            return found(m, number(m, 1), month, day);
    }
    if (const QRegularExpressionMatch m = usOrder.match(text); m.hasMatch()) {
        const int month = number(m, 1);
        const int day = number(m, 2);
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
            return found(m, number(m, 3), month, day);
    }
    return std::nullopt;
}

// --- Labelled values ---

std::optional<QString> extractLabeledValue(Words labels, const ContentLines& lines, std::size_t lineLimit) {
    // Bullets, list numbers and brackets that may precede a label. "3) Grant Date: ..." is
    // accepted because "3) " trims away to nothing, while "Your Grant Date" is refused because a
    // word remains.
    static const QString kLead = QStringLiteral(" \t\u2022-*0123456789.)(");
    const std::size_t count = std::min(lines.size(), lineLimit);
    // Lines form the outer loop, so an earlier line beats an earlier label; the order of the
    // labels decides only within one line.
    for (std::size_t i = 0; i < count; ++i) {
        const QString& line = lines.text[i];
        const UpperLine& upper = lines.upper[i];
        for (const char16_t* label : labels) {
            const QStringView text = word(label);
            // Only the first occurrence of the label in the line is considered.
            const qsizetype at = upper.upper.indexOf(text);
            if (at < 0)
                continue;
            if (!trimmedOf(line.left(upper.startOf(at, line.size())), kLead).isEmpty())
                continue;
            // The position was found in the upper-cased copy and must be mapped back before the
            // original line is cut.
            QString value = line.mid(upper.endBefore(at + text.size())).trimmed();
            // One separator is dropped, a colon or a dash: "Strike Price - 12.50" gives "12.50". A
            // dash directly followed by 0 is left in the value.
            if (value.startsWith(u':'))
                value = value.mid(1).trimmed();
            else if (value.startsWith(u'-') && !value.startsWith(QStringLiteral("-0")))
                value = value.mid(1).trimmed();
            if (!value.isEmpty())
                return value;
            // A label alone on its line takes the next line as its value, unless that line ends in
            // a colon and so looks like another label; then the search goes on. `lineLimit` bounds
            // the label and not the value: with a limit of 40, a label on the 40th line can still
            // take its value from the 41st.
            if (i + 1 < lines.size()) {
                const QString next = lines.text[i + 1].trimmed();
                if (!next.isEmpty() && !next.endsWith(u':'))
                    return next;
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> extractLabeledValue(Words labels, const ContentLines& lines) {
    return extractLabeledValue(labels, lines, lines.size());
}

std::optional<ShareQuantity> extractLabeledShares(Words labels, const ContentLines& lines) {
    static const QRegularExpression plain = compiled("^\\d+(?:\\.\\d{1,6})?$");
    const std::optional<QString> value = extractLabeledValue(labels, lines);
    if (!value)
        return std::nullopt;
    // The first positive plain number wins. For "$15,000 / 1,200 units" the amount and the slash
    // are passed over and "1,200" becomes 1200, a raw value of 120,000,000,000 at eight decimal
    // places.
    for (const QString& token : whitespaceParts(*value)) {
        if (token.startsWith(u'$') || token.endsWith(u'%'))
            continue;
        // Thousands commas go first, then surrounding punctuation. "($15,000)" passes the "$" test
        // above because of its bracket, but becomes "$15000" here and fails the number pattern.
        QString digits = token;
        digits.remove(u',');
        digits = trimmedOf(digits, u"().,;:");
        if (!plain.match(digits).hasMatch())
            continue;
        if (const std::optional<std::int64_t> raw = scaledCount(digits, 8); raw && *raw > 0)
            return ShareQuantity::fromRaw(*raw);
    }
    return std::nullopt;
}

std::optional<MoneyAmount> extractLabeledPrice(Words labels, const ContentLines& lines) {
    static const QRegularExpression price = compiled("\\$?\\s*(\\d{1,6}(?:,\\d{3})*(?:\\.\\d{1,4})?)");
    const std::optional<QString> value = extractLabeledValue(labels, lines);
    if (!value)
        return std::nullopt;
    // The pattern is not anchored, so the first number in the value is taken, with or without a
    // dollar sign.
    const QRegularExpressionMatch m = price.match(*value);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(1);
    digits.remove(u',');
    // Money is scaled to four places: "$1,234.5678 per share" gives the raw value 12,345,678. A
    // price of zero is reported as not found.
    if (const std::optional<std::int64_t> raw = scaledCount(digits, 4); raw && *raw > 0)
        return MoneyAmount::fromRaw(*raw);
    return std::nullopt;
}

// --- Names ---

QString formatCompanyName(const QString& text) {
    const QString joined = whitespaceParts(text).join(u' ');
    bool hasLetter = false;
    // A single letter that is not upper case means the text already has its own casing, and it is
    // returned with only its blanks evened out. Only names entirely in capitals are recased below.
    for (QChar c : joined) {
        if (!c.isLetter())
            continue;
        hasLetter = true;
        if (!c.isUpper())
            return joined;
    }
    if (!hasLetter)
        return joined;
    QStringList words = joined.split(u' ');
    // "BANK OF EXAMPLE LLC" becomes "Bank of Example LLC". The test on `i` keeps a leading "THE"
    // capitalised as "The".
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString upper = words[i].toUpper();
        if (isOneOf(upper, kKeepUpperWords))
            words[i] = upper;
        else if (i > 0 && isOneOf(upper, kLowerWords))
            words[i] = words[i].toLower();
        else
            words[i] = words[i].left(1).toUpper() + words[i].mid(1).toLower();
    }
    return words.join(u' ');
}

QStringList tokensOf(const QString& upper, bool keepPoint) {
    QStringList tokens;
    QString current;
    for (QChar c : upper) {
        // Any character other than a letter or digit ends a token. Keeping points leaves "INC."
        // whole for the suffix list; without them it becomes "INC", as the stop words need.
        if (c.isLetterOrNumber() || (keepPoint && c == u'.')) {
            current += c;
        } else if (!current.isEmpty()) {
            tokens.push_back(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        tokens.push_back(current);
    return tokens;
}

QString normalizedCompanyTokens(const QString& text) {
    // "The Example Company, Inc." is reduced to "EXAMPLE". A name made up only of stop words gives
    // an empty string, which callers must handle.
    QStringList kept;
    for (const QString& token : tokensOf(text.toUpper(), false))
        if (!isOneOf(token, kStopWords))
            kept.push_back(token);
    return kept.join(u' ');
}

std::optional<QString> matchKnownSecuritySymbol(const QString& employerName, const std::vector<Security>& securities) {
    const QString employer = normalizedCompanyTokens(employerName);
    // Without this check an empty employer would equal any security whose own name reduces to
    // nothing.
    if (employer.isEmpty())
        return std::nullopt;
    for (const Security& security : securities) {
        const QString name = normalizedCompanyTokens(security.name);
        // Equal names match at any length; containment in either direction needs at least six
        // characters in the employer, because a short one would turn up inside unrelated names.
        // The security's name must not be empty, since every string contains the empty one. The
        // first match in the list wins.
        if (name == employer ||
            (employer.size() >= 6 && !name.isEmpty() && (name.contains(employer) || employer.contains(name))))
            return security.symbol.toUpper();
    }
    // The initials come from the full name, suffix included: "Big Red Motors Corp" gives BRMC.
    // They are returned only when a known security has that very symbol, so no ticker is invented.
    QString acronym;
    for (const QString& part : whitespaceParts(employerName))
        acronym += part.left(1).toUpper();
    if (acronym.size() >= 2 && acronym.size() <= 5)
        for (const Security& security : securities)
            if (security.symbol.toUpper() == acronym)
                return acronym;
    return std::nullopt;
}

StockAwardType detectAwardType(const QString& text) {
    const QString upper = text.toUpper();
    // The opening is searched first with the wider phrase lists, so a type named there outranks
    // other types mentioned in the later terms.
    const QString head = upper.left(2200);
    using Phrases = std::vector<const char16_t*>;
    static const std::array<std::pair<Phrases, StockAwardType>, 5> groups = {{
        {{u"RESTRICTED STOCK UNIT", u"FORM RSU", u"RSU AGREEMENT", u"RSU AWARD"}, StockAwardType::rsu},
        {{u"INCENTIVE STOCK OPTION", u"ISO AGREEMENT", u"ISO AWARD"}, StockAwardType::iso},
        {{u"NON-QUALIFIED STOCK OPTION", u"NONQUALIFIED STOCK OPTION", u"NON-STATUTORY STOCK OPTION", u"NSO AGREEMENT"},
         StockAwardType::nso},
        {{u"RESTRICTED STOCK AWARD", u"RSA AGREEMENT", u"RESTRICTED SHARES"}, StockAwardType::restrictedStock},
        {{u"EMPLOYEE STOCK PURCHASE", u"PERFORMANCE SHARE", u"PERFORMANCE STOCK UNIT", u"ESPP"}, StockAwardType::espp},
    }};
    // The order of the groups decides and not the position in the text: an opening that names both
    // restricted stock units and incentive stock options gives rsu.
    for (const auto& [phrases, type] : groups)
        if (containsAny(head, phrases))
            return type;
    // From here on the whole text counts, with fewer phrases than for the opening.
    if (containsAny(upper, {u"RESTRICTED STOCK UNIT", u"(RSUS)"}))
        return StockAwardType::rsu;
    if (upper.contains(QStringLiteral("INCENTIVE STOCK OPTION")))
        return StockAwardType::iso;
    if (containsAny(upper, {u"NON-QUALIFIED STOCK OPTION", u"NONQUALIFIED STOCK OPTION"}))
        return StockAwardType::nso;
    if (upper.contains(QStringLiteral("RESTRICTED STOCK AWARD")))
        return StockAwardType::restrictedStock;
    // Has to come after the test for incentive options, whose phrase contains this one. An option
    // of no stated kind is taken as nso.
    if (upper.contains(QStringLiteral("STOCK OPTION")))
        return StockAwardType::nso;
    // Text without any known phrase is treated as an RSU grant.
    return StockAwardType::rsu;
}

QString detectEmployerName(const ContentLines& lines, const QString& fullText) {
    // Three attempts with falling reliability: a labelled value in the first 40 lines, a line
    // among the first 18 that looks like a company name, and a phrase in the running text.
    if (const std::optional<QString> labelled = extractLabeledValue(kEmployerLabels, lines, 40);
        labelled && !labelled->isEmpty())
        return formatCompanyName(*labelled);
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 18); ++i) {
        const QString& line = lines.text[i];
        // Drops fragments, sentences and bare numbers such as page numbers.
        if (line.size() < 4 || line.size() > 90 || isWholeNumber(line))
            continue;
        const QString& upper = lines.upperOf(i);
        if (containsAny(upper, kEmployerExclusions))
            continue;
        const QStringList tokens = tokensOf(upper, true);
        // A line of mere punctuation has no tokens, and back() below needs at least one.
        if (tokens.isEmpty())
            continue;
        // A suffix at the end of the line is enough by itself. Elsewhere in the line it counts
        // only with at most eight tokens, which keeps out sentences that merely mention a company.
        if (isOneOf(tokens.back(), kCompanySuffixes))
            return formatCompanyName(line);
        const bool anySuffix =
            std::any_of(tokens.begin(), tokens.end(), [](const QString& t) { return isOneOf(t, kCompanySuffixes); });
        if (anySuffix && tokens.size() <= 8)
            return formatCompanyName(line);
    }
    // Case matters here: the name must begin with a capital. The repetition is lazy and ends at
    // the first suffix, so "granted by Example Systems Inc. under" gives "Example Systems Inc.".
    // The characters allowed in the name include no line break, so it cannot run on into the next
    // line.
    static const QRegularExpression phrase =
        compiled("(?:by|of)\\s+([A-Z][A-Za-z0-9&.,'\\- ]{2,65}?(?:Corporation|Corp\\.?|Incorporated|Inc\\.?|LLC|"
                 "Ltd\\.?|Company|Holdings|Technologies))");
    if (const QRegularExpressionMatch m = phrase.match(fullText.left(1500)); m.hasMatch())
        return formatCompanyName(m.captured(1));
    return QString();
}

std::optional<QString> detectPlanName(const ContentLines& lines) {
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 25); ++i) {
        const QString& upper = lines.upperOf(i);
        // Besides PLAN the line needs a word typical of such plans and at most 80 characters. The
        // excluded phrases mark sentences that refer to a plan without being its title.
        if (upper.contains(QStringLiteral("PLAN")) &&
            containsAny(upper, {u"EQUITY", u"INCENTIVE", u"STOCK", u"OMNIBUS", u"COMPENSATION"}) &&
            lines.text[i].size() <= 80 && !containsAny(upper, {u"AGREES TO ALL", u"PURSUANT TO"}))
            return formatCompanyName(lines.text[i]);
    }
    return std::nullopt;
}

bool isCodeLike(const QString& text) {
    static const QRegularExpression code = compiled("^[A-Z0-9-]+$");
    const QString line = text.trimmed();
    // The caller passes lines of any kind, so the shape must be narrow: 6 to 16 capitals, digits
    // or dashes.
    if (line.size() < 6 || line.size() > 16 || !code.match(line).hasMatch())
        return false;
    const bool letter = std::any_of(line.begin(), line.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    const bool digit = std::any_of(line.begin(), line.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Both kinds are required: "2024-01-15" fails for want of a letter and "AGREEMENT" for want of
    // a digit.
    return letter && digit;
}

std::optional<QString> detectGrantCode(const ContentLines& lines) {
    // A labelled code need not pass isCodeLike; its first word only has to be 3 to 28 characters
    // long. If it is not, the searches by layout below still run.
    if (const std::optional<QString> value = extractLabeledValue(kGrantCodeLabels, lines)) {
        const QStringList parts = whitespaceParts(*value);
        if (!parts.isEmpty() && parts.front().size() >= 3 && parts.front().size() <= 28)
            return parts.front();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString& upper = lines.upperOf(i);
        // The line must be the word alone or begin with the word and a blank, so "ACCEPTEDBY" does
        // not count.
        if (upper != u"ACCEPTED" && !upper.startsWith(QStringLiteral("ACCEPTED ")))
            continue;
        // Looks up to three lines above, nearest first. The bound on `i` keeps the unsigned index
        // from wrapping at the top of the document.
        for (std::size_t back = 1; back <= 3 && back <= i; ++back)
            if (isCodeLike(lines.text[i - back]))
                return lines.text[i - back].trimmed();
    }
    // Last attempt: a code directly above a line with a date and time, such as "1/15/2024 10:30
    // AM". The loop starts at 1 because it reads the line before.
    static const QRegularExpression stamp = compiled("\\d{1,2}/\\d{1,2}/20\\d{2}\\s+\\d{1,2}:\\d{2}\\s*(?:AM|PM)");
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (stamp.match(lines.text[i]).hasMatch() && isCodeLike(lines.text[i - 1]))
            return lines.text[i - 1].trimmed();
    return std::nullopt;
}

// --- Vesting rows ---

VestingTrancheStatus statusOf(const QString& upper) {
    // Tested first, so a row that mentions both vesting and forfeiture is forfeited.
    if (containsAny(upper, {u"FORFEIT", u"CANCEL"}))
        return VestingTrancheStatus::forfeited;
    // Must come before the test for VESTED, which is part of UNVESTED.
    if (containsAny(upper, {u"UNVESTED", u"SCHEDULED", u"PENDING", u"FUTURE"}))
        return VestingTrancheStatus::unvested;
    if (containsAny(upper, {u"VESTED", u"RELEASED", u"SETTLED", u"DISTRIBUTED"}))
        return VestingTrancheStatus::vested;
    // A row without a status word counts as unvested.
    return VestingTrancheStatus::unvested;
}

std::optional<ShareQuantity> extractQuantityToken(const QString& text, ShareQuantity hint) {
    static const QRegularExpression plain = compiled("^\\d+(?:\\.\\d{1,6})?$");
    QStringList pieces;
    for (const QString& part : whitespaceParts(text))
        if (QString piece = trimmedOf(part, u"()[]|:;"); !piece.isEmpty())
            pieces.push_back(piece);
    // Counts are tried over all pieces before any percentage, so "25% 250" gives 250 and not a
    // quarter of the hint.
    for (const QString& piece : pieces) {
        if (piece.startsWith(u'$') || piece.endsWith(u'%'))
            continue;
        QString digits = piece;
        digits.remove(u',');
        if (!plain.match(digits).hasMatch())
            continue;
        if (const std::optional<std::int64_t> raw = scaledCount(digits, 8); raw && *raw > 0)
            return ShareQuantity::fromRaw(*raw);
    }
    // A percentage can be turned into shares only with a known total.
    if (!hint.isPositive())
        return std::nullopt;
    // With a hint of 1,000 shares, "25%" gives 250: the raw 100,000,000,000 times 25, divided by
    // 100, is 25,000,000,000. Percentages of zero or less or above 100 are passed over.
    for (const QString& piece : pieces) {
        if (!piece.endsWith(u'%'))
            continue;
        QString digits = piece.chopped(1);
        digits.remove(u',');
        const std::optional<Decimal> percent = Decimal::parse(digits);
        if (!percent || !percent->isPositive() || *percent > Decimal(100))
            continue;
        // hint x percent / 100, one rounding; a share of a count in range stays in range.
        const std::optional<std::int64_t> raw = (Decimal(hint.rawValue()) * *percent)
                                                    .divided(Decimal(100), 0, RoundingMode::halfEven)
                                                    .scaledInteger(0, RoundingMode::halfEven);
        if (raw)
            return ShareQuantity::fromRaw(*raw);
    }
    return std::nullopt;
}

// `trimmed` is a content line (trimmed) and `upper` its upper-cased copy.
std::optional<ParsedVestingBlock> parseVestingRow(const QString& trimmed, const QString& upper, ShareQuantity hint,
                                                  bool strictShortRow) {
    static const QRegularExpression unitWords = compiled("shares|units|qty|%", true);
    // Longer lines are taken for prose.
    if (trimmed.isEmpty() || trimmed.size() >= 121)
        return std::nullopt;
    if (containsAny(upper, kRowExclusions) || upper.endsWith(QStringLiteral(" AM")) ||
        upper.endsWith(QStringLiteral(" PM")))
        return std::nullopt;
    const std::optional<FoundDate> date = findDateWithRange(trimmed);
    if (!date)
        return std::nullopt;
    const QString after = trimmed.mid(date->start + date->length).trimmed();
    const QString before = trimmed.left(date->start).trimmed();
    // The strict form is used outside a recognised section, where a sentence could also hold a
    // date and a number; more than eight words rule a line out.
    if (strictShortRow && whitespaceParts(trimmed).size() > 8)
        return std::nullopt;
    // The number after the date is preferred, and the text before it is read only if that yields
    // nothing.
    std::optional<ShareQuantity> quantity = extractQuantityToken(after, hint);
    if (!quantity) {
        if (before.isEmpty())
            return std::nullopt;
        quantity = extractQuantityToken(before, hint);
        if (!quantity)
            return std::nullopt;
        const std::int64_t raw = quantity->rawValue();
        // With nothing after the date, a bare number from 1 to 50 in front of it may just be the
        // row's number. "3 01/15/2025" is refused, while "250 01/15/2025" and "25 shares
        // 01/15/2025" are accepted.
        if (after.isEmpty() && raw >= ShareQuantity::kScale && raw <= 50 * ShareQuantity::kScale &&
            !unitWords.match(before).hasMatch())
            return std::nullopt;
    }
    return ParsedVestingBlock{.id = newRecordId(),
                              .vestDate = date->date,
                              .shares = quantity->magnitude(),
                              .status = statusOf(upper),
                              .rawLine = trimmed};
}

bool isVestingSectionHeader(const QString& upper) {
    // A pointer to the appendix or a line of over 90 characters talks about the schedule and does
    // not open it.
    if (upper.contains(QStringLiteral("PLEASE REFER TO APPENDIX")) || upper.size() > 90)
        return false;
    return upper.contains(QStringLiteral("APPENDIX: VESTING SCHEDULE")) ||
           (upper.contains(QStringLiteral("APPENDIX A")) && upper.contains(QStringLiteral("VESTING"))) ||
           upper.startsWith(QStringLiteral("VESTING SCHEDULE")) ||
           containsAny(upper, {u"SCHEDULE OF VESTING", u"VESTING DETAILS", u"VESTING TRANCHES", u"UNVESTED TRANCHES"});
}

bool isTableColumnHeader(const QString& upper) {
    // A header holds no date. Without that test a row such as "Vest 01/15/2025 250 shares" would
    // pass for a header, and extractVestingBlocks would skip it.
    return upper.size() <= 100 && containsAny(upper, kColumnDateWords) && containsAny(upper, kColumnQuantityWords) &&
           !findDateWithRange(upper);
}

bool startsWithAny(const QString& upper, Words prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const char16_t* p) { return upper.startsWith(word(p)); });
}

std::vector<ParsedVestingBlock> extractVestingBlocks(const ContentLines& lines, ShareQuantity hint) {
    std::vector<ParsedVestingBlock> blocks;
    // The first pass reads rows only inside a section. `misses` counts lines that are no rows
    // since the last row or header, so that the section closes when the table has run out.
    bool inside = false;
    int misses = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString& upper = lines.upperOf(i);
        // Tested before rows are read. A repeated header, say on a further page, opens the section
        // again and keeps the rows found so far.
        if (isVestingSectionHeader(upper)) {
            inside = true;
            misses = 0;
            continue;
        }
        if (isTableColumnHeader(upper)) {
            QStringList nearby;
            for (std::size_t k = i >= 6 ? i - 6 : 0; k <= i; ++k)
                nearby.push_back(lines.upperOf(k));
            if (containsAny(nearby.join(u' '), kScheduleContextWords)) {
                inside = true;
                misses = 0;
                continue;
            }
        }
        if (!inside)
            continue;
        // A total ends the table only after a row was read; "Total shares: 1,000" above the first
        // row must not close the section.
        if (!blocks.empty() && startsWithAny(upper, kSectionEndPrefixes)) {
            inside = false;
            continue;
        }
        if (std::optional<ParsedVestingBlock> row = parseVestingRow(lines.text[i], upper, hint, false)) {
            blocks.push_back(std::move(*row));
            misses = 0;
            continue;
        }
        // Headers without context and lone numbers, such as page numbers, do not count as misses.
        if (isTableColumnHeader(upper) || isWholeNumber(lines.text[i]))
            continue;
        ++misses;
        // Before the first row eight misses are allowed, leaving room for introductory text; after
        // it four close the section. A later header can open it again.
        if (misses >= (blocks.empty() ? 8 : 4))
            inside = false;
    }
    if (!blocks.empty())
        return blocks;

    // Second pass, for documents without a usable section: the first run of at least two
    // consecutive strict rows is taken. A single row is dropped, since one line with a date and a
    // number may be anything.
    std::vector<ParsedVestingBlock> run;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::optional<ParsedVestingBlock> row = parseVestingRow(lines.text[i], lines.upperOf(i), hint, true)) {
            run.push_back(std::move(*row));
            continue;
        }
        if (run.size() >= 2)
            return run;
        run.clear();
    }
    // A run that reaches the last line has no following line to end it, so it is judged here.
    return run.size() >= 2 ? run : std::vector<ParsedVestingBlock>{};
}

std::int64_t computeVestingMonths(const std::optional<LocalDate>& grantDate,
                                  const std::vector<ParsedVestingBlock>& blocks) {
    // 36 months is the default when there are no rows or the dates span less than a month.
    if (blocks.empty())
        return 36;
    LocalDate end = blocks.front().vestDate;
    LocalDate earliest = blocks.front().vestDate;
    for (const ParsedVestingBlock& block : blocks) {
        // The rows are not sorted yet at this point, so both ends are searched for.
        end = std::max(end, block.vestDate);
        earliest = std::min(earliest, block.vestDate);
    }
    // Without a grant date the first vesting date stands in, and the length then covers only the
    // span between the first and last row.
    const LocalDate start = grantDate.value_or(earliest);
    // Years come from four-digit text, so the difference cannot overflow.
    const std::int64_t months = 12 * (end.year - start.year) + (end.month - start.month);
    // Only year and month count: a grant on 2024-03-15 with a last row on 2028-03-01 gives 12 * 4
    // + 0 = 48. The result is capped at 120.
    if (months < 1)
        return 36;
    return std::min<std::int64_t>(months, 120);
}

std::optional<QString> tickerFromText(const QString& text) {
    // The ticker must stand in brackets after the exchange, and here case matters.
    static const QRegularExpression exchange =
        compiled("\\((?:NYSE|NASDAQ|AMEX|NYSE Arca|BATS)\\s*:\\s*([A-Z]{1,5}(?:\\.[A-Z])?)\\)");
    // Here case is ignored for the ticker's letters too, which is why the result is upper-cased
    // below.
    static const QRegularExpression labelled =
        compiled("(?i)\\b(?:TICKER|STOCK\\s+SYMBOL|TRADING\\s+SYMBOL|SECURITY\\s+SYMBOL)\\s*[:#]?\\s*"
                 "([A-Z]{1,5}(?:\\.[A-Z])?)\\b");
    // The exchange form has precedence. Only the first match of each pattern is examined; a word
    // from kNeverTickers sends the search on to the next pattern and not to a further match.
    for (const QRegularExpression* expression : {&exchange, &labelled}) {
        const QRegularExpressionMatch m = expression->match(text);
        if (!m.hasMatch())
            continue;
        const QString ticker = m.captured(1).toUpper();
        if (!isOneOf(ticker, kNeverTickers))
            return ticker;
    }
    return std::nullopt;
}

QString withoutExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A name whose only dot is its first character is kept whole, so the result is not empty for a
    // name like ".pdf".
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace

std::optional<LocalDate> parseAnyDate(const QString& text) {
    if (const std::optional<FoundDate> found = findDateWithRange(text))
        return found->date;
    return std::nullopt;
}

ParsedStockGrantDocument parse(const std::vector<StatementDocumentPage>& pages, const QString& fileName,
                               const std::vector<Security>& knownSecurities) {
    // Pointers into `pages` are sorted, which leaves the caller's vector untouched and copies no
    // page.
    std::vector<const StatementDocumentPage*> ordered;
    for (const StatementDocumentPage& page : pages)
        ordered.push_back(&page);
    // Pages with the same index keep the order in which they were passed.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const StatementDocumentPage* a, const StatementDocumentPage* b) { return a->pageIndex < b->pageIndex; });
    QStringList texts;
    for (const StatementDocumentPage* page : ordered)
        texts.push_back(QStringList(page->lines.begin(), page->lines.end()).join(u'\n'));
    // The line breaks around the marker put it on a line of its own, as the text overload needs to
    // recognise it.
    return parse(texts.join(QStringLiteral("\n\n") + kPageBreak + QStringLiteral("\n\n")), fileName, knownSecurities);
}

ParsedStockGrantDocument parse(const QString& text, const QString& fileName,
                               const std::vector<Security>& knownSecurities) {
    QString whole = text;
    // Must run before the single "\r" is replaced, or each "\r\n" would turn into two line breaks
    // in the text stored with the result.
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    whole.replace(u'\r', u'\n');

    ContentLines lines;
    for (const QString& piece : whole.split(u'\n')) {
        QString line = piece.trimmed();
        if (line.isEmpty() || line == kPageBreak)
            continue;
        // The upper-cased copy is made before `line` is moved away on the next line.
        lines.upper.emplace_back(line);
        lines.text.push_back(std::move(line));
    }

    const StockAwardType awardType = detectAwardType(whole);
    const QString employer = detectEmployerName(lines, whole);
    const std::optional<QString> plan = detectPlanName(lines);
    std::optional<QString> recipient = extractLabeledValue(kRecipientLabels, lines);
    if (recipient)
        recipient = formatCompanyName(*recipient);
    const auto labelledDate = [&](Words labels) -> std::optional<LocalDate> {
        if (const std::optional<QString> value = extractLabeledValue(labels, lines))
            return parseAnyDate(*value);
        return std::nullopt;
    };
    const std::optional<LocalDate> grantDate = labelledDate(kGrantDateLabels);
    const std::optional<LocalDate> acknowledgeDate = labelledDate(kAcknowledgeLabels);
    const std::optional<QString> grantCode = detectGrantCode(lines);
    const std::optional<ShareQuantity> labelledTotal = extractLabeledShares(kTotalShareLabels, lines);
    // A missing strike price becomes zero, while a missing grant price stays empty.
    const MoneyAmount strike = extractLabeledPrice(kStrikeLabels, lines).value_or(MoneyAmount::zero());
    const std::optional<MoneyAmount> grantPrice = extractLabeledPrice(kGrantPriceLabels, lines);

    // The labelled total has to be known by now, because rows given in percent are computed from
    // it; zero means that such rows yield nothing.
    std::vector<ParsedVestingBlock> blocks = extractVestingBlocks(lines, labelledTotal.value_or(ShareQuantity::zero()));
    // Serves only to reach blocksShareSum, which belongs to the document type.
    ParsedStockGrantDocument probe;
    probe.blocks = blocks;
    // A sum beyond the share count's range matches no total; without a labelled total it gives none.
    const std::optional<ShareQuantity> blocksSum = probe.blocksShareSum();
    // The labelled total outranks the sum of the rows, and a difference between them is only
    // reported.
    const ShareQuantity total = labelledTotal.value_or(blocksSum.value_or(ShareQuantity::zero()));

    std::vector<QString> warnings;
    // Three rows of 250 against a labelled 1,000 give the warning. Without a labelled total the
    // sum is itself the total, so nothing can differ.
    if (!blocks.empty() && total.isPositive() && (!blocksSum || *blocksSum != total)) {
        // A sum out of range has no value to print, so the largest possible count stands in for
        // it.
        const QString blocksText =
            blocksSum ? blocksSum->formattedString()
                      : ShareQuantity::fromRaw(std::numeric_limits<std::int64_t>::max()).formattedString();
        warnings.push_back(QStringLiteral("Vesting blocks sum to %1 shares, while header lists %2. Verify quantities "
                                          "before importing.")
                               .arg(blocksText, total.formattedString()));
    } else if (blocks.empty()) {
        warnings.push_back(
            QStringLiteral("No explicit vesting table rows were detected. You can add or generate blocks below."));
    }

    // A ticker printed in the document outranks one derived from the employer's name.
    std::optional<QString> symbol = tickerFromText(whole);
    if (!symbol && !employer.isEmpty())
        symbol = matchKnownSecuritySymbol(employer, knownSecurities);
    if (!symbol)
        warnings.push_back(QStringLiteral("No stock ticker was printed in this agreement \u2014 enter the ticker (e.g. "
                                          "AAPL, VLMR) or toggle Private / Pre-IPO before importing."));

    const std::int64_t months = computeVestingMonths(grantDate, blocks);

    // The display name starts with the first of these that is present: symbol, employer, plan,
    // file name. An employer of more than 26 characters is cut to its first two words.
    QString base;
    if (symbol && !symbol->isEmpty())
        base = *symbol;
    else if (!employer.isEmpty())
        base = employer.size() <= 26 ? employer : employer.split(u' ', Qt::SkipEmptyParts).mid(0, 2).join(u' ');
    else if (plan && !plan->isEmpty())
        base = *plan;
    else
        base = withoutExtension(fileName);
    QStringList parts{base + QLatin1Char(' ') + shortLabel(awardType)};
    if (grantDate)
        parts.push_back(QString::number(grantDate->year));
    if (total.isPositive())
        // The name is stored: its count keeps the plain form whatever the display locale.
        parts.push_back(QStringLiteral("(%1 sh)").arg(total.formattedString(QStringLiteral("en_US_POSIX"))));
    if (grantCode && !grantCode->isEmpty())
        parts.push_back(QStringLiteral("\u2022 ") + *grantCode);

    // Rows on the same date keep their order in the document.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const ParsedVestingBlock& a, const ParsedVestingBlock& b) { return a.vestDate < b.vestDate; });
    // The stored text is the one with evened-out line breaks, page markers included. `blocks` and
    // `warnings` are moved from and must not be used afterwards.
    return ParsedStockGrantDocument::make(newRecordId(), fileName, parts.join(u' '), employer, plan, grantCode,
                                          recipient, awardType, symbol, grantDate, acknowledgeDate, total, strike,
                                          grantPrice, months, std::move(blocks), std::move(warnings), whole);
}

} // namespace ledra::StockGrantDocumentParser
