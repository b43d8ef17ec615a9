#pragma once

// The checks a person makes of a table or a chart on a screen at any size: no sideways scrolling,
// every figure whole in its column, every chart label inside what shows of its widget, and no
// legend entry shortened.

#include <QAbstractItemModel>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

#include <vector>

namespace quillfen::testing {

// The table shows every column without scrolling sideways, and each text of its figure
// columns (those it shows) fits its cell: the width of its widest line in the cell's font is no more than the
// column's width less the margins the item view draws its text within.
inline void expectFiguresWhole(const QTableView& table, const std::vector<int>& figureColumns) {
    SCOPED_TRACE(table.objectName().toStdString());
    EXPECT_FALSE(table.horizontalScrollBar()->isVisible()) << "scrolls sideways";
    const QHeaderView* header = table.horizontalHeader();
    EXPECT_LE(header->length(), table.viewport()->width()) << "the columns are wider than the table";
    const int margins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    const QAbstractItemModel* model = table.model();
    for (const int column : figureColumns) {
        if (table.isColumnHidden(column))
            continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const int room = table.columnWidth(column) - margins;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table.font());
            for (const QString& line : index.data(Qt::DisplayRole).toString().split(u'\n'))
                EXPECT_LE(metrics.horizontalAdvance(line), room)
                    << "cut in " << title.toStdString() << ": \"" << line.toStdString() << "\"";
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

} // namespace quillfen::testing
