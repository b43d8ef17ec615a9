/*
 * Matches the cells of a header row against lists of synonyms to find which column holds which
 * field. headersOf prepares each cell in two forms, and findColumn and headerIs try the exact form
 * before whole words. dateColumnByHeader and isKnownHeader apply these to the word tables.
 */
#include "ImportExport/Statements/Csv/CSVHeaderWords.h"

#include "ImportExport/Statements/Csv/CSVWords.h"

#include <algorithm>

namespace ledra::CSVParser {

using namespace CSVWords;

// A text without letters or digits gives a single space, which headerIs relies on to recognise a
// synonym without words.
QString headerWords(QStringView header) {
    QString words(QStringLiteral(" "));
    QChar previous;
    for (const QChar c : header) {
        if (c.isLetterOrNumber()) {
            // "JournalDate" and "NetAmount", as programs name their columns, are two words each.
            if (c.isUpper() && previous.isLower())
                words.append(u' ');
            words.append(c.toLower());
        } else if (!words.endsWith(u' ')) {
            words.append(u' ');
        }
        previous = c;
    }
    if (!words.endsWith(u' '))
        words.append(u' ');
    return words;
}

Headers headersOf(const QStringList& row) {
    // Both lists keep one entry per cell, so an index into either is the column number. Exact
    // entries are lower-cased, so a synonym must be in lower case to equal one.
    Headers headers;
    for (const QString& field : row) {
        headers.exact.append(field.toLower().trimmed());
        headers.words.append(headerWords(field));
    }
    return headers;
}

std::optional<std::int64_t> findColumn(const Headers& headers, std::span<const QStringView> synonyms,
                                       const std::vector<std::optional<std::int64_t>>& taken, bool exactOnly) {
    // Empty entries in taken block nothing, so callers can pass fields that have no column yet.
    const auto free = [&](qsizetype i) {
        return std::none_of(taken.begin(), taken.end(), [&](const auto& t) { return t && *t == i; });
    };
    for (const QStringView synonym : synonyms)
        for (qsizetype i = 0; i < headers.exact.size(); ++i)
            if (headers.exact[i] == synonym && free(i))
                return i;
    if (exactOnly)
        return std::nullopt;
    // Starts only after every synonym has failed as an exact name, so a late synonym that matches
    // exactly beats an early one found as words.
    for (const QStringView synonym : synonyms) {
        const QString words = headerWords(synonym);
        for (qsizetype i = 0; i < headers.words.size(); ++i)
            if (headers.words[i].contains(words) && free(i))
                return i;
    }
    return std::nullopt;
}

bool headerIs(const Headers& headers, qsizetype column, std::span<const QStringView> synonyms) {
    if (column < 0 || column >= headers.exact.size())
        return false;
    return std::any_of(std::begin(synonyms), std::end(synonyms), [&](QStringView synonym) {
        if (headers.exact[column] == synonym)
            return true;
        // "#" has no words to find.
        const QString words = headerWords(synonym);
        // A lone space would be found in every header, hence the size test.
        return words.size() > 1 && headers.words[column].contains(words);
    });
}

std::optional<std::int64_t> dateColumnByHeader(const Headers& headers) {
    // A booking date beside the day of the purchase is the line's date.
    if (const auto booking = findColumn(headers, kBookingDateHeaders)) {
        const auto purchase = findColumn(headers, kPurchaseDateHeaders, {booking});
        if (purchase)
            return booking;
    }
    // Value-date columns are held back for the first search, since their headers may also contain
    // a general date word.
    std::vector<std::optional<std::int64_t>> valueDates;
    for (qsizetype i = 0; i < headers.exact.size(); ++i)
        if (headerIs(headers, i, kValueDateHeaders))
            valueDates.push_back(i);
    if (const auto booking = findColumn(headers, kDateHeaders, valueDates))
        return booking;
    // Reached when the value dates are the only dates, so one of them is taken after all.
    return findColumn(headers, kDateHeaders);
}

bool isKnownHeader(const Headers& headers, qsizetype c) {
    // Here c must be a valid column, as this access comes before headerIs checks the range. The
    // cell is already trimmed, so blanks after the colon do not hide it.
    if (headers.exact[c].endsWith(u':'))
        return false;
    return headerIs(headers, c, kDateHeaders) || headerIs(headers, c, kPayeeHeaders) ||
           headerIs(headers, c, kMemoHeaders) || headerIs(headers, c, kAmountHeaders) ||
           headerIs(headers, c, kDebitHeaders) || headerIs(headers, c, kCreditHeaders) ||
           headerIs(headers, c, kNumberHeaders) || headerIs(headers, c, kCategoryHeaders) ||
           headerIs(headers, c, kBalanceHeaders) || headerIs(headers, c, kFeeHeaders) ||
           headerIs(headers, c, kCurrencyHeaders) || headerIs(headers, c, kOtherHeaders);
}
} // namespace ledra::CSVParser
