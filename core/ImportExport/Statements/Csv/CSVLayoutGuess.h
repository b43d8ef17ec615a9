#pragma once

#include "ImportExport/Statements/Csv/CSVHeaderWords.h"
#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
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
// their header. The header is the row above the first line (a row of three cells or more with a
// date and money) that holds known header words, the nearest such row; else the row straight above
// the first line whose cells are not of the lines' kinds (no date, no money); else, where only rows
// of one or two cells stand above the first line, none (the file has no header and its lines start
// there). Rows after the first line (a summary, totals) are never the header. Without a line among
// the first rows: the first of them that holds header words; else, after a first row of one or two
// cells, the first row half as wide as the widest.
[[nodiscard]] std::size_t rowsBeforeHeader(const std::vector<QStringList>& rows);

// Whether the column is read for one of the template's fields.
[[nodiscard]] bool isMapped(const CSVImportTemplate& t, std::int64_t c);

// The first column, read for no field, whose header names one of `synonyms`.
[[nodiscard]] std::optional<std::int64_t> unmappedColumn(const Headers& headers, const CSVImportTemplate& t,
                                                         std::span<const QStringView> synonyms);

// The column whose marks give unsigned amounts their sign, and which mark is money out: two marks
// in any language or script ("S"/"H", "DR"/"CR", "D"/"K", "Χ"/"Π", "+"/"-"), the running balance or
// the stated figures deciding which is which, else "-" for money out, else the known words; or one
// known word under a header naming the column. The template's signColumn when it has one (-1: none).
// Case-folded.
struct SignMarks {
    std::int64_t column = -1;
    QString debit;
    QString credit;
    // The marks are known words ("Soll", "DR", "Bij"), each read for the side it names.
    bool byWords = false;
    [[nodiscard]] Indicator sideOf(QStringView mark) const;
};
[[nodiscard]] std::optional<SignMarks> signMarksOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t);

// Whether the running balance shows the fees already inside the amounts (a fee column written
// for information): on the lines with a fee, the balance moves by the amount alone more often
// than by the amount less the fee. Lines are compared by magnitude, oldest or newest first.
[[nodiscard]] bool balanceMovesWithoutFees(const std::vector<QStringList>& rows, const CSVImportTemplate& t,
                                           std::int64_t feeColumn, std::int64_t balanceColumn);

} // namespace ledra::CSVParser
