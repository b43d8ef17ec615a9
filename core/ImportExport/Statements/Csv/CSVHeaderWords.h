#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A header row matched against the word tables of CSVWords.h.
namespace ledra::CSVParser {

// The words of a header, lower-cased, each run of other characters one space, with a space at
// either end: " posted date ". A synonym is found in a header when its words stand there whole, so
// "Checking Account" is no check number and "Update" no date. A capital after a small letter
// starts a word.
[[nodiscard]] QString headerWords(QStringView header);

// A header row's cells, each lower-cased as written and as its words.
struct Headers {
    QStringList exact;
    QStringList words;
};

[[nodiscard]] Headers headersOf(const QStringList& row);

// Exact names win over names found as words, and a synonym earlier in the list over a column
// further left. Columns already given to another field are passed over.
[[nodiscard]] std::optional<std::int64_t> findColumn(const Headers& headers, std::span<const QStringView> synonyms,
                                                     const std::vector<std::optional<std::int64_t>>& taken = {},
                                                     bool exactOnly = false);

// Whether the header of `column` is one of `synonyms`, exactly or as whole words.
[[nodiscard]] bool headerIs(const Headers& headers, qsizetype column, std::span<const QStringView> synonyms);

// The booking date wins over the value date when the file has both.
[[nodiscard]] std::optional<std::int64_t> dateColumnByHeader(const Headers& headers);

// A header cell the reader knows: a name of some field, of a running balance or of a column it
// does not read (currency, IBAN, status). A label ending in a colon ("IBAN:") is an account fact.
[[nodiscard]] bool isKnownHeader(const Headers& headers, qsizetype c);

} // namespace ledra::CSVParser
