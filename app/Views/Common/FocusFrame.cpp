/*
 * Draws a focus ring as a child widget laid over its owner, for widgets picked by
 * showsNoFocusOfItsOwn. A filter reacts to focus and resize events and shows the ring only when
 * the focus came by keyboard. The ring is looked up by object name among the owner's children, so
 * no table of frames is kept, and it is created the first time it has to be shown.
 */
#include "Views/Common/FocusFrame.h"

#include "Views/Common/ApplicationWidgetFilter.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace quillfen {

namespace {

constexpr const char* kFrameName = "focusFrame";

class FocusFrame final : public QWidget {
public:
    explicit FocusFrame(QWidget& owner) : QWidget(&owner) {
        setObjectName(QLatin1String(kFrameName));
        // The ring covers the whole owner, so clicks have to pass through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its line; moving the line in by 1 keeps the full stroke
        // inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

QWidget* frameOf(QWidget& owner) {
    // Direct children only, or a container could pick up the ring of a widget inside it.
    return owner.findChild<QWidget*>(QLatin1String(kFrameName), Qt::FindDirectChildrenOnly);
}

bool showsNoFocusOfItsOwn(const QWidget& widget) {
    if (qobject_cast<const QGraphicsView*>(&widget))
        return true;
    if (const auto* push = qobject_cast<const QPushButton*>(&widget); push && (push->isFlat() || push->isDefault()))
        return true;
    return qobject_cast<const QAbstractButton*>(&widget) && widget.style()->inherits("QStyleSheetStyle");
}

// Tab, Backtab and shortcuts count outright. Returning to a window or from a pop-up says nothing
// about the device, so the window's own record decides; a mouse click falls to the default and
// shows no ring.
bool cameByKeyboard(const QWidget& widget, Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // Back to a window, or from a menu, where the keyboard had moved the focus.
        return widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
    default:
        return false;
    }
}

class KeyboardFocusFilter final : public ApplicationWidgetFilter {
public:
    using ApplicationWidgetFilter::ApplicationWidgetFilter;

protected:
    bool filterWidget(QWidget* widget, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (showsNoFocusOfItsOwn(*widget))
                showFocusFrame(*widget, cameByKeyboard(*widget, static_cast<QFocusEvent*>(event)->reason()));
            break;
        case QEvent::FocusOut:
            if (showsNoFocusOfItsOwn(*widget))
                showFocusFrame(*widget, false);
            break;
        case QEvent::Resize:
            if (showsNoFocusOfItsOwn(*widget))
                fitFocusFrame(*widget);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void showFocusFrame(QWidget& owner, bool shown) {
    QWidget* frame = frameOf(owner);
    if (!frame) {
        // Hiding a ring that was never made must not create one.
        if (!shown)
            return;
        frame = new FocusFrame(owner);
    }
    frame->setGeometry(owner.rect());
    frame->setVisible(shown);
    // Lifts the ring above children added to the owner since it was made.
    if (shown)
        frame->raise();
}

void fitFocusFrame(QWidget& owner) {
    if (QWidget* frame = frameOf(owner))
        frame->setGeometry(owner.rect());
}

void installKeyboardFocusFrames() { ApplicationWidgetFilter::installOnce<KeyboardFocusFilter>(); }

} // namespace quillfen
