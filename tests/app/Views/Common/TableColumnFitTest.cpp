#include "Views/Common/TableColumnFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace quillfen;

// A table of a name and two figures, the widest figure of each column in a row of its own.
class TableColumnFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("#"), QStringLiteral("Balance")});
        addRow(QStringLiteral("Northside Community Grocery Cooperative"), QStringLiteral("1"), QStringLiteral("$5.00"));
        addRow(QStringLiteral("Metro"), QStringLiteral("12"), QStringLiteral("$1,234,567.89\n$2.00"));
        addRow(QStringLiteral("Water & Power"), QStringLiteral("360"), QStringLiteral("-$20.00"));
        table.setModel(&model);
        table.verticalHeader()->hide();
    }

    void addRow(const QString& name, const QString& number, const QString& balance) {
        model.appendRow({new QStandardItem(name), new QStandardItem(number), new QStandardItem(balance)});
    }

    // Shows the table at a width once its scroll bars have settled (the view lays its rows out
    // on a timer, and a scroll bar that goes gives the viewport its room back).
    void showAt(int width) {
        table.resize(width, 200);
        table.show();
        (void)QTest::qWaitFor([&] {
            return table.horizontalHeader()->length() == table.viewport()->width() ||
                   table.horizontalScrollBar()->isVisible();
        });
    }

    // The room the view draws a cell's text in.
    [[nodiscard]] int textRoom(int column) const {
        return table.columnWidth(column) -
               2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    }
    [[nodiscard]] int advance(const QString& text) const { return QFontMetrics(table.font()).horizontalAdvance(text); }

    QStandardItemModel model;
    QTableView table;
};

TEST_F(TableColumnFitTest, FiguresTakeTheirWidestTextAndTheNameTheRest) {
    fitColumnsToTexts(&table, {.nameColumns = {0}});
    for (const int width : {900, 300}) {
        SCOPED_TRACE(width);
        showAt(width);
        // Each line of a figure fits its column, the widest one in the middle row too.
        EXPECT_GE(textRoom(2), advance(QStringLiteral("$1,234,567.89")));
        EXPECT_GE(textRoom(1), advance(QStringLiteral("360")));
        // The number column is as narrow as its digits and header allow, the name takes the rest.
        EXPECT_LT(table.columnWidth(1), advance(QStringLiteral("0000")) + 40);
        EXPECT_EQ(table.horizontalHeader()->length(), table.viewport()->width());
        EXPECT_FALSE(table.horizontalScrollBar()->isVisible());
    }
    // The name gives way, down to its least width, and elides; the figures stay whole.
    EXPECT_LT(textRoom(0), advance(QStringLiteral("Northside Community Grocery Cooperative")));
    EXPECT_GE(table.columnWidth(0), 90);
}

TEST_F(TableColumnFitTest, TooLittleRoomScrollsRatherThanCuttingAFigure) {
    fitColumnsToTexts(&table, {.nameColumns = {0}, .leastNameWidth = 120});
    showAt(220);
    EXPECT_GE(textRoom(2), advance(QStringLiteral("$1,234,567.89")));
    EXPECT_EQ(table.columnWidth(0), 120);
    EXPECT_TRUE(table.horizontalScrollBar()->isVisible());
}

TEST_F(TableColumnFitTest, ATableOfFiguresSpreadsItsSpareRoomOverTheColumnsNamed) {
    fitColumnsToTexts(&table, {.spreadColumns = {0, 2}});
    showAt(900);
    EXPECT_EQ(table.horizontalHeader()->length(), table.viewport()->width());
    EXPECT_LT(table.columnWidth(1), advance(QStringLiteral("0000")) + 40);
    // Both take the same share of the spare room.
    EXPECT_NEAR(table.columnWidth(2) - table.columnWidth(0),
                columnTextWidth(table, 2, {0, 1, 2}) - columnTextWidth(table, 0, {0, 1, 2}), 1);
    // Without columns to spread over, the spare room stays empty at the right.
    fitColumnsToTexts(&table, {});
    QCoreApplication::processEvents();
    EXPECT_LT(table.horizontalHeader()->length(), table.viewport()->width());
    EXPECT_EQ(table.columnWidth(0), columnTextWidth(table, 0, {0, 1, 2}));
}

TEST_F(TableColumnFitTest, WithNamesTheSpreadColumnsTakeOnlyWhatTheNamesLeave) {
    fitColumnsToTexts(&table, {.nameColumns = {0}, .spreadColumns = {2}});
    showAt(900);
    const int name = columnTextWidth(table, 0, {0, 1, 2});
    EXPECT_EQ(table.columnWidth(0), name);
    EXPECT_EQ(table.horizontalHeader()->length(), table.viewport()->width());
    EXPECT_GT(table.columnWidth(2), columnTextWidth(table, 2, {0, 1, 2}));
    showAt(300);
    EXPECT_LT(table.columnWidth(0), name);
    EXPECT_EQ(table.columnWidth(2), columnTextWidth(table, 2, {0, 1, 2}));
}

TEST_F(TableColumnFitTest, NewRowsAFontAndHiddenColumnsFitAgain) {
    std::vector<int> asked;
    fitColumnsToTexts(&table, {.nameColumns = {0}, .widestRows = [&](int column) {
                                   asked.push_back(column);
                                   return std::vector<int>{0, 1, 2, model.rowCount() - 1};
                               }});
    showAt(700);
    EXPECT_FALSE(asked.empty());
    const int balance = table.columnWidth(2);
    // A wider figure arrives: its column widens once the rows have changed.
    addRow(QStringLiteral("Late"), QStringLiteral("1"), QStringLiteral("-$98,765,432.10"));
    QCoreApplication::processEvents();
    EXPECT_GT(table.columnWidth(2), balance);
    EXPECT_GE(textRoom(2), advance(QStringLiteral("-$98,765,432.10")));
    // A larger face is measured anew.
    QFont larger = table.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    table.setFont(larger);
    QCoreApplication::processEvents();
    EXPECT_GE(textRoom(2), advance(QStringLiteral("-$98,765,432.10")));
    // A hidden column leaves its room to the name.
    const int name = table.columnWidth(0);
    table.setColumnHidden(1, true);
    refitColumns(&table);
    EXPECT_GT(table.columnWidth(0), name);
    EXPECT_EQ(table.horizontalHeader()->length(), table.viewport()->width());
}

} // namespace
