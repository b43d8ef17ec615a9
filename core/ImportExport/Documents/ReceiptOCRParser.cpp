/*
 * Reads a merchant, a total and a date out of the recognized text of a shop receipt by word lists
 * and patterns. parse() normalizes the line breaks and splits the text once; merchant and total
 * are judged line by line, while the date is searched in the whole text. Each search prefers
 * explicit evidence and then falls back: the merchant to the first line, the total to the largest
 * plausible amount, the date from one notation to the next. What is not found stays empty.
 */
#include "ImportExport/Documents/ReceiptOCRParser.h"

#include "ImportExport/Documents/DocumentText.h"
#include "Services/Bills/RecurrenceEngine.h"

#include <QRegularExpression>

#include <vector>

namespace ledra::ReceiptOCRParser {

namespace {

using namespace DocumentText;

// Unicode properties widen \s, \b and \w, so a no-break space counts as white space. \d would
// widen too, which is why digits must be spelled [0-9] in these patterns.
QRegularExpression pattern(const char* text,
                           QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption) {
    return QRegularExpression(QString::fromUtf8(text), options | QRegularExpression::UseUnicodePropertiesOption);
}

// Compared with a lower-cased line, so entries in these lists must be lower case.
constexpr QLatin1StringView kMerchantExclusions[] = {
    QLatin1StringView("receipt"),  QLatin1StringView("welcome"),  QLatin1StringView("thank you"),
    QLatin1StringView("invoice"),  QLatin1StringView("order #"),  QLatin1StringView("check #"),
    QLatin1StringView("table "),   QLatin1StringView("server:"),  QLatin1StringView("cashier"),
    QLatin1StringView("terminal"), QLatin1StringView("store #"),  QLatin1StringView("tel:"),
    QLatin1StringView("phone"),    QLatin1StringView("www."),     QLatin1StringView("http"),
    QLatin1StringView("copy"),     QLatin1StringView("merchant"), QLatin1StringView("customer")};
// These are needed because "subtotal 20.00" contains "total " and would otherwise count as a total
// line.
constexpr QLatin1StringView kTotalExclusions[] = {
    QLatin1StringView("subtotal"), QLatin1StringView("sub total"), QLatin1StringView("sub-total"),
    QLatin1StringView("tax"),      QLatin1StringView("tip"),       QLatin1StringView("gratuity"),
    QLatin1StringView("savings"),  QLatin1StringView("discount"),  QLatin1StringView("points")};
// The last two entries need a colon or blank after the word; extractTotal tests a line that is
// just "total" separately, since a trimmed line has no trailing blank.
constexpr QLatin1StringView kTotalWords[] = {
    QLatin1StringView("grand total"), QLatin1StringView("total due"),    QLatin1StringView("amount due"),
    QLatin1StringView("balance due"), QLatin1StringView("total charge"), QLatin1StringView("total paid"),
    QLatin1StringView("net total"),   QLatin1StringView("total:"),       QLatin1StringView("total ")};
constexpr QLatin1StringView kCardWords[] = {QLatin1StringView("visa"), QLatin1StringView("mastercard"),
                                            QLatin1StringView("amex"), QLatin1StringView("card")};
constexpr QLatin1StringView kCardConfirmations[] = {QLatin1StringView("sale"), QLatin1StringView("approved"),
                                                    QLatin1StringView("amount"), QLatin1StringView("charge")};

// Amounts up to 50,000.00 count when no total line names one.
constexpr std::int64_t kLargestFallbackRaw = 500'000'000;

// Expects lower-cased text: the street pattern looks for [a-z] after the number, as in "123 main
// st". The other two catch a five-digit postal code, with or without four more digits, and a phone
// number such as "(555) 123-4567".
bool looksLikeAddressOrPhone(const QString& lower) {
    static const QRegularExpression streetStart = pattern(R"(^[0-9]++\s++[a-z])");
    static const QRegularExpression postalCode = pattern(R"(\b[0-9]{5}(-[0-9]{4})?\b)");
    static const QRegularExpression phoneNumber = pattern(R"(\(?[0-9]{3}\)?[-.\s][0-9]{3}[-.\s][0-9]{4})");
    return streetStart.match(lower).hasMatch() || postalCode.match(lower).hasMatch() ||
           phoneNumber.match(lower).hasMatch();
}

// Takes the first of the top eight lines that could be a name. With "RECEIPT", "123 Main St",
// "Corner Cafe" the first is excluded by word, the second as an address, and the third is
// returned. When none qualifies the first line is returned unchecked; only a text without lines
// gives an empty name.
QString extractMerchant(const std::vector<QString>& lines) {
    if (lines.empty())
        return {};
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
        const QString& line = lines[i];
        const QString lower = line.toLower();
        if (line.size() >= 2 && line.size() <= 48 && !containsAny(lower, kMerchantExclusions) &&
            letterCount(line) >= 2 && !looksLikeAddressOrPhone(lower))
            return line;
    }
    return lines.front();
}

// Every amount of a line, as its magnitude, in order. A match may not start inside white space,
// which only moves its start onto the amount and keeps a long run of spaces from being rescanned.
std::vector<MoneyAmount> amounts(const QString& line) {
    // Two decimals are required, so years and item counts do not match. The grouped form is tried
    // first for "1,234.56"; "1234.56" falls to the second. A minus sign lies outside the match, so
    // "-4.50" reads as 4.50.
    static const QRegularExpression amountPattern =
        pattern(R"((?!\s)\$?\s*+([0-9]{1,3}(?:,[0-9]{3})*\.[0-9]{2}|[0-9]+\.[0-9]{2}))",
                QRegularExpression::CaseInsensitiveOption);
    std::vector<MoneyAmount> found;
    // [0-9]+ can retry a long run of digits from each of its positions, so such a line is given up
    // before matching.
    if (hasOverlongNumberRun(line))
        return found;
    QRegularExpressionMatchIterator it = amountPattern.globalMatch(line);
    while (it.hasNext())
        if (const std::optional<MoneyAmount> amount = MoneyAmount::parsing(it.next().captured(1)))
            found.push_back(amount->magnitude());
    return found;
}

// Looks at the last amount only, where a receipt line usually carries its price. If that one is
// zero the result is none, even with a positive amount before it.
std::optional<MoneyAmount> lastPositive(const std::vector<MoneyAmount>& found) {
    if (found.empty() || !found.back().isPositive())
        return std::nullopt;
    return found.back();
}

// The last total line with an amount wins, so "Grand total" after "Total" is the one kept.
std::optional<MoneyAmount> extractTotal(const std::vector<QString>& lines) {
    std::optional<MoneyAmount> total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString lower = lines[i].toLower();
        // "Grand total" overrides the exclusions, so "Grand total incl. tax 21.60" still counts
        // while "Total tax 1.60" is skipped.
        if (containsAny(lower, kTotalExclusions) && !lower.contains(QLatin1StringView("grand total")))
            continue;
        // A card word needs a confirming word beside it: "VISA SALE 23.10" counts as a total line,
        // a line with only "VISA" does not.
        const bool isTotalLine = lower == QLatin1StringView("total") || containsAny(lower, kTotalWords) ||
                                 (containsAny(lower, kCardWords) && containsAny(lower, kCardConfirmations));
        if (!isTotalLine)
            continue;
        // The line's own amount comes first; the next line is consulted only without one, for
        // receipts that print "TOTAL" above "23.10". If neither has an amount, an earlier total is
        // kept.
        if (const std::optional<MoneyAmount> own = lastPositive(amounts(lines[i])))
            total = own;
        else if (i + 1 < lines.size())
            if (const std::optional<MoneyAmount> below = lastPositive(amounts(lines[i + 1])))
                total = below;
    }
    if (total)
        return total;

    // Reached only when no total line gave an amount. Lines skipped above take part here, zero
    // does not, and the upper limit is inclusive.
    std::optional<MoneyAmount> largest;
    for (const QString& line : lines)
        for (MoneyAmount amount : amounts(line))
            if (amount.rawValue() >= 1 && amount.rawValue() <= kLargestFallbackRaw && (!largest || amount > *largest))
                largest = amount;
    return largest;
}

// All or nothing: a piece parseDigits refuses, or a count other than three, gives none, so callers
// may index 0 to 2. The text is taken by value because the pieces are views into it and must not
// outlive it.
std::optional<std::vector<std::int64_t>> threeNumbers(QString text, QChar separator) {
    std::vector<std::int64_t> numbers;
    for (QStringView piece : QStringView(text).tokenize(separator, Qt::SkipEmptyParts)) {
        const std::optional<std::int64_t> n = parseDigits(piece);
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    return numbers;
}

// "Mar 15, 2024", "March 15 2024", "Sept 5, 2024": a short or full English month name, the day,
// the year. A day the month lacks is no date.
std::optional<LocalDate> monthNameDate(const QString& text) {
    static constexpr QLatin1StringView kFullNames[] = {
        QLatin1StringView("january"), QLatin1StringView("february"), QLatin1StringView("march"),
        QLatin1StringView("april"),   QLatin1StringView("may"),      QLatin1StringView("june"),
        QLatin1StringView("july"),    QLatin1StringView("august"),   QLatin1StringView("september"),
        QLatin1StringView("october"), QLatin1StringView("november"), QLatin1StringView("december")};
    const QStringList pieces = QString(text).replace(u',', u' ').simplified().split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    const QString word = pieces[0].toLower();
    const std::optional<int> month = monthNumber(word);
    if (!month)
        return std::nullopt;
    // The pattern in extractDate lets letters follow the abbreviation, so "Marble 15, 2024" gets
    // this far. Only a three-letter word, the full name or "sept" passes.
    const bool named = word.size() == 3 || word == kFullNames[*month - 1] || word == QLatin1StringView("sept");
    const std::optional<std::int64_t> day = parseDigits(pieces[1]);
    const std::optional<std::int64_t> year = parseDigits(pieces[2]);
    // The order matters: day and year are dereferenced only after both are known to hold a value.
    if (!named || !day || !year || *day < 1 || *day > RecurrenceEngine::daysInMonth(*year, *month))
        return std::nullopt;
    return LocalDate(*year, *month, *day);
}

// Tries year-first, then month-first, then month-name notation, reading the first match of each.
// Numbers out of range let the next notation have its turn: "15/03/2024" is not reread as
// day-first but falls through to the month names.
std::optional<LocalDate> extractDate(const QString& text) {
    static const QRegularExpression yearFirst = pattern(R"(\b(20[0-9]{2})[-/]([0-9]{1,2})[-/]([0-9]{1,2})\b)");
    static const QRegularExpression monthFirst =
        pattern(R"(\b([0-9]{1,2})[/-]([0-9]{1,2})[/-](20[0-9]{2}|[0-9]{2})\b)");
    static const QRegularExpression monthName = pattern(
        R"(\b(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Sept|Oct|Nov|Dec)[a-z]*\.?\s++[0-9]{1,2},?\s++20[0-9]{2}\b)",
        QRegularExpression::CaseInsensitiveOption);

    if (const QRegularExpressionMatch m = yearFirst.match(text); m.hasMatch()) {
        if (const auto n = threeNumbers(m.captured(0).replace(u'/', u'-'), u'-')) {
            const std::int64_t year = (*n)[0], month = (*n)[1], day = (*n)[2];
            if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
                return LocalDate(year, month, day);
        }
    }
    if (const QRegularExpressionMatch m = monthFirst.match(text); m.hasMatch()) {
        if (const auto n = threeNumbers(m.captured(0).replace(u'-', u'/'), u'/')) {
            const std::int64_t month = (*n)[0], day = (*n)[1];
            // Two-digit years belong to the 2000s: "03/15/24" becomes 2024, while "03/15/14"
            // becomes 2014 and fails the range below.
            const std::int64_t year = (*n)[2] < 100 ? (*n)[2] + 2000 : (*n)[2];
            if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 2015 && year <= 2040)
                return LocalDate(year, month, day);
        }
    }
    // The dot is removed so that "Sept. 5, 2024" yields the word "sept", which monthNameDate
    // accepts.
    if (const QRegularExpressionMatch m = monthName.match(text); m.hasMatch())
        return monthNameDate(m.captured(0).remove(u'.'));
    return std::nullopt;
}

} // namespace

ParsedReceipt parse(const QString& text) {
    ParsedReceipt receipt;
    receipt.rawText = normalizedLineBreaks(text);
    const std::vector<QString> lines = trimmedLines(receipt.rawText);
    receipt.merchantName = extractMerchant(lines);
    receipt.totalAmount = extractTotal(lines);
    // Searched in the whole text rather than by line, so a month-name date broken after "Mar 15,"
    // is still found: \s also matches the line feed.
    receipt.date = extractDate(receipt.rawText);
    return receipt;
}

} // namespace ledra::ReceiptOCRParser
