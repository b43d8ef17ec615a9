/*
 * Steers wheel turns away from value controls that lack the focus and into the scrolling areas
 * around them. When a control is polished, the filter takes away the wheel's power to focus it.
 * Later, wheeledControl climbs from the widget under a wheel event to the control it belongs to;
 * if that control is unfocused and lies in a scrolling page, copies of the event go to the
 * viewports around it, innermost first, until one accepts.
 */
#include "Views/Common/WheelPolicy.h"

#include "Views/Common/ApplicationWidgetFilter.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace quillfen {

namespace {

bool turnsWithWheel(const QWidget* widget) {
    // A scroll bar is what the wheel is meant for.
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget);
}

bool holdsFocus(const QWidget& control) {
    const QWidget* focus = QApplication::focusWidget();
    // The focus may rest on a child widget of the control, so a focused descendant counts as well.
    return focus && (focus == &control || control.isAncestorOf(focus));
}

// The scrolling areas around `control` whose page holds it, innermost first.
std::vector<QAbstractScrollArea*> scrollingAreasAround(QWidget& control) {
    std::vector<QAbstractScrollArea*> areas;
    // The test is against the viewport, not the area: a widget beside the viewport, such as a
    // corner widget, does not move with the page and gets no entry.
    for (QWidget* at = control.parentWidget(); at && !at->isWindow(); at = at->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(at); area && area->viewport()->isAncestorOf(&control))
            areas.push_back(area);
    return areas;
}

class WheelPolicyFilter final : public ApplicationWidgetFilter {
public:
    using ApplicationWidgetFilter::ApplicationWidgetFilter;

protected:
    bool filterWidget(QWidget* widget, QEvent* event) override {
        // WheelFocus contains the bits of StrongFocus, so a bare & would be nonzero for both;
        // comparing with the whole mask matches only policies that include the wheel.
        if (event->type() == QEvent::Polish) {
            // The wheel would give the control the focus before anyone could look at it.
            if (turnsWithWheel(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        QWidget* control = wheeledControl(widget);
        if (!control || holdsFocus(*control))
            return false;
        const std::vector<QAbstractScrollArea*> areas = scrollingAreasAround(*control);
        if (areas.empty())
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        for (QAbstractScrollArea* area : areas) {
            QWidget* viewport = area->viewport();
            const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
            QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                               wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                               wheel->pointingDevice());
            passed.setTimestamp(wheel->timestamp());
            // Qt events start out accepted; cleared here so that the check after sending reflects
            // what the receiver did.
            passed.setAccepted(false);
            // The copy meets this filter again, but wheeledControl stops at the viewport's own
            // scroll area and returns null, so it is delivered without a loop.
            QCoreApplication::sendEvent(viewport, &passed);
            // An area already at its end leaves the turn to the one around it.
            if (passed.isAccepted())
                break;
        }
        // Taken here either way: the control does not turn.
        event->accept();
        return true;
    }
};

} // namespace

QWidget* wheeledControl(QWidget* widget) {
    // The control test comes before the stop test at each level. A spin box's inner line edit
    // climbs to the spin box, while a label on a page climbs to the scroll area and yields null.
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        if (turnsWithWheel(at))
            return at;
        if (at->isWindow() || qobject_cast<QAbstractScrollArea*>(at) || qobject_cast<QScrollBar*>(at))
            return nullptr;
    }
    return nullptr;
}

void installWheelPolicy() { ApplicationWidgetFilter::installOnce<WheelPolicyFilter>(); }

} // namespace quillfen
