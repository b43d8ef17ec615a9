#include "Views/Expenses/ExpenseActionRow.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>

namespace quillfen {

namespace {

constexpr int kSpacing = 8;

} // namespace

ExpenseActionRow::ExpenseActionRow(QWidget* parent) : QWidget(parent) {
    m_box = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    // The row may be narrower than one line of both groups: it wraps then, rather than widening
    // the pane.
    m_box->setSizeConstraint(QLayout::SetNoConstraint);
    m_primary = new QWidget;
    m_primaryLayout = new QHBoxLayout(m_primary);
    m_secondary = new QWidget;
    m_secondaryLayout = new QHBoxLayout(m_secondary);
    for (QHBoxLayout* group : {m_primaryLayout, m_secondaryLayout}) {
        group->setContentsMargins(0, 0, 0, 0);
        group->setSpacing(kSpacing);
        // On two lines each group keeps to the leading edge.
        group->setAlignment(Qt::AlignLeft);
    }
    m_box->addWidget(m_primary);
    // Flexible space of at least 8 points between the groups on one line, 8 points between lines.
    m_gap = new QSpacerItem(kSpacing, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_box->addItem(m_gap);
    m_box->addWidget(m_secondary);
}

bool ExpenseActionRow::isWrapped() const { return m_box->direction() == QBoxLayout::TopToBottom; }

QSize ExpenseActionRow::minimumSizeHint() const {
    const QSize primary = m_primary->minimumSizeHint();
    const QSize secondary = m_secondary->minimumSizeHint();
    return {std::max(primary.width(), secondary.width()), std::max(primary.height(), secondary.height())};
}

void ExpenseActionRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void ExpenseActionRow::arrange(int width) {
    const int oneLine = m_primary->sizeHint().width() + kSpacing + m_secondary->sizeHint().width();
    const QBoxLayout::Direction direction = width >= oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (direction == m_box->direction())
        return;
    m_box->setDirection(direction);
    if (direction == QBoxLayout::LeftToRight)
        m_gap->changeSize(kSpacing, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    else
        m_gap->changeSize(0, kSpacing, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_box->invalidate();
    updateGeometry();
}

} // namespace quillfen
