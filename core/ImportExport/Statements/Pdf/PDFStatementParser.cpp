/*
 * Turns the text lines of a statement's pages into dated transaction rows plus the facts printed
 * around them. A first pass over the joined text finds institution, account digits, period,
 * account style and labelled amounts; a second walks the lines page by page and builds the rows.
 * The order matters: the style decides how signs and columns are read, the period supplies the
 * years for row dates, and the opening balance seeds the sign check of the first bank row. The
 * second pass carries its section, last balance and collected rows in one ScanState, while its
 * ScanSettings stay fixed.
 */
#include "ImportExport/Statements/Pdf/PDFStatementParser.h"

#include "ImportExport/Documents/DocumentText.h"
#include "ImportExport/Statements/Pdf/StatementLineReader.h"
#include "Models/Records/RecordSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace ledra::PDFStatementParser {

namespace {

using namespace DocumentText;
using namespace StatementLineReader;

// With Unicode properties on, \s also matches a no-break space and \b knows accented letters.
// Digits are therefore spelled [0-9] in the patterns, since \d would take digits of other scripts
// as well.
QRegularExpression pattern(const QString& text) {
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::UseUnicodePropertiesOption);
}

struct Institution {
    // Must be lower case, because it is searched for in text that has already been lower-cased.
    QLatin1StringView keyword;
    const char* display;
};

// The first row whose keyword occurs anywhere in the statement wins, not the keyword that comes
// first in the text. Where two keywords could both appear, their order here decides; several rows
// may share one display name.
constexpr Institution kInstitutions[] = {
    {QLatin1StringView("american express"), "American Express"},
    {QLatin1StringView("amex national bank"), "American Express"},
    {QLatin1StringView("jpmorgan chase"), "Chase"},
    {QLatin1StringView("chase.com"), "Chase"},
    {QLatin1StringView("capital one"), "Capital One"},
    {QLatin1StringView("bank of america"), "Bank of America"},
    {QLatin1StringView("wells fargo"), "Wells Fargo"},
    {QLatin1StringView("citibank"), "Citi"},
    {QLatin1StringView("citi cards"), "Citi"},
    {QLatin1StringView("discover bank"), "Discover"},
    {QLatin1StringView("discover card"), "Discover"},
    {QLatin1StringView("fidelity"), "Fidelity"},
    {QLatin1StringView("charles schwab"), "Charles Schwab"},
    {QLatin1StringView("ally bank"), "Ally Bank"},
    {QLatin1StringView("marcus by goldman sachs"), "Marcus"},
    {QLatin1StringView("usaa"), "USAA"},
    {QLatin1StringView("navy federal"), "Navy Federal"},
    {QLatin1StringView("u.s. bank"), "U.S. Bank"},
    {QLatin1StringView("pnc bank"), "PNC Bank"},
    {QLatin1StringView("apple card"), "Apple Card"},
};

// Labels are compared with lower-cased lines, so new entries must be lower case too. When several
// labels stand on one line, the earlier entry is tried first.
constexpr QLatin1StringView kOpeningLabels[] = {
    QLatin1StringView("previous balance"), QLatin1StringView("beginning balance"),
    QLatin1StringView("opening balance"),  QLatin1StringView("starting balance"),
    QLatin1StringView("prior balance"),    QLatin1StringView("balance forward")};
constexpr QLatin1StringView kEndingLabels[] = {
    QLatin1StringView("new balance"), QLatin1StringView("ending balance"), QLatin1StringView("closing balance"),
    QLatin1StringView("statement balance"), QLatin1StringView("current balance")};
constexpr QLatin1StringView kInterestLabels[] = {
    QLatin1StringView("interest paid this period"), QLatin1StringView("interest paid"),
    QLatin1StringView("interest earned"), QLatin1StringView("interest charged"), QLatin1StringView("total interest")};
// The bare "fees" comes last so that a fuller label on the same line is tried first. It is also
// the one label that kNotFeeTotals can veto.
constexpr QLatin1StringView kFeeLabels[] = {QLatin1StringView("total fees"), QLatin1StringView("fees charged"),
                                            QLatin1StringView("service charge"), QLatin1StringView("fees")};
// Lines where the bare word "fees" names something other than the period's fees.
constexpr QLatin1StringView kNotFeeTotals[] = {QLatin1StringView("fees and interest"),
                                               QLatin1StringView("late fee warning"),
                                               QLatin1StringView("foreign transaction")};

// Consulted only as a last resort on bank lines, when neither the balance, a printed sign nor the
// section has settled the direction. A payee that matches nothing here counts as money out.
constexpr QLatin1StringView kDepositKeywords[] = {
    QLatin1StringView("direct deposit"),  QLatin1StringView("payroll"),         QLatin1StringView("interest paid"),
    QLatin1StringView("interest credit"), QLatin1StringView("interest earned"), QLatin1StringView("ach credit"),
    QLatin1StringView("mobile deposit"),  QLatin1StringView("deposit"),         QLatin1StringView("refund"),
    QLatin1StringView("rebate"),          QLatin1StringView("dividend"),        QLatin1StringView("transfer from"),
    QLatin1StringView("incoming wire")};
constexpr QLatin1StringView kCardCreditKeywords[] = {
    QLatin1StringView("autopay payment"),     QLatin1StringView("online payment"),
    QLatin1StringView("payment - thank you"), QLatin1StringView("payment received"),
    QLatin1StringView("credit adjustment"),   QLatin1StringView("refund"),
    QLatin1StringView("cash back"),           QLatin1StringView("statement credit")};

// Each phrase counts once however often it is printed, so the lists are votes, not word counts.
// Adding a phrase to either list shifts the comparison in detectAccountStyle for every statement
// that contains it.
constexpr QLatin1StringView kCardEvidence[] = {
    QLatin1StringView("new charges"),      QLatin1StringView("minimum payment due"),
    QLatin1StringView("payment due date"), QLatin1StringView("credit limit"),
    QLatin1StringView("pay over time"),    QLatin1StringView("membership rewards"),
    QLatin1StringView("cardmember"),       QLatin1StringView("closing date"),
    QLatin1StringView("account ending"),   QLatin1StringView("previous balance")};
constexpr QLatin1StringView kDepositEvidence[] = {QLatin1StringView("checking account"),
                                                  QLatin1StringView("savings account"),
                                                  QLatin1StringView("high yield savings"),
                                                  QLatin1StringView("annual percentage yield earned"),
                                                  QLatin1StringView("apy earned"),
                                                  QLatin1StringView("beginning balance"),
                                                  QLatin1StringView("deposits and additions"),
                                                  QLatin1StringView("deposits & credits"),
                                                  QLatin1StringView("withdrawals and debits"),
                                                  QLatin1StringView("routing number"),
                                                  QLatin1StringView("direct deposit")};

// Trimmed only from the two ends of a payee; the same characters inside it stay.
constexpr char16_t kPayeeEdgeCharacters[] = u"-\u2013\u2014\u2022|*";

// Masks repeat a single character ("xxxx1234"), so each masked form is possessive and starts only
// at the beginning of its run: a long run of x's then costs linear time, with the same matches.
const std::array<QRegularExpression, 3>& accountNumberPatterns() {
    // Tried from the most explicit wording to a bare mask. Group 1 must stay the digits in each
    // pattern, because detectAccountLast4 reads that group. The closing \b rejects the start of a
    // longer number: "account number 123456789" gives no match, as the digits go on after the
    // fifth.
    static const std::array<QRegularExpression, 3> patterns = {
        pattern(QStringLiteral(
            R"(account\s++(?:ending|number|no\.?|#)\s*+[:\-]?\s*+(?:x++|\*++|[0-9]++-)*([0-9]{4,5})\b)")),
        pattern(QStringLiteral(R"((?:ending\s++in|card\s++ending)\s*+[:\-]?\s*+(?:[0-9]++-)?([0-9]{4,5})\b)")),
        pattern(QStringLiteral(R"((?:(?<!x)x{4,}+|(?<!\*)\*{4,}+|(?<!\.)\.{3,}+)([0-9]{4})\b)")),
    };
    return patterns;
}

// A date with its year, as a period or closing date is printed: "Jan 5, 2024" or "01/05/2024".
const QString kPeriodDate =
    QStringLiteral(R"(([A-Za-z]{3,9}\s++[0-9]{1,2},?\s++[0-9]{4}|[0-9]{1,2}[/-][0-9]{1,2}[/-][0-9]{2,4}))");

const std::array<QRegularExpression, 2>& periodPatterns() {
    // Groups 1 and 2 must be the start and end dates. kPeriodDate brings its own capturing group,
    // so using it twice yields exactly those two; any other group added here has to be
    // non-capturing, or the numbering shifts. The labelled form is tried before the bare numeric
    // range, which could be some other pair of dates.
    static const std::array<QRegularExpression, 2> patterns = {
        pattern(QStringLiteral(
                    R"((?:statement\s++period|billing\s++period|period|opening/closing\s++date)\s*+[:\-]?\s*+)") +
                kPeriodDate + QStringLiteral(R"(\s*+(?:to|through|thru|-|–|—)\s*+)") + kPeriodDate),
        // Without the case-insensitive option, so "TO" does not join two dates here.
        QRegularExpression(QStringLiteral(R"(([0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4})\s*+(?:-|–|—|to|through)\s*+)"
                                          R"(([0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}))"),
                           QRegularExpression::UseUnicodePropertiesOption),
    };
    return patterns;
}

const QRegularExpression& closingDatePattern() {
    static const QRegularExpression re =
        pattern(QStringLiteral(R"((?:statement\s++closing\s++date|closing\s++date|statement\s++date)\s*+[:\-]?\s*+)") +
                kPeriodDate);
    return re;
}

std::optional<QString> detectInstitution(const QString& lowerText) {
    for (const Institution& row : kInstitutions)
        if (lowerText.contains(row.keyword))
            return QString::fromUtf8(row.display);
    return std::nullopt;
}

// A five-digit match is cut to its last four: "Account ending 8-12345" captures "12345" and
// returns "2345". Only the first match of each pattern is looked at before moving to the next.
std::optional<QString> detectAccountLast4(const QString& text) {
    for (const QRegularExpression& re : accountNumberPatterns()) {
        const QRegularExpressionMatch m = re.match(text);
        if (m.hasMatch() && m.capturedLength(1) > 0)
            return m.captured(1).right(4);
    }
    return std::nullopt;
}

// Returns whatever could be read: both dates, or one with the other empty. If neither date of a
// pattern's first match parses, the next pattern is tried, not a later match of the same one. A
// lone closing date is the last resort, and with none the pair is empty.
std::pair<std::optional<LocalDate>, std::optional<LocalDate>> detectStatementPeriod(const QString& text,
                                                                                    const YearContext& years) {
    for (const QRegularExpression& re : periodPatterns()) {
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            continue;
        const std::optional<LocalDate> start = parseFlexibleDate(m.captured(1), years);
        const std::optional<LocalDate> end = parseFlexibleDate(m.captured(2), years);
        if (start || end)
            return {start, end};
    }
    const QRegularExpressionMatch m = closingDatePattern().match(text);
    if (m.hasMatch())
        if (const std::optional<LocalDate> closing = parseFlexibleDate(m.captured(1), years))
            return {closing->addingDays(-30), closing};
    return {};
}

StatementAccountStyle detectAccountStyle(const QString& lowerText) {
    int card = 0, deposit = 0;
    for (QLatin1StringView phrase : kCardEvidence)
        if (lowerText.contains(phrase))
            ++card;
    for (QLatin1StringView phrase : kDepositEvidence)
        if (lowerText.contains(phrase))
            ++deposit;
    // A card needs at least two phrases and a strict majority. Two card phrases against one
    // deposit phrase make a card; one against none, or two against two, stay a bank account.
    return card > deposit && card >= 2 ? StatementAccountStyle::creditCard : StatementAccountStyle::checkingOrSavings;
}

// The earliest line carrying any of the labels gives the amount after the label, or the single
// amount of the line below; on one line the list order decides.
std::optional<AmountToken> extractLabeledAmount(const std::vector<QString>& lines,
                                                std::span<const QLatin1StringView> labels) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Amounts hold no letters but the case-blind CR and DR, so the lower-cased line reads the same.
        const QString lower = lines[i].toLower();
        for (QLatin1StringView label : labels) {
            const qsizetype at = lower.indexOf(label);
            if (at < 0)
                continue;
            // The veto looks at the whole line but applies only to the bare label, so a line that
            // also holds "total fees" can still answer through that label.
            if (label == QLatin1StringView("fees") && containsAny(lower, kNotFeeTotals))
                continue;
            // Only the text behind the label counts, so in "Previous balance 120.00 New balance
            // 80.00" the label "new balance" yields 80.00 and not the amount before it.
            const std::vector<AmountToken> after = extractAmounts(lower.mid(at + label.size()));
            if (!after.empty())
                return after.front();
            if (i + 1 < lines.size()) {
                const std::vector<AmountToken> next = extractAmounts(lines[i + 1]);
                // Two or more amounts below a label are probably table columns, and nothing tells
                // which belongs to it, so the search goes on with the next label or line.
                if (next.size() == 1)
                    return next.front();
            }
        }
    }
    return std::nullopt;
}

// A balance keeps the sign printed with it, a suffix included. A card prints the balance owed as
// a plain number and a credit balance with a minus or "CR", so on a card "CR" reads as a minus and
// "DR" as a plain number; on a bank account "DR" marks an overdrawn balance.
std::optional<MoneyAmount> printedBalance(const std::optional<AmountToken>& token, bool isCreditCard) {
    if (!token)
        return std::nullopt;
    // Starting from the magnitude lets the suffix alone set the sign, whatever sign the token
    // already carries. "45.00 CR" becomes -45.00 on a card and 45.00 on a bank account.
    const MoneyAmount magnitude = token->amount.magnitude();
    if (token->isCreditSuffix)
        return isCreditCard ? magnitude.negated() : magnitude;
    if (token->isDebitSuffix)
        return isCreditCard ? magnitude : magnitude.negated();
    return token->amount;
}

// Passes the token's amount on without the CR and DR rules of printedBalance.
std::optional<MoneyAmount> amountOf(const std::optional<AmountToken>& token) {
    if (!token)
        return std::nullopt;
    return token->amount;
}

// Collapses white space, then strips spaces and separators from both ends: "- Coffee Shop |"
// becomes "Coffee Shop". Text made only of such characters comes back empty, which readRow treats
// as no payee.
QString cleanedPayee(QStringView text) {
    QString payee = collapsedWhiteSpace(text);
    const QStringView edges(kPayeeEdgeCharacters);
    qsizetype begin = 0, end = payee.size();
    while (begin < end && (payee[begin].isSpace() || edges.contains(payee[begin])))
        ++begin;
    while (end > begin && (payee[end - 1].isSpace() || edges.contains(payee[end - 1])))
        --end;
    return payee.mid(begin, end - begin);
}

// Worked out once in parse before the scan and passed on as const, so each line is judged by the
// same rules.
struct ScanSettings {
    bool isCreditCard = false;
    bool readsRunningBalance = true;
    bool invertSigns = false;
    // Already lower-cased, since they are looked up as plain substrings of a lower-cased line.
    std::vector<QString> ignorePatterns;
    YearContext years;
};

// Carried from line to line and across page breaks: a section stays in force until another heading
// replaces it, so a table that continues on the next page keeps its meaning.
struct ScanState {
    SectionKind section = SectionKind::activity;
    std::optional<QString> sectionTitle;
    // The balance after the last row that printed one, or the opening balance before that. It
    // stays empty on cards, where no balance column is read.
    std::optional<MoneyAmount> previousBalance;
    std::vector<ExtractedStatementRow> rows;
    // Position in the page list of the page the last row came from: a memo extends only a row of
    // its own page.
    std::optional<std::size_t> lastRowPage;
};

// Gives the magnitude its sign: positive for money into a bank account or a payment or credit on a
// card, negative for spending, fees and withdrawals. The tests run from the strongest evidence to
// the weakest and the first that applies decides, so their order is part of the result.
MoneyAmount signedAmount(MoneyAmount magnitude, const AmountToken& token, const std::optional<AmountToken>& balance,
                         const QString& payee, const ScanSettings& settings, const ScanState& state) {
    const MoneyAmount minus = magnitude.negated();
    const QString lowerPayee = payee.toLower();
    if (settings.isCreditCard) {
        // On a card a printed minus lowers the debt, hence the positive result. It is tested
        // before the section so that a refund listed among the purchases is still a credit.
        if (token.hasExplicitMinus || token.isCreditSuffix)
            return magnitude;
        if (state.section == SectionKind::purchases || state.section == SectionKind::feesAndInterest)
            return minus;
        if (state.section == SectionKind::paymentsAndCredits)
            return magnitude;
        return containsAny(lowerPayee, kCardCreditKeywords) ? magnitude : minus;
    }
    // The balance's movement is the most reliable sign a bank line has.
    if (balance && state.previousBalance) {
        std::int64_t movement = 0;
        // The movement counts only if its size equals the printed amount exactly. From 1,000.00 to
        // 958.00 with an amount of 42.00 it is -42.00 and is returned as is. If a row without a
        // balance came in between, the difference covers both rows and normally fails the test, so
        // the printed signs decide; an overflowing subtraction falls through the same way.
        if (!__builtin_sub_overflow(balance->amount.rawValue(), state.previousBalance->rawValue(), &movement) &&
            MoneyAmount::fromRaw(movement).magnitude() == magnitude)
            return MoneyAmount::fromRaw(movement);
    }
    if (token.hasExplicitMinus || token.isDebitSuffix)
        return minus;
    if (token.hasExplicitPlus || token.isCreditSuffix)
        return magnitude;
    if (state.section == SectionKind::withdrawals)
        return minus;
    if (state.section == SectionKind::deposits)
        return magnitude;
    return containsAny(lowerPayee, kDepositKeywords) ? magnitude : minus;
}

// A dated line with an amount and a payee becomes a row; false leaves the line to the memo test.
bool readRow(const QString& line, std::int64_t pageIndex, std::size_t pageOrdinal, const ScanSettings& settings,
             ScanState& state) {
    const std::optional<LeadingDate> date = extractLeadingDate(line, settings.years);
    if (!date)
        return false;
    QString rest = line.mid(date->end).trimmed();
    // A second leading date is the posting date, which the row does not keep.
    if (const std::optional<LeadingDate> posted = extractLeadingDate(rest, settings.years))
        rest = rest.mid(posted->end).trimmed();

    // Token positions are offsets into this string, so it must not change between here and the cut
    // of the payee below.
    const std::vector<AmountToken> tokens = extractAmounts(rest);
    if (tokens.empty())
        return false;
    const bool hasBalance = settings.readsRunningBalance && tokens.size() >= 2;
    // With a balance column the last amount is the balance and the one before it the transaction:
    // "01/05 Coffee Shop 4.50 995.50" gives 4.50 and 995.50. A single amount is the transaction,
    // and the row then has no balance. Without the column the last amount is taken, however many
    // there are.
    const AmountToken& token = hasBalance ? tokens[tokens.size() - 2] : tokens.back();
    std::optional<AmountToken> balance;
    if (hasBalance)
        balance = tokens.back();

    // Everything before the chosen amount belongs to the payee, including any earlier amount on
    // the line.
    const QString payee = cleanedPayee(QStringView(rest).first(token.start));
    const MoneyAmount magnitude = token.amount.magnitude();
    // A zero amount has no direction to find, and a row without a payee says nothing, so such
    // lines are left to the memo test.
    if (payee.isEmpty() || magnitude.isZero())
        return false;

    MoneyAmount amount = signedAmount(magnitude, token, balance, payee, settings, state);
    if (settings.invertSigns)
        amount = amount.negated(); // |amount| <= the largest amount, so this cannot overflow

    ExtractedStatementRow row;
    row.id = newRecordId();
    row.pageIndex = pageIndex;
    row.date = date->date;
    row.payee = payee;
    row.amount = amount;
    row.runningBalance = amountOf(balance);
    row.sectionHint = state.sectionTitle;
    row.rawLine = line;
    state.rows.push_back(std::move(row));
    state.lastRowPage = pageOrdinal;
    // Kept as printed, not touched by invertSigns, because the next row's movement is measured
    // between printed balances. A row without a balance leaves the older one in place.
    if (balance)
        state.previousBalance = balance->amount;
    return true;
}

// Attaches an undated line to the latest row, provided that row came from the same page; otherwise
// a header or footer at a page break could end up in the previous page's last memo.
void appendContinuationMemo(const QString& line, std::size_t pageOrdinal, ScanState& state) {
    if (state.rows.empty() || state.lastRowPage != pageOrdinal || !isLikelyContinuationMemo(line))
        return;
    const QString text = collapsedWhiteSpace(line);
    if (text.isEmpty() || text.size() > 90)
        return;
    std::optional<QString>& memo = state.rows.back().memo;
    // The length is tested before appending, so 110 is a threshold, not a maximum: a memo of 109
    // characters can still take the three-character separator and 90 more, ending at 202.
    if (!memo || memo->isEmpty())
        memo = text;
    else if (memo->size() < 110)
        *memo += QStringLiteral(" \u2022 ") + text;
}

} // namespace

ExtractedPDFStatement parse(const std::vector<StatementDocumentPage>& pages,
                            const std::optional<PDFStatementProfile>& profile,
                            std::optional<AccountType> hintAccountType, LocalDate today) {
    std::vector<QString> allLines;
    for (const StatementDocumentPage& page : pages)
        allLines.insert(allLines.end(), page.lines.begin(), page.lines.end());
    QString text;
    for (std::size_t i = 0; i < allLines.size(); ++i) {
        // The line break keeps digits of neighbouring lines apart, yet \s in the patterns matches
        // it, so a label and its date may stand on successive lines. Plain keyword searches do not
        // cross it.
        if (i > 0)
            text += u'\n';
        text += allLines[i];
    }
    const QString lowerText = text.toLower();

    ExtractedPDFStatement statement;
    statement.detectedInstitution = detectInstitution(lowerText);
    statement.accountLast4 = detectAccountLast4(text);
    // The period is not known yet, so only the year of today can be offered here; the fuller
    // context for row dates is filled in further down.
    YearContext periodYears;
    periodYears.fallbackYear = today.year;
    std::tie(statement.periodStart, statement.periodEnd) = detectStatementPeriod(text, periodYears);

    // An explicit style in the profile outranks the account type, and that outranks guessing from
    // the text. Any hinted type other than a credit card or line of credit is read as a bank
    // account.
    if (profile && profile->accountStyle != StatementAccountStyle::automatic)
        statement.detectedStyle = profile->accountStyle;
    else if (hintAccountType)
        statement.detectedStyle =
            *hintAccountType == AccountType::creditCard || *hintAccountType == AccountType::lineOfCredit
                ? StatementAccountStyle::creditCard
                : StatementAccountStyle::checkingOrSavings;
    else
        statement.detectedStyle = detectAccountStyle(lowerText);
    const bool isCreditCard = statement.detectedStyle == StatementAccountStyle::creditCard;

    // These searches see every line, including those that the profile's ignore patterns keep out
    // of the row scan.
    statement.openingBalance = printedBalance(extractLabeledAmount(allLines, kOpeningLabels), isCreditCard);
    statement.endingBalance = printedBalance(extractLabeledAmount(allLines, kEndingLabels), isCreditCard);
    statement.interestAmount = amountOf(extractLabeledAmount(allLines, kInterestLabels));
    statement.feesAmount = amountOf(extractLabeledAmount(allLines, kFeeLabels));

    ScanSettings settings;
    settings.isCreditCard = isCreditCard;
    // On a card the last amount on a line is therefore the transaction itself. A bank statement is
    // assumed to have a balance column unless a profile says otherwise.
    settings.readsRunningBalance = !isCreditCard && (!profile || profile->hasRunningBalanceColumn);
    settings.invertSigns = profile && profile->invertSigns;
    if (profile)
        for (const QString& ignored : profile->ignorePatterns())
            settings.ignorePatterns.push_back(ignored.toLower());
    settings.years.fallbackYear = statement.periodEnd ? statement.periodEnd->year : today.year;
    settings.years.periodStart = statement.periodStart;
    settings.years.periodEnd = statement.periodEnd;
    settings.years.latest = today;

    ScanState state;
    // Lets even the first row be signed by movement: an opening balance of 500.00 followed by
    // 25.00 with a balance of 525.00 gives +25.00.
    if (!isCreditCard)
        state.previousBalance = statement.openingBalance;

    for (std::size_t pageOrdinal = 0; pageOrdinal < pages.size(); ++pageOrdinal) {
        const StatementDocumentPage& page = pages[pageOrdinal];
        for (const QString& rawLine : page.lines) {
            const QString line = rawLine.trimmed();
            if (line.isEmpty())
                continue;
            const QString lower = line.toLower();
            const auto ignored = [&](const QString& p) { return lower.contains(p); };
            // Tested first, so an ignored line can neither switch the section nor become a row or
            // memo.
            if (std::any_of(settings.ignorePatterns.begin(), settings.ignorePatterns.end(), ignored))
                continue;
            // Headings are taken before the noise test, so a heading that also looks like a
            // summary line still switches the section.
            if (const std::optional<SectionHeading> heading = detectSectionHeader(line, isCreditCard)) {
                state.section = heading->kind;
                state.sectionTitle = heading->title;
                continue;
            }
            if (isNoiseOrSummaryLine(lower))
                continue;
            // Any line that readRow refuses gets the memo test, even one that starts with a date
            // but has no amount.
            if (!readRow(line, page.pageIndex, pageOrdinal, settings, state))
                appendContinuationMemo(line, pageOrdinal, state);
        }
    }

    statement.rows = std::move(state.rows);
    // Finding no rows is a warning, not a failure: the period, balances and other details found
    // above are still returned.
    if (statement.rows.empty())
        statement.warnings.push_back(QStringLiteral("No dated transaction rows were automatically detected. You can "
                                                    "add rows manually or inspect the rendered statement."));
    return statement;
}

} // namespace ledra::PDFStatementParser
