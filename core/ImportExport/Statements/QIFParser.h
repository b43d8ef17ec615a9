#pragma once

#include "Models/Import/ParsedStatement.h"
#include "Models/Values/LocalDate.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace ledra::QIFParser {

// Reads a Quicken Interchange Format file: one field per line under a one-letter code, records
// ended by "^", sections opened by "!" headers. Records of the bank, cash, card and other asset
// or liability sections become transactions with their categories ("Parent : Child"), transfer
// accounts, cleared flags and split lines (a split naming "[Account]" is a transfer split, and a
// record whose splits all go to one account is a transfer to it). Investment records are counted
// and named in a warning; records of the list sections (categories, classes, memorised
// transactions) are dropped silently. Lines before the first "!" header, when there is one, are
// comments.
//
// A file exported with several accounts ("!Account" blocks naming each) is read one account at a
// time: the one named `accountName`, or without one the first, and then a warning says that the
// others were left out.
//
// Amounts are read with a decimal point ("-1,150.00", its commas grouping), unless the file writes
// them with a decimal comma: some T, U or $ amount ends in a comma and two digits ("-87,45"),
// every one reads so, its points grouping the thousands ("-1.150,00"), and the splits add up to
// their totals so as often at least; where no amount ends so, the splits decide.
//
// The bytes are decoded by StatementText::decode. A record without a date or amount is left out
// with a warning. A file with no transaction and no "!Type:" header (in any letter case), one
// with nothing but investment records, or one without the account asked for throws
// LedraError::importParsingFailed.

// The order of day and month in dates that do not start with a four-digit year.
enum class DateOrder { monthFirst, dayFirst };

// Day first when some date of the file can only be read that way (its first part is above 12)
// and none only the other way; month first otherwise, so an ambiguous file keeps the order QIF
// files have always been written in.
[[nodiscard]] DateOrder detectDateOrder(QByteArrayView bytes);

// The names of the file's "!Account" blocks that hold bank, card or cash records, in file order
// (the names parseAccounts gives); empty when the file names no account. Never throws.
[[nodiscard]] std::vector<QString> accountNames(QByteArrayView bytes);

struct AccountStatement {
    QString account;
    ParsedStatement statement;
};
// Every named account of the file with bank, card or cash records, each with its own statement
// (the one parse gives for its name), read in one pass; without an order the file's own is used.
// None for a file larger than StatementText::kMaxStatementFileBytes, which parse refuses. Never
// throws.
[[nodiscard]] std::vector<AccountStatement> parseAccounts(QByteArrayView bytes,
                                                          std::optional<DateOrder> order = std::nullopt);

// Without an order the file's own (detectDateOrder) is used. A file larger than
// StatementText::kMaxStatementFileBytes throws LedraError::importParsingFailed.
[[nodiscard]] ParsedStatement parse(QByteArrayView bytes, std::optional<DateOrder> order = std::nullopt,
                                    const std::optional<QString>& accountName = std::nullopt);

// "1/15'24", "12/31' 5", "01/15/1999" (month, day, year, or day, month, year in dayFirst order;
// short years as 20xx below 70, else 19xx) and "2024-01-15" (a four-digit first part is the year).
// A day past its month's end, or a year outside 1900 to 2200 (StatementText::isStatementDate), is
// no date.
[[nodiscard]] std::optional<LocalDate> parseQIFDate(QStringView text, DateOrder order = DateOrder::monthFirst);

} // namespace ledra::QIFParser
