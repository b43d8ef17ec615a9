#pragma once

#include "ImportExport/CSVHeaderWords.h"
#include "Models/Import/CSVImportTemplate.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The layout of a statement file guessed from its rows: where the header stands, and which column
// holds what (suggestTemplate, suggestDateFormat, signIndicatorColumn, feeColumnOf and
// currenciesOf are declared in CSVParser.h).
namespace ledra::CSVParser {

// A row of at least two known header words, which are at least half its filled cells, and no date.
[[nodiscard]] bool looksLikeHeader(const QStringList& row);

// The rows of account facts (bank, account number, period, balance) some exports open with before
// their header: none when the first row is a header or data. The header is the first of the first
// rows that looks like one; else, after a first row of one or two cells, the first row as wide as
// the statement's rows.
[[nodiscard]] std::size_t rowsBeforeHeader(const std::vector<QStringList>& rows);

// Whether the column is read for one of the template's fields.
[[nodiscard]] bool isMapped(const CSVImportTemplate& t, std::int64_t c);

// The first column, read for no field, whose header names one of `synonyms`.
[[nodiscard]] std::optional<std::int64_t> unmappedColumn(const Headers& headers, const CSVImportTemplate& t,
                                                         std::span<const QStringView> synonyms);

// Whether the running balance shows the fees already inside the amounts (a fee column written
// for information): on the lines with a fee, the balance moves by the amount alone more often
// than by the amount less the fee. Lines are compared by magnitude, oldest or newest first.
[[nodiscard]] bool balanceMovesWithoutFees(const std::vector<QStringList>& rows, const CSVImportTemplate& t,
                                           std::int64_t feeColumn, std::int64_t balanceColumn);

} // namespace ledra::CSVParser
