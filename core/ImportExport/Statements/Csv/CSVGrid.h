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

// A header's second row: the parts of a heading written over two columns ("Debit" and "Credit" under
// "Amount"), the units ("EUR", "Dr/Cr") or the columns numbered 1, 2, 3… in order. Words alone (no
// digit), or those numbers; within the header's width, and not the header written again. No line.
[[nodiscard]] bool continuesHeader(const QStringList& row, const QStringList& header);
// The rows the header at `at` takes: 1, or 2 with the row that continues it.
[[nodiscard]] std::size_t headerRowsAt(const std::vector<QStringList>& rows, std::size_t at);

// Whether row `r` is part of a page break inside the table: the header written again, the row under
// it that continues it, or the foot of the page before it (rows holding neither a date nor money, a
// few at most, up to the header written again). No line.
[[nodiscard]] bool breaksPage(const std::vector<QStringList>& rows, std::size_t r, const QStringList& header);

// The rows of account facts before the header, as many as the grid holds.
[[nodiscard]] std::size_t skippedRows(const std::vector<QStringList>& rows, const CSVImportTemplate& t);
// The first row of lines: after the skipped rows and the header (one row, or two where its second
// row continues it).
[[nodiscard]] std::size_t firstDataRow(const std::vector<QStringList>& rows, const CSVImportTemplate& t);
// The header row; none without one (or when the skipped rows are all there is).
[[nodiscard]] const QStringList* headerRow(const std::vector<QStringList>& rows, const CSVImportTemplate& t);

} // namespace ledra::CSVParser
