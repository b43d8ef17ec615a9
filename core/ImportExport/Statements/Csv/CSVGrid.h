#pragma once

#include "Models/Import/CSVImportTemplate.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The rows and fields of a delimited file (parseGrid and detectDelimiter are declared in
// CSVParser.h), and where in them a template's header and lines stand.
namespace ledra::CSVParser {

// The cell of `column` in the row; none for no column or one past the row's end.
[[nodiscard]] const QString* cell(const QStringList& row, std::optional<std::int64_t> column);
// The cell's text, none where it is blank.
[[nodiscard]] std::optional<QString> optionalCell(const QStringList& row, std::optional<std::int64_t> column);
[[nodiscard]] qsizetype filledCells(const QStringList& row);
// A row of marks alone ("********" in every cell): a rule drawn across the table, no header and no line.
[[nodiscard]] bool isRuleRow(const QStringList& row);
// A row that writes the header again, as files joined from several downloads do.
[[nodiscard]] bool repeatsHeader(const QStringList& row, const QStringList& header);

// The rows of account facts before the header, as many as the grid holds.
[[nodiscard]] std::size_t skippedRows(const std::vector<QStringList>& rows, const CSVImportTemplate& t);
// The first row of lines: after the skipped rows and the header.
[[nodiscard]] std::size_t firstDataRow(const std::vector<QStringList>& rows, const CSVImportTemplate& t);
// The header row; none without one (or when the skipped rows are all there is).
[[nodiscard]] const QStringList* headerRow(const std::vector<QStringList>& rows, const CSVImportTemplate& t);

} // namespace ledra::CSVParser
