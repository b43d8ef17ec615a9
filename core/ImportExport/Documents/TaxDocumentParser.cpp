/*
 * Turns the plain text of a US tax form, with an optional file name, into a ParsedTaxDocument. The
 * entry point evens out line breaks, settles the form type first, since the issuer search and the
 * choice of form reader depend on it, then fills in year, issuer and last four digits. One reader
 * per form type then looks up amounts by label: a list of labels goes from strict to loose, and
 * the amount is taken from the label's line or from just below it. What isn't found leaves its
 * field untouched, and problems are reported as warnings in the result. The static patterns and
 * label lists are built at first use and only read afterwards.
 */
#include "ImportExport/Documents/TaxDocumentParser.h"

#include "ImportExport/Documents/DocumentText.h"
#include "ImportExport/Documents/MortgageDocumentParser.h"

#include <QLatin1StringView>
#include <QRegularExpression>
#include <QStringList>

#include <initializer_list>
#include <limits>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace ledra::TaxDocumentParser {

namespace {

using Lines = std::vector<QString>;
using Pattern = QRegularExpression;

const QString kUnrecognizedForm = QStringLiteral(
    "Could not automatically recognize IRS form type \u2014 please select the form type and review extracted values.");
const QString kNoAmounts = QStringLiteral(
    "No primary dollar boxes were automatically extracted \u2014 review the PDF preview and fill in the box figures.");

// The one definition of a money value in a line: an amount in parentheses, with cents, with a
// dollar sign, or grouped by thousands. A bare number such as 1200 is none of these.
const Pattern& moneyPattern() {
    // The order of the alternatives matters, because the first that fits at a position wins. The
    // form with cents stands before the plain dollar form, so $1,200.50 is taken whole; the other
    // way round the match would stop at $1,200.
    static const Pattern pattern(
        QStringLiteral("(?:\\(\\s*\\$?\\d[\\d,]*(?:\\.\\d{2})?\\s*\\)|-?\\$?\\d[\\d,]*\\.\\d{2}|"
                       "-?\\$\\d[\\d,]*|\\b\\d{1,3}(?:,\\d{3})+\\b)"));
    return pattern;
}

// Where whole dollars are allowed: a whole number alone at the end of the line.
const Pattern& wholeDollarPattern() {
    // At most seven digits, preceded by the line start, white space or a dot, so that leader dots
    // may run right up to the number: "Total income.....85000" gives 85000. An eight-digit number
    // gives nothing, since the character before its last seven digits is a digit.
    static const Pattern pattern(QStringLiteral("(?:^|[\\s\\t\\.])(-?\\d{1,7})\\s*$"));
    return pattern;
}

// The comparison is case-sensitive. Callers pass lower-cased text, so the phrases must be written
// in lower case, and in Latin-1 because of the view type.
bool containsAnyOf(const QString& text, std::span<const char* const> phrases) {
    for (const char* phrase : phrases)
        if (text.contains(QLatin1StringView(phrase)))
            return true;
    return false;
}

// Lets a caller write the phrases in braces. The span only borrows the list's array, which lives
// until the call is over, so it must not be stored.
bool containsAnyOf(const QString& text, std::initializer_list<const char*> phrases) {
    return containsAnyOf(text, std::span(phrases.begin(), phrases.size()));
}

// Takes one optional leading sign and leaves the rest to parseDigits: "-42" gives -42 and "+7"
// gives 7. Text that parseDigits turns down gives no value, which the callers treat as "not a
// number here".
std::optional<std::int64_t> wholeNumber(QStringView text) {
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    const std::optional<std::int64_t> digits = DocumentText::parseDigits(text);
    if (!digits)
        return std::nullopt;
    return negative ? -*digits : *digits;
}

// --- Form type ---

struct FormTypeTest {
    // Both the text and the file name are lower-cased before the test, so phrases and patterns
    // must be in lower case. A null phrase has a meaning only for text; the other two kinds use
    // the phrase without looking.
    enum class Where { text, fileName, textPattern };
    Where where;
    const char* phrase;
    TaxFormType type;
};

// Tried in this order; the first that holds decides, so a text naming several forms takes the
// earliest row (a 1099 whose text also says "wage and tax statement" is a W-2, and an information
// return whose instructions mention Form 1040 keeps its own type, the last row).
constexpr FormTypeTest kFormTypeTests[] = {
    {FormTypeTest::Where::text, "u.s. individual income tax return", TaxFormType::form1040},
    {FormTypeTest::Where::text, "federal tax return filing", TaxFormType::form1040},
    {FormTypeTest::Where::fileName, "1040", TaxFormType::form1040},
    {FormTypeTest::Where::fileName, "individual tax return", TaxFormType::form1040},
    {FormTypeTest::Where::text, "wage and tax statement", TaxFormType::w2},
    {FormTypeTest::Where::textPattern, "\\bform\\s*w-?2\\b", TaxFormType::w2},
    {FormTypeTest::Where::fileName, "w-2", TaxFormType::w2},
    {FormTypeTest::Where::fileName, "w2", TaxFormType::w2},
    {FormTypeTest::Where::text, "1099-int", TaxFormType::form1099INT},
    {FormTypeTest::Where::text, "1099 int", TaxFormType::form1099INT},
    {FormTypeTest::Where::text, nullptr, TaxFormType::form1099INT}, // "interest income" and "1099"
    {FormTypeTest::Where::fileName, "1099-int", TaxFormType::form1099INT},
    {FormTypeTest::Where::fileName, "1099int", TaxFormType::form1099INT},
    {FormTypeTest::Where::text, "1099-div", TaxFormType::form1099DIV},
    {FormTypeTest::Where::text, "1099 div", TaxFormType::form1099DIV},
    {FormTypeTest::Where::text, "dividends and distributions", TaxFormType::form1099DIV},
    {FormTypeTest::Where::fileName, "1099-div", TaxFormType::form1099DIV},
    {FormTypeTest::Where::fileName, "1099div", TaxFormType::form1099DIV},
    {FormTypeTest::Where::text, "1099-b", TaxFormType::form1099B},
    {FormTypeTest::Where::text, "1099 b", TaxFormType::form1099B},
    {FormTypeTest::Where::text, "proceeds from broker", TaxFormType::form1099B},
    {FormTypeTest::Where::fileName, "1099-b", TaxFormType::form1099B},
    {FormTypeTest::Where::fileName, "1099b", TaxFormType::form1099B},
    {FormTypeTest::Where::text, "1099-nec", TaxFormType::form1099NEC},
    {FormTypeTest::Where::text, "1099 nec", TaxFormType::form1099NEC},
    {FormTypeTest::Where::text, "nonemployee compensation", TaxFormType::form1099NEC},
    {FormTypeTest::Where::text, "1099-misc", TaxFormType::form1099NEC},
    {FormTypeTest::Where::fileName, "1099-nec", TaxFormType::form1099NEC},
    {FormTypeTest::Where::fileName, "1099-misc", TaxFormType::form1099NEC},
    {FormTypeTest::Where::text, "1099-r", TaxFormType::form1099R},
    {FormTypeTest::Where::text, "1099 r", TaxFormType::form1099R},
    {FormTypeTest::Where::text, "distributions from pensions", TaxFormType::form1099R},
    {FormTypeTest::Where::fileName, "1099-r", TaxFormType::form1099R},
    {FormTypeTest::Where::fileName, "1099r", TaxFormType::form1099R},
    {FormTypeTest::Where::text, "mortgage interest statement", TaxFormType::form1098},
    {FormTypeTest::Where::textPattern, "\\bform\\s*1098\\b", TaxFormType::form1098},
    {FormTypeTest::Where::fileName, "1098", TaxFormType::form1098},
    {FormTypeTest::Where::text, "form 1040", TaxFormType::form1040},
};

// Expects the text already lower-cased, and lower-cases the file name itself. Rows on text and on
// file name share one order, so a file name can outrank the text: a file called w2.pdf whose text
// says "1099-int" is a W-2, because the "w2" row comes earlier. Without a file name the name is
// empty and none of the file name rows hold.
TaxFormType detectFormType(const QString& lower, const std::optional<QString>& fileName) {
    const QString name = fileName ? fileName->toLower() : QString();
    for (const FormTypeTest& test : kFormTypeTests) {
        bool holds = false;
        switch (test.where) {
        case FormTypeTest::Where::text:
            // The row without a phrase needs both words, but anywhere in the text and in either
            // order.
            holds = test.phrase ? lower.contains(QLatin1StringView(test.phrase))
                                : lower.contains(QLatin1StringView("interest income")) &&
                                      lower.contains(QLatin1StringView("1099"));
            break;
        case FormTypeTest::Where::fileName:
            holds = name.contains(QLatin1StringView(test.phrase));
            break;
        case FormTypeTest::Where::textPattern:
            holds = Pattern(QLatin1StringView(test.phrase)).match(lower).hasMatch();
            break;
        }
        if (holds)
            return test.type;
    }
    // No row held. The caller then runs no form reader and adds a warning instead.
    return TaxFormType::other;
}

// --- Tax year ---

std::int64_t detectTaxYear(const QString& text, const std::optional<QString>& fileName, std::int64_t currentYear) {
    // The sources are tried from most to least explicit: a labelled year, the file name, a line
    // holding just a year, the most frequent year, and last the year before the current one. This
    // window applies to each year that is read: with 2025 as the current year it accepts 2015 to
    // 2026.
    const auto inWindow = [currentYear](std::int64_t year) { return year >= 2015 && year <= currentYear + 1; };

    // Form revision dates, as in "(Rev. January 2024)", name no tax year.
    static const Pattern revision(QStringLiteral("(?i)\\(\\s*rev\\.?\\s*[a-z0-9/\\-\\s]{0,18}20\\d{2}\\s*\\)"));
    // The removal works on a copy, which all the later searches of the text use. Left in, the 2024
    // of "(Rev. January 2024)" could win the vote at the end on a form for another year.
    QString cleaned = text;
    cleaned.remove(revision);

    // In order: a year after a label ("Tax Year: 2023"), a year after a form's name ("Form W-2
    // 2023"), a year before a form's name ("2023 Form 1099"). The possessive quantifiers in the
    // first keep a long run of white space from being tried again in many splits.
    static const Pattern labelled[] = {
        Pattern(
            QStringLiteral("(?i)(?:for\\s+calendar\\s+year|tax\\s+year|for\\s+tax\\s+year)\\s*+:?+\\s*+(20\\d{2})")),
        Pattern(QStringLiteral(
            "(?i)(?:form\\s+w-?2|wage\\s+and\\s+tax\\s+statement|form\\s+1040|form\\s+1099-[a-z]+)\\s+(20\\d{2})")),
        Pattern(QStringLiteral("(?i)(20\\d{2})\\s+(?:form\\s+w-?2|wage\\s+and\\s+tax\\s+statement|"
                               "u\\.s\\.\\s+individual\\s+income\\s+tax\\s+return|form\\s+1099)")),
    };
    // Only the first match of each pattern counts; one outside the window moves on to the next.
    for (const Pattern& pattern : labelled) {
        const QRegularExpressionMatch match = pattern.match(cleaned);
        if (!match.hasMatch())
            continue;
        const std::optional<std::int64_t> year = wholeNumber(match.capturedView(1));
        if (year && inWindow(*year))
            return *year;
    }

    if (fileName) {
        // The year must stand between non-digits: "w2_2023.pdf" gives 2023, "20230115.pdf" gives
        // nothing. A word boundary would not do here, because an underscore counts as a word
        // character and "_2023" has no boundary before the year.
        static const Pattern inName(QStringLiteral("(?:^|[^0-9])(20[1-3]\\d)(?:[^0-9]|$)"));
        const QRegularExpressionMatch match = inName.match(*fileName);
        if (match.hasMatch()) {
            const std::optional<std::int64_t> year = wholeNumber(match.capturedView(1));
            if (year && inWindow(*year))
                return *year;
        }
    }

    // A year standing alone on one of the first lines.
    int examined = 0;
    for (QStringView line : QStringView(cleaned).tokenize(u'\n')) {
        // Looks at 25 lines at most. Blank lines use up the count too, since the tokenizer keeps
        // empty parts.
        if (examined++ == 25)
            break;
        const std::optional<std::int64_t> year = wholeNumber(line.trimmed());
        if (year && inWindow(*year))
            return *year;
    }

    // The year printed most often; a tie goes to the year met first.
    static const Pattern anyYear(QStringLiteral("\\b(20[1-3]\\d)\\b"));
    // The map holds the counts but is sorted by year, so the order in which the years were met has
    // to be kept separately for the tie rule.
    std::map<std::int64_t, int> votes;
    std::vector<std::int64_t> firstMet;
    QRegularExpressionMatchIterator it = anyYear.globalMatch(cleaned);
    while (it.hasNext()) {
        const std::optional<std::int64_t> year = wholeNumber(it.next().capturedView(1));
        if (!year || !inWindow(*year))
            continue;
        // A count of zero before the increment means the year is new, which puts each year into
        // firstMet once.
        if (votes[*year]++ == 0)
            firstMet.push_back(*year);
    }
    std::optional<std::int64_t> winner;
    // The strict comparison is what lets the earlier year keep a tie: for 2022, 2023, 2023, 2022
    // both have two votes and 2022 stays. With "greater or equal" it would be 2023.
    for (std::int64_t year : firstMet)
        if (!winner || votes[year] > votes[*winner])
            winner = year;
    // Tax forms are normally issued in the year after the one they cover, so with no usable year
    // in the text or the name a run in 2025 gives 2024.
    return winner.value_or(currentYear - 1);
}

// --- Issuer ---

// Without the trailing amount (with cents) and what follows it, at most 64 characters. The match
// may only start where a run of white space starts, which keeps the search linear in the text.
QString cleanIssuerName(const QString& text) {
    // The first amount that follows white space ends the name, so "Acme Corp 52,000.00 6,100.00"
    // becomes "Acme Corp". A number without cents stays part of the name, which keeps names that
    // contain numbers whole.
    static const Pattern trailingAmount(QStringLiteral("(?<!\\s)\\s++\\$?[\\d,]++\\.\\d{2}"));
    const QRegularExpressionMatch match = trailingAmount.match(text);
    const QString kept = match.hasMatch() ? text.left(match.capturedStart()) : text;
    return kept.trimmed().left(64);
}

// Tries the rest of the label's own line after the first colon, then the two lines below. Returns
// nothing when none of them looks like a name, and the caller goes on to the next line with a
// label.
std::optional<QString> nameAfterLabel(const Lines& lines, std::size_t index) {
    const QString& line = lines[index];
    const qsizetype colon = line.indexOf(u':');
    if (colon >= 0) {
        const QString after = line.mid(colon + 1).trimmed();
        const QString lower = after.toLower();
        // Captions often run on after the colon with words about the address. Such a remainder, or
        // one of at most two characters, is not a name, and the lines below get their turn.
        if (after.size() > 2 && !containsAnyOf(lower, {"address", "street"}))
            return cleanIssuerName(after);
    }
    for (std::size_t next = index + 1; next <= index + 2 && next < lines.size(); ++next) {
        // A tab separates columns, and the text right of it belongs to another box: "Acme Corp",
        // tab, "52,000.00" gives "Acme Corp".
        const qsizetype tab = lines[next].indexOf(u'\t');
        const QString candidate = (tab >= 0 ? lines[next].left(tab) : lines[next]).trimmed();
        const QString lower = candidate.toLower();
        // Passes over scraps, address captions and the captions of neighbouring boxes. A line
        // passed over still uses up one of the two tries.
        if (candidate.size() < 3 ||
            containsAnyOf(lower, {"street", "address", "zip", "employer identification", "federal income tax"}) ||
            lower.startsWith(QLatin1StringView("box ")))
            continue;
        return cleanIssuerName(candidate);
    }
    return std::nullopt;
}

// The result is never empty: a fixed text for a 1040, else the name near a label, else the file
// name, else the form's short label with a suffix. The form type must be known before the call,
// because it selects the labels.
QString detectIssuerName(const Lines& lines, TaxFormType formType, const std::optional<QString>& fileName) {
    if (formType == TaxFormType::form1040)
        return QStringLiteral("IRS Federal Return (Form 1040)");
    static constexpr const char* employerLabels[] = {"employer's name", "employers name", "employer name"};
    static constexpr const char* lenderLabels[] = {"recipient's/lender's name", "lender's name", "recipient's name"};
    static constexpr const char* payerLabels[] = {"payer's name", "payers name", "filer's name", "broker's name"};
    using Labels = std::span<const char* const>;
    // Each form names its issuer differently. The payer labels serve as the default, so a document
    // of unrecognized type is searched with them as well.
    const Labels labels = formType == TaxFormType::w2         ? Labels(employerLabels)
                          : formType == TaxFormType::form1098 ? Labels(lenderLabels)
                                                              : Labels(payerLabels);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!containsAnyOf(lines[i].toLower(), labels))
            continue;
        if (std::optional<QString> name = nameAfterLabel(lines, i))
            return *name;
    }
    if (fileName) {
        QString name = *fileName;
        // Cuts at the last dot only, so "acme.w2_2023.pdf" becomes "acme.w2 2023" once the
        // underscore is replaced below. A name such as ".pdf" ends up empty and falls through to
        // the form's label.
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            name.truncate(dot);
        name.replace(u'_', u' ').replace(u'-', u' ');
        name = name.trimmed();
        if (!name.isEmpty())
            return name;
    }
    return shortLabel(formType) + QStringLiteral(" Issuer");
}

// --- Last four digits ---

std::optional<QString> detectLast4(const QString& text) {
    // The number may stand on the label's line or on the next, as forms often print the caption
    // above the value; the length limits keep the match close to the label. From "EIN 12-3456789"
    // the group takes 6789.
    static const Pattern ein(QStringLiteral(
        "(?i)(?:ein|employer\\s+id|payer'?s\\s+tin)[^\\n]{0,40}\\n?[^\\n]{0,30}\\b\\d{2}-\\d{3}(\\d{4})\\b"));
    // Allows for a masked number: in "Account number: xxxx-5678" the mask is skipped and 5678 is
    // captured.
    static const Pattern account(
        QStringLiteral("(?i)(?:account\\s+number|acct\\.?\\s*#?)[^\\n]{0,20}[xX*\\-\\d]*(\\d{4})\\b"));
    // The employer or payer number goes first; the account number counts only when the whole text
    // has no match for the first pattern.
    for (const Pattern* pattern : {&ein, &account}) {
        const QRegularExpressionMatch match = pattern->match(text);
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

// --- Amounts ---

// The money values of one line, in order. A line holding a run of digits and commas longer than
// any amount gives none (such a run would make the amount patterns slow, and is no amount).
std::vector<MoneyAmount> extractMoneyValues(const QString& line, bool allowWholeDollars) {
    std::vector<MoneyAmount> values;
    if (DocumentText::hasOverlongNumberRun(line))
        return values;
    QRegularExpressionMatchIterator it = moneyPattern().globalMatch(line);
    // A match that MoneyAmount cannot parse is dropped without ending the search, so the other
    // amounts of the line survive.
    while (it.hasNext())
        if (const std::optional<MoneyAmount> value = MoneyAmount::parsing(it.next().capturedView(0)))
            values.push_back(*value);
    // The whole-dollar reading is a last resort. With a proper amount on the line, a bare number
    // is more likely a line or box number: "Total tax 24 $1,250" gives 1,250 alone.
    if (!values.empty() || !allowWholeDollars)
        return values;
    const QRegularExpressionMatch match = wholeDollarPattern().match(line);
    if (!match.hasMatch())
        return values;
    // A whole number from 2015 to 2035 at the end of a line is a year, not dollars.
    const std::optional<std::int64_t> number = wholeNumber(match.capturedView(1));
    if (number && *number >= 2015 && *number <= 2035)
        return values;
    if (const std::optional<MoneyAmount> value = MoneyAmount::parsing(match.capturedView(1)))
        values.push_back(*value);
    return values;
}

// A label a line is searched for. A label of the form "head, anything, tail" (written with
// "[^\n]*" or ".*") holds when the tail follows the leftmost head: the same lines as the one
// pattern, found in one pass instead of a scan to the line's end from every head, which a long
// line with many heads and no tail would make quadratic.
class Label {
public:
    // Splits the source at its first gap. "(?i)box\s*1\b[^\n]*wages" becomes the head
    // "(?i)box\s*1\b" and the tail "(?i)wages". The gap must stand outside any group and the label
    // must have no top-level alternation, or the halves would no longer be valid or no longer mean
    // the same.
    explicit Label(const char* source) : m_source(QString::fromUtf8(source)) {
        for (const QLatin1StringView gap : {QLatin1StringView("[^\\n]*"), QLatin1StringView(".*")}) {
            const qsizetype at = m_source.indexOf(gap);
            if (at < 0)
                continue;
            // The head keeps the case flag because it is cut from the front of the source. The
            // tail would lose it and become case-sensitive, so it is put back. Only a leading
            // "(?i)" is carried over.
            const QLatin1StringView flags =
                m_source.startsWith(QLatin1StringView("(?i)")) ? QLatin1StringView("(?i)") : QLatin1StringView();
            m_head = Pattern(m_source.left(at));
            m_tail = Pattern(flags + m_source.mid(at + gap.size()));
            return;
        }
        // No gap: the whole source is the head, and the unset tail tells matches() that the head
        // alone decides.
        m_head = Pattern(m_source);
    }

    [[nodiscard]] bool matches(const QString& line) const {
        const QRegularExpressionMatch head = m_head.match(line);
        if (!head.hasMatch())
            return false;
        // The search for the tail starts at an offset in the full line, not in a cut-off copy, so
        // a word boundary at the start of the tail still sees the character before it. Starting at
        // the head's end keeps the two from overlapping.
        return !m_tail || m_tail->match(line, head.capturedEnd()).hasMatch();
    }
    // The text as given to the constructor. findPairedRowAmounts reads it to tell the state row
    // from the others.
    [[nodiscard]] const QString& source() const { return m_source; }

private:
    QString m_source;
    Pattern m_head;
    std::optional<Pattern> m_tail;
};

// Labels that live as long as the program, tried in order.
class LabelList {
public:
    LabelList(std::initializer_list<const char*> sources) {
        m_labels.reserve(sources.size());
        for (const char* source : sources)
            m_labels.emplace_back(source);
        // The pointers are taken in a second pass, when the vector has its final size. Taken while
        // it grows, they would depend on the reserve call above to stay valid.
        for (const Label& label : m_labels)
            m_pointers.push_back(&label);
    }
    // Gives the labels in the order they were written, which is the order of preference in the
    // searches. The span is valid only as long as the list.
    [[nodiscard]] std::span<const Label* const> all() const { return m_pointers; }
    // The index is not checked. parseW2 relies on fixed positions, so inserting a label there
    // shifts the meaning of its indexes.
    [[nodiscard]] const Label& operator[](std::size_t i) const { return m_labels[i]; }

private:
    std::vector<Label> m_labels;
    // Points into m_labels, which therefore must not change after construction. A copied list
    // would still point at the labels of the one it was copied from; use the lists in place, as
    // the static ones here are.
    std::vector<const Label*> m_pointers;
};

// The amounts of two neighbouring boxes, both without sign.
struct AmountPair {
    MoneyAmount left;
    MoneyAmount right;
};

// Two boxes printed side by side, with both amounts on the labels' line or on one of the two lines
// below. The state row (boxes 16 and 17) takes the first two amounts of the line below, which also
// carries boxes 18 to 20; the other rows take the last two.
std::optional<AmountPair> findPairedRowAmounts(const Lines& lines, const Label& left, const Label& right) {
    // The state row is recognized by the "16" in its left label's source. Writing "16" into
    // another row's label, or dropping it from this one, would change which amounts are taken.
    const bool stateRow = left.source().contains(QLatin1StringView("16"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!left.matches(lines[i]) || !right.matches(lines[i]))
            continue;
        // Whole dollars stay off, so the box numbers in the captions cannot be taken for amounts.
        const std::vector<MoneyAmount> own = extractMoneyValues(lines[i], false);
        // The last two, because amounts of other columns may stand before them. A line with fewer
        // than two cannot be split between the boxes, so the lines below are tried.
        if (own.size() >= 2)
            return AmountPair{own[own.size() - 2].magnitude(), own.back().magnitude()};
        for (std::size_t next = i + 1; next <= i + 2 && next < lines.size(); ++next) {
            const std::vector<MoneyAmount> below = extractMoneyValues(lines[next], false);
            if (below.size() < 2)
                continue;
            // Under boxes 16 and 17 a line such as "52,000.00 2,574.00 52,000.00 310.00" goes on
            // with local wages and tax. The first two give 2,574.00 as state tax; the last two
            // would give the local 310.00.
            if (stateRow)
                return AmountPair{below[0].magnitude(), below[1].magnitude()};
            return AmountPair{below[below.size() - 2].magnitude(), below.back().magnitude()};
        }
    }
    return std::nullopt;
}

// The amount at the end of the first line matching a label, else the first one of the line under
// it; patterns in order. The sign is kept.
std::optional<MoneyAmount> findSignedAmountNear(const Lines& lines, std::span<const Label* const> labels,
                                                bool allowWholeDollars) {
    // The labels form the outer loop, so a strict label far down the document beats a loose one
    // near its top. A matching line with no amount on it or under it does not end the search; the
    // next matching line is tried.
    for (const Label* label : labels) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!label->matches(lines[i]))
                continue;
            const std::vector<MoneyAmount> own = extractMoneyValues(lines[i], allowWholeDollars);
            // The amount on a label's own line normally comes after the text, hence the last one:
            // "Interest income 1,200.00 1,350.00" gives 1,350.00.
            if (!own.empty())
                return own.back();
            if (i + 1 < lines.size()) {
                // With nothing on its own line, the label is read as the heading of the leftmost
                // column, so here the first amount counts.
                const std::vector<MoneyAmount> below = extractMoneyValues(lines[i + 1], allowWholeDollars);
                if (!below.empty())
                    return below.front();
            }
        }
    }
    return std::nullopt;
}

// For fields where a sign means nothing, such as tax withheld. No value still means "not found"
// and differs from a printed zero; parse1099R depends on that difference.
std::optional<MoneyAmount> findAmountNear(const Lines& lines, std::span<const Label* const> labels,
                                          bool allowWholeDollars) {
    const std::optional<MoneyAmount> amount = findSignedAmountNear(lines, labels, allowWholeDollars);
    return amount ? std::optional(amount->magnitude()) : std::nullopt;
}

// The reader never fails: a total of absurd amounts stops at the largest amount instead of
// overflowing.
MoneyAmount saturatingSum(MoneyAmount a, MoneyAmount b) {
    std::int64_t raw = 0;
    // A sum can overflow only when both amounts have the same sign, so the sign of one is enough
    // to choose the limit. The builtin reports the overflow without the undefined behaviour of a
    // plain signed addition.
    if (__builtin_add_overflow(a.rawValue(), b.rawValue(), &raw))
        raw = b.isNegative() ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return MoneyAmount::fromRaw(raw);
}

// Lets a form reader run each search without a test of its own: a search that fails leaves the
// value that is already there, while a printed zero is written.
void setIfFound(MoneyAmount& field, const std::optional<MoneyAmount>& amount) {
    if (amount)
        field = *amount;
}

// --- Sections ---

// The first copy of a W-2: up to its second header, or up to the employee's instructions.
Lines isolateFirstW2Copy(const Lines& lines) {
    // Copies of the form often follow each other in one PDF. box12PreTax adds up all the lines it
    // gets, so with two copies a deferral of 5,000.00 would count as 10,000.00.
    static const Pattern header(QStringLiteral("^form\\s+w-?2\\b"));
    Lines copy;
    bool seenHeader = false;
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        if (lower.contains(QLatin1StringView("wage and tax statement")) || header.match(lower).hasMatch()) {
            if (seenHeader)
                break;
            seenHeader = true;
        }
        // The instructions end the copy only once something has been collected, so a text that
        // opens with that phrase is not cut down to nothing.
        if (lower.contains(QLatin1StringView("instructions for employee")) && !copy.empty())
            break;
        copy.push_back(line);
    }
    return copy.empty() ? lines : copy;
}

// Both parts keep the lines in document order. The line that causes a switch belongs to the part
// it switches to.
struct Sections {
    Lines federal;
    Lines state;
};

// A downloaded return often carries the state return too: its pages go to the state section until
// a line of the federal return switches back.
Sections splitFederalAndStateSections(const Lines& lines) {
    static const Pattern stateForm(QStringLiteral("\\bform\\s+il-1040\\b|\\bform\\s+540\\b|\\bform\\s+it-201\\b"));
    Sections sections;
    bool state = false;
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        // The state test comes first, so a line that names both returns counts as state. Lines
        // before any marker are federal.
        if (containsAnyOf(lower, {"state tax return", "state filing instructions"}) ||
            stateForm.match(lower).hasMatch()) {
            state = true;
        } else if (containsAnyOf(lower, {"u.s. individual income tax return", "federal tax return filing"})) {
            state = false;
        }
        (state ? sections.state : sections.federal).push_back(line);
    }
    // When the text starts with a state marker and never switches back, the federal part gets all
    // the lines, so the federal search still has something to read; the state part keeps its copy.
    if (sections.federal.empty())
        sections.federal = lines;
    return sections;
}

// --- Forms ---

// Box 12 entries with codes D, E, W and S (pre-tax deferrals), at most one per line, written with
// cents.
MoneyAmount box12PreTax(const Lines& lines) {
    // Finds a code after its box number or after the word "code": "12a D 5,000.00", "12b: W
    // 1,200.00". White space must follow the single letter, so an entry with code DD is left out.
    static const Pattern labelled(
        QStringLiteral("(?i)(?:12[a-d]?\\s*+[:\\-]?+\\s*+|\\bcode\\s++)(?:D|E|W|S)\\s++\\$?([\\d,]+\\.\\d{2})"));
    // Finds a code in a column of its own, at the line start or after a tab. With no label to
    // support it, the letter must be a capital here.
    static const Pattern standing(QStringLiteral("(?:^|\\t)\\s*(?:D|E|W|S)\\s+\\$?([\\d,]+\\.\\d{2})(?:\\s|\\t|$)"));
    MoneyAmount total;
    for (const QString& line : lines) {
        if (DocumentText::hasOverlongNumberRun(line))
            continue;
        std::optional<MoneyAmount> amount;
        if (const QRegularExpressionMatch match = labelled.match(line); match.hasMatch())
            amount = MoneyAmount::parsing(match.capturedView(1));
        // Tried only when the labelled form gave no amount, so an entry that fits both patterns is
        // added once. The lines "12a D 5,000.00" and "12b W 1,200.00" total 6,200.00.
        if (!amount)
            if (const QRegularExpressionMatch match = standing.match(line); match.hasMatch())
                amount = MoneyAmount::parsing(match.capturedView(1));
        if (amount)
            total = saturatingSum(total, amount->magnitude());
    }
    return total;
}

void parseW2(const Lines& allLines, ParsedTaxDocument& document) {
    // All the searches below use the first copy only. The side-by-side rows are read first, and
    // single labels then fill what is still zero.
    const Lines lines = isolateFirstW2Copy(allLines);
    // Used by position: even entries are the left box of a row, odd ones the right box. Each label
    // must start the line or follow its own box number, so the same words inside a sentence do not
    // match.
    static const LabelList rows = {
        "(?i)(?:^|\\b1\\s+)wages,?\\s*tips,?\\s*other\\s*comp",
        "(?i)(?:^|\\b2\\s+)federal\\s+income\\s+tax\\s+withheld",
        "(?i)(?:^|\\b3\\s+)social\\s+security\\s+wages",
        "(?i)(?:^|\\b4\\s+)social\\s+security\\s+tax\\s+withheld",
        "(?i)(?:^|\\b5\\s+)medicare\\s+wages",
        "(?i)(?:^|\\b6\\s+)medicare\\s+tax\\s+withheld",
        "(?i)(?:^|\\b16\\s+)state\\s+wages",
        "(?i)(?:^|\\b17\\s+)state\\s+income\\s+tax",
    };
    // Why pairs come first: with both captions on one line and "52,000.00 6,100.00" below, a
    // single search for the federal tax would take the first amount, 52,000.00. The pair gives
    // 52,000.00 as wages and 6,100.00 as tax.
    if (const auto pair = findPairedRowAmounts(lines, rows[0], rows[1])) {
        document.grossIncome = pair->left;
        document.federalTaxWithheld = pair->right;
    }
    // In this row and the next two only the right box, the tax, is kept; the wages on the left
    // serve to find the right column.
    if (const auto pair = findPairedRowAmounts(lines, rows[2], rows[3]))
        document.socialSecurityTax = pair->right;
    if (const auto pair = findPairedRowAmounts(lines, rows[4], rows[5]))
        document.medicareTax = pair->right;
    if (const auto pair = findPairedRowAmounts(lines, rows[6], rows[7]))
        document.stateTaxWithheld = pair->right;

    static const LabelList wordBoxes = {
        "(?i)box\\s*1\\b[^\\n]*wages",    "(?i)box\\s*2\\b[^\\n]*federal", "(?i)box\\s*4\\b[^\\n]*social\\s+security",
        "(?i)box\\s*6\\b[^\\n]*medicare", "(?i)box\\s*17\\b[^\\n]*state",
    };
    // The number is the label's position in rows, while the entry's own position selects from
    // wordBoxes. The two tables must stay in step: entry 2 joins row label 3 with the "box 4"
    // label.
    const std::pair<MoneyAmount ParsedTaxDocument::*, std::size_t> singles[] = {
        {&ParsedTaxDocument::grossIncome, 0},       {&ParsedTaxDocument::federalTaxWithheld, 1},
        {&ParsedTaxDocument::socialSecurityTax, 3}, {&ParsedTaxDocument::medicareTax, 5},
        {&ParsedTaxDocument::stateTaxWithheld, 7},
    };
    for (std::size_t i = 0; i < std::size(singles); ++i) {
        MoneyAmount& field = document.*singles[i].first;
        // Zero stands for "not found yet", so a pair that really held a zero is searched once
        // more.
        if (!field.isZero())
            continue;
        const Label* labels[] = {&rows[singles[i].second], &wordBoxes[i]};
        setIfFound(field, findAmountNear(lines, labels, false));
    }
    document.preTaxContributions = box12PreTax(lines);
}

void parse1099INT(const Lines& lines, ParsedTaxDocument& document) {
    // The first label needs the box number, as "Box 1" or a line starting with 1; the bare phrase,
    // which may also appear in running text, is the fallback.
    static const LabelList income = {"(?i)(?:box\\s*1\\b|^1\\s+).*interest\\s+income", "(?i)interest\\s+income"};
    static const LabelList federal = {"(?i)federal\\s+income\\s+tax\\s+withheld"};
    static const LabelList state = {"(?i)state\\s+tax\\s+withheld"};
    // Without whole dollars "Interest income 1200" gives nothing, while 1,200, $1200 and 1200.00
    // are read. This keeps box numbers and years from becoming income.
    setIfFound(document.grossIncome, findAmountNear(lines, income.all(), false));
    setIfFound(document.federalTaxWithheld, findAmountNear(lines, federal.all(), false));
    setIfFound(document.stateTaxWithheld, findAmountNear(lines, state.all(), false));
}

void parse1099DIV(const Lines& lines, ParsedTaxDocument& document) {
    static const LabelList ordinary = {"(?i)1a\\s+total\\s+ordinary\\s+dividends",
                                       "(?i)total\\s+ordinary\\s+dividends"};
    static const LabelList qualified = {"(?i)1b\\s+qualified\\s+dividends", "(?i)qualified\\s+dividends"};
    static const LabelList gains = {"(?i)2a\\s+total\\s+capital\\s+gain", "(?i)total\\s+capital\\s+gain\\s+distr"};
    static const LabelList federal = {"(?i)federal\\s+income\\s+tax\\s+withheld"};
    setIfFound(document.grossIncome, findAmountNear(lines, ordinary.all(), false));
    // Qualified dividends are part of the ordinary dividends in grossIncome. They are stored
    // beside them, and adding the two would count them twice.
    setIfFound(document.qualifiedDividends, findAmountNear(lines, qualified.all(), false));
    // Capital gain distributions count as long-term whatever the holding period of the fund
    // shares, hence this field.
    setIfFound(document.longTermGains, findAmountNear(lines, gains.all(), false));
    setIfFound(document.federalTaxWithheld, findAmountNear(lines, federal.all(), false));
}

void parse1099B(const Lines& lines, ParsedTaxDocument& document) {
    // Accepts wordings such as "Short-term gain", "short term realized net gain/loss" and, as
    // second choice, "Total short-term". The long-term list mirrors it, so a new wording usually
    // belongs in both.
    static const LabelList shortTerm = {
        "(?i)short[\\-\\s]+term\\s+(?:realized\\s+)?(?:net\\s+)?gain(?:/loss|\\s+or\\s+loss)?",
        "(?i)total\\s+short[\\-\\s]+term"};
    static const LabelList longTerm = {
        "(?i)long[\\-\\s]+term\\s+(?:realized\\s+)?(?:net\\s+)?gain(?:/loss|\\s+or\\s+loss)?",
        "(?i)total\\s+long[\\-\\s]+term"};
    static const LabelList federal = {"(?i)federal\\s+income\\s+tax\\s+withheld"};
    // Gains keep their sign: a loss is negative.
    setIfFound(document.shortTermGains, findSignedAmountNear(lines, shortTerm.all(), false));
    // "Total long-term -1,250.00" must stay a loss; findAmountNear would turn it into a gain of
    // 1,250.00. The tax withheld below has no such meaning and loses its sign.
    setIfFound(document.longTermGains, findSignedAmountNear(lines, longTerm.all(), false));
    setIfFound(document.federalTaxWithheld, findAmountNear(lines, federal.all(), false));
}

void parse1099NEC(const Lines& lines, ParsedTaxDocument& document) {
    // Forms 1099-MISC are read here as well, as the type table maps them to this type. One that
    // reports no such compensation, only rents for example, leaves the income as it was.
    static const LabelList income = {"(?i)nonemployee\\s+compensation", "(?i)box\\s*1\\b[^\\n]*compensation"};
    static const LabelList federal = {"(?i)federal\\s+income\\s+tax\\s+withheld"};
    static const LabelList state = {"(?i)state\\s+tax\\s+withheld"};
    setIfFound(document.grossIncome, findAmountNear(lines, income.all(), false));
    setIfFound(document.federalTaxWithheld, findAmountNear(lines, federal.all(), false));
    setIfFound(document.stateTaxWithheld, findAmountNear(lines, state.all(), false));
}

void parse1099R(const Lines& lines, ParsedTaxDocument& document) {
    static const LabelList taxable = {"(?i)2a\\s+taxable\\s+amount", "(?i)taxable\\s+amount"};
    static const LabelList gross = {"(?i)1\\s+gross\\s+distribution", "(?i)gross\\s+distribution"};
    static const LabelList federal = {"(?i)federal\\s+income\\s+tax\\s+withheld"};
    static const LabelList state = {"(?i)state\\s+tax\\s+withheld"};
    // A taxable amount that is printed, even zero, is the income; only without one does the gross
    // distribution count.
    std::optional<MoneyAmount> income = findAmountNear(lines, taxable.all(), false);
    // With 10,000.00 gross and 0.00 taxable the value is present and the income is 0.00. Testing
    // for zero instead would report 10,000.00 of a rollover as income.
    if (!income)
        income = findAmountNear(lines, gross.all(), false);
    setIfFound(document.grossIncome, income);
    setIfFound(document.federalTaxWithheld, findAmountNear(lines, federal.all(), false));
    setIfFound(document.stateTaxWithheld, findAmountNear(lines, state.all(), false));
}

void parse1098(const QString& text, const std::optional<QString>& fileName, std::int64_t currentYear,
               ParsedTaxDocument& document) {
    // The mortgage parser gets the full text and does its own search. This must run after the
    // general detection in parse(), because its results replace some of those.
    const ParsedForm1098 form =
        MortgageDocumentParser::parseForm1098(text, fileName.value_or(QStringLiteral("Form1098.pdf")), currentYear);
    // The year is replaced in any case; the issuer and the last four digits only when the mortgage
    // parser found them, so the general results remain as a fallback.
    document.taxYear = form.taxYear;
    if (form.lenderName && !form.lenderName->isEmpty())
        document.issuerName = *form.lenderName;
    document.mortgageInterest = form.box1MortgageInterest.value_or(MoneyAmount::zero());
    document.propertyTaxes = form.propertyTaxesPaid.value_or(MoneyAmount::zero());
    if (form.loanNumberLast4)
        document.accountOrEINLast4 = form.loanNumberLast4;
    document.warnings.append(form.warnings);
}

std::optional<TaxFilingStatus> detectFilingStatus(const Lines& federal) {
    QStringList joined;
    joined.reserve(qsizetype(federal.size()));
    for (const QString& line : federal)
        joined << line;
    // Joining the lines lets white space in the patterns span a line break, so a check mark on one
    // line and its caption on the next still match. Lower case makes one "x" serve for both cases.
    const QString lower = joined.join(u'\n').toLower();
    // A status counts when a mark stands before it or when it follows "filing status"; the joint
    // status also accepts a mark after it. The bare words are not enough, because a blank form
    // prints all the choices.
    static const std::pair<Pattern, TaxFilingStatus> statuses[] = {
        {Pattern(QStringLiteral("(?:x|\u2611|\u2713|\\*)\\s*married\\s+filing\\s+jointly|married\\s+filing\\s+"
                                "jointly\\s*(?:x|\u2611|\u2713)|filing\\s+status\\s*+[:\\-]?+\\s*+married\\s+filing\\s+"
                                "jointly")),
         TaxFilingStatus::marriedFilingJointly},
        {Pattern(QStringLiteral("(?:x|\u2611|\u2713|\\*)\\s*single\\b|filing\\s+status\\s*+[:\\-]?+\\s*+single\\b")),
         TaxFilingStatus::single},
        {Pattern(QStringLiteral("(?:x|\u2611|\u2713|\\*)\\s*head\\s+of\\s+household|filing\\s+status\\s*+[:\\-]?+\\s*+"
                                "head\\s+of\\s+household")),
         TaxFilingStatus::headOfHousehold},
        {Pattern(QStringLiteral("(?:x|\u2611|\u2713|\\*)\\s*married\\s+filing\\s+separately|filing\\s+status\\s*+"
                                "[:\\-]?+\\s*+married\\s+filing\\s+separately")),
         TaxFilingStatus::marriedFilingSeparately},
    };
    // The order of the table decides, not the position in the text: with marks at two statuses the
    // joint one wins.
    for (const auto& [pattern, status] : statuses)
        if (pattern.match(lower).hasMatch())
            return status;
    return std::nullopt;
}

void parse1040(const Lines& lines, ParsedTaxDocument& document) {
    // State returns use the same captions, such as "Total tax", so federal amounts are looked up
    // in the federal part only.
    const Sections sections = splitFederalAndStateSections(lines);
    const Lines& federal = sections.federal;
    document.detectedFilingStatus = detectFilingStatus(federal);

    // Ordered by preference. The total of the W-2 forms comes last, as it leaves out other income
    // and only stands in when no total income is found.
    static const LabelList gross = {
        "(?i)^gross\\s+income\\b",
        "(?i)gross\\s+income\\.{2,}",
        "(?i)this\\s+is\\s+your\\s+total\\s+income",
        "(?i)\\b9\\b[^\\n]*total\\s+income",
        "(?i)^total\\s+income\\b",
        "(?i)total\\s+amount\\s+from\\s+form\\(s\\)\\s+w-?2",
    };
    static const LabelList agi = {"(?i)adjusted\\s+gross\\s+income"};
    static const LabelList taxable = {"(?i)total\\s+taxable\\s+income", "(?i)this\\s+is\\s+your\\s+taxable\\s+income",
                                      "(?i)\\b15\\b[^\\n]*taxable\\s+income", "(?i)taxable\\s+income"};
    // The character required after "total tax" in the first label, and the word boundary in the
    // last, keep "Total taxable income" from matching.
    static const LabelList totalTax = {"(?i)^total\\s+tax[\\.\\s:\\$]", "(?i)this\\s+is\\s+your\\s+total\\s+tax",
                                       "(?i)(?:line\\s*24|\\b24\\b)[^\\n]*total\\s+tax", "(?i)total\\s+tax\\b"};
    static const LabelList withheld = {
        "(?i)total\\s+federal\\s+income\\s+tax\\s+withheld", "(?i)federal\\s+income\\s+tax\\s+withheld\\s+from",
        "(?i)^total\\s+payments[\\.\\s:\\$]", "(?i)this\\s+is\\s+your\\s+total\\s+payments"};
    static const LabelList refund = {"(?i)refund\\s+amount", "(?i)amount\\s+you\\s+want\\s+refunded",
                                     "(?i)amount\\s+you\\s+overpaid"};
    static const LabelList owed = {"(?i)amount\\s+you\\s+owe", "(?i)balance\\s+due"};
    static const LabelList hsa = {"(?i)health\\s+savings\\s+account\\s+deduction"};
    static const LabelList ira = {"(?i)\\bira\\s+deduction\\b"};
    // Differs from the pattern in box12PreTax: cents are optional, so "12a D 5000" is read, and
    // code S is not included.
    static const Pattern box12(
        QStringLiteral("(?i)(?:12[a-d]?\\s*+[:\\-]?+\\s*+|\\bcode\\s++)(?:D|E|W)\\s++\\$?([\\d,]+(?:\\.\\d{2})?)"));
    static const LabelList stateTax = {"(?i)^total\\s+tax[\\.\\s:\\$]", "(?i)state\\s+tax\\s+liability",
                                       "(?i)total\\s+income\\s+tax"};

    // Returns often print whole dollars.
    setIfFound(document.grossIncome, findAmountNear(federal, gross.all(), true));
    // The adjusted income is an optional, so a printed zero is recorded as found. It also stands
    // in for a gross income that is missing or zero.
    if (const std::optional<MoneyAmount> found = findAmountNear(federal, agi.all(), true)) {
        document.agi = found;
        if (document.grossIncome.isZero())
            document.grossIncome = *found;
    }
    if (const std::optional<MoneyAmount> found = findAmountNear(federal, taxable.all(), true))
        document.taxableIncome = found;
    if (const std::optional<MoneyAmount> found = findAmountNear(federal, totalTax.all(), true))
        document.totalFederalTax = found;
    setIfFound(document.federalTaxWithheld, findAmountNear(federal, withheld.all(), true));

    // One field holds both outcomes: a refund is positive, an amount owed negative. A refund line
    // showing 0 must not end the search, so with refund 0 and 1,250 owed the result is -1,250.
    // With neither, the field stays unset.
    if (const std::optional<MoneyAmount> found = findAmountNear(federal, refund.all(), true);
        found && !found->isZero()) {
        document.refundOrOwed = found;
    } else if (const std::optional<MoneyAmount> due = findAmountNear(federal, owed.all(), true);
               due && !due->isZero()) {
        document.refundOrOwed = due->negated();
    }

    // Adds the deductions for health savings and retirement accounts to the box 12 amounts found
    // in the return's lines. A part that is missing counts as zero.
    MoneyAmount preTax = saturatingSum(findAmountNear(federal, hsa.all(), true).value_or(MoneyAmount::zero()),
                                       findAmountNear(federal, ira.all(), true).value_or(MoneyAmount::zero()));
    for (const QString& line : federal) {
        if (DocumentText::hasOverlongNumberRun(line))
            continue;
        const QRegularExpressionMatch match = box12.match(line);
        if (!match.hasMatch())
            continue;
        if (const std::optional<MoneyAmount> amount = MoneyAmount::parsing(match.capturedView(1)))
            preTax = saturatingSum(preTax, amount->magnitude());
    }
    // The field is written only for a real amount, so a return without such entries keeps the
    // default.
    if (preTax.isPositive())
        document.preTaxContributions = preTax;

    // A state total of zero is treated as not found and leaves the field unset.
    if (!sections.state.empty())
        if (const std::optional<MoneyAmount> found = findAmountNear(sections.state, stateTax.all(), true);
            found && found->isPositive())
            document.totalStateTax = found;
}

} // namespace

// The clock is read here only; the overload below takes the day as an argument, which makes the
// choice of tax year repeatable for a given input.
ParsedTaxDocument parse(const QString& text, const std::optional<QString>& fileName) {
    return parse(text, fileName, LocalDate::today());
}

ParsedTaxDocument parse(const QString& text, const std::optional<QString>& fileName, LocalDate today) {
    // Must come first: the line split and the patterns that mention a line break expect one
    // uniform break.
    const QString normalized = DocumentText::normalizedLineBreaks(text);
    const QString lower = normalized.toLower();
    const Lines lines = DocumentText::trimmedLines(normalized);

    ParsedTaxDocument document;
    document.formType = detectFormType(lower, fileName);
    document.taxYear = detectTaxYear(normalized, fileName, today.year);
    document.issuerName = detectIssuerName(lines, document.formType, fileName);
    // A 1040 has a fixed issuer text, so digits of an account number printed in the return are not
    // presented as the issuer's.
    if (document.formType != TaxFormType::form1040)
        document.accountOrEINLast4 = detectLast4(normalized);
    document.sourceFileName = fileName;
    document.rawText = normalized;

    // There is no default case, so a compiler with switch warnings on points out a form type that
    // is added without a reader.
    switch (document.formType) {
    case TaxFormType::w2:
        parseW2(lines, document);
        break;
    case TaxFormType::form1099INT:
        parse1099INT(lines, document);
        break;
    case TaxFormType::form1099DIV:
        parse1099DIV(lines, document);
        break;
    case TaxFormType::form1099B:
        parse1099B(lines, document);
        break;
    case TaxFormType::form1099NEC:
        parse1099NEC(lines, document);
        break;
    case TaxFormType::form1099R:
        parse1099R(lines, document);
        break;
    case TaxFormType::form1098:
        parse1098(normalized, fileName, today.year, document);
        break;
    case TaxFormType::form1040:
        parse1040(lines, document);
        break;
    case TaxFormType::other:
        document.warnings.append(kUnrecognizedForm);
        break;
    }

    // Checks income, gains and the 1098 amounts, not the taxes. A W-2 for which only 6,100.00 of
    // federal tax was found still gets the warning, and a 1040 with an adjusted income of zero
    // does not, as the optional is set.
    if (document.grossIncome.isZero() && document.shortTermGains.isZero() && document.longTermGains.isZero() &&
        document.mortgageInterest.isZero() && document.propertyTaxes.isZero() && !document.agi)
        document.warnings.append(kNoAmounts);
    return document;
}

} // namespace ledra::TaxDocumentParser
