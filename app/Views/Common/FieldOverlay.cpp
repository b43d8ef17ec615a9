#include "Views/Common/FieldOverlay.h"

#include <QEvent>
#include <QLayout>
#include <QWindow>

namespace quillfen {

namespace {

// The room between the field and the list, as between the field and a row below it.
constexpr int kGap = 4;

} // namespace

FieldOverlay::FieldOverlay(QWidget& field, QWidget& host) : QFrame(&host), m_field(field), m_host(host) {
    setFocusPolicy(Qt::NoFocus);
    // A press on the list leaves the caret in the field: the search for a widget to take the focus
    // from a click stops at the one that has it.
    setFocusProxy(&m_field);
    setAutoFillBackground(true);
    hide();
    // The field moves within the form when any widget between it and the host does.
    for (QWidget* widget = &m_field; widget && widget != &m_host; widget = widget->parentWidget())
        widget->installEventFilter(this);
}

bool FieldOverlay::event(QEvent* event) {
    const bool handled = QFrame::event(event);
    // Rows came or went: the list keeps its place and takes the height they need.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        place();
    return handled;
}

bool FieldOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::MouseMove && !m_takesPointer)
            setTakesPointer(true);
        return false;
    }
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void FieldOverlay::showEvent(QShowEvent* event) {
    place();
    // Whatever the pointer rests on now, it was aimed at before the list was there.
    setTakesPointer(false);
    m_window = window()->windowHandle();
    if (m_window)
        m_window->installEventFilter(this);
    QFrame::showEvent(event);
}

void FieldOverlay::hideEvent(QHideEvent* event) {
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    QFrame::hideEvent(event);
}

void FieldOverlay::refit() {
    if (isVisible())
        place();
}

void FieldOverlay::place() {
    if (layout())
        layout()->activate();
    const QPoint below = m_field.mapTo(&m_host, QPoint(0, m_field.height() + kGap));
    setGeometry(below.x(), below.y(), m_field.width(), sizeHint().height());
    raise();
}

void FieldOverlay::setTakesPointer(bool takes) {
    m_takesPointer = takes;
    setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

} // namespace quillfen
