#pragma once

#include <QStringList>

#include <functional>
#include <vector>

class QTableView;

namespace quillfen {

// How a table's columns share its width (see fitColumnsToTexts).
struct ColumnFit {
    // The columns of names: they take the room the other columns leave and give way together
    // when it is short, each in proportion to what its texts would take, never below
    // `leastNameWidth`; a name that does not fit is elided.
    std::vector<int> nameColumns{};
    int leastNameWidth = 90;
    // The columns that share evenly the room left once the names have all they would take
    // (figures spread over a wide table, or a gap before the last ones). Without any, the first
    // name takes it, and in a table without names it stays empty at the right.
    std::vector<int> spreadColumns{};
    // The rows whose texts are the widest of a column, for a table too long to make every row's
    // text; without it every row is measured.
    std::function<std::vector<int>(int column)> widestRows{};
};

// Fits the columns of a table (its model set) to their texts and to its room, now and whenever
// its width, its font or its rows change: every column but the names is as wide as the widest line of its header and
// cells (in the cells' own fonts) with the margins the item view draws text within and a gap, so
// a figure is never elided or wrapped; the names share what is left (see ColumnFit). The table
// scrolls sideways only when even the figures and the names' least widths do not fit.
void fitColumnsToTexts(QTableView* table, ColumnFit fit);
// Fits a table given to fitColumnsToTexts again at once, measuring its texts anew: for a screen
// that sizes its rows by the columns' widths right after filling them.
void refitColumns(QTableView* table);

// The width a column needs to show each of `texts` (one line each, in the table's font) and its
// header whole, with the same margins and gap: for a column sized from the few texts known to be
// its widest rather than from its rows.
[[nodiscard]] int columnWidthForTexts(const QTableView& table, int column, const QStringList& texts);
// The width a column's texts need: the widest line of its header and of the rows' texts, with the
// item view's text margins and the gap between columns.
[[nodiscard]] int columnTextWidth(const QTableView& table, int column, const std::vector<int>& rows);

} // namespace quillfen
