#pragma once

// What the wheel tests share: turning the wheel over a control as a mouse does, and the checks
// that a turn over an unfocused control inside a scrolling page scrolls the page and leaves the
// control as it was.

#include "Views/Common/WheelPolicy.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace quillfen::wheeltest {

// One notch of the wheel (down when `steps` is negative) over the middle of `control`, delivered
// as a mouse's is: to the widget the pointer is over there (a spin box's text, a picker's face),
// and on to the widgets around it, innermost first, until one takes it.
inline void turnWheel(QWidget& control, int steps = -1) {
    const QPoint middle = control.rect().center();
    QWidget* under = control.childAt(middle);
    const QPointF global = control.mapToGlobal(QPointF(middle));
    for (QWidget* at = under ? under : &control; at; at = at->parentWidget()) {
        QWheelEvent wheel(at->mapFromGlobal(global), global, QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(at, &wheel);
        if (wheel.isAccepted() || at->isWindow())
            break;
    }
    // A choice is handed on from the event loop.
    QCoreApplication::processEvents();
}

// What a control shows, to compare before and after a turn.
inline QString shownValue(const QWidget& control) {
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(&control))
        return QString::number(slider->value());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        return spin->text();
    if (const auto* picker = qobject_cast<const QComboBox*>(&control))
        return QString::number(picker->currentIndex()) + u':' + picker->currentText();
    if (const auto* field = qobject_cast<const QLineEdit*>(&control))
        return field->text();
    return {};
}

// The controls the wheel turns that `page` shows (sliders, spin boxes, pickers), in tree order.
inline std::vector<QWidget*> wheeledControls(const QWidget& page) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : page.findChildren<QWidget*>())
        if (wheeledControl(widget) == widget && widget->isVisibleTo(&page) && widget->isEnabled())
            controls.push_back(widget);
    return controls;
}

// The scrolling area whose page holds `control`, the innermost one.
inline QAbstractScrollArea* scrollingAreaOf(QWidget& control) {
    for (QWidget* at = control.parentWidget(); at; at = at->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(at); area && area->viewport()->isAncestorOf(&control))
            return area;
    return nullptr;
}

// A turn over `control`, which has no focus, inside a page that scrolls: the control shows what
// it showed, `unchanged` (what the screen figures from it) still holds, and the page moved the
// way the wheel turned.
inline void expectTurnScrollsPage(QWidget& control, const std::function<bool()>& unchanged = {}) {
    SCOPED_TRACE(control.objectName().isEmpty() ? control.metaObject()->className()
                                                : control.objectName().toStdString());
    QAbstractScrollArea* area = scrollingAreaOf(control);
    ASSERT_NE(area, nullptr);
    if (QWidget* focus = QApplication::focusWidget(); focus && (focus == &control || control.isAncestorOf(focus)))
        focus->clearFocus();
    // The control in the middle of the view, with room to scroll on whichever side there is.
    QScrollBar* bar = area->verticalScrollBar();
    const int top = control.mapTo(area->viewport(), QPoint(0, 0)).y();
    bar->setValue(bar->value() + top - std::max(0, (area->viewport()->height() - control.height()) / 2));
    QCoreApplication::processEvents();
    ASSERT_LT(bar->minimum(), bar->maximum()) << "the page must be taller than its room";
    const bool down = bar->value() < bar->maximum();
    const int before = bar->value();
    const QString shown = shownValue(control);
    // The wheel never gives these controls the focus (a spontaneous turn would, by their policy).
    EXPECT_NE(control.focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
    const QPointer<QWidget> kept(&control);
    turnWheel(control, down ? -1 : 1);
    ASSERT_TRUE(kept) << "the turn rebuilt the page";
    EXPECT_EQ(shownValue(control), shown);
    EXPECT_FALSE(control.hasFocus());
    if (down) {
        EXPECT_GT(bar->value(), before);
    } else {
        EXPECT_LT(bar->value(), before);
    }
    if (unchanged) {
        EXPECT_TRUE(unchanged());
    }
}

} // namespace quillfen::wheeltest
