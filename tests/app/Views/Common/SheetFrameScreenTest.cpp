// Sheets built larger than their screen holds (a laptop shown at a large scale), over a window
// that keeps within the screen.

#include "Views/Common/FormWidgets.h"
#include "Views/Common/SheetFrame.h"

#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using quillfen::SheetFrame;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A sheet's column as most sheets build it: a title, the form in a scroll area, the buttons.
QScrollArea* addScrollingForm(SheetFrame& sheet, QVBoxLayout& column, int rows) {
    column.addWidget(new QLabel(QStringLiteral("Title"), &sheet));
    auto* scroll = new QScrollArea(&sheet);
    scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    for (int row = 0; row < rows; ++row)
        fields->addRow(QStringLiteral("Field %1").arg(row), new QLineEdit);
    scroll->setWidget(form);
    column.addWidget(scroll);
    return scroll;
}

// A column with nothing that scrolls: a workbench whose parts need more room than `least`.
void addWorkbench(SheetFrame& sheet, QVBoxLayout& column, QSize least) {
    column.addWidget(new QLabel(QStringLiteral("Workbench"), &sheet));
    auto* parts = new QWidget(&sheet);
    parts->setObjectName(QStringLiteral("parts"));
    parts->setMinimumSize(least);
    column.addWidget(parts, 1);
}

// Every way a sheet is made larger than the screen: it is no larger than the screen holds, all of it
// and its buttons on the screen; what it holds scrolls, its own form where it has one, else its body
// put in a scroll area. One that fits the screen keeps the size it was made.
TEST(SheetFrameScreenTest, ASheetLargerThanItsScreenScrollsAndKeepsItsButtonsOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(screen.adjusted(20, 40, -20, -20));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize past = screen.size() + QSize(200, 300);
    struct Case {
        const char* name;
        std::function<void(SheetFrame&, QVBoxLayout&)> build;
        bool fits;
    };
    const Case cases[] = {
        {"a fixed size taller than the screen, its form scrolling",
         [&](SheetFrame& sheet, QVBoxLayout& column) {
             sheet.setFixedSize(480, past.height());
             (void)addScrollingForm(sheet, column, 40);
         },
         false},
        {"fitted to a form made taller than the screen",
         [&](SheetFrame& sheet, QVBoxLayout& column) {
             sheet.setFixedSize(480, 400);
             QScrollArea* scroll = addScrollingForm(sheet, column, 40);
             (void)quillfen::addSheetButtons(sheet, column, QStringLiteral("Save"), QStringLiteral("saveButton"));
             quillfen::fitHeightToForm(&sheet, scroll, 480, [&] { return past.height(); });
         },
         false},
        {"resizable, a workbench needing more than the screen",
         [&](SheetFrame& sheet, QVBoxLayout& column) {
             addWorkbench(sheet, column, past);
             sheet.resize(past + QSize(40, 40));
         },
         false},
        {"a fixed size, a workbench needing more than the screen",
         [&](SheetFrame& sheet, QVBoxLayout& column) {
             sheet.setFixedSize(past + QSize(40, 80));
             addWorkbench(sheet, column, past);
         },
         false},
        {"a fixed size the screen holds",
         [&](SheetFrame& sheet, QVBoxLayout& column) {
             sheet.setFixedSize(480, 360);
             addWorkbench(sheet, column, QSize(300, 200));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = std::make_unique<SheetFrame>(&window);
        auto* column = new QVBoxLayout(sheet.get());
        c.build(*sheet, *column);
        if (!sheet->findChild<QPushButton*>(QStringLiteral("saveButton")))
            (void)quillfen::addSheetButtons(*sheet, *column, QStringLiteral("Save"), QStringLiteral("saveButton"));
        const QSize made = sheet->size();
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        settle();

        EXPECT_TRUE(screen.contains(sheet->frameGeometry()))
            << sheet->frameGeometry().width() << "x" << sheet->frameGeometry().height() << " on " << screen.width()
            << "x" << screen.height();
        for (const char* name : {"saveButton", "cancelButton"}) {
            const auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible()) << name;
            EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))) << name;
        }
        const auto* body = sheet->findChild<QScrollArea*>(QStringLiteral("sheetBodyScroll"));
        if (c.fits) {
            EXPECT_EQ(sheet->size(), made);
            EXPECT_EQ(body, nullptr);
            EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("parts"))->parentWidget(), sheet.get());
            continue;
        }
        // What the sheet holds scrolls: its own form, or its body with all it held.
        if (const auto* parts = sheet->findChild<QWidget*>(QStringLiteral("parts"))) {
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isAncestorOf(parts));
            EXPECT_EQ(parts->size(), past);
            EXPECT_TRUE(body->horizontalScrollBar()->isVisible());
            EXPECT_TRUE(body->verticalScrollBar()->isVisible());
            EXPECT_FALSE(body->isAncestorOf(sheet->findChild<QPushButton*>(QStringLiteral("saveButton"))));
        } else {
            EXPECT_EQ(body, nullptr);
            const auto* form = sheet->findChild<QScrollArea*>();
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(form->verticalScrollBar()->isVisible());
        }
    }
}

} // namespace
