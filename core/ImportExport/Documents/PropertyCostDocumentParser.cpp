/*
 * Turns the plain text of a tax bill, insurance page or dues notice into the fields of a cost
 * record, using phrase tables and regular expressions. parse() normalizes the line breaks, then
 * hands the detectors the whole text, the trimmed lines and a lower-cased copy of those lines in
 * which an index names the same line. The cost type is settled first, because it selects the
 * provider rule, the identifier pattern and the words that mark assessed value and annual amount.
 * A detector that finds nothing returns an empty optional, except for type and year, which have
 * fallbacks.
 */
#include "ImportExport/Documents/PropertyCostDocumentParser.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Documents/DocumentText.h"
#include "Services/Bills/RecurrenceEngine.h"

#include <QLatin1StringView>
#include <QRegularExpression>
#include <QStringList>

#include <initializer_list>
#include <span>
#include <vector>

namespace ledra::PropertyCostDocumentParser {

namespace {

// One row of the type table. The text must be lower case and Latin-1, since it is looked up in
// lower-cased text through a QLatin1StringView; a capital letter would keep the row from matching.
// Phrases match as substrings, so where one contains another the longer must stand first:
// "homeowners association" comes before "homeowners", or an association's dues would be read as
// insurance.
struct Phrase {
    const char* text;
    PropertyCostType type;
};

// Tried in this order over the text and the file name; the first found decides.
constexpr Phrase kCostTypePhrases[] = {
    {"escrow shortage", PropertyCostType::escrowShortage},
    {"escrow account disclosure", PropertyCostType::escrowShortage},
    {"escrow analysis", PropertyCostType::escrowShortage},
    {"flood insurance", PropertyCostType::floodInsurance},
    {"nfip", PropertyCostType::floodInsurance},
    {"flood policy", PropertyCostType::floodInsurance},
    {"homeowners association", PropertyCostType::hoa},
    {"homeowners", PropertyCostType::homeownersInsurance},
    {"homeowner", PropertyCostType::homeownersInsurance},
    {"dwelling", PropertyCostType::homeownersInsurance},
    {"declarations page", PropertyCostType::homeownersInsurance},
    {"policy period", PropertyCostType::homeownersInsurance},
    {"annual premium", PropertyCostType::homeownersInsurance},
    {"hazard insurance", PropertyCostType::homeownersInsurance},
    {"condo association", PropertyCostType::hoa},
    {"hoa ", PropertyCostType::hoa},
    {"assessment dues", PropertyCostType::hoa},
    {"property tax", PropertyCostType::propertyTax},
    {"real estate tax", PropertyCostType::propertyTax},
    {"county treasurer", PropertyCostType::propertyTax},
    {"tax collector", PropertyCostType::propertyTax},
    {"parcel", PropertyCostType::propertyTax},
    {"pin:", PropertyCostType::propertyTax},
    {"equalized assessed", PropertyCostType::propertyTax},
    {"tax bill", PropertyCostType::propertyTax},
};

// A lower-case phrase to look for, and the spelling that becomes the provider name when it is
// found.
struct Insurer {
    const char* phrase;
    const char* name;
};

// Scanned from the top, so when a policy mentions two insurers the one listed first here is taken,
// wherever each stands in the text.
constexpr Insurer kInsurers[] = {
    {"state farm", "State Farm"},          {"allstate", "Allstate"},
    {"travelers", "Travelers"},            {"usaa", "USAA"},
    {"liberty mutual", "Liberty Mutual"},  {"farmers insurance", "Farmers Insurance"},
    {"nationwide", "Nationwide"},          {"progressive", "Progressive"},
    {"chubb", "Chubb"},                    {"amica", "Amica Mutual"},
    {"erie insurance", "Erie Insurance"},  {"american family", "American Family"},
    {"country financial", "COUNTRY Financial"}, {"geico", "GEICO"},
    {"lemonade", "Lemonade"},              {"hippo", "Hippo Insurance"},
    {"safeco", "Safeco Insurance"},        {"hanover", "The Hanover"},
    {"auto-owners", "Auto-Owners Insurance"},
};

// Counted in UTF-16 code units, as QString::left counts; a longer name is cut, not rejected.
constexpr qsizetype kMaxProviderLength = 64;
// Raw amounts count ten-thousandths, so 10,000,000 is 1,000.00. The limit keeps a ratio on an
// "assessed value" line, such as 33.33, from being taken for the value.
constexpr MoneyAmount kSmallestAssessedValue = MoneyAmount::fromRaw(10'000'000); // 1,000.00

bool isInsurance(PropertyCostType type) {
    return type == PropertyCostType::homeownersInsurance || type == PropertyCostType::floodInsurance;
}

// A substring test, so "tax" also accepts "taxes". The words must be lower case because the text
// passed in already is.
bool containsAny(const QString& lower, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (lower.contains(QLatin1StringView(word)))
            return true;
    return false;
}

// Looks for one phrase at a time over text and file name together, so a phrase high in the table
// wins over a lower one that appears earlier in the document. With no phrase found, the document
// counts as a property tax bill.
PropertyCostType detectCostType(const QString& lower, const QString& lowerFileName) {
    // The blank keeps the last word of the text apart from the file name, and lets "hoa " match a
    // text that ends in "hoa".
    const QString searched = lower + u' ' + lowerFileName;
    for (const Phrase& phrase : kCostTypePhrases)
        if (searched.contains(QLatin1StringView(phrase.text)))
            return phrase.type;
    return PropertyCostType::propertyTax;
}

// Group 1 of the pattern must be the year. Only the first match is read, and an empty result sends
// detectTaxYear on to its next source.
std::optional<std::int64_t> yearIn(const QRegularExpression& pattern, const QString& text) {
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int year = match.captured(1).trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return year;
}

// Goes from the strongest evidence to the weakest: a labelled year, one in the file name, any lone
// year in the text, then the caller's reference year. The labelled patterns are tried in order,
// each over the whole text, so "2023 Real Estate Tax, payable in 2024" gives 2024: "payable in"
// belongs to the first pattern, and the second, which would give 2023, is not reached. The
// patterns admit 2010 to 2039.
std::int64_t detectTaxYear(const QString& text, const QString& fileName, std::int64_t referenceYear) {
    static const QRegularExpression labelled[] = {
        QRegularExpression(QStringLiteral("(?i)(?:tax\\s+year|payable\\s+in|assessment\\s+year|bill\\s+year|"
                                          "policy\\s+year)\\s*+[:#]?\\s*+(20[1-3]\\d)")),
        QRegularExpression(
            QStringLiteral("(?i)(20[1-3]\\d)\\s+(?:real\\s+estate|property\\s+tax|tax\\s+bill|general\\s+taxes)")),
        QRegularExpression(QStringLiteral(
            "(?i)(?:effective|policy\\s+period|term)\\s*+[:#]?\\s*+\\d{1,2}/\\d{1,2}/(20[1-3]\\d)")),
    };
    // No word boundary here, because letters and underscores are word characters: with \b,
    // "bill_2024.pdf" would not match. In running text the boundary is needed, or the digits 2024
    // inside a longer number would pass as a year.
    static const QRegularExpression inFileName(QStringLiteral("(20[1-3]\\d)"));
    static const QRegularExpression anyYear(QStringLiteral("\\b(20[1-3]\\d)\\b"));
    for (const QRegularExpression& pattern : labelled)
        if (const auto year = yearIn(pattern, text))
            return *year;
    if (!fileName.isEmpty())
        if (const auto year = yearIn(inFileName, fileName))
            return *year;
    if (const auto year = yearIn(anyYear, text))
        return *year;
    return referenceYear;
}

// Starts with the first line as the answer and replaces it where the type has a better rule: the
// insurer table for insurance, a county office line for property tax. Other types keep the first
// line. Both vectors must have the same length, as one index serves both.
std::optional<QString> detectProvider(const std::vector<QString>& lines, const std::vector<QString>& lower,
                                      const QString& lowerText, PropertyCostType type) {
    if (lines.empty())
        return std::nullopt;
    QString provider = lines.front();
    if (isInsurance(type)) {
        for (const Insurer& insurer : kInsurers)
            if (lowerText.contains(QLatin1StringView(insurer.phrase))) {
                provider = QString::fromLatin1(insurer.name);
                break;
            }
    } else if (type == PropertyCostType::propertyTax) {
        std::optional<std::size_t> office;
        for (std::size_t i = 0; i < lines.size() && i < 15 && !office; ++i)
            if (lower[i].contains(QLatin1StringView("county")) &&
                containsAny(lower[i], {"treasurer", "collector", "tax", "assessor"}))
                office = i;
        for (std::size_t i = 0; i < lines.size() && i < 10 && !office; ++i)
            if (lower[i].contains(QLatin1StringView("county")))
                office = i;
        if (office)
            provider = lines[*office];
    }
    return provider.left(kMaxProviderLength);
}

// Accepts ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts.
bool holdsDigit(const QString& text) {
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

// The first capture of the first match holding a digit: a parcel or policy number has one, so the
// word after a label ("Parcel ADDRESS") is never taken for it.
std::optional<QString> firstNumberLike(const QRegularExpression& pattern, const QString& text) {
    // Walks on past a rejected capture: in "Parcel ADDRESS ... Parcel 14-20-100-012" the first
    // match yields "ADDRESS" and the second supplies the number.
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QString candidate = it.next().captured(1).trimmed();
        if (holdsDigit(candidate))
            return candidate;
    }
    return std::nullopt;
}

// Identifiers have 5 to 25 letters, digits and hyphens when labelled. A tax bill is searched for a
// labelled number first, then for an unlabelled one grouped 2-2-3-3, such as 14-20-100-012. The
// other types use the policy pattern, which takes an account number as well.
std::optional<QString> detectIdentifier(const QString& text, PropertyCostType type) {
    static const QRegularExpression parcel(QStringLiteral(
        "(?i)(?:parcel\\s*+(?:id|no|number|#)?|p\\.?i\\.?n\\.?|property\\s+index\\s+number)\\s*+[:#]?\\s*+"
        "([A-Z0-9][A-Z0-9\\-]{4,24})"));
    static const QRegularExpression parcelDigits(QStringLiteral("\\b(\\d{2}-\\d{2}-\\d{3}-\\d{3})\\b"));
    static const QRegularExpression policy(QStringLiteral(
        "(?i)(?:policy\\s*+(?:no|number|#)|account\\s*+(?:no|number|#))\\s*+[:#]?\\s*+([A-Z0-9][A-Z0-9\\-]{4,24})"));
    if (type == PropertyCostType::propertyTax) {
        if (const auto found = firstNumberLike(parcel, text))
            return found;
        return firstNumberLike(parcelDigits, text);
    }
    return firstNumberLike(policy, text);
}

// The largest amount written on the line: a figure counts only with a "$", "." or "," in it, so
// years and parcel digits never do. Runs of spaces and digits are each scanned once.
std::optional<MoneyAmount> extractLargestMoney(const QString& line) {
    // The "$" and the cents are part of the match so that captured(0) shows the marks tested
    // below. In "Tax year 2023 total $4,812.36" the bare 2023 is dropped and 4,812.36 is kept.
    static const QRegularExpression money(
        QStringLiteral("\\$?\\s*+(?<![0-9])([0-9]{1,3}(?:,[0-9]{3})++|[0-9]++)(?:\\.([0-9]{2}))?"));
    std::optional<MoneyAmount> largest;
    QRegularExpressionMatchIterator it = money.globalMatch(line);
    while (it.hasNext()) {
        const QString whole = it.next().captured(0).trimmed();
        if (!whole.contains(u'$') && !whole.contains(u'.') && !whole.contains(u','))
            continue;
        const std::optional<MoneyAmount> amount = MoneyAmount::parsing(whole);
        // Zero is passed over, so callers get a positive amount or none, and "0.00" cannot stand
        // for a found value.
        if (!amount || amount->isZero())
            continue;
        if (!largest || *largest < amount->magnitude())
            largest = amount->magnitude();
    }
    return largest;
}

// The first line in document order with one of the words and a large enough amount decides; the
// order of the words does not matter. A line whose largest amount is too small does not end the
// search.
std::optional<MoneyAmount> detectAssessedValue(const std::vector<QString>& lines, const std::vector<QString>& lower,
                                               PropertyCostType type) {
    const std::initializer_list<const char*> taxWords = {"equalized assessed value", "net taxable value",
                                                         "assessed value", "fair cash value", "market value",
                                                         "taxable value"};
    const std::initializer_list<const char*> coverageWords = {"coverage a", "dwelling", "replacement cost"};
    const auto& words = type == PropertyCostType::propertyTax ? taxWords : coverageWords;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!containsAny(lower[i], words))
            continue;
        const std::optional<MoneyAmount> amount = extractLargestMoney(lines[i]);
        if (amount && *amount >= kSmallestAssessedValue)
            return amount;
    }
    return std::nullopt;
}

// In this list and the next three, order is priority: a phrase is searched on the lines before the
// next phrase is tried. Exact wordings therefore go before short ones such as "total tax".
constexpr const char* kTaxTotals[] = {"total annual tax", "total tax billed", "total real estate tax",
                                      "total taxes due",  "total current tax", "total tax due",
                                      "total tax",        "annual tax",        "total billed"};
constexpr const char* kPremiumTotals[] = {"total annual premium", "annual policy premium", "total policy premium",
                                          "total premium",        "annual premium",        "total amount due",
                                          "renewal premium"};
constexpr const char* kDuesTotals[] = {"total annual assessment", "annual dues", "total amount due", "amount due",
                                       "total due"};
constexpr const char* kShortageTotals[] = {"total shortage", "escrow shortage", "projected shortage",
                                           "shortage amount", "shortage payment"};

// The spans view arrays of static storage, so they stay valid after the call. The empty span after
// the switch gives detectAnnualAmount no keyword to look for.
std::span<const char* const> annualKeywords(PropertyCostType type) {
    switch (type) {
    case PropertyCostType::propertyTax: return kTaxTotals;
    case PropertyCostType::homeownersInsurance:
    case PropertyCostType::floodInsurance: return kPremiumTotals;
    case PropertyCostType::hoa:
    case PropertyCostType::specialAssessment: return kDuesTotals;
    case PropertyCostType::escrowShortage: return kShortageTotals;
    }
    return {};
}

// Keywords form the outer loop: with "Total tax 1,200.00" above "Total annual tax 4,800.00" the
// result is 4,800.00, since "total annual tax" is tried on the lines before "total tax". A keyword
// line without an amount is passed over. Only a property tax bill goes on to its installments.
std::optional<MoneyAmount> detectAnnualAmount(const std::vector<QString>& lines, const std::vector<QString>& lower,
                                              PropertyCostType type) {
    for (const char* keyword : annualKeywords(type))
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lower[i].contains(QLatin1StringView(keyword)))
                if (const std::optional<MoneyAmount> amount = extractLargestMoney(lines[i]); amount && amount->isPositive())
                    return amount;
    if (type != PropertyCostType::propertyTax)
        return std::nullopt;
    std::optional<MoneyAmount> first;
    std::optional<MoneyAmount> second;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (containsAny(lower[i], {"1st installment", "first installment"}))
            first = extractLargestMoney(lines[i]);
        else if (containsAny(lower[i], {"2nd installment", "second installment"}))
            second = extractLargestMoney(lines[i]);
    }
    // A second installment alone gives no annual amount. A first one alone is counted twice:
    // 2,406.18 gives 4,812.36.
    if (!first)
        return std::nullopt;
    // Installments of a real bill are far inside the range of money; a sum past it is no amount.
    std::int64_t total = 0;
    // The builtin reports an overflow, where a plain signed addition would be undefined behaviour.
    if (__builtin_add_overflow(first->rawValue(), second ? second->rawValue() : first->rawValue(), &total))
        return std::nullopt;
    return MoneyAmount::fromRaw(total);
}

// Label and date must share a line, and only the first date on that line is read. A line that
// fails at any step leaves the search running over the later ones.
std::optional<LocalDate> detectDueDate(const std::vector<QString>& lines, const std::vector<QString>& lower) {
    static const QRegularExpression date(QStringLiteral("(\\d{1,2}/\\d{1,2}/\\d{2,4})"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!containsAny(lower[i], {"due date", "due on", "due by", "payable by"}))
            continue;
        const QRegularExpressionMatch match = date.match(lines[i]);
        if (!match.hasMatch())
            continue;
        const std::optional<LocalDate> read = CSVParser::parseDate(match.captured(1).trimmed(), u"auto");
        // February's length depends on the year, so both are passed. "Due date 02/30/2024" is not
        // accepted.
        if (read && read->day <= RecurrenceEngine::daysInMonth(read->year, read->month))
            return read;
    }
    return std::nullopt;
}

} // namespace

ParsedPropertyCostDocument parse(const QString& text, const QString& fileName, std::int64_t referenceYear) {
    ParsedPropertyCostDocument document;
    document.extractedText = DocumentText::normalizedLineBreaks(text);
    const QString lowerText = document.extractedText.toLower();
    const std::vector<QString> lines = DocumentText::trimmedLines(document.extractedText);
    std::vector<QString> lower;
    lower.reserve(lines.size());
    for (const QString& line : lines)
        lower.push_back(line.toLower());

    // Must stay ahead of the calls that receive the cost type, or they would work with the wrong
    // words and patterns.
    document.costType = detectCostType(lowerText, fileName.toLower());
    document.taxYear = detectTaxYear(document.extractedText, fileName, referenceYear);
    document.providerName = detectProvider(lines, lower, lowerText, document.costType);
    document.policyOrParcelNumber = detectIdentifier(document.extractedText, document.costType);
    document.assessedValue = detectAssessedValue(lines, lower, document.costType);
    document.annualAmount = detectAnnualAmount(lines, lower, document.costType);
    document.dueDate = detectDueDate(lines, lower);

    // Type and year are always in the note; the other parts join only when found, so no separator
    // stands beside an empty part.
    QStringList parts{QStringLiteral("Detected ") + displayName(document.costType) + QStringLiteral(" (") +
                      QString::number(document.taxYear) + u')'};
    if (document.annualAmount)
        parts << QStringLiteral("Annual: ") + document.annualAmount->formatted(QStringLiteral("USD"));
    if (document.policyOrParcelNumber)
        parts << (document.costType == PropertyCostType::propertyTax ? QStringLiteral("PIN: ")
                                                                     : QStringLiteral("Policy: ")) +
                     *document.policyOrParcelNumber;
    document.summaryNote = parts.join(QStringLiteral(" \u2022 "));
    return document;
}

} // namespace ledra::PropertyCostDocumentParser
