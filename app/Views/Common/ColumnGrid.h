#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace quillfen {

// Cells in rows of up to a set number of equal columns, fewer when the width does not hold that
// many at their preferred width: a form or a row of cards that fits a narrow window by growing
// downwards instead of sideways. A cell may start a row of its own or span a whole row.
class ColumnGrid : public QWidget {
public:
    ColumnGrid(int maxColumns, int horizontalSpacing, int verticalSpacing, QWidget* parent = nullptr);

    // The next place in the current row, or a new row's first place.
    void addCell(QWidget* cell, Qt::Alignment alignment = {});
    void addRowStart(QWidget* cell, Qt::Alignment alignment = {});
    // A row of its own across every column.
    void addWholeRow(QWidget* row);
    // Deletes every cell.
    void clear();

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Place { next, rowStart, wholeRow };
    struct Cell {
        QWidget* widget;
        Place place;
        Qt::Alignment alignment;
    };

    void add(QWidget* widget, Place place, Qt::Alignment alignment);
    [[nodiscard]] int columnsFor(int width) const;
    void arrange(int columns);

    QGridLayout* m_grid = nullptr;
    std::vector<Cell> m_cells;
    int m_maxColumns;
    int m_columns;
};

} // namespace quillfen
