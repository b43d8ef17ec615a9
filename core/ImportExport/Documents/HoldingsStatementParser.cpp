// The rules shared by the positions CSV reader and the statement text reader.
#include "ImportExport/Documents/HoldingsStatementParser.h"

#include "ImportExport/Statements/Csv/CSVParser.h"

#include <QRegularExpression>
#include <QSet>

namespace ledra::HoldingsStatementParser {

namespace {

QSet<QString> wordSet(std::initializer_list<const char*> words) {
    QSet<QString> set;
    for (const char* word : words)
        set.insert(QString::fromLatin1(word));
    return set;
}

// Function-local statics are built once, thread-safely, on first use.
const QSet<QString>& cashSweepSymbols() {
    // Entries such as SPAXX and USD also fit the ticker pattern, so parseCSV() asks for cash
    // before it asks for a ticker.
    static const QSet<QString> words =
        wordSet({"CASH", "SPAXX", "FDRXX", "FCASH", "VMFXX", "VMMXX", "SWVXX", "SNVXX", "SWGXX", "SNAXX", "SPRXX",
                 "FZFXX", "IIAXX", "BAPXX", "MLLXX", "CORE", "MMDA", "USD", "PENDING"});
    return words;
}

const QSet<QString>& csvNonTickerWords() {
    // The lenient list: words such as COST or PAGE pass here and are stopped only by the strict
    // list below.
    static const QSet<QString> words =
        wordSet({"TOTAL", "SUBTOTAL", "NONE", "NA", "PENDING", "SUMMARY", "ACCOUNT", "BALANCE", "OTHER"});
    return words;
}

const QSet<QString>& nonTickerWords() {
    // Ordinary words such as RATE or PAGE have the shape of a ticker when written in capitals, and
    // nothing but this list tells them apart from one.
    static const QSet<QString> words = wordSet(
        {"TOTAL",  "CASH", "PAGE",   "DATE",   "RATE",    "FUND",    "BOND",   "CORE",   "ROTH",   "ACCT",  "NET",
         "TAX",    "YTD",  "APR",    "APY",    "USD",     "NYSE",    "NONE",   "HOLD",   "COST",   "GAIN",  "LOSS",
         "QTY",    "AVG",  "NAV",    "DIV",    "INT",     "FEE",     "IRA",    "FROM",   "WITH",   "THIS",  "YOUR",
         "NAME",   "TYPE", "PLAN",   "BANK",   "PAY",     "DUE",     "END",    "MIN",    "MAX",    "INC",   "LLC",
         "CORP",   "LTD",  "EST",    "REF",    "BUY",     "SELL",    "SHRS",   "PRICE",  "VALUE",  "BASIS", "SHARE",
         "STOCK",  "ETF",  "MUTUAL", "EQUITY", "INCOME",  "ASSET",   "INDEX",  "GROWTH", "MARKET", "OTHER", "CHECK",
         "SAVING", "LOAN", "DEBIT",  "CREDIT", "SUMMARY", "ACCOUNT", "BALANCE"});
    return words;
}

const QRegularExpression& tickerPattern() {
    // One to five capitals, then perhaps a full stop and one more, as in ABC.B. Lower case fails,
    // so callers convert first.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{1,5}(?:\\.[A-Z])?$"));
    return pattern;
}

bool containsAny(const QString& text, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words)
        if (text.contains(QStringView(word)))
            return true;
    return false;
}

// The text must be nothing but a date, such as "Jan 5, 2025" or "January 5 2025". The first three
// letters decide the month, and only years from 2000 to 2099 fit the pattern.
std::optional<LocalDate> monthNameDate(const QString& text) {
    static const QRegularExpression parts(QStringLiteral("^([A-Za-z]{3,9})\\s+(\\d{1,2}),?\\s+(20\\d{2})$"));
    const QRegularExpressionMatch match = parts.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString prefix = match.captured(1).left(3).toLower();
    for (int m = 0; m < 12; ++m) {
        if (prefix != QLatin1String(kMonths[m]))
            continue;
        const int day = match.captured(2).toInt();
        const LocalDate date(match.captured(3).toInt(), m + 1, day);
        if (day < 1 || day > 31 || !date.isValidDay())
            return std::nullopt;
        return date;
    }
    return std::nullopt;
}

} // namespace

// The length limit is tighter than the pattern: ABCD.B passes with six characters, ABCDE.B fails.
// The word lists, like the pattern, expect upper case.
bool isPlausibleTicker(const QString& text, bool strictWordFilter) {
    if (text.isEmpty() || text.size() > 6)
        return false;
    if ((strictWordFilter ? nonTickerWords() : csvNonTickerWords()).contains(text))
        return false;
    return tickerPattern().match(text).hasMatch();
}

bool isCashSweepSymbol(const QString& symbol) { return cashSweepSymbols().contains(symbol); }

std::vector<NumericToken> extractNumbersWithCurrencyFlag(const QString& line) {
    // A minus sign counts only right before the first digit. "$1,234.50" gives 1234.5 with
    // hasDollar set, and "12.5%" gives 12.5 with isPercent set, not 0.125.
    static const QRegularExpression number(QStringLiteral("(\\$?-?\\d[\\d,]*(?:\\.\\d{1,6})?%?)"));
    std::vector<NumericToken> tokens;
    auto matches = number.globalMatch(line);
    while (matches.hasNext()) {
        const QString raw = matches.next().captured(1);
        NumericToken token{.raw = raw, .hasDollar = raw.startsWith(u'$'), .isPercent = raw.endsWith(u'%')};
        QString cleaned = raw;
        cleaned.remove(u'$').remove(u',').remove(u'%');
        bool ok = false;
        token.value = cleaned.toDouble(&ok);
        if (!ok)
            continue;
        // Commas are gone by now, so "2,025" is dropped like "2025", while "$2025" and "2025.00"
        // stay.
        if (!token.hasDollar && !cleaned.contains(u'.') && token.value >= 2000 && token.value <= 2040)
            continue; // a year
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::vector<double> extractAllNumbers(const QString& line) {
    std::vector<double> values;
    for (const NumericToken& token : extractNumbersWithCurrencyFlag(line))
        values.push_back(token.value);
    return values;
}

// Type and class are judged separately and the first match wins, so the order of the tests is part
// of the result. "Total Bond Index" becomes an ETF by "index" but fixed income by "bond", and an
// international bond fund is fixed income too. A name with none of the words gives US equity.
std::pair<SecurityType, AssetClass> inferTypeAndClass(const QString& symbol, const QString& name) {
    const QString lower = name.toLower();
    SecurityType type = SecurityType::stock;
    // Five characters ending in X settle the type before the name is looked at, so an index mutual
    // fund is not taken for an ETF.
    if (symbol.size() == 5 && symbol.endsWith(u'X'))
        type = SecurityType::mutualFund;
    else if (containsAny(lower, {u"etf", u"exchange traded", u"index", u"spdr", u"ishares", u"vanguard"}))
        type = SecurityType::etf;
    else if (containsAny(lower, {u"bond", u"treasury", u"fixed income"}))
        type = SecurityType::bond;
    else if (containsAny(lower, {u"fund", u"target", u"retirement"}))
        type = SecurityType::mutualFund;

    AssetClass assetClass = AssetClass::usEquity;
    if (containsAny(lower, {u"bond", u"treasury", u"fixed income", u"aggregate"}))
        assetClass = AssetClass::fixedIncome;
    else if (containsAny(lower,
                         {u"international", u"intl", u"emerging", u"world", u"global", u"foreign", u"developed"}))
        assetClass = AssetClass::intlEquity;
    else if (containsAny(lower, {u"real estate", u"reit"}))
        assetClass = AssetClass::realEstate;
    return {type, assetClass};
}

// Both ends lose white space, hyphens, colons and bullets: "- Example  Fund :" becomes "Example
// Fund". Text made only of these comes back empty, so callers need a substitute name. The cut to
// 72 characters comes last.
QString cleanSecurityName(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s{2,}"));
    QString cleaned = text;
    cleaned.replace(spaces, QStringLiteral(" "));
    const auto trimmable = [](QChar c) { return c.isSpace() || c == u'-' || c == u':' || c == u'\u2022'; };
    qsizetype begin = 0;
    qsizetype end = cleaned.size();
    while (begin < end && trimmable(cleaned[begin]))
        ++begin;
    while (end > begin && trimmable(cleaned[end - 1]))
        --end;
    return cleaned.mid(begin, end - begin).left(72);
}

// A date counts only after a phrase such as "as of", so bare trade dates in the rows are not
// picked up. The numeric form is tried over the whole text first: "As of January 5, 2025" followed
// later by "through 1/31/2025" gives January 31.
std::optional<LocalDate> detectStatementDate(const QString& text) {
    static const QString lead =
        QStringLiteral("(?i)(?:exported\\s+on|as\\s+of|statement\\s+date|period\\s+ending|through|ending)\\s*:?\\s*");
    static const QRegularExpression numeric(lead + QStringLiteral("(\\d{1,2}/\\d{1,2}/20\\d{2})"));
    static const QRegularExpression named(lead + QStringLiteral("([A-Za-z]{3,9}\\s+\\d{1,2},?\\s+20\\d{2})"));
    // An unreadable numeric date does not end the search; the named form still gets its turn.
    if (const QRegularExpressionMatch match = numeric.match(text); match.hasMatch())
        if (const auto date = CSVParser::parseDate(match.captured(1), u"auto"); date && date->isValidDay())
            return date;
    if (const QRegularExpressionMatch match = named.match(text); match.hasMatch())
        return monthNameDate(match.captured(1));
    return std::nullopt;
}

std::optional<MoneyAmount> amountFromNumber(double value) { return MoneyAmount::fromQuotePrice(value); }

std::optional<ShareQuantity> sharesFromNumber(double value) {
    const std::optional<Decimal> decimal = Decimal::fromDouble(value);
    if (!decimal)
        return std::nullopt;
    // Eight decimals, so 1.5 shares become 150,000,000 raw units; a tie is rounded to the even
    // neighbour.
    const auto raw = decimal->scaledInteger(8, RoundingMode::halfEven);
    if (!raw)
        return std::nullopt;
    return ShareQuantity::fromRaw(*raw);
}

} // namespace ledra::HoldingsStatementParser
