#include "Views/Expenses/ExpenseItemRow.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>

namespace quillfen {

namespace {

// The vendor and the category share what the other cells leave, in these proportions.
constexpr int kVendorShare = 3;
constexpr int kCategoryShare = 2;
// Between the cells of a line: a narrow window holds a German date, the names' least widths and
// the amount.
constexpr int kCellSpacing = 4;
// Between the two lines of a wrapped row.
constexpr int kLineSpacing = 4;
// A row keeps one line while each name keeps at least this much of it: narrower, a name shows a
// few letters where the second line would give it the room of the receipt and the actions.
constexpr int kNameWidthOnOneLine = 100;

// The least width a cell takes in its line: a name its set least, any other what it needs.
int leastWidth(const QWidget* cell) {
    const bool givesWay = cell->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
    return std::max(cell->minimumWidth(), givesWay ? 0 : cell->minimumSizeHint().width());
}

} // namespace

ExpenseItemRow::ExpenseItemRow(Cells cells, Kind kind, QMargins margins, QWidget* parent)
    : QWidget(parent), m_cells(cells), m_kind(kind) {
    m_lines = new QVBoxLayout(this);
    m_lines->setContentsMargins(margins);
    m_lines->setSpacing(0);
    // Narrower than one line of its cells is allowed: the row wraps then, rather than widen the pane.
    m_lines->setSizeConstraint(QLayout::SetNoConstraint);
    m_first = new QHBoxLayout;
    m_first->setSpacing(kCellSpacing);
    m_second = new QHBoxLayout;
    m_second->setSpacing(kCellSpacing);
    m_second->addStretch(1);
    m_lines->addLayout(m_first);
    m_lines->addLayout(m_second);
    for (QWidget* name : {cells.vendor, cells.category})
        name->setSizePolicy(QSizePolicy::Ignored, name->sizePolicy().verticalPolicy());
    m_first->addWidget(cells.date);
    m_first->addWidget(cells.vendor, kVendorShare);
    m_first->addWidget(cells.category, kCategoryShare);
    m_first->addWidget(cells.receipt);
    m_first->addWidget(cells.amount);
    m_first->addWidget(cells.actions);
}

int ExpenseItemRow::oneLineWidth() const {
    int width = m_lines->contentsMargins().left() + m_lines->contentsMargins().right() + 5 * kCellSpacing;
    for (const QWidget* cell : {m_cells.date, m_cells.receipt, m_cells.amount, m_cells.actions})
        width += leastWidth(cell);
    for (const QWidget* name : {m_cells.vendor, m_cells.category})
        width += std::max(leastWidth(name), kNameWidthOnOneLine);
    return width;
}

QSize ExpenseItemRow::minimumSizeHint() const {
    const QMargins margins = m_lines->contentsMargins();
    const int first = leastWidth(m_cells.date) + leastWidth(m_cells.vendor) + leastWidth(m_cells.category) +
                      leastWidth(m_cells.amount) + 3 * kCellSpacing;
    const int second = leastWidth(m_cells.receipt) + leastWidth(m_cells.actions) + kCellSpacing;
    return {margins.left() + std::max(first, second) + margins.right(), m_lines->minimumSize().height()};
}

void ExpenseItemRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void ExpenseItemRow::arrange(int width) {
    const bool wrapped = width < oneLineWidth();
    if (wrapped == m_wrapped)
        return;
    m_wrapped = wrapped;
    for (QWidget* cell : {m_cells.receipt, m_cells.actions}) {
        m_first->removeWidget(cell);
        m_second->removeWidget(cell);
    }
    if (m_kind == Kind::header) {
        // A header has no second line: the receipt's and the actions' titles go.
        m_cells.receipt->setVisible(!wrapped);
        m_cells.actions->setVisible(!wrapped);
    }
    if (wrapped) {
        m_second->addWidget(m_cells.receipt);
        m_second->addWidget(m_cells.actions);
    } else {
        m_first->insertWidget(3, m_cells.receipt);
        m_first->addWidget(m_cells.actions);
    }
    m_lines->setSpacing(wrapped && m_kind == Kind::item ? kLineSpacing : 0);
    m_lines->invalidate();
    updateGeometry();
}

} // namespace quillfen
