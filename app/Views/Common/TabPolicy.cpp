#include "Views/Common/TabPolicy.h"

#include "Views/Common/ApplicationWidgetFilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

namespace quillfen {

namespace {

// Set on a toolbar whose buttons stay out of the chain.
constexpr const char* kOutOfTabChain = "quillfenOutOfTabChain";

// A button box hands the focus to the first button it lays out, even one hidden since (a sheet's
// "Finish with Adjustment…" once the difference is zero): Tab would stop at the box, give the
// hidden button nothing and stay where it was. The box hands it to its first shown button instead.
void handFocusToShownButtons(QWidget& window) {
    for (QDialogButtonBox* box : window.findChildren<QDialogButtonBox*>()) {
        QWidget* proxy = box->focusProxy();
        if (!proxy || proxy->isVisibleTo(box) || box->window() != &window || !box->layout())
            continue;
        QWidget* shown = nullptr;
        for (int i = 0; i < box->layout()->count() && !shown; ++i)
            if (QWidget* button = box->layout()->itemAt(i)->widget(); button && button->isVisibleTo(box))
                shown = button;
        box->setFocusProxy(shown);
    }
}

class TabPolicyFilter final : public ApplicationWidgetFilter {
public:
    using ApplicationWidgetFilter::ApplicationWidgetFilter;

protected:
    bool filterWidget(QWidget* widget, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && widget == QApplication::focusWidget())
                handFocusToShownButtons(*widget->window());
            return false;
        }
        // Polished once, when first shown: after the toolbar made its button and the screen made
        // its table, before any key reaches them.
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            view->setTabKeyNavigation(false);
        } else if (auto* button = qobject_cast<QToolButton*>(widget)) {
            const auto* toolbar = qobject_cast<const QToolBar*>(button->parentWidget());
            if (toolbar && !toolbar->property(kOutOfTabChain).toBool() && button->focusPolicy() == Qt::NoFocus)
                button->setFocusPolicy(Qt::TabFocus);
        }
        return false;
    }
};

} // namespace

void installTabPolicy() { ApplicationWidgetFilter::installOnce<TabPolicyFilter>(); }

void keepOutOfTabChain(QToolBar& toolbar) { toolbar.setProperty(kOutOfTabChain, true); }

} // namespace quillfen
