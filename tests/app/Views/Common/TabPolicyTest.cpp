// Tab from control to control: a table is one stop that Tab and Shift+Tab leave while the arrows
// move inside it, a toolbar's buttons are stops unless their toolbar is kept out of the chain, and
// a button box whose first button is hidden never holds Tab back.

#include "TabWalkTestSupport.h"
#include "Views/Common/TabPolicy.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using quillfen::testing::tabWalk;

namespace {

TEST(TabPolicyTest, ATableIsOneStopThatTabLeavesAndTheArrowsMoveInside) {
    quillfen::installTabPolicy();
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit;
    before->setObjectName(QStringLiteral("before"));
    QStandardItemModel model(2, 3);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("%1,%2").arg(row).arg(column)));
    auto* table = new QTableView;
    table->setObjectName(QStringLiteral("table"));
    table->setModel(&model);
    auto* after = new QLineEdit;
    after->setObjectName(QStringLiteral("after"));
    for (QWidget* w : std::initializer_list<QWidget*>{before, table, after})
        layout->addWidget(w);
    ASSERT_TRUE(quillfen::testing::showForKeys(form));

    before->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tabWalk(4), (QStringList{"before", "table", "after", "before"}));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tabWalk(3, Qt::Key_Backtab), (QStringList{"after", "table", "before"}));

    // Inside, the arrows go from cell to cell; Ctrl+Tab, which the table took for that, moves nothing.
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex(), model.index(1, 1));
    QTest::keyClick(table, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(table->currentIndex(), model.index(1, 1));
    EXPECT_EQ(QApplication::focusWidget(), table);

    // A cell being typed into hands Tab on to the next cell, as a sheet of figures does.
    table->setCurrentIndex(model.index(0, 0));
    table->edit(model.index(0, 0));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, table);
    ASSERT_TRUE(table->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(table->currentIndex(), model.index(0, 1));
}

TEST(TabPolicyTest, AToolbarsButtonsAreStopsUnlessItsToolbarIsKeptOut) {
    quillfen::installTabPolicy();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* navigation = new QToolBar;
    quillfen::keepOutOfTabChain(*navigation);
    navigation->addAction(QStringLiteral("Back"));
    auto* page = new QToolBar;
    page->addAction(QStringLiteral("Run Auto-Enter"));
    page->addAction(QStringLiteral("New Bill / Deposit"));
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("field"));
    for (QWidget* w : std::initializer_list<QWidget*>{navigation, page, field})
        layout->addWidget(w);
    ASSERT_TRUE(quillfen::testing::showForKeys(window));

    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tabWalk(4), (QStringList{"field", "Run Auto-Enter", "New Bill / Deposit", "field"}));
    EXPECT_EQ(tabWalk(3, Qt::Key_Backtab), (QStringList{"field", "New Bill / Deposit", "Run Auto-Enter"}));

    // Space presses the focused button, as it presses any other.
    int pressed = 0;
    QObject::connect(page->actions().constLast(), &QAction::triggered, [&] { ++pressed; });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(quillfen::testing::fieldName(QApplication::focusWidget()), QStringLiteral("New Bill / Deposit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(pressed, 1);
}

// A button box hands the focus to the first button it lays out; that one hidden, Tab from another
// button of the box goes on past it instead of staying put.
TEST(TabPolicyTest, TabPassesAButtonBoxWhoseFirstButtonIsHidden) {
    quillfen::installTabPolicy();
    QDialog sheet;
    auto* layout = new QVBoxLayout(&sheet);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("field"));
    auto* box = new QDialogButtonBox;
    box->addButton(QStringLiteral("Finish with Adjustment\u2026"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("Finish Reconciliation"), QDialogButtonBox::AcceptRole);
    box->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(field);
    layout->addWidget(box);
    ASSERT_TRUE(quillfen::testing::showForKeys(sheet));
    QWidget* first = box->focusProxy();
    ASSERT_NE(first, nullptr);
    first->hide();
    // Round from the field both ways, each shown button once.
    field->setFocus(Qt::TabFocusReason);
    const QStringList round = tabWalk(4);
    EXPECT_EQ(round.front(), QStringLiteral("field"));
    EXPECT_EQ(round.back(), QStringLiteral("field"));
    EXPECT_EQ(QSet<QString>(round.begin() + 1, round.end() - 1),
              (QSet<QString>{QStringLiteral("Finish Reconciliation"), QStringLiteral("Cancel")}));
    EXPECT_EQ(tabWalk(4, Qt::Key_Backtab), (QStringList{"field", round[2], round[1], "field"}));
}

} // namespace
