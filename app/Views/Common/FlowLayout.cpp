/*
 * Wraps items into rows through one routine, arrange, which both measures and places.
 * heightForWidth runs it without moving anything and setGeometry runs it for real, so the height
 * asked for matches the rows that are then laid out. The layout owns its items until takeAt hands
 * one over.
 */
#include "Views/Common/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace quillfen {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

int FlowLayout::count() const { return static_cast<int>(m_items.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

// The zero height does no harm, as arrange reads only the rectangle's position and width.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
    // As narrow as its widest item at that item's least width: the others go onto rows of their
    // own, and an item that can give way (a picker of long names) does so rather than widen the row.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    // All on one row.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++shown;
    }
    // Gaps lie between shown items only: widths 50, 60 and 70 with a spacing of 8 give 180 + 16 =
    // 196.
    width += std::max(0, shown - 1) * m_horizontalSpacing;
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// In a width of 100 with spacings 8 and 6, items 40, 50 and 30 wide start at 0, 48 and 106; the
// third would not fit and opens a second row. If all are 20 high, the result is 20 + 6 + 20 = 46,
// plus margins.
int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    // The items of the row being filled, placed once its height is known so each sits centred in it.
    QList<std::pair<QLayoutItem*, QRect>> row;
    const auto placeRow = [&] {
        // An item 20 high in a row 30 high is moved down by 5.
        if (apply)
            for (auto& [item, place] : row)
                item->setGeometry(QRect(QPoint(place.x(), place.y() + (rowHeight - place.height()) / 2), place.size()));
        row.clear();
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
        // In a row of 200, a hint of 300 shrinks to 200, but only to 250 if that is the item's
        // least width.
        size.setWidth(std::min(size.width(), std::max(area.width(), item->minimumSize().width())));
        // The first item of a row never wraps, however wide, or it would leave an empty row above
        // it.
        if (x > area.x() && x + size.width() > area.x() + area.width()) {
            placeRow();
            x = area.x();
            y += rowHeight + m_verticalSpacing;
            rowHeight = 0;
        }
        row.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + m_horizontalSpacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    placeRow();
    // y already includes the top margin and the rectangle's own offset; the offset is taken off
    // and the bottom margin added.
    return y + rowHeight - rect.y() + margins.bottom();
}

} // namespace quillfen
