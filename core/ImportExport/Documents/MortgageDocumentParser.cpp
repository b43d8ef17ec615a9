/*
 * Turns the text of a monthly mortgage statement or a Form 1098 into a parsed record by searching
 * its lines for known labels. Both parsers first normalise the text into parallel original and
 * lower-cased lines, then run small extractors for dates, balances and amounts, which return
 * nothing when a label has no usable figure. For a statement, three readers each propose a payment
 * breakdown and one is chosen by precedence. Gaps and contradictions become warnings on the
 * result. A separate check compares the balances of several statements with each other.
 */
#include "ImportExport/Documents/MortgageDocumentParser.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Documents/DocumentText.h"
#include "Models/Loans/LoanArithmetic.h"
#include "Models/Records/RecordSupport.h"
#include "Services/Bills/RecurrenceEngine.h"

#include <QLatin1StringView>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace ledra::MortgageDocumentParser {

namespace {

using LoanArithmetic::saturatingSum;

// Raw units are ten-thousandths, as the 1,000.00 below shows, so a sum may be off by 0.05 and the
// balance between two statements by 0.25.
constexpr MoneyAmount kBalanceTolerance = MoneyAmount::fromRaw(500);
constexpr MoneyAmount kContinuityTolerance = MoneyAmount::fromRaw(2500);
constexpr MoneyAmount kSmallestPrincipalBalance = MoneyAmount::fromRaw(10'000'000); // 1,000.00

// The document's lines as read and lower-cased once, for the many label searches.
struct Lines {
    // Both vectors have the same length and order: labels are searched in the lower-cased line,
    // and figures are read from the original line at the same index.
    std::vector<QString> text;
    std::vector<QString> lower;

    [[nodiscard]] std::size_t size() const { return text.size(); }
};

struct Document {
    QString text;
    Lines lines;
};

// The text is kept next to its lines because some patterns search the document as a whole, and it
// is returned to the caller as the extracted text.
Document normalizedDocument(const QString& text) {
    Document document{DocumentText::normalizedLineBreaks(text), {}};
    document.lines.text = DocumentText::trimmedLines(document.text);
    for (const QString& line : document.lines.text)
        document.lines.lower.push_back(line.toLower());
    return document;
}

// The comparison is case-sensitive, so the words must be written in lower case and the text must
// be lower-cased already.
bool containsAny(const QString& lower, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.contains(QLatin1StringView(w)); });
}

struct Servicer {
    const char* key;
    const char* name;
};

constexpr Servicer kKnownServicers[] = {
    {"rocket mortgage", "Rocket Mortgage"},
    {"quicken loans", "Rocket Mortgage (Quicken Loans)"},
    {"mr. cooper", "Mr. Cooper"},
    {"mr cooper", "Mr. Cooper"},
    {"nationstar", "Mr. Cooper (Nationstar)"},
    {"pennymac", "PennyMac"},
    {"freedom mortgage", "Freedom Mortgage"},
    {"loancare", "LoanCare"},
    {"shellpoint", "Shellpoint Mortgage"},
    {"newrez", "Newrez"},
    {"flagstar", "Flagstar Bank"},
    {"guild mortgage", "Guild Mortgage"},
    {"caliber home", "Caliber Home Loans"},
    {"chase", "Chase Home Lending"},
    {"wells fargo", "Wells Fargo Home Mortgage"},
    {"bank of america", "Bank of America"},
    {"u.s. bank", "U.S. Bank"},
    {"us bank", "U.S. Bank"},
    {"cenlar", "Cenlar"},
    {"united wholesale", "United Wholesale Mortgage"},
    {"uwm", "United Wholesale Mortgage"},
    {"dovenmuehle", "Dovenmuehle Mortgage"},
    {"phh mortgage", "PHH Mortgage"},
};

// The first row whose key occurs anywhere in the text wins, so the table's order decides when a
// document mentions two names. Keys must be lower case, because the text passed in is.
std::optional<QString> detectServicer(const QString& lower) {
    for (const Servicer& servicer : kKnownServicers)
        if (lower.contains(QLatin1StringView(servicer.key)))
            return QString::fromLatin1(servicer.name);
    return std::nullopt;
}

// The pattern must have a capturing group, since only its first group is returned, trimmed.
std::optional<QString> firstGroup(const QRegularExpression& pattern, QStringView text) {
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).trimmed();
}

std::optional<QString> detectLoanLast4(const QString& text) {
    // The lazy run before the last group skips masks and leading digits, so both "Loan Number:
    // ****1234" and "Loan Number: 0000001234" give 1234. The word boundary makes these the final
    // four digits.
    static const QRegularExpression pattern(
        QStringLiteral("(?i)(?:loan\\s*(?:number|no\\.?|#)|account\\s*(?:number|no\\.?|#))\\s*[:#]?\\s*"
                       "[A-Z0-9\\-\\*]*?(\\d{4})\\b"));
    return firstGroup(pattern, text);
}

// A day the month lacks (31 February) is no date, whatever the reader accepted.
std::optional<LocalDate> realDay(std::optional<LocalDate> date) {
    // The month is checked before daysInMonth is asked, so that function only sees months from 1
    // to 12.
    if (!date || date->month < 1 || date->month > 12 || date->day < 1 ||
        date->day > RecurrenceEngine::daysInMonth(date->year, date->month))
        return std::nullopt;
    return date;
}

std::optional<LocalDate> readDate(const QString& text) {
    return realDay(CSVParser::parseDate(text, u"auto"));
}

// A date printed without a year belongs to the document's year, unless that would put it more
// than two months after the document's own date: a December payment on a February statement.
LocalDate yearlessDate(int month, int day, LocalDate reference) {
    // With a reference of 02/15/2025 the limit is 04/18/2025: "12/20" lies beyond it and becomes
    // 12/20/2024, while "03/01" stays in 2025.
    const LocalDate sameYear(reference.year, month, day);
    const LocalDate limit = reference.addingDays(62);
    return limit < sameYear ? LocalDate(reference.year - 1, month, day) : sameYear;
}

// A date with a year is preferred wherever it stands in the text, even after a yearless one. In
// the pattern the four-digit year comes before the two-digit one; the other way round,
// "12/31/2024" would be read as 12/31/20.
std::optional<LocalDate> extractFirstDate(QStringView text, LocalDate reference) {
    static const QRegularExpression full(
        QStringLiteral("(\\d{1,2}/\\d{1,2}/20\\d{2}|\\d{1,2}/\\d{1,2}/\\d{2}|20\\d{2}-\\d{2}-\\d{2})"));
    static const QRegularExpression monthDay(QStringLiteral("\\b(\\d{1,2}/\\d{1,2})\\b"));
    if (const std::optional<QString> found = firstGroup(full, text))
        if (const std::optional<LocalDate> date = readDate(*found))
            return date;
    const std::optional<QString> found = firstGroup(monthDay, text);
    if (!found)
        return std::nullopt;
    const QStringList parts = found->split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    bool monthOk = false;
    bool dayOk = false;
    const int month = parts[0].toInt(&monthOk, 10);
    const int day = parts[1].toInt(&dayOk, 10);
    // This only limits day and month to their general ranges. Whether the month has that day
    // depends on the year, which is settled in the return below, so realDay checks again there.
    if (!monthOk || !dayOk || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return realDay(yearlessDate(month, day, reference));
}

// The order of the labels outranks the order of the lines: the whole document is searched for the
// first label before the second is tried. A label's own line is read first, then the line below
// it, as tables often print the value underneath.
std::optional<LocalDate> extractLabeledDate(const Lines& lines, std::initializer_list<const char*> labels,
                                            LocalDate reference) {
    for (const char* label : labels) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines.lower[i].contains(QLatin1StringView(label)))
                continue;
            if (const std::optional<LocalDate> date = extractFirstDate(lines.text[i], reference))
                return date;
            // If neither line has a date, the search goes on to the next line with this label, so
            // a mention in running text does not end it.
            if (i + 1 < lines.size())
                if (const std::optional<LocalDate> date = extractFirstDate(lines.text[i + 1], reference))
                    return date;
        }
    }
    return std::nullopt;
}

// Underscores are replaced by the separator the date reader expects: "2024_12_31" becomes
// "2024-12-31" and "12_31_2024" becomes "12/31/2024". Once the year-first form matches, its
// outcome is final, even if it is no real date.
std::optional<LocalDate> extractDateFromFileName(const QString& fileName) {
    static const QRegularExpression yearFirst(QStringLiteral("(20[1-3]\\d[-_]\\d{2}[-_]\\d{2})"));
    static const QRegularExpression yearLast(QStringLiteral("(\\d{2}[-_]\\d{2}[-_]20[1-3]\\d)"));
    if (const std::optional<QString> found = firstGroup(yearFirst, fileName))
        return readDate(QString(*found).replace(u'_', u'-'));
    if (const std::optional<QString> found = firstGroup(yearLast, fileName))
        return readDate(QString(*found).replace(u'_', u'/'));
    return std::nullopt;
}

std::optional<double> extractInterestRate(const Lines& lines) {
    // The decimals are required, so "6.875%" is read and "7%" is not.
    static const QRegularExpression rate(QStringLiteral("(\\d{1,2}\\.\\d{1,4})\\s*+%"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines.lower[i].contains(QLatin1StringView("interest rate")))
            continue;
        if (const std::optional<QString> found = firstGroup(rate, lines.text[i])) {
            bool ok = false;
            const double value = found->toDouble(&ok);
            // A rate outside 0 to 25, both ends excluded, is passed over and the next line with
            // the label is tried.
            if (ok && value > 0 && value < 25)
                return value;
        }
    }
    return std::nullopt;
}

// An amount with two decimals, optionally in parentheses or after a dollar sign. A minus sign
// counts only against the amount: "Escrow Balance - $1,234.56" is a dash between label and
// figure, not a deficit. The quantifiers never give back what they took and the digits may not
// start inside a longer run of digits, so the scan stays linear on runs of spaces or digits.
std::vector<MoneyAmount> extractAllMoney(QStringView text) {
    static const QRegularExpression money(QStringLiteral(
        "(?:\\(\\s*+\\$?\\s*+|-?\\$\\s*+|-?)(?<![0-9])([0-9]{1,3}(?:,[0-9]{3})++|[0-9]++)\\.([0-9]{2})(?:\\s*+\\))?"));
    std::vector<MoneyAmount> amounts;
    QRegularExpressionMatchIterator it = money.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString whole = match.captured(0);
        while (!whole.isEmpty() && (whole.front() == u' ' || whole.front() == u'\t'))
            whole.remove(0, 1);
        while (!whole.isEmpty() && (whole.back() == u' ' || whole.back() == u'\t'))
            whole.chop(1);
        // A match that MoneyAmount cannot read is left out, so callers must test for an empty list
        // before they take the first or last figure.
        if (const std::optional<MoneyAmount> amount = MoneyAmount::parsing(whole))
            amounts.push_back(*amount);
    }
    return amounts;
}

// Only figures behind the label count. In "Payment $1,500.00 Principal Balance $200,000.00" the
// label "principal balance" gives 200,000.00, not the payment. The search ignores case because the
// labels are lower case and the text is not; without the label the whole text is used.
std::optional<MoneyAmount> firstMoneyAfter(const char* label, QStringView text) {
    const qsizetype at = text.indexOf(QLatin1StringView(label), 0, Qt::CaseInsensitive);
    const std::vector<MoneyAmount> amounts =
        extractAllMoney(at < 0 ? text : text.mid(at + QLatin1StringView(label).size()));
    if (amounts.empty())
        return std::nullopt;
    return amounts.front();
}

// The order of the list decides, not the position in the line. The result points to one of the
// caller's literals, or is null when no label occurs.
const char* firstLabelIn(const QString& lower, std::initializer_list<const char*> labels) {
    for (const char* label : labels)
        if (lower.contains(QLatin1StringView(label)))
            return label;
    return nullptr;
}

// Here the lines are the outer loop, so the first line with a usable figure wins whatever its
// label. "principal balance" also matches the longer labels that end in it, and the figures after
// it are the same.
std::optional<MoneyAmount> extractUnpaidPrincipalBalance(const Lines& lines) {
    static constexpr std::initializer_list<const char*> kLabels = {
        "outstanding principal", "unpaid principal balance", "remaining principal balance", "principal balance",
        "ending principal balance", "current principal balance"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char* label = firstLabelIn(lines.lower[i], kLabels);
        if (!label)
            continue;
        // A figure below 1,000.00 next to the label is taken for something else, such as a monthly
        // amount, and the line below is tried. The sign is dropped.
        if (const std::optional<MoneyAmount> amount = firstMoneyAfter(label, lines.text[i]))
            if (amount->magnitude() >= kSmallestPrincipalBalance)
                return amount->magnitude();
        if (i + 1 < lines.size()) {
            const std::vector<MoneyAmount> next = extractAllMoney(lines.text[i + 1]);
            if (!next.empty() && next.front().magnitude() >= kSmallestPrincipalBalance)
                return next.front().magnitude();
        }
    }
    return std::nullopt;
}

// Unlike the principal balance, the sign is kept and no minimum applies, since an escrow account
// can be empty or in deficit. Forms 1098 use this search too.
std::optional<MoneyAmount> extractEscrowBalance(const Lines& lines) {
    static constexpr std::initializer_list<const char*> kLabels = {"escrow balance", "ending escrow balance",
                                                                   "current escrow balance"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char* label = firstLabelIn(lines.lower[i], kLabels);
        if (!label)
            continue;
        if (const std::optional<MoneyAmount> amount = firstMoneyAfter(label, lines.text[i]))
            return amount;
        if (i + 1 < lines.size()) {
            const std::vector<MoneyAmount> next = extractAllMoney(lines.text[i + 1]);
            if (!next.empty())
                return next.front();
        }
    }
    return std::nullopt;
}

// ---- Monthly statements

struct PaymentComponents {
    // Zero stands for "not found", which keepFirst and the choice between the sources rely on.
    MoneyAmount principal, extraPrincipal, interest, escrow, pmi, shortage, fees, total;

    // Extra principal is left out so that parseMonthlyStatement can test whether adding it reaches
    // the printed total.
    [[nodiscard]] MoneyAmount partsWithoutExtra() const {
        MoneyAmount sum = principal;
        for (MoneyAmount part : {interest, escrow, pmi, shortage, fees})
            sum = saturatingSum(sum, part);
        return sum;
    }
    [[nodiscard]] MoneyAmount parts() const { return saturatingSum(partsWithoutExtra(), extraPrincipal); }
    // Insurance, shortage, fees or extra principal alone do not make a usable breakdown.
    [[nodiscard]] bool anyOfMain() const {
        return principal.isPositive() || interest.isPositive() || escrow.isPositive() || total.isPositive();
    }
};

struct ActivityResult {
    std::optional<LocalDate> postedDate;
    PaymentComponents components;
    std::vector<MortgageEscrowDisbursement> disbursements;
};

// A line that starts with the word counts at once. Further inside the line it counts only without
// "balance", "outstanding" or "unpaid", which point to the debt rather than to a payment.
bool isPrincipalWords(const QString& text) {
    return text.startsWith(QLatin1StringView("principal")) ||
           (text.contains(QLatin1StringView("principal")) && !containsAny(text, {"balance", "outstanding", "unpaid"}));
}

// Protects a part from later rows with a similar label. A part that is still zero counts as unset,
// so a first row of 0.00 gives way to a later figure.
void keepFirst(MoneyAmount& part, MoneyAmount value) {
    if (part.isZero())
        part = value;
}

// The rows of the payment received: each label's first figure is this payment's column.
PaymentComponents parsePastPaymentsBreakdown(const Lines& lines) {
    // The same pattern as in extractAllMoney, repeated because the position of the first figure is
    // needed here. Both must change together, or the cut below could end at a different figure
    // from the one read.
    static const QRegularExpression money(QStringLiteral(
        "(?:\\(\\s*+\\$?\\s*+|-?\\$\\s*+|-?)(?<![0-9])([0-9]{1,3}(?:,[0-9]{3})++|[0-9]++)\\.([0-9]{2})(?:\\s*+\\))?"));
    PaymentComponents c;
    std::optional<std::size_t> header;
    for (std::size_t i = 0; i < lines.size() && !header; ++i) {
        // The short phrase "last paid" counts only as a whole line, at the start of a line or
        // after a tab, where it can be a column heading, and not in the middle of a sentence.
        const QString lower = lines.lower[i];
        if (containsAny(lower, {"past payments breakdown", "paid last month"}) || lower == QLatin1StringView("last paid") ||
            lower.startsWith(QLatin1StringView("last paid ")) || lower.startsWith(QLatin1StringView("last paid\t")) ||
            lower.contains(QLatin1StringView("\tlast paid")))
            header = i;
    }
    if (!header)
        return c;
    // The table is taken to span at most 22 lines including its heading, which keeps figures
    // further down out of the breakdown.
    const std::size_t end = std::min(lines.size(), *header + 22);
    for (std::size_t i = *header; i < end; ++i) {
        const QString& line = lines.text[i];
        const QRegularExpressionMatch first = money.match(line);
        // The line is cut after its first figure, so later columns affect neither the amount nor
        // the label. "Interest $800.00 $9,600.00" is handled as "Interest $800.00", and the
        // year-to-date figure is never seen.
        const QString cut = first.hasMatch() ? line.left(first.capturedEnd(0)).trimmed() : line;
        const QString label = cut.toLower();
        const QString row = line.toLower();
        // The heading line is exempt, because it may itself name the year-to-date column that
        // otherwise ends the table.
        if (i > *header &&
            (containsAny(label, {"paid year to date", "escrow disbursements", "transaction activity",
                                 "important messages", "delinquency notice", "explanation of amount due"}) ||
             row.startsWith(QLatin1StringView("paid year to date"))))
            break;
        const std::vector<MoneyAmount> amounts = extractAllMoney(cut);
        if (amounts.empty())
            continue;
        const MoneyAmount value = amounts.front().magnitude();
        // The order of these tests matters: extra principal would also pass as principal, and an
        // escrow shortage as escrow, so the narrower label is asked first. A repeated extra or
        // shortage row overwrites the earlier one, while the other parts keep their first non-zero
        // figure.
        if (isPrincipalWords(label) && containsAny(label, {"extra", "additional", "curtailment"}))
            c.extraPrincipal = value;
        else if (isPrincipalWords(label))
            keepFirst(c.principal, value);
        else if (label.startsWith(QLatin1StringView("interest")) ||
                 (label.contains(QLatin1StringView("interest")) && !containsAny(label, {"rate", "prepaid"})))
            keepFirst(c.interest, value);
        else if (containsAny(label, {"escrow shortage", "shortage repayment"}))
            c.shortage = value;
        else if (label.contains(QLatin1StringView("escrow")) && !label.contains(QLatin1StringView("balance")))
            keepFirst(c.escrow, value);
        else if (containsAny(label, {"pmi", "mortgage insurance"}))
            keepFirst(c.pmi, value);
        else if (containsAny(label, {"fees", "late charge"}))
            keepFirst(c.fees, value);
        else if (label.startsWith(QLatin1StringView("total")) || label.contains(QLatin1StringView("total paid")))
            keepFirst(c.total, value);
    }
    return c;
}

// The amount now due, line by line: each line's last figure.
PaymentComponents parseExplanationOfAmountDue(const Lines& lines) {
    PaymentComponents c;
    if (lines.size() == 0)
        return c;
    // Without a heading the search starts at the top of the document, so the first 24 lines are
    // read.
    std::size_t start = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (containsAny(lines.lower[i], {"explanation of amount due", "payment breakdown"})) {
            start = i;
            break;
        }
    const std::size_t end = std::min(lines.size(), start + 24);
    for (std::size_t i = start; i < end; ++i) {
        const QString lower = lines.lower[i];
        // The heading and the line after it cannot end the section, so the title of a neighbouring
        // table printed beside it does no harm.
        if (i >= start + 2 && containsAny(lower, {"past payments breakdown", "transaction activity"}))
            break;
        const std::vector<MoneyAmount> amounts = extractAllMoney(lines.text[i]);
        // A row whose last figure is zero is skipped entirely, so it cannot fill a part.
        if (amounts.empty() || amounts.back().isZero())
            continue;
        const MoneyAmount value = amounts.back().magnitude();
        if (isPrincipalWords(lower))
            keepFirst(c.principal, value);
        else if (lower.startsWith(QLatin1StringView("interest")) ||
                 (lower.contains(QLatin1StringView("interest")) && !lower.contains(QLatin1StringView("rate"))))
            keepFirst(c.interest, value);
        else if (lower.contains(QLatin1StringView("escrow shortage")))
            c.shortage = value;
        else if (lower.contains(QLatin1StringView("escrow")) && !lower.contains(QLatin1StringView("balance")))
            keepFirst(c.escrow, value);
        else if (containsAny(lower, {"pmi", "mortgage insurance"}))
            keepFirst(c.pmi, value);
        else if (containsAny(lower, {"regular monthly payment", "total amount due", "total monthly payment"}))
            keepFirst(c.total, value);
    }
    return c;
}

// Where one figure is the sum of the others, it is the total and the others are principal,
// interest and escrow in that order.
void splitPaymentLine(const std::vector<MoneyAmount>& amounts, PaymentComponents& c) {
    // With 1,500.00, 400.00, 800.00 and 300.00 the last three add up to the first: the total is
    // 1,500.00, principal 400.00, interest 800.00 and escrow 300.00. If no figure is the sum of
    // the rest, nothing is changed.
    for (std::size_t at = 0; at < amounts.size(); ++at) {
        std::vector<MoneyAmount> others;
        MoneyAmount sum;
        for (std::size_t j = 0; j < amounts.size(); ++j)
            if (j != at) {
                others.push_back(amounts[j].magnitude());
                sum = saturatingSum(sum, others.back());
            }
        if (LoanArithmetic::saturatingDifference(sum, amounts[at].magnitude()).magnitude() <= kBalanceTolerance) {
            c.total = amounts[at].magnitude();
            // Needs at least three amounts, or the second of the others does not exist; the caller
            // passes four or more. A fourth further figure takes part in the sum but is not
            // stored.
            c.principal = others[0];
            c.interest = others[1];
            if (others.size() >= 3)
                c.escrow = others[2];
            return;
        }
    }
}

ActivityResult parseTransactionActivity(const Lines& lines, LocalDate reference) {
    ActivityResult result;
    std::optional<std::size_t> header;
    for (std::size_t i = 0; i < lines.size() && !header; ++i)
        if (containsAny(lines.lower[i], {"transaction activity", "account activity", "activity since"}))
            header = i;
    if (!header)
        return result;
    // Reads at most 34 lines after the heading, fewer if a coupon, contact or message section
    // begins.
    const std::size_t end = std::min(lines.size(), *header + 35);
    PaymentComponents& c = result.components;
    for (std::size_t i = *header + 1; i < end; ++i) {
        const QString text = lines.lower[i];
        if (containsAny(text, {"important messages", "contact us", "payment coupon", "detach"}))
            break;
        const std::optional<LocalDate> date = extractFirstDate(lines.text[i], reference);
        const std::vector<MoneyAmount> amounts = extractAllMoney(lines.text[i]);
        // Rows about a coupon or an amount due speak of a future payment, not of one received. A
        // payment row ends with the continue below, so it is never also read as a curtailment or a
        // disbursement.
        if (text.contains(QLatin1StringView("payment")) && !containsAny(text, {"coupon", "due"})) {
            if (!result.postedDate && date)
                result.postedDate = date;
            // The first payment row with figures sets the total from its last one. A row of four
            // or more figures may then correct it through splitPaymentLine, as long as neither
            // principal nor interest is known.
            if (c.total.isZero() && !amounts.empty())
                c.total = amounts.back().magnitude();
            if (amounts.size() >= 4 && c.principal.isZero() && c.interest.isZero())
                splitPaymentLine(amounts, c);
            continue;
        }
        const bool extra = containsAny(text, {"principal curtailment", "additional principal", "extra principal"});
        // The word "tax" or "insurance" alone is too common, so a second word must confirm that
        // the row concerns an escrow disbursement.
        const bool tax = text.contains(QLatin1StringView("tax")) && containsAny(text, {"disbursement", "county", "escrow"});
        const bool insurance = containsAny(text, {"hazard", "homeowner", "insurance"}) &&
                               containsAny(text, {"disbursement", "escrow", "premium"});
        if (!extra && !tax && !insurance)
            continue;
        if (amounts.empty() || amounts.back().isZero())
            continue;
        const MoneyAmount value = amounts.back().magnitude();
        if (extra) {
            // Extra principal is summed, since several such rows can belong to one period.
            c.extraPrincipal = saturatingSum(c.extraPrincipal, value);
        } else {
            // Tax is tested first, so a row that fits both kinds is filed as property tax; among
            // insurance rows only the word "flood" sets one apart from homeowners insurance.
            const PropertyCostType type = tax ? PropertyCostType::propertyTax
                                        : text.contains(QLatin1StringView("flood")) ? PropertyCostType::floodInsurance
                                                                                    : PropertyCostType::homeownersInsurance;
            result.disbursements.push_back(
                MortgageEscrowDisbursement::make(newRecordId(), date, lines.text[i], value, type));
        }
    }
    return result;
}

QString usd(MoneyAmount amount) {
    return amount.formatted(QStringLiteral("USD"));
}

// ---- Forms 1098

std::optional<MoneyAmount> extractBoxAmount(const Lines& lines, std::initializer_list<const char*> labels) {
    // Labels are tried in the order given, each through the whole document, so callers list the
    // most specific first. On the label's own line the last figure counts, on the line below the
    // first. A zero is treated as not found and the search goes on.
    for (const char* label : labels) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines.lower[i].contains(QLatin1StringView(label)))
                continue;
            const std::vector<MoneyAmount> amounts = extractAllMoney(lines.text[i]);
            if (!amounts.empty() && !amounts.back().isZero())
                return amounts.back().magnitude();
            if (i + 1 < lines.size()) {
                const std::vector<MoneyAmount> next = extractAllMoney(lines.text[i + 1]);
                if (!next.empty() && !next.front().isZero())
                    return next.front().magnitude();
            }
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> yearIn(const QRegularExpression& pattern, QStringView text) {
    const std::optional<QString> found = firstGroup(pattern, text);
    if (!found)
        return std::nullopt;
    bool ok = false;
    const int year = found->toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return year;
}

std::int64_t detect1098TaxYear(const QString& text, const QString& fileName, std::int64_t fallback) {
    // Spaces before "rev" are left in place unless a parenthesis opens the mark: a pattern that
    // began with optional spaces would rescan every run of spaces from each of its positions.
    static const QRegularExpression revision(
        QStringLiteral("(?i)(?:\\(\\s*+)?rev\\.?\\s*+(?:[a-z]+\\s+|\\d{1,2}\\s*[-/]\\s*)?20[1-3]\\d\\s*+\\)?"));
    // The first entry is the strongest: a year directly after words such as "tax year". The others
    // need the year next to the form's title or in a period that ends on 12/31.
    static const QRegularExpression labelled[] = {
        QRegularExpression(QStringLiteral(
            "(?i)(?:for\\s+calendar\\s+year|calendar\\s+year|tax\\s+year|year[\\-\\s]end\\s+(?:statement|summary)|"
            "annual\\s+tax\\s+and\\s+interest\\s+statement)[\\s\\n:#]*+(20[1-3]\\d)")),
        QRegularExpression(QStringLiteral(
            "(?i)(20[1-3]\\d)\\s+(?:form\\s+1098|mortgage\\s+interest\\s+statement|year[\\-\\s]end\\s+statement|"
            "annual\\s+tax)")),
        QRegularExpression(QStringLiteral("(?i)(?:through|to|ending|as\\s+of)\\s+12/31/(20[1-3]\\d)")),
        QRegularExpression(QStringLiteral(
            "(?i)01/01/(20[1-3]\\d)\\s*(?:[-\u2013]|to|through)\\s*12/31/20[1-3]\\d")),
    };
    // The neighbours are tested as non-digits and not with a word boundary, because an underscore
    // is a word character: in "1098_2024.pdf" no boundary stands before 2024.
    static const QRegularExpression inFileName(QStringLiteral("(?:^|[^0-9])(20[1-3]\\d)(?:[^0-9]|$)"));
    static const QRegularExpression afterForm(QStringLiteral("(?i)form\\s+1098[^\\n]{0,40}?(20[1-3]\\d)"));
    static const QRegularExpression anyYear(QStringLiteral("\\b(20[1-3]\\d)\\b"));

    // The form's own revision mark also holds a year. With "(Rev. January 2022)" left in, a form
    // for 2024 could be dated 2022 by the looser patterns below.
    const QString cleaned = QString(text).replace(revision, QStringLiteral(" "));
    // From here the evidence gets weaker step by step: labelled years, the file name, a year
    // shortly after the form's title, any year in the text, and last the caller's fallback.
    if (const auto year = yearIn(labelled[0], cleaned))
        return *year;
    for (int i = 1; i < 4; ++i)
        if (const auto year = yearIn(labelled[i], cleaned))
            return *year;
    if (const auto year = yearIn(inFileName, fileName))
        return *year;
    if (const auto year = yearIn(afterForm, cleaned))
        return *year;
    if (const auto year = yearIn(anyYear, cleaned))
        return *year;
    return fallback;
}

} // namespace

// Text and file name are judged together, so either can settle the kind. The more telling phrases
// are tested first; a bare "1098" may be part of some other number and counts only together with
// wording from the form's boxes.
MortgageDocumentKind detectDocumentKind(QStringView text, QStringView fileName) {
    const QString lower = (text.toString() + u' ' + fileName.toString()).toLower();
    if (containsAny(lower, {"form 1098", "1545-1380", "mortgage interest statement", "1098_", "1098-"}))
        return MortgageDocumentKind::form1098;
    if (!lower.contains(QLatin1StringView("1098")))
        return MortgageDocumentKind::monthlyStatement;
    if (containsAny(lower, {"box 1", "recipient's", "payer's"}))
        return MortgageDocumentKind::form1098;
    return MortgageDocumentKind::monthlyStatement;
}

// Fills the header fields first, because their dates decide the year of yearless dates in the
// activity rows. Then it picks one payment breakdown, copies it over and checks it against the
// total.
ParsedMortgageStatement parseMonthlyStatement(const QString& text, const QString& fileName, LocalDate today) {
    const Document document = normalizedDocument(text);
    const Lines& lines = document.lines;
    ParsedMortgageStatement s;
    s.id = newRecordId();
    s.fileName = fileName;
    s.servicerName = detectServicer(document.text.toLower());
    s.loanNumberLast4 = detectLoanLast4(document.text);
    s.statementDate = extractLabeledDate(
        lines, {"statement date", "billing date", "statement closing date", "date of statement"}, today);
    // The file name is consulted only when no labelled date is found, and before the due date is
    // read, which depends on this one.
    if (!s.statementDate)
        s.statementDate = extractDateFromFileName(fileName);
    // The due date falls after the statement, so it is judged against the statement's date.
    s.paymentDueDate = extractLabeledDate(lines, {"payment due date", "due date"}, s.statementDate.value_or(today));
    s.interestRate = extractInterestRate(lines);
    s.unpaidPrincipalBalance = extractUnpaidPrincipalBalance(lines);
    s.escrowBalance = extractEscrowBalance(lines);

    // The best date known so far serves as reference: the statement's, else the due date, else
    // today.
    const LocalDate reference = s.statementDate ? *s.statementDate : s.paymentDueDate ? *s.paymentDueDate : today;
    const PaymentComponents past = parsePastPaymentsBreakdown(lines);
    const ActivityResult activity = parseTransactionActivity(lines, reference);
    const PaymentComponents due = parseExplanationOfAmountDue(lines);

    PaymentComponents chosen;
    // A record of money received outranks the amount now due, which describes the next payment.
    // The sources are not mixed, apart from the extra principal below.
    if (past.anyOfMain()) {
        chosen = past;
        s.usedPastPaymentsBreakdown = true;
    } else if (activity.components.principal.isPositive() || activity.components.interest.isPositive()) {
        chosen = activity.components;
        s.usedPastPaymentsBreakdown = true;
    } else if (due.anyOfMain()) {
        chosen = due;
        s.warnings << QStringLiteral(
            "Used 'Explanation of Amount Due' (no 'Paid Last Month' table found on this statement).");
    } else {
        s.warnings << QStringLiteral(
            "Could not detect Principal / Interest / Escrow breakdown \u2014 verify values manually.");
    }
    // Must come before the step below. A total made up from the parts already equals them without
    // the extra, so a curtailment from the activity rows is then not added.
    if (!chosen.total.isPositive())
        chosen.total = chosen.parts();
    // Extra principal found among the activity rows is taken over only if it closes the gap
    // exactly: parts of 1,500.00 and an extra 100.00 need a total of 1,600.00. Otherwise it was
    // probably paid separately.
    if (chosen.extraPrincipal.isZero() && activity.components.extraPrincipal.isPositive() &&
        saturatingSum(chosen.partsWithoutExtra(), activity.components.extraPrincipal) == chosen.total)
        chosen.extraPrincipal = activity.components.extraPrincipal;

    // The statement date stands in when no payment row carried a date.
    s.paymentPostedDate = activity.postedDate ? activity.postedDate : s.statementDate;
    s.escrowDisbursements = activity.disbursements;
    s.principalPaid = chosen.principal;
    s.extraPrincipalPaid = chosen.extraPrincipal;
    s.interestPaid = chosen.interest;
    s.escrowPaid = chosen.escrow;
    s.pmiPaid = chosen.pmi;
    s.escrowShortagePaid = chosen.shortage;
    s.feesPaid = chosen.fees;
    s.totalPayment = chosen.total;

    const MoneyAmount sum = s.componentSum();
    // Without both figures there is nothing to compare. A difference of exactly 0.05 still passes;
    // only a larger one is reported.
    if (s.totalPayment.isPositive() && sum.isPositive()) {
        const MoneyAmount difference = LoanArithmetic::saturatingDifference(sum, s.totalPayment).magnitude();
        if (difference > kBalanceTolerance)
            s.warnings << QStringLiteral("Itemized sum (") + usd(sum) + QStringLiteral(") differs from Total Payment (") +
                              usd(s.totalPayment) + QStringLiteral(") by ") + usd(difference) + QLatin1Char('.');
    }
    // Money that went to escrow alone makes no payment on the loan, so the user is told why the
    // statement stands out.
    if (s.totalPayment.isPositive() && s.principalPaid.isZero() && s.interestPaid.isZero() && s.escrowPaid.isPositive())
        s.warnings << QStringLiteral(
            "Initial / escrow-only statement ($0 Principal & Interest paid) \u2014 unchecked by default.");
    if (!s.unpaidPrincipalBalance)
        s.warnings << QStringLiteral("Unpaid Principal Balance not detected.");
    s.extractedText = document.text;
    return s.normalized();
}

// The reference year serves twice: as the tax year when none is found, and as the year of dates
// printed without one.
ParsedForm1098 parseForm1098(const QString& text, const QString& fileName, std::int64_t referenceYear) {
    const Document document = normalizedDocument(text);
    const Lines& lines = document.lines;
    // A yearless date on a year-end form belongs to the year the form is read in.
    const LocalDate reference(referenceYear, 12, 31);
    ParsedForm1098 form;
    form.id = newRecordId();
    form.fileName = fileName;
    form.lenderName = detectServicer(document.text.toLower());
    form.loanNumberLast4 = detectLoanLast4(document.text);
    form.taxYear = detect1098TaxYear(document.text, fileName, referenceYear);
    // The numbered box captions come first and the general wording after them, because the order
    // of the list decides which figure is taken.
    form.box1MortgageInterest =
        extractBoxAmount(lines, {"1 mortgage interest received", "box 1", "mortgage interest received from payer",
                                 "total mortgage interest paid", "mortgage interest paid"});
    form.box2OutstandingPrincipal =
        extractBoxAmount(lines, {"2 outstanding mortgage principal", "box 2", "outstanding mortgage principal",
                                 "principal balance as of 1/1", "beginning principal balance"});
    form.box3OriginationDate = extractLabeledDate(
        lines, {"3 mortgage origination date", "mortgage origination date", "origination date"}, reference);
    form.box5MortgageInsurancePMI =
        extractBoxAmount(lines, {"5 mortgage insurance premiums", "box 5", "mortgage insurance premiums", "pmi paid"});
    form.box6PointsPaid = extractBoxAmount(lines, {"6 points paid", "points paid on purchase"});
    // Property taxes are worded differently from one form to the next, so the list runs from
    // explicit phrases down to the general box that may hold them.
    form.propertyTaxesPaid = extractBoxAmount(
        lines, {"real estate taxes paid", "property taxes paid", "real estate tax disbursed", "property tax disbursed",
                "real estate taxes", "property taxes", "taxes paid from escrow", "10 other", "box 10"});
    form.homeownersInsurancePaid =
        extractBoxAmount(lines, {"homeowners insurance paid", "hazard insurance paid", "homeowner's insurance paid",
                                 "hazard insurance disbursed", "homeowners insurance disbursed", "hazard insurance"});
    form.endingEscrowBalance = extractEscrowBalance(lines);
    // Missing taxes trigger the warning, and its text depends on whether the box 1 interest was
    // found.
    if (!form.propertyTaxesPaid)
        form.warnings << (form.box1MortgageInterest
                              ? QStringLiteral("Real Estate / Property Taxes were not detected on this 1098 \u2014 "
                                               "enter manually if shown in Supplemental Info.")
                              : QStringLiteral("Could not detect Box 1 Mortgage Interest or Real Estate Taxes \u2014 "
                                               "verify fields against PDF."));
    form.extractedText = document.text;
    return form.normalized();
}

// Compares each statement with the one before it in time and returns the warnings keyed by the id
// of the later one. Fewer than two statements give an empty result.
QHash<QString, QString> validateBatchContinuity(const std::vector<ParsedMortgageStatement>& statements, LocalDate today) {
    QHash<QString, QString> warnings;
    if (statements.size() < 2)
        return warnings;
    // Pointers into the caller's vector are sorted, so its order stays untouched and no statement
    // is copied; they are used only within this call.
    std::vector<const ParsedMortgageStatement*> ordered;
    for (const ParsedMortgageStatement& statement : statements)
        ordered.push_back(&statement);
    // The sort is stable, so statements with the same payment date keep the order in which they
    // were passed in.
    std::stable_sort(ordered.begin(), ordered.end(), [today](const auto* a, const auto* b) {
        return a->effectivePaymentDate(today) < b->effectivePaymentDate(today);
    });
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        const ParsedMortgageStatement& previous = *ordered[i - 1];
        const ParsedMortgageStatement& current = *ordered[i];
        // A pair in which either balance is missing is left out, and the check does not reach back
        // to an earlier statement.
        if (!previous.unpaidPrincipalBalance || !current.unpaidPrincipalBalance)
            continue;
        const MoneyAmount reduction = current.totalPrincipalReduction();
        // Without a principal payment on the later statement no drop can be predicted, so the pair
        // is not judged.
        if (!reduction.isPositive())
            continue;
        // After 200,000.00 and a reduction of 500.00 the next balance should be 199,500.00. A
        // statement showing 199,500.20 passes, as 0.20 is within the tolerance of 0.25; one
        // showing 199,400.00 is reported with a difference of 100.00.
        const MoneyAmount expected = LoanArithmetic::saturatingDifference(*previous.unpaidPrincipalBalance, reduction);
        const MoneyAmount difference =
            LoanArithmetic::saturatingDifference(expected, *current.unpaidPrincipalBalance).magnitude();
        if (difference > kContinuityTolerance)
            warnings.insert(current.id, QStringLiteral("UPB jump vs prior statement: expected ") + usd(expected) +
                                            QStringLiteral(", statement shows ") + usd(*current.unpaidPrincipalBalance) +
                                            QStringLiteral(" (diff ") + usd(difference) + QStringLiteral(")."));
    }
    return warnings;
}

} // namespace ledra::MortgageDocumentParser
