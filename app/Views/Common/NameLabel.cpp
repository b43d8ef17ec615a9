#include "Views/Common/NameLabel.h"

#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameDirection.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace quillfen {

NameLabel::NameLabel(const QString& name, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    alignToLeadingEdge();
    setName(name);
}

// A label lays its text out in the text's own direction, and would also align a name written right
// to left by it (to the right, here); a name starts where the layout's names start.
void NameLabel::alignToLeadingEdge() { setAlignment(leadingEdge(*this, alignment())); }

void NameLabel::setName(const QString& name) {
    m_name = name;
    // The whole name, for whoever reads the label rather than looks at it.
    setProperty("wholeName", name);
    setToolTip(plainToolTip(name));
    setAccessibleName(name);
    updateGeometry();
    showFitting();
}

// The width a line of text takes as it is drawn: its advance in fractions of a pixel, whole.
int NameLabel::drawnWidth(const QString& shown) const {
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(shown)));
}

// The label's own indent before its text: what is set, or, with none set, half an "x" less the
// margin on a framed label (a badge's style sheet frames it), on the side its text is aligned to.
int NameLabel::indentRoom() const {
    int indent = this->indent();
    if (indent < 0)
        indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin() : 0;
    return indent > 0 && (alignment() & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0;
}

// What the frame, the margin and the indent leave the text of the label's present width.
int NameLabel::textRoom() const { return std::max(0, contentsRect().width() - 2 * margin() - indentRoom()); }

// The contents margins hold the frame already (a frame is laid out as margins); the text is drawn
// after the indent.
QSize NameLabel::sizeShowing(const QString& shown) const {
    const QMargins margins = contentsMargins();
    return {drawnWidth(shown) + margins.left() + margins.right() + 2 * margin() + indentRoom(),
            QLabel::sizeHint().height()};
}

QSize NameLabel::sizeHint() const { return sizeShowing(m_name); }

// A few letters and the ellipsis.
QSize NameLabel::minimumSizeHint() const {
    const QString least = m_name.size() > 4 ? m_name.left(4) + QChar(0x2026) : m_name;
    return sizeShowing(least);
}

void NameLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitting();
}

void NameLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        showFitting();
    }
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToLeadingEdge();
}

// The whole name until a layout has given the label its width, and whenever that width holds the
// label's size hint; a shortened name keeps to the same room, so a label narrower than its hint
// never shows the whole name cut at its edge.
void NameLabel::showFitting() {
    QString fitting = m_name;
    if (testAttribute(Qt::WA_Resized)) {
        const int room = textRoom();
        if (drawnWidth(m_name) > room) {
            fitting = fontMetrics().elidedText(m_name, Qt::ElideRight, room);
            for (int less = room - 1; less > 0 && drawnWidth(fitting) > room; --less)
                fitting = fontMetrics().elidedText(m_name, Qt::ElideRight, less);
        }
    }
    if (fitting != text())
        setText(fitting);
}

} // namespace quillfen
