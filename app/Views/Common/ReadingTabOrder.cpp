#include "Views/Common/ReadingTabOrder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <tuple>

namespace quillfen {

namespace {

// A widget Tab stops at as a whole: one that takes the focus itself, or hands it to a part of
// its own (a tab widget to its tab bar). A spin box's or an editable picker's line hands it to
// its owner and is no stop of its own.
bool stopsTab(const QWidget& widget) {
    if (!(widget.focusPolicy() & Qt::TabFocus))
        return false;
    const QWidget* proxy = widget.focusProxy();
    return !proxy || widget.isAncestorOf(proxy);
}

void collect(const QLayout& layout, std::vector<QWidget*>& into);

void collect(QWidget& widget, std::vector<QWidget*>& into) {
    const bool stop = stopsTab(widget);
    if (stop)
        into.push_back(&widget);
    if (const QLayout* own = widget.layout()) {
        collect(*own, into);
        return;
    }
    if (stop)
        return;
    // A holder that places its children itself: they keep the order they have among themselves.
    for (QWidget* next = widget.nextInFocusChain(); next && next != &widget && widget.isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (!stopsTab(*next))
            continue;
        bool insideStop = false;
        for (QWidget* above = next->parentWidget(); above && above != &widget; above = above->parentWidget())
            insideStop = insideStop || stopsTab(*above);
        if (!insideStop)
            into.push_back(next);
    }
}

void collect(QLayoutItem& item, std::vector<QWidget*>& into) {
    if (QWidget* widget = item.widget())
        collect(*widget, into);
    else if (const QLayout* inner = item.layout())
        collect(*inner, into);
}

void collect(const QLayout& layout, std::vector<QWidget*>& into) {
    if (const auto* grid = qobject_cast<const QGridLayout*>(&layout)) {
        struct Placed {
            int row;
            int column;
            int index;
        };
        std::vector<Placed> placed;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            placed.push_back({row, column, i});
        }
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return std::tie(a.row, a.column, a.index) < std::tie(b.row, b.column, b.index);
        });
        for (const Placed& at : placed)
            collect(*grid->itemAt(at.index), into);
        return;
    }
    if (const auto* form = qobject_cast<const QFormLayout*>(&layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            for (const QFormLayout::ItemRole role :
                 {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                if (QLayoutItem* item = form->itemAt(row, role))
                    collect(*item, into);
        return;
    }
    const auto* box = qobject_cast<const QBoxLayout*>(&layout);
    const bool backwards =
        box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop);
    const int count = layout.count();
    for (int i = 0; i < count; ++i)
        if (QLayoutItem* item = layout.itemAt(backwards ? count - 1 - i : i))
            collect(*item, into);
}

// Where each widget of the window stands in its tab chain.
QHash<const QWidget*, int> chainPositions(QWidget& window) {
    QHash<const QWidget*, int> positions;
    int at = 0;
    positions.insert(&window, at++);
    for (QWidget* w = window.nextInFocusChain(); w && w != &window && !positions.contains(w);
         w = w->nextInFocusChain())
        positions.insert(w, at++);
    return positions;
}

} // namespace

std::vector<QWidget*> readingOrder(const QLayout& layout) {
    std::vector<QWidget*> order;
    collect(layout, order);
    // A widget reached twice (a layout's widget placed in it again) keeps its first place.
    std::vector<QWidget*> unique;
    unique.reserve(order.size());
    for (QWidget* w : order)
        if (std::find(unique.begin(), unique.end(), w) == unique.end())
            unique.push_back(w);
    return unique;
}

void followReadingOrder(QWidget& root) {
    QWidget* window = root.window();
    QHash<const QWidget*, int> positions;
    for (const QGridLayout* grid : root.findChildren<QGridLayout*>()) {
        const QWidget* owner = grid->parentWidget();
        // A grid of a window above this one (a dialog opened from the sheet) is that window's.
        if (!owner || owner->window() != window)
            continue;
        const std::vector<QWidget*> order = readingOrder(*grid);
        if (order.size() < 2)
            continue;
        if (positions.isEmpty())
            positions = chainPositions(*window);
        bool inOrder = true;
        for (std::size_t i = 1; i < order.size() && inOrder; ++i)
            inOrder = positions.value(order[i - 1], -1) < positions.value(order[i], -1);
        if (inOrder)
            continue;
        // The fields start where the earliest of them stood: after the last stop before it that
        // is none of them.
        QWidget* earliest = *std::min_element(order.begin(), order.end(), [&](const QWidget* a, const QWidget* b) {
            return positions.value(a, -1) < positions.value(b, -1);
        });
        const auto isField = [&](const QWidget* w) {
            return std::any_of(order.begin(), order.end(),
                               [w](const QWidget* field) { return field == w || field->isAncestorOf(w); });
        };
        QWidget* anchor = nullptr;
        for (QWidget* w = earliest->previousInFocusChain(); w && w != earliest; w = w->previousInFocusChain()) {
            if (w == window)
                break;
            if (stopsTab(*w) && !isField(w)) {
                anchor = w;
                break;
            }
        }
        if (anchor)
            QWidget::setTabOrder(anchor, order.front());
        for (std::size_t i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
        positions.clear();
    }
}

} // namespace quillfen
