#pragma once

#include <QStringList>

// The date cells of a statement (parseDate and dateFormats are declared in CSVParser.h).
namespace ledra::CSVParser {

// Where the forms with a two-digit year start in dateFormats().
inline constexpr qsizetype kFirstTwoDigitYearFormat = 7;

// The cells of the first row that read as a date in some offered format: a data row, not a header.
[[nodiscard]] bool rowHoldsDate(const QStringList& row);

} // namespace ledra::CSVParser
