/*
 * Lays two widgets along one box layout and switches that layout between a row and a column as the
 * width changes. The constructor builds the row once; after that each resize goes through
 * arrange(), which compares the new width with what both parts need and turns the layout only when
 * the answer differs from its current direction. The layout's own direction is the state, so
 * isStacked() reads it back instead of keeping a flag.
 */
#include "Views/Common/SideBySide.h"

#include <QBoxLayout>
#include <QFrame>
#include <QResizeEvent>

#include <algorithm>

namespace quillfen {

SideBySide::SideBySide(QWidget* first, QWidget* second, Options options, QWidget* parent)
    : QWidget(parent), m_first(first), m_second(second), m_spacing(options.spacing),
      m_besideAlignment(options.besideAlignment), m_secondMayNarrow(options.secondMayNarrow) {
    m_box = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(m_spacing);
    // Narrower than both side by side is allowed: the parts stack then, rather than widen the page.
    m_box->setSizeConstraint(QLayout::SetNoConstraint);
    m_box->addWidget(first, options.firstTakesRoom ? 1 : 0);
    if (options.divided) {
        m_rule = new QFrame(this);
        m_rule->setFrameShape(QFrame::VLine);
        m_rule->setFrameShadow(QFrame::Sunken);
        m_box->addWidget(m_rule);
    }
    m_box->addWidget(second, 0, m_besideAlignment);
    if (!options.firstTakesRoom)
        m_box->addStretch(1);
}

bool SideBySide::isStacked() const { return m_box->direction() == QBoxLayout::TopToBottom; }

// The width is that of the wider part, not the sum: with minimums of 200 and 150 it is 200, so a
// parent can shrink the widget far enough to make it stack. The height follows the current
// direction.
QSize SideBySide::minimumSizeHint() const {
    const int width = std::max(m_first->minimumSizeHint().width(), m_second->minimumSizeHint().width());
    return {width, m_box->minimumSize().height()};
}

void SideBySide::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void SideBySide::arrange(int width) {
    // The rule counts even while it is hidden, so the switching width is the same in both
    // directions. With hints of 300 and 200, spacing 16 and no rule, 516 stands side by side and
    // 515 stacks.
    const int rule = m_rule ? m_rule->sizeHint().width() + m_spacing : 0;
    const int second = m_secondMayNarrow ? m_second->minimumSizeHint().width() : m_second->sizeHint().width();
    const int sideBySide = m_first->sizeHint().width() + m_spacing + rule + second;
    const QBoxLayout::Direction direction = width >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (direction == m_box->direction())
        return;
    m_box->setDirection(direction);
    const bool stacked = direction == QBoxLayout::TopToBottom;
    if (m_rule)
        m_rule->setVisible(!stacked);
    m_box->setAlignment(m_second, stacked ? Qt::AlignLeft : m_besideAlignment);
    m_box->invalidate();
    // Turning the layout changes the least height, so the parent layout has to ask again. If that
    // resizes this widget at the same width, the early return above ends the round.
    updateGeometry();
}

} // namespace quillfen
