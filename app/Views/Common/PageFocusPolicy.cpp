#include "Views/Common/PageFocusPolicy.h"

#include "Views/Common/ApplicationWidgetFilter.h"
#include "Views/Common/FocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>

namespace quillfen {

namespace {

// Marks an area whose Tab stop this policy decides: one that was a Tab stop when first shown.
constexpr const char* kDecided = "quillfenPageFocus";

bool decided(const QWidget& widget) { return widget.property(kDecided).toBool(); }

// Whether Tab can stop somewhere on the area's page, the area itself aside. An inner area that is
// still a stop after its own page was looked at counts as one.
bool pageHoldsStop(const QScrollArea& area) {
    const QWidget* page = area.widget();
    if (!page)
        return false;
    const auto stops = [&](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(&area) &&
               !w->focusProxy();
    };
    if (stops(page))
        return true;
    const QList<QWidget*> inside = page->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), stops);
}

int depthOf(const QWidget* widget) {
    int depth = 0;
    for (; widget; widget = widget->parentWidget())
        ++depth;
    return depth;
}

void decide(QScrollArea& area) { area.setFocusPolicy(pageHoldsStop(area) ? Qt::NoFocus : Qt::StrongFocus); }

// The areas of a window, the innermost first, so that an outer page sees what its inner areas
// became.
void decideWithin(QWidget& window) {
    QList<QScrollArea*> areas = window.findChildren<QScrollArea*>();
    areas.erase(std::remove_if(areas.begin(), areas.end(), [](const QScrollArea* a) { return !decided(*a); }),
                areas.end());
    std::stable_sort(areas.begin(), areas.end(),
                     [](const QWidget* a, const QWidget* b) { return depthOf(a) > depthOf(b); });
    for (QScrollArea* area : areas)
        decide(*area);
}

class PageFocusFilter final : public ApplicationWidgetFilter {
public:
    using ApplicationWidgetFilter::ApplicationWidgetFilter;

protected:
    bool filterWidget(QWidget* widget, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Polish:
            if (auto* area = qobject_cast<QScrollArea*>(widget);
                area && !decided(*area) && (area->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
                area->setProperty(kDecided, true);
                decide(*area);
            }
            break;
        case QEvent::Show:
            if (auto* area = qobject_cast<QScrollArea*>(widget); area && decided(*area))
                decide(*area);
            break;
        case QEvent::KeyPress: {
            // Decided again as Tab is pressed, on the page as it stands: its fields come and go,
            // and are enabled and disabled, after the area is shown.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && widget == QApplication::focusWidget())
                decideWithin(*widget->window());
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (auto* area = qobject_cast<QScrollArea*>(widget); area && decided(*area))
                showFocusFrame(*area, event->type() == QEvent::FocusIn);
            break;
        case QEvent::Resize:
            if (auto* area = qobject_cast<QScrollArea*>(widget))
                fitFocusFrame(*area);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void installPageFocusPolicy() { ApplicationWidgetFilter::installOnce<PageFocusFilter>(); }

} // namespace quillfen
