#pragma once

#include "Models/LocalDate.h"
#include "Models/ParsedStatement.h"

#include <QByteArrayView>

#include <optional>

namespace ledra::QIFParser {

// Reads a Quicken Interchange Format file: one field per line under a one-letter code, records
// ended by "^", sections opened by "!" headers. Records of the bank, cash, card and other asset
// or liability sections become transactions with their categories ("Parent : Child"), transfer
// accounts, cleared flags and split lines; records of every other section are dropped silently.
// The bytes are decoded by StatementText::decode. A record without a date or amount is left out
// with a warning; a file with no transaction and no "!Type:" header (in any letter case) throws
// LedraError::importParsingFailed.
[[nodiscard]] ParsedStatement parse(QByteArrayView bytes);

// "1/15'24", "12/31' 5", "01/15/1999" (month, day, year; short years as 20xx below 70, else
// 19xx) and "2024-01-15" (a four-digit first part is the year). Month 1 to 12 and day 1 to 31
// are checked, nothing more.
[[nodiscard]] std::optional<LocalDate> parseQIFDate(QStringView text);

} // namespace ledra::QIFParser
