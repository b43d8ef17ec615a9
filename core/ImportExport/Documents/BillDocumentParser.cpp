/*
 * Turns the plain text of a bill into a suggested amount, due date, biller name, reference and
 * category. The parse function splits the text into trimmed lines, and amounts and dates are then
 * scored by the phrases on their own line and the line above, so the front of each ranked list
 * becomes the suggestion. The biller name is sought among the caller's series and payees first,
 * then in a built-in table, the top lines and the file name. Its normalized form is the key that
 * finds the matching payee and series, so it has to be settled before the category, which prefers
 * what those two records say over keywords in the text. The tables and compiled patterns are
 * constant, and nothing is carried from one call to the next.
 */
#include "ImportExport/Documents/BillDocumentParser.h"

#include "ImportExport/Documents/DocumentText.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace ledra::BillDocumentParser {

namespace {

using namespace DocumentText;

// Unicode properties make \b and \s, and case-insensitive matching, work beyond ASCII, so an
// accented letter counts as part of a word. Under this option \d would also take the digits of
// other scripts, which is why the patterns spell out [0-9].
QRegularExpression pattern(const QString& text,
                           QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption) {
    return QRegularExpression(text, options | QRegularExpression::UseUnicodePropertiesOption);
}

// A phrase must be written in lower case: it is looked up by a case-sensitive search in lines
// already lowered, so a capital letter here would never match.
struct Weighted {
    QLatin1StringView phrase;
    int weight;
};

// Overlapping phrases add up, which favours the more specific wording. "Total amount due" also
// holds "amount due" and "total" and earns 100 + 90 + 35 = 225, while a bare "total" earns 35.
constexpr Weighted kAmountKeywords[] = {
    {QLatin1StringView("total amount due"), 100},
    {QLatin1StringView("amount due"), 90},
    {QLatin1StringView("total due"), 88},
    {QLatin1StringView("please pay"), 85},
    {QLatin1StringView("balance due"), 82},
    {QLatin1StringView("current balance due"), 85},
    {QLatin1StringView("total current charges"), 75},
    {QLatin1StringView("new balance"), 72},
    {QLatin1StringView("amount to be drafted"), 80},
    {QLatin1StringView("auto pay amount"), 80},
    {QLatin1StringView("autopay amount"), 80},
    {QLatin1StringView("payment due"), 70},
    {QLatin1StringView("total charges"), 65},
    {QLatin1StringView("current charges"), 60},
    {QLatin1StringView("total"), 35},
};
// A penalty lowers a candidate's rank but does not remove it. "Previous balance $80.00" scores 20
// - 90 = -70 and is still offered if too few better amounts exist.
constexpr Weighted kAmountPenalties[] = {
    {QLatin1StringView("previous balance"), -90}, {QLatin1StringView("prior balance"), -90},
    {QLatin1StringView("payment received"), -85}, {QLatin1StringView("last payment"), -85},
    {QLatin1StringView("thank you"), -70},        {QLatin1StringView("credit limit"), -95},
    {QLatin1StringView("available credit"), -95}, {QLatin1StringView("minimum payment"), -40},
    {QLatin1StringView("late fee"), -50},         {QLatin1StringView("past due"), -20},
    {QLatin1StringView("savings"), -35},          {QLatin1StringView("discount"), -35},
};
// These add up as the amount phrases do: "payment due date" also holds "due date", "payment due"
// and "due", so it earns 100 + 95 + 85 + 45 = 325.
constexpr Weighted kDueDateKeywords[] = {
    {QLatin1StringView("payment due date"), 100},
    {QLatin1StringView("due date"), 95},
    {QLatin1StringView("payment due by"), 95},
    {QLatin1StringView("payment due"), 85},
    {QLatin1StringView("pay by"), 85},
    {QLatin1StringView("due by"), 85},
    {QLatin1StringView("due on"), 80},
    {QLatin1StringView("auto-pay"), 75},
    {QLatin1StringView("autopay"), 75},
    {QLatin1StringView("draft date"), 75},
    {QLatin1StringView("scheduled payment"), 70},
    {QLatin1StringView("due"), 45},
};
// Dates that bills print beside the due date. They stay candidates with a low score, so a bill
// whose only date is its statement date still gets a suggestion.
constexpr Weighted kDueDatePenalties[] = {
    {QLatin1StringView("statement date"), -80}, {QLatin1StringView("billing date"), -80},
    {QLatin1StringView("bill date"), -80},      {QLatin1StringView("invoice date"), -75},
    {QLatin1StringView("service period"), -85}, {QLatin1StringView("billing period"), -85},
    {QLatin1StringView("from"), -30},           {QLatin1StringView("payment received"), -80},
};

// The keyword is lower case, as it is searched in the lowered text; the name is what the user
// sees. The first entry of the table found anywhere in the text wins, not the one that stands
// earliest in the text.
struct KnownBiller {
    QLatin1StringView keyword;
    const char* name;
};

constexpr KnownBiller kKnownBillers[] = {
    {QLatin1StringView("xfinity"), "Xfinity"},
    {QLatin1StringView("comcast"), "Comcast Xfinity"},
    {QLatin1StringView("spectrum"), "Spectrum"},
    {QLatin1StringView("at&t"), "AT&T"},
    {QLatin1StringView("verizon"), "Verizon"},
    {QLatin1StringView("t-mobile"), "T-Mobile"},
    {QLatin1StringView("google fiber"), "Google Fiber"},
    {QLatin1StringView("starlink"), "Starlink"},
    {QLatin1StringView("cox communications"), "Cox"},
    {QLatin1StringView("frontier"), "Frontier"},
    {QLatin1StringView("centurylink"), "CenturyLink"},
    {QLatin1StringView("quantum fiber"), "Quantum Fiber"},
    {QLatin1StringView("duke energy"), "Duke Energy"},
    {QLatin1StringView("pg&e"), "PG&E"},
    {QLatin1StringView("pacific gas"), "PG&E"},
    {QLatin1StringView("con edison"), "Con Edison"},
    {QLatin1StringView("state farm"), "State Farm"},
    {QLatin1StringView("geico"), "GEICO"},
    {QLatin1StringView("progressive"), "Progressive"},
    {QLatin1StringView("allstate"), "Allstate"},
    {QLatin1StringView("usaa"), "USAA"},
    {QLatin1StringView("waste management"), "Waste Management"},
    {QLatin1StringView("republic services"), "Republic Services"},
};

// Compared with the start of a lowered line, so entries must be lower case. The space in "page "
// keeps the entry from ruling out a name that merely begins with those four letters.
constexpr QLatin1StringView kNotBillerStarts[] = {
    QLatin1StringView("statement"),
    QLatin1StringView("billing statement"),
    QLatin1StringView("account summary"),
    QLatin1StringView("invoice"),
    QLatin1StringView("page "),
    QLatin1StringView("bill date"),
    QLatin1StringView("statement date"),
    QLatin1StringView("due date"),
    QLatin1StringView("amount due"),
    QLatin1StringView("account number"),
    QLatin1StringView("account #"),
    QLatin1StringView("p.o. box"),
    QLatin1StringView("po box"),
    QLatin1StringView("http"),
    QLatin1StringView("www."),
};

// The full name must equal that of one of the caller's categories, apart from case, or the rule
// can suggest nothing.
struct CategoryRule {
    const char* fullName;
    std::vector<const char*> keywords;
};

// Order matters: the rules are tried from the top, so a narrow category such as auto insurance
// must stand before the general "Insurance", whose keyword would also match its bills.
const std::vector<CategoryRule>& categoryRules() {
    static const std::vector<CategoryRule> rules = {
        {"Bills & Utilities : Internet",
         {"internet", "fiber", "broadband", "gigabit", "xfinity", "spectrum", "starlink", "comcast", "modem", "isp"}},
        {"Bills & Utilities : Electricity",
         {"electric", "electricity", "kwh", "kilowatt", "power & light", "duke energy", "pg&e"}},
        {"Bills & Utilities : Natural Gas", {"natural gas", "therms", "gas service"}},
        {"Bills & Utilities : Water & Sewer", {"water", "sewer", "stormwater", "municipal water"}},
        {"Bills & Utilities : Mobile Phone", {"wireless", "mobile", "cellular", "t-mobile", "verizon wireless", "5g"}},
        {"Bills & Utilities : Trash & Recycling",
         {"trash", "recycling", "sanitation", "waste management", "republic services"}},
        {"Bills & Utilities : Streaming & Cable", {"cable tv", "streaming", "netflix", "hulu", "youtube tv"}},
        {"Insurance : Auto Insurance", {"auto insurance", "car insurance", "geico", "progressive"}},
        {"Insurance : Homeowners / Renters", {"homeowners insurance", "renters insurance"}},
        {"Insurance", {"insurance", "state farm", "allstate"}},
        {"Home & Housing : Rent", {"rent", "lease", "apartment", "hoa"}},
        {"Home & Housing : Mortgage Payment", {"mortgage", "escrow"}},
    };
    return rules;
}

// One pattern per rule, matching a keyword only as a whole word: "rent" is not found in
// "current charges", nor "isp" in "display", nor "lease" in "please pay".
const std::vector<QRegularExpression>& categoryRulePatterns() {
    // Built once, in the order of the rules; suggestCategory uses one index for both lists, so
    // they must stay parallel.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> built;
        for (const CategoryRule& rule : categoryRules()) {
            QStringList alternatives;
            // Escaping makes any punctuation in a keyword match literally instead of acting as
            // pattern syntax.
            for (const char* keyword : rule.keywords)
                alternatives.push_back(QRegularExpression::escape(QString::fromUtf8(keyword)));
            // A keyword that begins another does no harm: in "electricity" the alternative
            // "electric" fails at the closing lookahead, and the longer alternative is tried next.
            built.push_back(pattern(QStringLiteral("(?<![\\p{L}\\p{N}])(?:") + alternatives.join(u'|') +
                                    QStringLiteral(")(?![\\p{L}\\p{N}])")));
        }
        return built;
    }();
    return patterns;
}

template <typename T> struct Scored {
    T value;
    int score = 0;
};

// A label often stands on the line above its figure, so a phrase found only there counts three
// quarters, rounded down: 90 gives 67. A phrase on both lines counts once, at full weight.
// Penalties look at the current line alone, so a "previous balance" line does not pull down the
// figure below it.
int phraseScore(const QString& lowerLine, const QString& lowerPrevious, std::span<const Weighted> keywords,
                std::span<const Weighted> penalties) {
    int score = 0;
    for (const Weighted& k : keywords) {
        if (lowerLine.contains(k.phrase))
            score += k.weight;
        else if (lowerPrevious.contains(k.phrase))
            score += k.weight * 3 / 4;
    }
    for (const Weighted& p : penalties)
        if (lowerLine.contains(p.phrase))
            score += p.weight;
    return score;
}

// Equal values keep their highest score; the best come first, ties going to the larger value.
template <typename T> std::vector<T> ranked(std::vector<Scored<T>> found, std::size_t limit) {
    // Duplicates are merged before the limit is applied, so a value printed several times takes
    // one place in the result. Its scores are not added together; repetition earns nothing.
    std::vector<Scored<T>> merged;
    for (const Scored<T>& candidate : found) {
        const auto same =
            std::find_if(merged.begin(), merged.end(), [&](const Scored<T>& m) { return m.value == candidate.value; });
        if (same == merged.end())
            merged.push_back(candidate);
        else
            same->score = std::max(same->score, candidate.score);
    }
    // After merging no two values are equal, so score and then value settle the order of any pair,
    // and the result does not depend on the order in which candidates were found.
    std::sort(merged.begin(), merged.end(), [](const Scored<T>& a, const Scored<T>& b) {
        return a.score != b.score ? a.score > b.score : a.value > b.value;
    });
    std::vector<T> values;
    for (std::size_t i = 0; i < merged.size() && i < limit; ++i)
        values.push_back(merged[i].value);
    return values;
}

// Collects group 1 of each match, so a pattern passed here needs a first group; for the dollar
// form that leaves the sign out.
QStringList captures(const QRegularExpression& re, const QString& text) {
    QStringList found;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext())
        found.push_back(it.next().captured(1));
    return found;
}

// A dollar sign is evidence enough for a candidate. A bare number needs an amount phrase on its
// line or the line above and starts lower: "Total due" above "123.45" gives 10 + 66 + 26 = 102,
// from three quarters of 88 and of 35.
std::vector<MoneyAmount> extractAmounts(const std::vector<QString>& lines) {
    // Two decimals are required, so "$45" is passed over. "$1,234.56" fits the grouped
    // alternative, and "$1234.56" falls through to the plain one.
    static const QRegularExpression dollarForm =
        pattern(QStringLiteral(R"(\$\s?([0-9]{1,3}(?:,[0-9]{3})*\.[0-9]{2}|[0-9]+\.[0-9]{2}))"));
    // The lookarounds keep a match from being cut out of a longer number: "12.345" yields nothing,
    // neither "12.34" nor a piece starting further in.
    static const QRegularExpression bareForm =
        pattern(QStringLiteral(R"((?<![0-9.])([0-9]{1,3}(?:,[0-9]{3})*\.[0-9]{2}|[0-9]+\.[0-9]{2})(?![0-9]))"));
    // Taken from the scoring table itself, so a phrase added there also admits bare numbers.
    static const auto amountKeywordPhrases = [] {
        std::array<QLatin1StringView, std::size(kAmountKeywords)> phrases;
        for (std::size_t i = 0; i < phrases.size(); ++i)
            phrases[i] = kAmountKeywords[i].phrase;
        return phrases;
    }();

    std::vector<Scored<MoneyAmount>> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Checked before any pattern runs on the line. A skipped line gives no amount but still
        // serves as the previous line of the next one.
        if (hasOverlongNumberRun(lines[i]))
            continue;
        const QString lower = lines[i].toLower();
        const QString lowerPrevious = i > 0 ? lines[i - 1].toLower() : QString();
        int base = 20;
        QStringList texts = captures(dollarForm, lines[i]);
        if (texts.isEmpty()) {
            // The lines are joined so that a label broken across them is noticed: "Amount" above
            // "due 45.00" passes here. The score reads the lines separately, so that phrase adds
            // nothing and the number keeps its base of 10.
            if (!containsAny(lowerPrevious + u' ' + lower, amountKeywordPhrases))
                continue;
            base = 10;
            texts = captures(bareForm, lines[i]);
        }
        // The score belongs to the line, so several amounts on one line tie and the larger one
        // ranks first.
        const int score = base + phraseScore(lower, lowerPrevious, kAmountKeywords, kAmountPenalties);
        for (const QString& text : texts)
            if (const std::optional<MoneyAmount> amount = MoneyAmount::parsing(text); amount && amount->isPositive())
                found.push_back({*amount, score});
    }
    return ranked(std::move(found), 5);
}

// A date needs no keyword to be a candidate; the base of 10 is enough. "Due date 03/20/2026"
// scores 10 + 95 + 45 = 150, and "Statement date 03/01/2026" scores 10 - 80 = -70.
std::vector<LocalDate> extractDueDates(const std::vector<QString>& lines) {
    std::vector<Scored<LocalDate>> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<LocalDate> dates = findDates(lines[i]);
        if (dates.empty())
            continue;
        const QString lowerPrevious = i > 0 ? lines[i - 1].toLower() : QString();
        const int score = 10 + phraseScore(lines[i].toLower(), lowerPrevious, kDueDateKeywords, kDueDatePenalties);
        for (const LocalDate& date : dates)
            found.push_back({date, score});
    }
    return ranked(std::move(found), 4);
}

// Without a slash lastIndexOf gives -1, so the whole name is kept. "docs/City_Water-May.pdf"
// becomes "City Water May".
QString nameFromFileName(const QString& fileName) {
    QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    // A dot in first place does not start an extension; cutting there would leave an empty name.
    // Only the last extension goes.
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    name.replace(u'_', u' ').replace(u'-', u' ');
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Utility Bill") : name;
}

// A day ("10.10.2026", "10/10/26", "2026-10-10") or a sum of money with two decimals after a point
// or a comma ("4.100,00", "$45.00") anywhere in a line: the line gives one of the document's
// figures (a statement's booking, a due date), never the name of who sent it.
bool holdsFigure(const QString& line) {
    // A grouped number without decimals is not a figure: in "1.234" the match "1.23" is refused
    // because a digit follows. The possessive quantifiers stop long digit runs from being retried
    // at shorter lengths.
    static const QRegularExpression figure =
        pattern(QStringLiteral(R"((?<![\p{L}\p{N}])(?:[0-9]{1,4}[./-][0-9]{1,2}[./-][0-9]{2,4})"
                               R"(|(?:[0-9]{1,3}(?:[.,' ][0-9]{3})++|[0-9]++)[.,][0-9]{2})(?![\p{N}]))"));
    // The date search adds what the pattern does not cover, such as days written with a month's
    // name.
    return figure.match(line).hasMatch() || !findDates(line).empty();
}

bool couldBeBillerLine(const QString& line) {
    if (line.size() < 3 || line.size() > 48 || letterCount(line) < 1)
        return false;
    if (startsWithAny(line.toLower(), kNotBillerStarts) || holdsFigure(line))
        return false;
    // Up to half of the characters, rounded down, may be numbers: a line of 7 allows 3, so "AB
    // 1234" is refused.
    const auto numbers = std::count_if(line.begin(), line.end(), [](QChar c) { return c.isNumber(); });
    return numbers <= line.size() / 2;
}

// Names the user already keeps win over the built-in table, and that over a guess from the layout.
// Within a list the first entry found wins, wherever it stands in the text. Names of three
// characters or fewer are skipped, because this is a plain substring search and they would turn up
// inside other words.
QString extractBillerName(const std::vector<QString>& lines, const QString& lowerText,
                          const std::optional<QString>& fileName, const std::vector<Payee>& payees,
                          const std::vector<RecurringSeries>& series) {
    // The stored name is returned, not the document's spelling, so its normalized form leads
    // matchedSeries back to a series with that payee.
    for (const RecurringSeries& s : series)
        if (s.isActive && s.payeeName.size() > 3 && lowerText.contains(s.payeeName.toLower()))
            return s.payeeName;
    for (const Payee& p : payees)
        if (p.name.size() > 3 && lowerText.contains(p.name.toLower()))
            return p.name;
    for (const KnownBiller& biller : kKnownBillers)
        if (lowerText.contains(biller.keyword))
            return QString::fromUtf8(biller.name);
    // The columns of a line read from a page are parted by tabs: the name is one run of words.
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i)
        if (couldBeBillerLine(lines[i]))
            return collapsedWhiteSpace(lines[i]);
    // The last resort still gives a name, so the result is not empty even for a blank document.
    return fileName ? nameFromFileName(*fileName) : QStringLiteral("Utility Bill");
}

// The first line that fits decides. "Account Number: 12345-678" becomes "Account #12345-678".
std::optional<QString> extractReferenceMemo(const std::vector<QString>& lines) {
    static const QRegularExpression reference = pattern(
        QStringLiteral(R"((?:account|acct|invoice|bill)\s*+(?:number|num|no\.?|#)[:\s#]*+([A-Za-z0-9\-]{4,24}))"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = reference.match(line);
        if (!m.hasMatch())
            continue;
        // The label depends on whether "invoice" occurs anywhere in the line, not on the word that
        // matched: "Bill no. 5521" is reported as "Account #5521".
        const bool isInvoice = line.toLower().contains(QLatin1StringView("invoice"));
        return (isInvoice ? QStringLiteral("Invoice") : QStringLiteral("Account")) + QStringLiteral(" #") +
               m.captured(1);
    }
    return std::nullopt;
}

// Needs equality of the normalized names, unlike the looser series match. The pointer leads into
// the caller's vector and is valid only as long as that vector is unchanged.
const Payee* matchedPayee(const QString& normalizedBiller, const std::vector<Payee>& payees) {
    for (const Payee& p : payees)
        if (p.normalizedName == normalizedBiller)
            return &p;
    return nullptr;
}

// Containment needs a payee name: the empty name is contained in every biller.
const RecurringSeries* matchedSeries(const QString& normalizedBiller, const std::vector<RecurringSeries>& series) {
    // The first active series that fits is taken, not the closest, so list order decides between
    // overlapping names. The biller must not be empty, since any non-empty payee name would
    // contain it; parse checks this before the call.
    for (const RecurringSeries& s : series) {
        if (!s.isActive)
            continue;
        const QString payee = Payee::normalize(s.payeeName);
        if (payee == normalizedBiller || Payee::normalize(s.name) == normalizedBiller ||
            (!payee.isEmpty() && (payee.contains(normalizedBiller) || normalizedBiller.contains(payee))))
            return &s;
    }
    return nullptr;
}

// An id that is no longer in the list gives null just as a missing id does, which lets
// suggestCategory go on to its next source.
const CategoryDisplayItem* categoryWithId(const std::optional<QString>& id,
                                          const std::vector<CategoryDisplayItem>& categories) {
    if (!id)
        return nullptr;
    for (const CategoryDisplayItem& c : categories)
        if (c.id() == *id)
            return &c;
    return nullptr;
}

const CategoryDisplayItem* suggestCategory(const QString& fullText, const QString& biller, const Payee* payee,
                                           const RecurringSeries* series,
                                           const std::vector<CategoryDisplayItem>& categories) {
    if (series)
        if (const CategoryDisplayItem* c = categoryWithId(series->categoryId, categories))
            return c;
    if (payee)
        if (const CategoryDisplayItem* c = categoryWithId(payee->defaultCategoryId, categories))
            return c;

    // The biller is put in front because it may come from the file name and not occur in the text
    // at all.
    const QString text = (biller + u' ' + fullText).toLower();
    const std::vector<CategoryRule>& rules = categoryRules();
    // A rule that matches but whose category the caller does not have is passed over, and later
    // rules still get their chance.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (!categoryRulePatterns()[i].match(text).hasMatch())
            continue;
        const QString wanted = QString::fromUtf8(rules[i].fullName).toLower();
        for (const CategoryDisplayItem& c : categories)
            if (c.fullName().toLower() == wanted)
                return &c;
    }
    return nullptr;
}

} // namespace

// Each written form has its own pass, so the dates come out grouped by form, not in reading order,
// and a date may occur twice; ranked sorts and merges them for the due date.
std::vector<LocalDate> findDates(const QString& text) {
    // Accepts short and full month names with an optional point, ordinal ending and comma, as in
    // "Sept. 5th, 2026".
    static const QRegularExpression monthName = pattern(
        QStringLiteral(R"(\b(Jan(?:uary)?|Feb(?:ruary)?|Mar(?:ch)?|Apr(?:il)?|May|Jun(?:e)?|Jul(?:y)?|Aug(?:ust)?|)"
                       R"(Sep(?:t(?:ember)?)?|Oct(?:ober)?|Nov(?:ember)?|Dec(?:ember)?)\.?\s++([0-9]{1,2}))"
                       R"((?:st|nd|rd|th)?,?\s++([0-9]{4})\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression yearFirst =
        pattern(QStringLiteral(R"(\b(20[0-9]{2})[-/](0?[1-9]|1[0-2])[-/](0?[1-9]|[12][0-9]|3[01])\b)"));
    // Numeric dates are read month first: "05/06/2026" is May 6, and "20/03/2026" gives no date,
    // since 20 is no month and \b forbids starting at the 0.
    static const QRegularExpression monthFirst =
        pattern(QStringLiteral(R"(\b(0?[1-9]|1[0-2])[/-](0?[1-9]|[12][0-9]|3[01])[/-](20[0-9]{2}|[0-9]{2})\b)"));

    std::vector<LocalDate> dates;
    // The dereference relies on the patterns: the groups read through it hold one to four ASCII
    // digits. A new pattern must keep to that.
    const auto number = [](const QRegularExpressionMatch& m, int group) { return *parseDigits(m.captured(group)); };
    for (QRegularExpressionMatchIterator it = monthName.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::optional<int> month = monthNumber(m.captured(1));
        const std::int64_t day = number(m, 2), year = number(m, 3);
        // This pattern admits days from 0 to 99 and any four-digit year, so the ranges are checked
        // here; the two numeric patterns carry their limits in themselves.
        if (month && day >= 1 && day <= 31 && year >= 2000 && year <= 2100)
            dates.emplace_back(year, *month, day);
    }
    for (QRegularExpressionMatchIterator it = yearFirst.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        dates.emplace_back(number(m, 1), number(m, 2), number(m, 3));
    }
    for (QRegularExpressionMatchIterator it = monthFirst.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::int64_t year = number(m, 3);
        // A two-digit year belongs to this century: "03/20/26" is March 20, 2026.
        dates.emplace_back(year < 100 ? year + 2000 : year, number(m, 1), number(m, 2));
    }
    return dates;
}

ParsedBillDocument parse(const QString& text, const std::optional<QString>& fileName,
                         const std::vector<Payee>& existingPayees,
                         const std::vector<CategoryDisplayItem>& existingCategories,
                         const std::vector<RecurringSeries>& existingSeries) {
    ParsedBillDocument bill;
    bill.rawText = normalizedLineBreaks(text);
    const std::vector<QString> lines = trimmedLines(bill.rawText);

    // With no candidates the amount, and likewise the date below, is left as the new result holds
    // it.
    bill.candidateAmounts = extractAmounts(lines);
    if (!bill.candidateAmounts.empty())
        bill.amountDue = bill.candidateAmounts.front();
    bill.candidateDates = extractDueDates(lines);
    if (!bill.candidateDates.empty())
        bill.dueDate = bill.candidateDates.front();
    bill.billerName = extractBillerName(lines, bill.rawText.toLower(), fileName, existingPayees, existingSeries);
    bill.referenceMemo = extractReferenceMemo(lines);

    // A name can normalize to nothing. Matching is then skipped, because an empty key would fit
    // the first active series that has a payee name.
    const QString normalizedBiller = Payee::normalize(bill.billerName);
    const Payee* payee = normalizedBiller.isEmpty() ? nullptr : matchedPayee(normalizedBiller, existingPayees);
    const RecurringSeries* series =
        normalizedBiller.isEmpty() ? nullptr : matchedSeries(normalizedBiller, existingSeries);
    if (const CategoryDisplayItem* category =
            suggestCategory(bill.rawText, bill.billerName, payee, series, existingCategories)) {
        bill.suggestedCategoryId = category->id();
        bill.suggestedCategoryName = category->fullName();
    }
    // A frequency is suggested only from a matched series; none is inferred from the text.
    if (series) {
        bill.matchedSeriesId = series->id;
        bill.suggestedFrequency = series->frequency;
    }
    return bill;
}

} // namespace ledra::BillDocumentParser
