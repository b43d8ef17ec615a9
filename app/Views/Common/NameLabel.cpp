#include "Views/Common/NameLabel.h"

#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameDirection.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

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

QSize NameLabel::sizeShowing(const QString& shown) const {
    const QMargins margins = contentsMargins();
    // A line's advance is rounded; the text is laid out in fractions of a pixel.
    return {fontMetrics().horizontalAdvance(shown) + margins.left() + margins.right() +
                2 * (margin() + frameWidth()) + 1,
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

// The whole name until a layout has given the label its width. The ellipsis is placed in
// fractions of a pixel and the line's advance is rounded: a shortened name that would run a pixel
// past the room is shortened further.
void NameLabel::showFitting() {
    QString fitting = m_name;
    if (testAttribute(Qt::WA_Resized)) {
        const int room = std::max(0, contentsRect().width() - 2 * margin());
        fitting = fontMetrics().elidedText(m_name, Qt::ElideRight, room);
        for (int less = room - 1; less > 0 && fitting != m_name && fontMetrics().horizontalAdvance(fitting) > room;
             --less)
            fitting = fontMetrics().elidedText(m_name, Qt::ElideRight, less);
    }
    if (fitting != text())
        setText(fitting);
}

} // namespace quillfen
