#pragma once

// The checks a person makes of a screen at a small window besides its scroll bars and labels: no
// sideways scrolling, every figure whole in its column, every chart label inside what shows of its
// widget and over no other label, no legend entry shortened, no name in a picker cut without an
// ellipsis, and nothing in a scrolling column running past its right edge.

#include "Views/Common/ChartBuilders.h"
#include "Views/Common/NameDirection.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QChartView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace quillfen::testing {

// A text that names no one: an amount, a share count, a rate or a date, perhaps after a label of
// its own ("Reconciled: $7,750.00"). It holds a digit, and besides digits, signs, separators and
// currency symbols at most a short word (a month, a currency code, "Q1").
inline bool isFigureText(const QString& text) {
    const qsizetype labelEnd = text.indexOf(QStringLiteral(": "));
    const QStringView figure = labelEnd < 0 ? QStringView(text) : QStringView(text).mid(labelEnd + 2);
    int digits = 0;
    int letters = 0;
    for (const QChar c : figure) {
        if (c.isDigit())
            ++digits;
        else if (c.isLetter())
            ++letters;
    }
    return digits > 0 && letters <= 4;
}

// Shown as the user sees it: visible, and not a window of its own.
inline bool isShownOnScreen(const QWidget& w) { return w.isVisible() && !w.isWindow(); }

// The room a cell `width` wide gives its text: less the margins the item view keeps at its sides,
// and less its icon where it shows one.
inline int textRoom(const QAbstractItemView& view, const QModelIndex& index, int width) {
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    int room = width - 2 * margin;
    if (!index.data(Qt::DecorationRole).isNull())
        room -= (view.iconSize().isValid() ? view.iconSize().width()
                                           : view.style()->pixelMetric(QStyle::PM_SmallIconSize)) +
                margin;
    return room;
}

// The width of the widest line of the cell's text in the cell's own font: a cell of two lines (a
// price over its date) shows each on its own.
inline int widestLine(const QAbstractItemView& view, const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view.font());
    int widest = 0;
    for (const QString& line : index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// No scroll area or item view shown under `within` scrolls sideways: none shows its horizontal
// scroll bar, none whose bar is kept hidden holds more than its width (what lies past its edge is
// cut then), and no table or tree has columns wider than its viewport, whatever its bar does.
inline void expectNoSidewaysScroll(const QWidget& within) {
    const auto named = [](const QWidget& w) {
        return std::string(w.metaObject()->className()) + ' ' + w.objectName().toStdString();
    };
    for (QAbstractScrollArea* area : within.findChildren<QAbstractScrollArea*>()) {
        if (!isShownOnScreen(*area))
            continue;
        const QScrollBar* bar = area->horizontalScrollBar();
        EXPECT_FALSE(bar->isVisible()) << "scrolls sideways: " << named(*area);
        EXPECT_FALSE(!bar->isVisible() && bar->maximum() > 0)
            << "holds " << bar->maximum() << " px more than its width behind a hidden scroll bar: " << named(*area);
        const QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(area))
            header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(area))
            header = tree->header();
        if (header) {
            EXPECT_LE(header->length(), area->viewport()->width())
                << "columns wider than the viewport by " << header->length() - area->viewport()->width()
                << " px: " << named(*area);
        }
    }
}

// A label of one line shows its text whole, or, a name giving way, shortened at its end with the
// whole name kept as its "wholeName" and its tool tip; a figure never gives way.
inline void expectLabelWhole(const QLabel& label, const std::string& where) {
    if (label.text().isEmpty() || label.wordWrap())
        return;
    const QString whole = label.property("wholeName").toString();
    if (whole.isEmpty() || label.text() == whole) {
        EXPECT_GE(label.width(), label.sizeHint().width()) << "cut: " << where;
        return;
    }
    EXPECT_FALSE(isFigureText(whole)) << "a figure shortened: " << where;
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)) && whole.startsWith(label.text().chopped(1)))
        << "not the start of the name: \"" << label.text().toStdString() << "\" of " << where;
    EXPECT_FALSE(label.toolTip().isEmpty()) << "no tool tip: " << where;
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width())
        << "cut even shortened: " << where;
}

// A closed picker shows its chosen name whole, or, a name giving way, shortened at its end with an
// ellipsis (its "shownName" says what it shows) and the whole name kept as its tool tip: never a
// name cut mid-letter. A picker being typed in shows what is typed.
inline void expectPickerWhole(const QComboBox& picker, const std::string& where) {
    const QString name = picker.currentText();
    if (name.isEmpty() || picker.hasFocus())
        return;
    // The room the closed picker draws its text in.
    int room = 0;
    if (const QLineEdit* line = picker.lineEdit()) {
        room = line->rect().marginsRemoved(line->textMargins()).width() - 4;
    } else {
        QStyleOptionComboBox option;
        option.initFrom(&picker);
        option.frame = picker.hasFrame();
        option.subControls = QStyle::SC_All;
        room = picker.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &picker).width() - 2;
        if (!picker.itemIcon(picker.currentIndex()).isNull())
            room -= picker.iconSize().width() + 4;
    }
    const QFontMetrics metrics(picker.lineEdit() ? picker.lineEdit()->font() : picker.font());
    if (metrics.horizontalAdvance(name) <= room)
        return;
    const QString shown = picker.property("shownName").toString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)))
        << "cut with no ellipsis: \"" << name.toStdString() << "\" (" << metrics.horizontalAdvance(name) << " px in "
        << room << ") in " << where;
    EXPECT_LE(metrics.horizontalAdvance(shown), room) << "cut even shortened: " << where;
    EXPECT_FALSE(picker.toolTip().isEmpty()) << "no tool tip: " << where;
}

// Every figure in the item views shown under `within` fits its cell: its text, in the cell's font,
// is no wider than the cell less the margins the style keeps at its sides and its icon. Only the
// rows in sight are read, as a person reads them.
inline void expectFiguresFitTheirCells(const QWidget& within) {
    for (QAbstractItemView* view : within.findChildren<QAbstractItemView*>()) {
        if (!isShownOnScreen(*view) || !view->model())
            continue;
        const QAbstractItemModel& model = *view->model();
        const QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(view))
            header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(view))
            header = tree->header();
        const QRect sight = view->viewport()->rect();
        // Only the top level of a tree: its children are figures of the same columns. One
        // failure a column, naming its first elided figure and how many there are.
        std::map<int, std::pair<QString, int>> elided;
        for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
            for (int column = 0; column < model.columnCount(view->rootIndex()); ++column) {
                if (header && header->isSectionHidden(column))
                    continue;
                const QModelIndex index = model.index(row, column, view->rootIndex());
                const QRect cell = view->visualRect(index);
                if (!cell.isValid() || !cell.intersects(sight))
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (!isFigureText(text))
                    continue;
                const int room = textRoom(*view, index, cell.width());
                const int widest = widestLine(*view, index);
                if (widest > room) {
                    auto& [first, count] = elided[column];
                    if (count++ == 0)
                        first = QStringLiteral("\"%1\" (%2 px in %3)").arg(text).arg(widest).arg(room);
                }
            }
        }
        for (const auto& [column, found] : elided)
            ADD_FAILURE() << "figures elided in column " << column << " of " << view->metaObject()->className() << ' '
                          << view->objectName().toStdString() << ": " << found.second << ", the first "
                          << found.first.toStdString();
    }
}

// Every axis label of the charts shown under `within` lies inside its chart's view and over no
// other label of that chart.
inline void expectAxisLabelsClear(const QWidget& within) {
    for (QChartView* view : within.findChildren<QChartView*>()) {
        // The chart draws on its viewport, which covers it whole.
        if (!isShownOnScreen(*view) || view->viewport()->visibleRegion().isEmpty())
            continue;
        const std::vector<ShownAxisLabel> labels = shownAxisLabels(*view);
        const QRectF room = QRectF(view->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        const std::string chart = view->objectName().toStdString();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(room.contains(labels[i].rect))
                << "axis label cut by the chart's edge: \"" << labels[i].text.toStdString() << "\" in " << chart;
            // The text items' boxes carry a pixel of margin that no glyph fills.
            const QRectF ink = labels[i].rect.adjusted(1, 1, -1, -1);
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(ink.intersects(labels[j].rect.adjusted(1, 1, -1, -1)))
                    << "axis labels overlap: \"" << labels[i].text.toStdString() << "\" and \""
                    << labels[j].text.toStdString() << "\" in " << chart;
        }
    }
}

// Nothing shown in a scrolling column under `within` runs past the column's right edge: a card
// wider than its room is cut even where the column never scrolls sideways. Widgets inside item
// views and line edits are laid out by them, and scroll with them.
inline void expectInsideScrollingColumns(const QWidget& within) {
    const auto laidOutByView = [](const QWidget& w, const QWidget& stop) {
        for (const QWidget* p = w.parentWidget(); p && p != &stop; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QLineEdit*>(p) ||
                qobject_cast<const QAbstractScrollArea*>(p))
                return true;
        return false;
    };
    for (QScrollArea* area : within.findChildren<QScrollArea*>()) {
        QWidget* content = area->widget();
        if (!isShownOnScreen(*area) || !content)
            continue;
        const int right = area->viewport()->width();
        const auto pastEdge = [&](const QWidget& w) {
            return w.mapTo(area->viewport(), QPoint(w.width(), 0)).x() - right;
        };
        // Only the outermost widget that runs past: what it holds goes with it.
        for (QWidget* w : content->findChildren<QWidget*>()) {
            if (!isShownOnScreen(*w) || laidOutByView(*w, *content) || pastEdge(*w) <= 0)
                continue;
            if (w->parentWidget() != content && pastEdge(*w->parentWidget()) > 0)
                continue;
            ADD_FAILURE() << "runs past the right edge of " << area->metaObject()->className() << ' '
                          << area->objectName().toStdString() << " by " << pastEdge(*w)
                          << " px: " << w->metaObject()->className() << ' ' << w->objectName().toStdString();
        }
        if (pastEdge(*content) > 0)
            ADD_FAILURE() << "the content of " << area->objectName().toStdString() << " is wider than its room by "
                          << pastEdge(*content) << " px";
    }
}

// The table shows every column without scrolling sideways, and each text of its figure
// columns (those it shows) fits its cell: the width of its widest line in the cell's font is no more than the
// column's width less the margins the item view draws its text within.
inline void expectFiguresWhole(const QTableView& table, const std::vector<int>& figureColumns) {
    SCOPED_TRACE(table.objectName().toStdString());
    EXPECT_FALSE(table.horizontalScrollBar()->isVisible()) << "scrolls sideways";
    const QHeaderView* header = table.horizontalHeader();
    EXPECT_LE(header->length(), table.viewport()->width()) << "the columns are wider than the table";
    const QAbstractItemModel* model = table.model();
    for (const int column : figureColumns) {
        if (table.isColumnHidden(column))
            continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            EXPECT_LE(widestLine(table, index), textRoom(table, index, table.columnWidth(column)))
                << "cut in " << title.toStdString() << ": \"" << index.data().toString().toStdString() << "\"";
        }
    }
}

// Every text the chart draws (axis labels, the legend, the title) lies inside the widget, and
// no legend entry is shortened.
inline void expectChartWhole(const QChartView& view) {
    SCOPED_TRACE(view.objectName().toStdString());
    ASSERT_TRUE(view.isVisible());
    // What shows of the view: its parents may clip it when they are given less than it needs.
    const QRect inside = view.viewport()->visibleRegion().boundingRect();
    int texts = 0;
    for (QGraphicsItem* item : view.scene()->items()) {
        if (!item->isVisible())
            continue;
        QString text;
        if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item))
            text = rich->toPlainText();
        else if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            text = simple->text();
        else
            continue;
        if (text.trimmed().isEmpty())
            continue;
        ++texts;
        const QRect drawn = view.mapFromScene(item->sceneBoundingRect()).boundingRect();
        EXPECT_TRUE(inside.contains(drawn)) << "outside the chart: \"" << text.toStdString() << "\" at " << drawn.y()
                                            << "+" << drawn.height() << " of " << inside.height();
        EXPECT_FALSE(text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026)))
            << "shortened: \"" << text.toStdString() << "\"";
    }
    EXPECT_GT(texts, 0);
}

// The legend names exactly `names`, each whole and wholly in view.
inline void expectLegendWhole(const QWidget& legend, const QStringList& names) {
    QStringList shown;
    for (const QLabel* label : legend.findChildren<QLabel*>(QStringLiteral("chartLegendName"))) {
        shown << label->text();
        EXPECT_GE(label->width(), label->sizeHint().width()) << "cut: " << label->text().toStdString();
        EXPECT_EQ(label->visibleRegion().boundingRect(), label->rect()) << "hidden: " << label->text().toStdString();
    }
    EXPECT_EQ(shown, names);
}

// Every label and button shown under `within` (outside item views and tab bars) lies wholly inside
// it, side to side, and shows its text whole, or a name shortened as expectLabelWhole allows; a
// button's text gives way only at its end, the whole kept as its accessible name and tool tip.
inline void expectLabelsAndButtonsWhole(const QWidget& within, const std::string& where) {
    const auto laidOutByView = [&](const QWidget& w) {
        for (const QWidget* p = w.parentWidget(); p && p != &within; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QLineEdit*>(p) ||
                qobject_cast<const QTabBar*>(p))
                return true;
        return false;
    };
    for (QWidget* w : within.findChildren<QWidget*>()) {
        if (!isShownOnScreen(*w) || laidOutByView(*w))
            continue;
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!label && !button)
            continue;
        const std::string named = where + ": " + w->metaObject()->className() + ' ' + w->objectName().toStdString() +
                                  " \"" + (label ? label->text() : button->text()).toStdString() + '"';
        const int left = w->mapTo(&within, QPoint(0, 0)).x();
        EXPECT_GE(left, 0) << "off to the left: " << named;
        EXPECT_LE(left + w->width(), within.width()) << "off to the right: " << named;
        if (label) {
            expectLabelWhole(*label, named);
            continue;
        }
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        const QString text = withoutIsolates(QString(button->text()).remove(QLatin1Char('&')));
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(text) + icon + 8) << "cut: " << named;
        // A name shortened on a button (a command's own "…" is no shortening).
        if (const QString whole = button->accessibleName(); !whole.isEmpty() && whole != text) {
            EXPECT_TRUE(text.endsWith(QChar(0x2026)) && whole.startsWith(text.chopped(1)) &&
                        !button->toolTip().isEmpty())
                << "not the start of its name, or no tool tip: " << named;
        }
    }
}

} // namespace quillfen::testing
