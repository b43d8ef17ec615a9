#include "Services/Import/AutoCategorizationEngine.h"

#include "Services/Import/BuiltInMerchantRules.h"
#include "Services/Import/KeywordAutomaton.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace ledra::AutoCategorizationEngine {

namespace {

// Statement text is pasted from PDFs and bank exports that use no-break and other non-ASCII
// spaces, so every \s, \d and \b here means the Unicode class rather than the ASCII one.
constexpr QRegularExpression::PatternOptions kUnicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr QRegularExpression::PatternOptions kUnicodeNoCase =
    QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

QRegularExpression compiled(const QString& pattern, QRegularExpression::PatternOptions options) {
    QRegularExpression expression(pattern, options);
    Q_ASSERT_X(expression.isValid(), "AutoCategorizationEngine", qPrintable(expression.errorString()));
    expression.optimize();
    return expression;
}

// Processor and card-network prefixes. Banks stack them ("POS DEBIT SQ *", "ACH DEBIT PAYPAL *"),
// so they are stripped until none is left rather than in one pass, where a prefix found under a
// later one in the list would stay. No two of them can match at the same place (their first
// letters differ), so one alternation stripped repeatedly removes exactly what trying each in turn
// until nothing changes would.
const QRegularExpression& prefixExpression() {
    static const QRegularExpression expression = [] {
        constexpr const char* kPrefixes[] = {
            R"(aplpay\s+)",
            R"(apple\s+pay\s+)",
            R"(sq\s*\*\s*)",
            R"(tst\s*\*\s*)",
            R"(sp\s+)",
            R"(pp\s*\*\s*)",
            R"(paypal\s*\*\s*)",
            R"(google\s*\*\s*)",
            R"(dd\s*\*\s*)",
            R"(pos\s+(?:debit|purchase)\s+)",
            R"(debit\s+card\s+purchase\s+)",
            R"(checkcard\s+\d{4}\s+)",
            R"(purchase\s+authorized\s+on\s+\d{2}/\d{2}\s+)",
            R"(ach\s+(?:debit|credit|electronic\s+debit|electronic\s+credit)\s+)",
        };
        QStringList alternatives;
        for (const char* prefix : kPrefixes)
            alternatives.append(QString::fromLatin1(prefix));
        return compiled(QStringLiteral("^(?:%1)").arg(alternatives.join(u'|')), kUnicodeNoCase);
    }();
    return expression;
}

// Tails, each removed once and in this order: an order reference after "*" ("*2K4LL1234"), a store
// number after "#" with the city and state behind it, a telephone number with what follows, and
// a trailing country code, which an order reference can uncover ("AMZN Mktp US*2K4LL1234").
const std::array<QRegularExpression, 4>& tailExpressions() {
    static const std::array<QRegularExpression, 4> expressions = {
        compiled(QStringLiteral(R"(\s*\*[A-Z0-9]{4,}$)"), kUnicodeNoCase),
        compiled(QStringLiteral(R"(\s+#\s*[A-Z0-9\-]{1,10}\b.*$)"), kUnicodeNoCase),
        compiled(QStringLiteral(R"(\s+(?:\(\d{3}\)\s*|\d{3}-)\d{3}-\d{4}.*$)"), kUnicodeNoCase),
        compiled(QStringLiteral(R"(\s+(?:US|USA)$)"), kUnicodeNoCase),
    };
    return expressions;
}

const QRegularExpression& whiteSpaceRun() {
    static const QRegularExpression expression = compiled(QStringLiteral(R"(\s+)"), kUnicode);
    return expression;
}

// QString's case mapping consults the Unicode tables for every character; statement text is nearly
// always ASCII, where mapping A-Z alone gives the same result several times faster.
QString lowerCased(QString text) {
    for (QChar& c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 128)
            return std::move(text).toLower();
        if (unit >= u'A' && unit <= u'Z')
            c = QChar(static_cast<char16_t>(unit + (u'a' - u'A')));
    }
    return text;
}

QString upperCased(QString text) {
    for (QChar& c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 128)
            return std::move(text).toUpper();
        if (unit >= u'a' && unit <= u'z')
            c = QChar(static_cast<char16_t>(unit - (u'a' - u'A')));
    }
    return text;
}

// Whether some white space is not already a lone ASCII space. Most names have none, and the check
// is far cheaper than a replacement; QChar::isSpace covers every character \s does.
bool hasWhiteSpaceToCollapse(QStringView text) {
    bool previousWasSpace = false;
    for (const QChar c : text) {
        const bool isSpace = c.isSpace();
        if (isSpace && (previousWasSpace || c != u' '))
            return true;
        previousWasSpace = isSpace;
    }
    return false;
}

// The words of a space-separated list.
QSet<QString> wordSet(const char* words) {
    QSet<QString> set;
    for (const QString& word : QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts))
        set.insert(word);
    return set;
}

// Brands, abbreviations and place codes that stay in capitals when a name is title-cased: 32 words
// and the two-letter codes of the states and the District of Columbia.
const QSet<QString>& upperCaseWords() {
    static const QSet<QString> words =
        wordSet("AT&T H-E-B HEB CVS REI HBO IRS USAA AAA BP UPS USPS AMC IKEA BMW YMCA TSA LLC INC ACH ATM NFC EV "
                "USA NYC LAX DFW SFO JFK ORD WSJ TV "
                "AL AK AZ AR CA CO CT DE FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO MT NE NV NH NJ NM NY NC "
                "ND OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY DC");
    Q_ASSERT(words.size() == 83);
    return words;
}

// State codes that are also English words: only a name's last word is taken for the state.
const QSet<QString>& ambiguousStateCodes() {
    static const QSet<QString> words = wordSet("IN OR ME HI OK OH DE LA PA MA");
    return words;
}

const QSet<QString>& smallWords() {
    static const QSet<QString> words = wordSet("of the and at in on to for by");
    return words;
}

// The text's first code point upper-cased (which may lengthen it, "ß" to "SS"), the rest as it is.
QString upperFirst(const QString& word) {
    if (word.isEmpty())
        return word;
    const qsizetype firstLength = word.size() > 1 && word[0].isHighSurrogate() && word[1].isLowSurrogate() ? 2 : 1;
    return upperCased(word.first(firstLength)) + word.sliced(firstLength);
}

QString smartTitleCase(const QString& text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QStringList result;
    result.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString upper = upperCased(words[i]);
        const bool isLast = i == words.size() - 1;
        const bool keepCapitals = ambiguousStateCodes().contains(upper) ? isLast : upperCaseWords().contains(upper);
        if (keepCapitals) {
            result.append(upper);
            continue;
        }
        const QString lower = lowerCased(words[i]);
        result.append(i > 0 && smallWords().contains(lower) ? lower : upperFirst(lower));
    }
    return result.join(u' ');
}

bool isTrimmedAtEnds(QChar c) {
    return c.isSpace() || c == u'-' || c == u'\u2013' || c == u'\u2014' || c == u'*' || c == u'#';
}

// At least one letter, four or more in all, and every one of them a capital.
bool isShoutedName(QStringView text) {
    int letters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!QChar::isLetter(point))
            continue;
        if (!QChar::isUpper(point))
            return false;
        ++letters;
    }
    return letters >= 4;
}

// The built-in table as one keyword automaton: keyword k of the automaton is the k-th keyword of
// the table read row by row, so the smallest matching index is the first matching row and, within
// it, its first matching keyword. Lanes filter the rows by the sign of the amount. A keyword
// counts only where a word starts: "rei " ends "Bäckerei", "Metzgerei" and "Konditorei" without
// naming the outfitter, while "REI #1234" and "SQ *COFFEE" still match.
enum Lane : int { anySign = 0, aboveZero = 1, belowZero = 2 };

struct KeywordOwner {
    std::size_t rule;
    std::size_t keyword;
};

struct BuiltInIndex {
    KeywordAutomaton automaton;
    std::vector<KeywordOwner> owners;
};

const BuiltInIndex& builtInIndex() {
    static const BuiltInIndex index = [] {
        const std::vector<BuiltInRule>& rules = builtInRules();
        std::vector<KeywordAutomaton::Keyword> keywords;
        std::vector<KeywordOwner> owners;
        for (std::size_t r = 0; r < rules.size(); ++r) {
            const std::optional<bool> positive = rules[r].requiresPositive;
            std::uint8_t lanes = 1u << anySign;
            if (!positive || *positive)
                lanes |= 1u << aboveZero;
            if (!positive || !*positive)
                lanes |= 1u << belowZero;
            for (std::size_t k = 0; k < rules[r].keywords.size(); ++k) {
                keywords.push_back({rules[r].keywords[k], lanes});
                owners.push_back({r, k});
            }
        }
        return BuiltInIndex{KeywordAutomaton(keywords), std::move(owners)};
    }();
    return index;
}

struct BuiltInMatch {
    const BuiltInRule* rule;
    const QString* keyword;
};

std::optional<BuiltInMatch> firstBuiltInMatch(const QString& lowerText, Lane lane) {
    const BuiltInIndex& index = builtInIndex();
    const std::optional<std::size_t> found =
        index.automaton.firstMatch(lowerText, lane, KeywordAutomaton::Where::atWordStart);
    if (!found)
        return std::nullopt;
    const KeywordOwner owner = index.owners[*found];
    const BuiltInRule& rule = builtInRules()[owner.rule];
    return BuiltInMatch{&rule, &rule.keywords[owner.keyword]};
}

std::optional<BuiltInMatch> matchBuiltInRule(const QString& text, const QString& cleaned, MoneyAmount amount) {
    const Lane lane = amount.isPositive() ? aboveZero : amount.isNegative() ? belowZero : anySign;
    return firstBuiltInMatch(lowerCased(text + u' ' + cleaned), lane);
}

std::optional<QString> resolveCategoryId(const QString& fullName, const QHash<QString, QString>& byFull,
                                         const QHash<QString, QString>& byShort) {
    if (const auto found = byFull.constFind(fullName.toLower()); found != byFull.constEnd())
        return *found;
    QStringView shortName = fullName;
    if (const qsizetype colon = fullName.lastIndexOf(u':'); colon >= 0)
        shortName = shortName.sliced(colon + 1);
    while (!shortName.isEmpty() && (shortName.front() == u' ' || shortName.front() == u'\t'))
        shortName = shortName.sliced(1);
    while (!shortName.isEmpty() && (shortName.back() == u' ' || shortName.back() == u'\t'))
        shortName.chop(1);
    if (const auto found = byShort.constFind(shortName.toString().toLower()); found != byShort.constEnd())
        return *found;
    return std::nullopt;
}

std::optional<QString> memorizedCategory(const QHash<QString, Payee>& payees, QStringView name) {
    if (payees.isEmpty())
        return std::nullopt;
    const auto found = payees.constFind(Payee::normalize(name));
    if (found == payees.constEnd())
        return std::nullopt;
    return found->defaultCategoryId;
}

AutoCategorySuggestion builtInSuggestion(const QString& text, const QString& cleaned, MoneyAmount amount,
                                         const QHash<QString, QString>& byFull,
                                         const QHash<QString, QString>& byShort) {
    if (const std::optional<BuiltInMatch> match = matchBuiltInRule(text, cleaned, amount)) {
        if (std::optional<QString> categoryId = resolveCategoryId(match->rule->categoryFullName, byFull, byShort))
            return {match->rule->canonicalVendor.value_or(cleaned), std::move(categoryId),
                    AutoCategorySource::builtInMerchant, *match->keyword};
    }
    return {cleaned, std::nullopt, AutoCategorySource::none, std::nullopt};
}

bool containsAny(const QString& text, std::initializer_list<QStringView> phrases) {
    for (const QStringView phrase : phrases)
        if (text.contains(phrase))
            return true;
    return false;
}

} // namespace

QString cleanMerchantName(QStringView rawPayee) {
    const QString trimmed = rawPayee.trimmed().toString();
    if (trimmed.isEmpty())
        return QString();

    QString name = trimmed;
    for (;;) {
        const QRegularExpressionMatch prefix = prefixExpression().match(name);
        if (!prefix.hasMatch() || prefix.capturedLength() == 0)
            break;
        name.remove(0, prefix.capturedLength());
    }
    // Each tail runs to the end of the text, so it matches at most once and a single removal is the
    // whole replacement.
    for (const QRegularExpression& tail : tailExpressions()) {
        const QRegularExpressionMatch match = tail.match(name);
        if (match.hasMatch())
            name.remove(match.capturedStart(), match.capturedLength());
    }
    if (hasWhiteSpaceToCollapse(name))
        name.replace(whiteSpaceRun(), QStringLiteral(" "));

    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isTrimmedAtEnds(name[begin]))
        ++begin;
    while (end > begin && isTrimmedAtEnds(name[end - 1]))
        --end;
    name = name.sliced(begin, end - begin);

    if (isShoutedName(name))
        name = smartTitleCase(name);
    return name.isEmpty() ? trimmed : name;
}

QString vendorGroupingKey(QStringView rawPayee) {
    const QString cleaned = cleanMerchantName(rawPayee);
    // The sign of the amount plays no part in grouping, and a first matching row without a vendor
    // name ends the search: its words are generic, so the cleaned name is the better key.
    const std::optional<BuiltInMatch> match =
        firstBuiltInMatch(lowerCased(rawPayee.toString() + u' ' + cleaned), anySign);
    if (match && match->rule->canonicalVendor)
        return lowerCased(*match->rule->canonicalVendor);

    // Letters and digits of any script stay: reducing to a-z would give every payee written in
    // another script the same empty key, and so lump unrelated vendors together.
    static const QRegularExpression notKeyCharacter = compiled(QStringLiteral(R"([^\p{L}\p{M}\p{Nd}\s&'])"), kUnicode);
    QString key = lowerCased(cleaned);
    key.replace(notKeyCharacter, QStringLiteral(" "));
    key.replace(whiteSpaceRun(), QStringLiteral(" "));
    return key.trimmed();
}

bool isGenericBankDescriptor(QStringView text) {
    static const QSet<QString> descriptors = [] {
        QSet<QString> set;
        for (const char* descriptor : {"debit card purchase", "pos purchase", "pos debit", "ach debit", "ach credit",
                                       "online transfer / payment: debit", "online transfer / payment: credit",
                                       "electronic debit", "electronic credit"})
            set.insert(QString::fromLatin1(descriptor));
        return set;
    }();
    return descriptors.contains(lowerCased(text.trimmed().toString()));
}

bool isLikelyTransferOrCardPayment(QStringView rawPayee, const std::optional<QString>& memo) {
    const QString text = lowerCased(rawPayee.toString() + u' ' + memo.value_or(QString()));
    if (containsAny(text, {u"payroll", u"salary", u"direct deposit", u"paycheck", u"fee"}))
        return false;
    // A whole word, so "transferwise" (a money-transfer merchant) does not count.
    static const QRegularExpression transferWord = compiled(QStringLiteral(R"(\btransfer\b)"), kUnicode);
    if (transferWord.match(text).hasMatch())
        return true;
    return containsAny(text, {u"autopay",
                              u"online pmt",
                              u"online payment",
                              u"mobile payment - thank you",
                              u"payment - thank you",
                              u"credit card payment",
                              u"creditcard",
                              u"credit crd",
                              u"crd epay",
                              u"epayment",
                              u"epay ",
                              u"card payment received",
                              u"coinbase",
                              u"robinhood",
                              u"webull",
                              u"kraken",
                              u"vanguard",
                              u"fidelity brok",
                              u"charles schwab",
                              u"e*trade",
                              u"etrade",
                              u"betterment",
                              u"wealthfront"});
}

bool isMixedCategoryVendor(QStringView text) {
    return containsAny(lowerCased(text.toString()),
                       {u"amazon", u"amzn", u"target", u"walmart", u"wal-mart", u"costco", u"sam's club", u"samsclub"});
}

AutoCategorySuggestion suggest(QStringView rawPayee, const std::optional<QString>& memo, MoneyAmount amount,
                               std::span<const PayeeCleanupMatcher> userRules,
                               const QHash<QString, Payee>& memorizedPayeesByNormalized,
                               const QHash<QString, QString>& categoryByFullName,
                               const QHash<QString, QString>& categoryByShortName) {
    const QString trimmed = rawPayee.trimmed().toString();

    for (const PayeeCleanupMatcher& matcher : userRules) {
        if (!matcher.matches(trimmed))
            continue;
        const PayeeCleanupRule& rule = matcher.rule();
        const QString replacement = rule.replacementPayee.trimmed();
        const QString cleaned = replacement.isEmpty() ? cleanMerchantName(trimmed) : replacement;
        if (rule.defaultCategoryId)
            return {cleaned, rule.defaultCategoryId, AutoCategorySource::userRule, rule.matchPattern};
        if (std::optional<QString> remembered = memorizedCategory(memorizedPayeesByNormalized, cleaned))
            return {cleaned, std::move(remembered), AutoCategorySource::memorizedPayee, cleaned};
        return builtInSuggestion(trimmed + u' ' + memo.value_or(QString()), cleaned, amount, categoryByFullName,
                                 categoryByShortName);
    }

    const QString cleaned = cleanMerchantName(trimmed);
    // A memorised payee without a default category does not stop the look-up under the other name.
    for (const QString& name : {trimmed, cleaned}) {
        if (std::optional<QString> remembered = memorizedCategory(memorizedPayeesByNormalized, name))
            return {cleaned, std::move(remembered), AutoCategorySource::memorizedPayee, cleaned};
    }
    const QString text = memo ? trimmed + u' ' + *memo : trimmed;
    return builtInSuggestion(text, cleaned, amount, categoryByFullName, categoryByShortName);
}

} // namespace ledra::AutoCategorizationEngine
