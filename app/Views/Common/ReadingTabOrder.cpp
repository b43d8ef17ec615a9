#include "Views/Common/ReadingTabOrder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QScrollArea>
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
    // A scrolling page is read as its own layout places it.
    if (auto* area = qobject_cast<QScrollArea*>(&widget); area && area->widget()) {
        collect(*area->widget(), into);
        return;
    }
    // A holder that places its children itself: they keep the order they have among themselves,
    // wherever in the window's chain the later of them were put.
    for (QWidget* next = widget.nextInFocusChain(); next && next != &widget; next = next->nextInFocusChain()) {
        if (!widget.isAncestorOf(next) || !stopsTab(*next))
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

bool standsInOrder(const std::vector<QWidget*>& order, const QHash<const QWidget*, int>& positions) {
    for (std::size_t i = 1; i < order.size(); ++i)
        if (positions.value(order[i - 1], -1) >= positions.value(order[i], -1))
            return false;
    return true;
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
        if (standsInOrder(order, positions))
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

void followLayoutOrder(QWidget& window) {
    const QLayout* layout = window.layout();
    if (!layout)
        return;
    const std::vector<QWidget*> order = readingOrder(*layout);
    if (order.size() < 2)
        return;
    QHash<const QWidget*, int> positions = chainPositions(window);
    if (standsInOrder(order, positions))
        return;
    // From the last stop back, each goes just before the one that follows it. Moved this way, a
    // stop never passes a holder that hands the focus on to its own children (a button box to its
    // first button), which Tab would reach between the last stop and the first.
    for (std::size_t i = order.size() - 1; i-- > 0;) {
        QWidget* stop = order[i];
        QWidget* next = order[i + 1];
        if (positions.value(stop, -1) < positions.value(next, -1) || stop->isAncestorOf(next) ||
            next->isAncestorOf(stop))
            continue;
        QWidget* before = next->previousInFocusChain();
        while (before && before != &window &&
               (before->focusPolicy() == Qt::NoFocus || before == stop || stop->isAncestorOf(before)))
            before = before->previousInFocusChain();
        if (before && before != &window)
            QWidget::setTabOrder(before, stop);
        else
            QWidget::setTabOrder(stop, next);
        positions = chainPositions(window);
    }
}

} // namespace quillfen
