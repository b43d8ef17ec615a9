#pragma once

#include "Models/CSVImportTemplate.h"
#include "Models/LocalDate.h"
#include "Models/ParsedStatement.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ledra::CSVParser {

// Reads delimited bank and card exports under a CSVImportTemplate, the saved mapping of columns
// to fields. Pure functions: the grid splitter and the date reader are also the building blocks
// of the other tabular readers.

// Splits text into rows of fields. Double quotes quote (a doubled one inside quotes is one
// quote character) and may open in the middle of a field; each field is trimmed of spaces and
// tabs; rows whose fields are all empty are dropped; rows keep their own lengths. An unterminated
// quote runs to the end of the text. Never fails.
[[nodiscard]] std::vector<QStringList> parseGrid(QStringView text, QChar delimiter);

// A template guessed from the first row's headers: exact header names first, then headers that
// contain a known name; without headers the first three columns are date, payee and amount.
// `hasHeaderRow` is false when the first row's date cell already reads as a date. The id and
// creation time are the caller's, so the guess stays a pure function.
[[nodiscard]] CSVImportTemplate suggestTemplate(const std::vector<QStringList>& rows, const QString& name,
                                                const QString& delimiter, const QString& id,
                                                const QDateTime& createdAt);

// A date cell; any time after a space or "T" is ignored. "dd/MM/yyyy" and "dd-MM-yyyy" read day,
// month, year. Every other format reads ISO year-month-day when the first part has four digits,
// else month, day, year (United States order). Two-digit years below 70 are 20xx, others 19xx.
// Month 1 to 12 and day 1 to 31 are checked, nothing more.
[[nodiscard]] std::optional<LocalDate> parseDate(QStringView text, QStringView format);

// Reads the file's bytes, decoded by StatementText::decode, under the template.
// A row without a readable date or amount is left out with a warning naming its row number;
// only a file without any row throws LedraError::importParsingFailed.
[[nodiscard]] ParsedStatement parse(QByteArrayView bytes, const CSVImportTemplate& csvTemplate);

} // namespace ledra::CSVParser
