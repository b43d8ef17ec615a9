#pragma once

#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
#include "ImportExport/Statements/Csv/CSVRowReader.h"
#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/ImportedTransaction.h"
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

// The lines read that are no transactions, in words the reader does not know, as the arithmetic shows
// them to the cent: the balance the period opens and closes with, and the turnover (the total) of its
// money out and of its money in. Indices into the lines, the closing balance first where it is one of
// them; empty where none is.
struct BalanceRows {
    std::vector<std::size_t> lines;
    // Of them, the turnovers.
    std::size_t turnovers = 0;
    // Whether the amounts read carry the balances: the opening balance moved by the lines between is
    // the closing one. A closing line found by the running balance beside it alone says nothing of them.
    bool carried = false;
};

// `balances` holds the running balance beside each line (none where it has none); `opening` and
// `closing` the balances the lines in known words gave, which are no lines here. Found, in this
// order: a closing line whose amount is the balance beside it, the balance not moving from the line
// next to it (oldest line first, the last line; newest first, the first); an opening and a closing
// line, the first line's amount and every line between (two at least) coming to the last's, either
// way round, the lines between within their dates; or, oldest line first, an opening balance (a line,
// or `opening`) moved by the lines after it to a closing one (one of the last lines, or `closing`),
// with one or two of the last lines each the sum of the lines' money out or of their money in
// (turnovers of two sides are of opposite signs), dated no earlier than them.
[[nodiscard]] BalanceRows balanceRowsAmong(const std::vector<ImportedTransaction>& lines,
                                           const std::vector<std::optional<MoneyAmount>>& balances,
                                           std::optional<MoneyAmount> opening, std::optional<MoneyAmount> closing);

// Whether a row after the lines gives each column's total: every figure in it stands in a column the
// lines' amounts are read from (`sums` gives, per column, the magnitudes of its cells over the lines
// added up, and, for a signed amount, their sum as well) and is that total; at least one figure.
struct ColumnTotal {
    std::int64_t column = -1;
    MoneyAmount magnitudes;
    std::optional<MoneyAmount> net;
};
[[nodiscard]] bool isColumnTotalsRow(const QStringList& row, const std::vector<ColumnTotal>& sums, NumberStyle style);

} // namespace ledra::CSVParser
