#pragma once

#include "ImportExport/Statements/Csv/CSVCandidateReadings.h"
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

// The first line among the first rows: three cells or more, at least half as many as the widest rows
// fill, with a date and money, and another row dated in the same column after it (or none at all).
// None where no such row stands among them.
[[nodiscard]] std::optional<std::size_t> firstLineRow(const std::vector<QStringList>& rows);

// The rows of account facts (bank, account number, period, balance) some exports open with before
// their header. The header is the row above the first line (firstLineRow) that holds known header
// words, the nearest such row; else the row straight above the first line whose cells are not of
// the lines' kinds (no date, no money), or the one above it where that row continues it (a header of
// two rows, continuesHeader); else, where only rows of one or two cells stand above the first line,
// none (the file has no header and its lines start there). Rows after the first line (a summary,
// totals) are never the header. Without a line among the first rows: the first of them that holds
// header words; else, after a first row of one or two cells, the first row half as wide as the widest.
[[nodiscard]] std::size_t rowsBeforeHeader(const std::vector<QStringList>& rows);

// A row that may head the lines below it: two cells or more, no date, no money, no rule of marks.
[[nodiscard]] bool mayHeadLines(const QStringList& row);

// The reading the words and the cells propose with the header at `headerRow` (the rows above it account
// facts), the file's figures choosing among the readings of its money columns, with its score: what
// suggestTemplate compares across the rows that may be the header (chooseHeaderRow).
[[nodiscard]] ScoredReading readingWithHeaderAt(const std::vector<QStringList>& rows, std::size_t headerRow);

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
