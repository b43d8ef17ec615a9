/*
 * Reads one line of statement text at a time and answers what it holds: a date at its start, money
 * amounts with their signs and positions, a section heading, page or summary noise, or loose text
 * that may belong to a transaction. The date shapes and the amount pattern are the base, and the
 * heading and memo tests reuse both to turn away lines that look like transactions. Dates printed
 * without a year take theirs from the YearContext the caller passes in. No state is kept between
 * calls apart from the compiled patterns and constant word lists, so calls may come in any order.
 */
#include "ImportExport/Statements/Pdf/StatementLineReader.h"

#include "ImportExport/Documents/DocumentText.h"
#include "Services/Bills/RecurrenceEngine.h"

#include <QRegularExpression>

#include <array>

namespace ledra::StatementLineReader {

namespace {

using namespace DocumentText;

// \s and \b mean Unicode white space and word boundaries, as in the text layer of a PDF (a
// no-break space between date and payee is common); digits are spelled [0-9] so that only ASCII
// digits make numbers. Quantified white space before an optional item is possessive (*+, ++):
// it gives up nothing that could help the match, and a long run of spaces then costs linear time
// instead of quadratic.
QRegularExpression pattern(const char* text,
                           QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption) {
    return QRegularExpression(QString::fromUtf8(text), options | QRegularExpression::UseUnicodePropertiesOption);
}

// A match may start only on an amount's first character, never inside a run of white space: a
// run of spaces would otherwise be rescanned from each of its positions.
const QRegularExpression& amountPattern() {
    // Two decimals are required, so check numbers and years are not taken for money. The guards at
    // both ends refuse a partial match: "12.345" and "A12.00" give nothing. In "12.00 CREDIT" the
    // optional CR backs out because a letter follows it, and the amount matches without a suffix.
    static const QRegularExpression re = pattern(R"((?<![A-Za-z0-9.])(?!\s)(\(?[+-]?\s*+\$?\s*+)"
                                                 R"((?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)\.[0-9]{2}\)?-?))"
                                                 R"((?:\s*+(CR|DR))?(?![A-Za-z0-9.]))",
                                                 QRegularExpression::CaseInsensitiveOption);
    return re;
}

const std::array<QRegularExpression, 3>& leadingDatePatterns() {
    // The shapes exclude one another, since a date must be followed by white space or the end of
    // the line: "01/15/24" cannot match the second shape as "01/15". Group 1 leaves out the
    // trailing asterisk, while the whole match includes it. Without a year only the slash form
    // counts, so "1-15" is no date.
    static const std::array<QRegularExpression, 3> patterns = {
        pattern(R"(^([0-9]{1,2}[/-][0-9]{1,2}[/-][0-9]{2,4})\*?(?=\s|$))"),
        pattern(R"(^([0-9]{1,2}/[0-9]{1,2})\*?(?=\s|$))"),
        pattern(R"(^([A-Za-z]{3,9}\.?\s++[0-9]{1,2}(?:,?\s++[0-9]{4})?)\*?(?=\s|$))"),
    };
    return patterns;
}

// "Page 2 of 5", "page 3/4", or "Page 2" ending the line. A bare "page " would also throw out
// a row such as "01/15 FRONT PAGE CAFE 12.00".
const QRegularExpression& pageMarkerPattern() {
    // The word is matched in lower case only, so the line must be lowered first.
    static const QRegularExpression re =
        pattern(R"((?<![\p{L}\p{N}])page\s++[0-9]{1,4}(?:\s*+(?:of|/)\s*+[0-9]{1,4}(?![\p{L}\p{N}])|\s*+$))");
    return re;
}

// These are looked for anywhere in a lowered line, so a new entry must be in lower case and too
// specific to turn up in a payee's name. Column titles are listed with a tab as well as a space
// because white space is not collapsed before the test.
constexpr QLatin1StringView kNoisePhrases[] = {
    QLatin1StringView("continued on next page"),
    QLatin1StringView("continued from previous"),
    QLatin1StringView("total new charges"),
    QLatin1StringView("total payments"),
    QLatin1StringView("total credits"),
    QLatin1StringView("total deposits"),
    QLatin1StringView("total withdrawals"),
    QLatin1StringView("total fees"),
    QLatin1StringView("total interest"),
    QLatin1StringView("subtotal"),
    QLatin1StringView("previous balance"),
    QLatin1StringView("beginning balance"),
    QLatin1StringView("ending balance"),
    QLatin1StringView("new balance"),
    QLatin1StringView("closing balance"),
    QLatin1StringView("opening balance"),
    QLatin1StringView("minimum payment due"),
    QLatin1StringView("payment due date"),
    QLatin1StringView("annual percentage yield"),
    QLatin1StringView("daily balance"),
    QLatin1StringView("date\tdescription"),
    QLatin1StringView("date description"),
    QLatin1StringView("trans date"),
    QLatin1StringView("post date"),
    QLatin1StringView("amount\tbalance"),
    QLatin1StringView("account summary"),
    QLatin1StringView("balance summary"),
    QLatin1StringView("customer service"),
    QLatin1StringView("www.americanexpress.com"),
    QLatin1StringView("americanexpress.com"),
    QLatin1StringView("member fdic"),
};

// Compared with the whole trimmed line, not a part of it, so a memo that merely contains "date" or
// "details" is kept.
constexpr QLatin1StringView kColumnHeadingWords[] = {
    QLatin1StringView("amount"),
    QLatin1StringView("amounts"),
    QLatin1StringView("date"),
    QLatin1StringView("description"),
    QLatin1StringView("details"),
    QLatin1StringView("balance"),
    QLatin1StringView("credits"),
    QLatin1StringView("debits"),
    QLatin1StringView("charges"),
    QLatin1StringView("payments"),
    QLatin1StringView("continued"),
    QLatin1StringView("continued on reverse"),
    QLatin1StringView("continued on next page"),
    QLatin1StringView("foreign spend amount"),
    QLatin1StringView("card ending"),
};

// The trailing space makes each a whole word: "total due" is refused, "totally" is not.
constexpr QLatin1StringView kMemoRefusedStarts[] = {QLatin1StringView("total "), QLatin1StringView("account "),
                                                    QLatin1StringView("statement ")};

// The heading lists hold lower-case beginnings of a title. Card and bank lists are kept apart
// because the same words differ in meaning: "account activity" opens purchases on a card but mixed
// activity on a bank account.
constexpr QLatin1StringView kCardPaymentHeadings[] = {
    QLatin1StringView("payments and credits"), QLatin1StringView("payments & credits"),
    QLatin1StringView("payments/credits"), QLatin1StringView("credits and adjustments")};
constexpr QLatin1StringView kCardPurchaseHeadings[] = {
    QLatin1StringView("new charges"), QLatin1StringView("purchases and adjustments"),
    QLatin1StringView("card purchases"), QLatin1StringView("detail of charges"), QLatin1StringView("account activity")};
constexpr QLatin1StringView kCardFeeHeadings[] = {QLatin1StringView("interest charged"),
                                                  QLatin1StringView("fees and interest")};
constexpr QLatin1StringView kDepositHeadings[] = {QLatin1StringView("deposits"), QLatin1StringView("credits"),
                                                  QLatin1StringView("additions"), QLatin1StringView("interest paid"),
                                                  QLatin1StringView("electronic deposits")};
constexpr QLatin1StringView kWithdrawalHeadings[] = {QLatin1StringView("withdrawals"),
                                                     QLatin1StringView("debits"),
                                                     QLatin1StringView("checks paid"),
                                                     QLatin1StringView("atm & debit"),
                                                     QLatin1StringView("electronic withdrawals"),
                                                     QLatin1StringView("other withdrawals")};
constexpr QLatin1StringView kActivityHeadings[] = {
    QLatin1StringView("transaction"), QLatin1StringView("account activity"), QLatin1StringView("activity detail")};

std::int64_t inferredYear(std::int64_t month, const YearContext& years) {
    // For a period from December 2023 to January 2024, month 12 is not before the start month and
    // gets 2023, while month 1 gets 2024. With only one end of the period known, that end's year
    // serves for every month.
    if (years.periodStart) {
        if (month >= years.periodStart->month || !years.periodEnd)
            return years.periodStart->year;
        return years.periodEnd->year;
    }
    if (years.periodEnd)
        return years.periodEnd->year;
    return years.fallbackYear;
}

LocalDate clamped(std::int64_t year, std::int64_t month, std::int64_t day) {
    // A day past the end of the month becomes its last day, so February 30, 2024 gives February
    // 29. The month must already be checked to lie in 1 to 12.
    return LocalDate(year, month, std::min<std::int64_t>(day, RecurrenceEngine::daysInMonth(year, month)));
}

// Only a year taken from the fallback moves: a year from the statement period is the period's.
LocalDate withInferredYear(std::int64_t month, std::int64_t day, const YearContext& years) {
    const std::int64_t year = inferredYear(month, years);
    LocalDate date = clamped(year, month, day);
    // With a fallback year of 2024 and a latest date of June 10, 2024, "12/28" first gives
    // December 28, 2024 and then moves to 2023. The earlier date is built from the printed day
    // again, so the day is fitted to the new year's month length.
    if (!years.periodStart && !years.periodEnd && years.latest && date > *years.latest)
        date = clamped(year - 1, month, day);
    return date;
}

bool startsWithDate(const QString& line) {
    for (const QRegularExpression& re : leadingDatePatterns()) {
        // The shape alone is not enough: "13/45" matches a pattern but is no date. The empty
        // context will do because the resulting year is thrown away.
        const QRegularExpressionMatch m = re.match(line);
        if (m.hasMatch() && parseFlexibleDate(m.captured(1), YearContext{}))
            return true;
    }
    return false;
}

} // namespace

std::vector<AmountToken> extractAmounts(const QString& text) {
    std::vector<AmountToken> tokens;
    // An overlong run of digits rejects the whole text, so callers see a line without amounts.
    if (hasOverlongNumberRun(text))
        return tokens;
    QRegularExpressionMatchIterator it = amountPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString amountText = m.captured(1).trimmed();
        const QString suffix = m.captured(2).toUpper();

        QString value;
        for (QChar c : amountText)
            if (!c.isSpace() && c != u'+')
                value.append(c);
        // A minus printed after the number moves to the front: "12.50-" is parsed as "-12.50".
        if (value.endsWith(u'-')) {
            value.chop(1);
            value.prepend(u'-');
        }
        const std::optional<MoneyAmount> amount = MoneyAmount::parsing(value);
        if (!amount)
            continue;

        AmountToken token;
        token.amount = *amount;
        // The positions index the text as passed in and take in a CR or DR suffix, so cutting from
        // start to end removes "12.00 CR" whole.
        token.start = m.capturedStart(0);
        token.end = m.capturedEnd(0);
        // The flags read the printed text because the plus sign has already been dropped from the
        // value; they let a caller tell "+5.00" from "5.00". Parentheses count as a minus only as
        // a pair. A CR or DR suffix is only recorded here and leaves the amount's sign alone.
        token.hasExplicitPlus = amountText.startsWith(u'+') || amountText.startsWith(QLatin1StringView("$+"));
        token.hasExplicitMinus = amountText.startsWith(u'-') || amountText.startsWith(QLatin1StringView("(-")) ||
                                 amountText.endsWith(u'-') ||
                                 (amountText.startsWith(u'(') && amountText.endsWith(u')'));
        token.isCreditSuffix = suffix == QLatin1StringView("CR");
        token.isDebitSuffix = suffix == QLatin1StringView("DR");
        tokens.push_back(token);
    }
    return tokens;
}

std::optional<LocalDate> parseFlexibleDate(const QString& text, const YearContext& years) {
    QString cleaned = text;
    // Dropping the punctuation turns "Jan. 15, 2024" into "Jan 15 2024", ready to be split at the
    // spaces.
    cleaned.remove(u'*').remove(u'.').remove(u',');
    cleaned = cleaned.trimmed();

    if (cleaned.contains(u'/') || cleaned.contains(u'-')) {
        const QChar separator = cleaned.contains(u'/') ? u'/' : u'-';
        std::vector<std::int64_t> numbers;
        for (QStringView piece : QStringView(cleaned).tokenize(separator, Qt::SkipEmptyParts))
            if (const std::optional<std::int64_t> n = parseDigits(piece))
                numbers.push_back(*n);
        // Numeric dates are read month first. Two numbers leave the year to the context.
        if (numbers.size() == 2) {
            const std::int64_t month = numbers[0], day = numbers[1];
            if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
                return withInferredYear(month, day, years);
        } else if (numbers.size() == 3) {
            const std::int64_t month = numbers[0], day = numbers[1];
            // Two-digit years belong to the 2000s, so 24 becomes 2024. A printed year is kept even
            // when it falls after the context's latest date.
            const std::int64_t year = numbers[2] < 100 ? numbers[2] + 2000 : numbers[2];
            if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 1990 && year <= 2100)
                return clamped(year, month, day);
        }
    }

    // Numeric text that failed above also arrives here; "13/45" is a single piece and ends as no
    // date.
    const QStringList pieces = cleaned.simplified().split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    const std::optional<int> month = monthNumber(pieces[0]);
    const std::optional<std::int64_t> day = parseDigits(pieces[1]);
    if (!month || !day || *day < 1 || *day > 31)
        return std::nullopt;
    // A third word that is not a year from 1990 to 2100 is ignored, and the year is inferred
    // instead.
    if (pieces.size() >= 3)
        if (const std::optional<std::int64_t> year = parseDigits(pieces[2]); year && *year >= 1990 && *year <= 2100)
            return clamped(*year, *month, *day);
    return withInferredYear(*month, *day, years);
}

std::optional<LeadingDate> extractLeadingDate(const QString& line, const YearContext& years) {
    for (const QRegularExpression& re : leadingDatePatterns()) {
        const QRegularExpressionMatch m = re.match(line);
        if (!m.hasMatch())
            continue;
        // The end offset lies after the asterisk but before the white space: for "01/15* COFFEE"
        // it is 6, so the rest still begins with a space.
        if (const std::optional<LocalDate> date = parseFlexibleDate(m.captured(1), years))
            return LeadingDate{*date, m.capturedEnd(0)};
    }
    return std::nullopt;
}

std::optional<SectionHeading> detectSectionHeader(const QString& line, bool isCreditCard) {
    // One amount is allowed because a heading may carry its section's total, as in "Deposits
    // 1,250.00".
    if (startsWithDate(line) || extractAmounts(line).size() > 1)
        return std::nullopt;
    const QString title = collapsedWhiteSpace(line);
    if (title.size() > 68)
        return std::nullopt;
    const QString lower = title.toLower();

    const auto heading = [&](SectionKind kind) { return std::optional<SectionHeading>(SectionHeading{kind, title}); };
    if (isCreditCard) {
        // Single words such as "payments" must be the whole title on a card; as mere beginnings
        // they would also claim lines like "payments received".
        if (lower == QLatin1StringView("payments") || lower == QLatin1StringView("credits") ||
            startsWithAny(lower, kCardPaymentHeadings))
            return heading(SectionKind::paymentsAndCredits);
        if (lower == QLatin1StringView("purchases") || startsWithAny(lower, kCardPurchaseHeadings))
            return heading(SectionKind::purchases);
        if (lower == QLatin1StringView("fees") || startsWithAny(lower, kCardFeeHeadings))
            return heading(SectionKind::feesAndInterest);
        return std::nullopt;
    }
    // The order decides titles that name both directions: "deposits and withdrawals" counts as
    // deposits.
    if (startsWithAny(lower, kDepositHeadings))
        return heading(SectionKind::deposits);
    if (startsWithAny(lower, kWithdrawalHeadings))
        return heading(SectionKind::withdrawals);
    if (startsWithAny(lower, kActivityHeadings))
        return heading(SectionKind::activity);
    return std::nullopt;
}

bool isNoiseOrSummaryLine(const QString& lowerLine) {
    return containsAny(lowerLine, kNoisePhrases) || pageMarkerPattern().match(lowerLine).hasMatch();
}

bool isLikelyContinuationMemo(const QString& line) {
    // A line with its own date or amount may be a transaction and must not be taken as text
    // belonging to another.
    if (startsWithDate(line) || !extractAmounts(line).empty())
        return false;
    const QString lower = line.trimmed().toLower();
    if (isNoiseOrSummaryLine(lower))
        return false;
    for (QLatin1StringView word : kColumnHeadingWords)
        if (lower == word)
            return false;
    if (lower.contains(QLatin1StringView("continued on reverse")))
        return false;
    // Catches short column titles such as "amount ($)", while longer text that mentions an amount
    // passes.
    if (lower.contains(QLatin1StringView("amount")) && lower.size() <= 16)
        return false;
    if (startsWithAny(lower, kMemoRefusedStarts) || line.size() < 3)
        return false;
    // Together with the check above, this accepts 3 to 80 characters, counted before trimming.
    return line.size() < 81;
}

} // namespace ledra::StatementLineReader
