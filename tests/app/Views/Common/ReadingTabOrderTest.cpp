#include "Views/Common/ReadingTabOrder.h"

#include "TabWalkTestSupport.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SheetFrame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using quillfen::SheetFrame;
using quillfen::testing::fieldName;
using quillfen::testing::focusField;
using quillfen::testing::tabWalk;

// A field of the kind its column holds, named as its row and column read: a line, a spin box, a
// searchable picker, or a line under a caption in a cell of its own.
QWidget* makeField(int row, int column, QWidget* parent) {
    const QString name = QStringLiteral("R%1C%2").arg(row + 1).arg(column + 1);
    QWidget* field = nullptr;
    switch (column % 4) {
    case 0:
        field = new QLineEdit(parent);
        break;
    case 1:
        field = new QSpinBox(parent);
        break;
    case 2: {
        auto* picker = new QComboBox(parent);
        picker->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        quillfen::makeSearchable(picker);
        field = picker;
        break;
    }
    default: {
        auto* cell = new QWidget(parent);
        auto* stack = new QVBoxLayout(cell);
        stack->addWidget(new QLabel(name, cell));
        stack->addWidget(new QLineEdit(cell));
        return cell;
    }
    }
    field->setAccessibleName(name);
    return field;
}

// A grid made column by column, the way a form of three columns often is, with fields before and
// after it; rows come while the sheet is open.
TEST(ReadingTabOrderTest, TabRunsThroughAGridRowByRowWhateverOrderItsFieldsWereMadeIn) {
    QWidget window;
    window.resize(900, 600);
    SheetFrame sheet(&window);
    auto* column = new QVBoxLayout(&sheet);
    auto* before = new QLineEdit(&sheet);
    before->setAccessibleName(QStringLiteral("Before"));
    column->addWidget(before);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 2; ++r)
            grid->addWidget(makeField(r, c, &sheet), r, c);
    auto* after = new QLineEdit(&sheet);
    after->setAccessibleName(QStringLiteral("After"));
    column->addWidget(after);

    ASSERT_TRUE(quillfen::testing::showForKeys(sheet));
    EXPECT_EQ(fieldName(QApplication::focusWidget()), QStringLiteral("Before")) << "the first field, as before";
    EXPECT_EQ(tabWalk(10), (QStringList{"Before", "R1C1", "R1C2", "R1C3", "R1C4", "R2C1", "R2C2", "R2C3", "R2C4",
                                        "After"}));

    // A row added while the sheet is open, its fields made from the right.
    for (int c = 3; c >= 0; --c)
        grid->addWidget(makeField(2, c, &sheet), 2, c);
    // The layout shows them once the sheet's events run.
    QCoreApplication::processEvents();
    ASSERT_TRUE(focusField(sheet, QStringLiteral("R2C3")));
    EXPECT_EQ(tabWalk(8), (QStringList{"R2C3", "R2C4", "R3C1", "R3C2", "R3C3", "R3C4", "After", "Before"}));
    // Shift+Tab goes back the same way.
    ASSERT_TRUE(focusField(sheet, QStringLiteral("R3C2")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(fieldName(QApplication::focusWidget()), QStringLiteral("R2C4"));
}

// A section of an open sheet that adds a field (a choice that asks for one figure more) puts it in
// the Tab order where the layout shows it, though it was made after everything else.
TEST(ReadingTabOrderTest, AFieldASectionAddsLaterIsReachedInItsPlace) {
    QWidget window;
    window.resize(900, 600);
    SheetFrame sheet(&window);
    auto* column = new QVBoxLayout(&sheet);
    const auto line = [](const char* name, QWidget* parent) {
        auto* field = new QLineEdit(parent);
        field->setAccessibleName(QString::fromLatin1(name));
        return field;
    };
    column->addWidget(line("Name", &sheet));
    auto* section = new QGroupBox(QStringLiteral("Details"), &sheet);
    auto* form = new QFormLayout(section);
    form->addRow(QStringLiteral("Amount"), line("Amount", section));
    form->addRow(QStringLiteral("Memo"), line("Memo", section));
    column->addWidget(section);
    column->addWidget(line("Notes", &sheet));
    (void)quillfen::addSheetButtons(sheet, *column, QStringLiteral("Save"), QStringLiteral("saveButton"));
    ASSERT_TRUE(quillfen::testing::showForKeys(sheet));

    // Between the section's two rows, and after its last.
    form->insertRow(1, QStringLiteral("Rate"), line("Rate", section));
    form->addRow(QStringLiteral("Fee"), line("Fee", section));
    QCoreApplication::processEvents();
    ASSERT_TRUE(focusField(sheet, QStringLiteral("Name")));
    EXPECT_EQ(tabWalk(6), (QStringList{"Name", "Amount", "Rate", "Memo", "Fee", "Notes"}));
    ASSERT_TRUE(focusField(sheet, QStringLiteral("Notes")));
    EXPECT_EQ(tabWalk(6, Qt::Key_Backtab), (QStringList{"Notes", "Fee", "Memo", "Rate", "Amount", "Name"}));
}

// The order read from a layout: a grid by rows whatever order its cells were placed in, a field's
// own layout inside its cell, a box as it places its items.
TEST(ReadingTabOrderTest, TheOrderOfALayoutIsTheOrderItIsRead) {
    QWidget form;
    auto* grid = new QGridLayout(&form);
    auto* wide = new QLineEdit(&form);
    auto* right = new QLineEdit(&form);
    auto* left = new QLineEdit(&form);
    auto* label = new QLabel(QStringLiteral("Caption"), &form);
    auto* pair = new QHBoxLayout;
    auto* first = new QLineEdit(&form);
    auto* second = new QSpinBox(&form);
    pair->addWidget(first);
    pair->addWidget(second);
    grid->addWidget(wide, 2, 0, 1, 2);
    grid->addWidget(right, 0, 1);
    grid->addLayout(pair, 1, 0);
    grid->addWidget(label, 1, 1);
    grid->addWidget(left, 0, 0);
    EXPECT_EQ(quillfen::readingOrder(*grid), (std::vector<QWidget*>{left, right, first, second, wide}));
}

} // namespace
