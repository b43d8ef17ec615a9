#include "Views/Common/ColumnGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

namespace quillfen {

ColumnGrid::ColumnGrid(int maxColumns, int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : QWidget(parent), m_maxColumns(std::max(1, maxColumns)), m_columns(m_maxColumns) {
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(horizontalSpacing);
    m_grid->setVerticalSpacing(verticalSpacing);
    // Narrower than every column side by side is allowed: the cells take more rows then.
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
}

void ColumnGrid::addCell(QWidget* cell, Qt::Alignment alignment) { add(cell, Place::next, alignment); }

void ColumnGrid::addRowStart(QWidget* cell, Qt::Alignment alignment) { add(cell, Place::rowStart, alignment); }

void ColumnGrid::addWholeRow(QWidget* row) { add(row, Place::wholeRow, {}); }

void ColumnGrid::add(QWidget* widget, Place place, Qt::Alignment alignment) {
    widget->setParent(this);
    m_cells.push_back({widget, place, alignment});
    // Laid out anew with every cell, at the width it has now (or as wide as it likes before it has one).
    m_columns = 0;
    arrange(columnsFor(testAttribute(Qt::WA_Resized) ? width() : QWIDGETSIZE_MAX));
}

void ColumnGrid::clear() {
    for (const Cell& cell : m_cells) {
        m_grid->removeWidget(cell.widget);
        delete cell.widget;
    }
    m_cells.clear();
}

QSize ColumnGrid::minimumSizeHint() const {
    int width = 0;
    for (const Cell& cell : m_cells)
        width = std::max(width, cell.widget->minimumSizeHint().width());
    return {width, m_grid->minimumSize().height()};
}

int ColumnGrid::columnsFor(int width) const {
    int cellWidth = 0;
    int cells = 0;
    for (const Cell& cell : m_cells)
        if (cell.place != Place::wholeRow) {
            cellWidth = std::max(cellWidth, cell.widget->sizeHint().width());
            ++cells;
        }
    // Fewer cells than columns fill the row between them.
    const int most = std::clamp(cells, 1, m_maxColumns);
    int columns = most;
    while (columns > 1 && columns * cellWidth + (columns - 1) * m_grid->horizontalSpacing() > width)
        --columns;
    if (columns == most)
        return columns;
    // Narrowed, as few columns as give that many rows: four cards in two rows of two, not three and one.
    const int rows = (cells + columns - 1) / columns;
    return (cells + rows - 1) / rows;
}

void ColumnGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(columnsFor(event->size().width()));
}

void ColumnGrid::arrange(int columns) {
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (const Cell& cell : m_cells)
        m_grid->removeWidget(cell.widget);
    int row = 0;
    int column = 0;
    for (const Cell& cell : m_cells) {
        if (column > 0 && (cell.place != Place::next || column >= columns)) {
            ++row;
            column = 0;
        }
        if (cell.place == Place::wholeRow) {
            m_grid->addWidget(cell.widget, row++, 0, 1, columns);
            continue;
        }
        m_grid->addWidget(cell.widget, row, column++, cell.alignment);
    }
    for (int c = 0; c < m_maxColumns; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    m_grid->invalidate();
    updateGeometry();
}

} // namespace quillfen
