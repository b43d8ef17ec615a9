#pragma once

#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
#include "ImportExport/Statements/Csv/CSVRowReader.h"
#include "Models/Import/CSVImportTemplate.h"
#include "Models/Values/MoneyAmount.h"

#include <QStringList>

#include <optional>
#include <vector>

// The figures a statement states beside its lines: the balance it opens and closes with, and the
// totals of money out and in a summary after the lines gives. The arithmetic that confirms a
// reading of the columns where no running balance stands beside the lines.
namespace ledra::CSVParser {

struct StatedFigures {
    std::optional<MoneyAmount> opening;
    std::optional<MoneyAmount> closing;
    // Magnitudes: the money out and the money in of all the lines.
    std::optional<MoneyAmount> out;
    std::optional<MoneyAmount> in;
    // The figures `other` states that these do not.
    void fillFrom(const StatedFigures& other);
    // Whether the lines' amounts carry every figure stated, to the cent (the opening balance moved
    // by all of them to the closing one, the money out and in adding up to their totals); none
    // where no figure is stated.
    [[nodiscard]] std::optional<bool> carriedBy(const std::vector<MoneyAmount>& amounts) const;
};

// The row that gives the balance at the start or the end of the period, or neither: a cell in the
// words balanceLineOf knows, outside the date and money columns.
[[nodiscard]] BalanceLine balanceLineOfRow(const QStringList& row, const CSVImportTemplate& t);

// The figures row `r` states: each cell in the words of a balance line (`either` is what a balance
// named the same at both ends means here: none to pass it over), and with `totals` each naming
// money out or in ("Debits", "Credits"), gives the first figure after it in the row, or, in a row
// of words without figures, the figure below it in the next row. Figures read as written.
[[nodiscard]] StatedFigures statedFiguresOf(const std::vector<QStringList>& rows, std::size_t r, NumberStyle style,
                                            BalanceLine either, bool totals);

// The figures the whole file states under the template: the account facts before the header, then
// the balance lines and the rows without a date among and after the lines (a summary). The first
// stated of each figure counts; the account facts give balances only.
[[nodiscard]] StatedFigures statedFigures(const std::vector<QStringList>& rows, const CSVImportTemplate& t);

} // namespace ledra::CSVParser
