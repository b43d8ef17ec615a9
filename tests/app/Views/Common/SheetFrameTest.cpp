#include "Views/Common/SheetFrame.h"

#include "Views/Common/FormWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using quillfen::ConfirmationRequest;
using quillfen::SheetFrame;

// A small sheet built the way the application's sheets are: a read-only line before the first
// field, a notes text, a button of its own, Cancel and the default button.
class SheetFrameTest : public testing::Test {
protected:
    void SetUp() override {
        sheet = std::make_unique<SheetFrame>(&window);
        window.resize(1200, 800);
        auto* column = new QVBoxLayout(sheet.get());
        auto* group = new QGroupBox(QStringLiteral("Category & Cadence"), sheet.get());
        auto* form = new QFormLayout(group);
        shown = new QLineEdit(QStringLiteral("read only"), group);
        shown->setReadOnly(true);
        name = new QLineEdit(group);
        notes = new QPlainTextEdit(group);
        form->addRow(QStringLiteral("Shown"), shown);
        form->addRow(QStringLiteral("Name"), name);
        form->addRow(QStringLiteral("Notes"), notes);
        column->addWidget(group);
        own = new QPushButton(QStringLiteral("Fill In"), sheet.get());
        column->addWidget(own);
        save = quillfen::addSheetButtons(*sheet, *column, QStringLiteral("Save"), QStringLiteral("saveButton"));
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        QObject::connect(own, &QPushButton::clicked, [this] { ++ownPresses; });
        sheet->setConfirmHandler([this](QWidget*, const ConfirmationRequest& request) {
            asked.push_back(request);
            return answer;
        });
    }

    void open() {
        window.show();
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    }

    QWidget window;
    std::unique_ptr<SheetFrame> sheet;
    QLineEdit* shown = nullptr;
    QLineEdit* name = nullptr;
    QPlainTextEdit* notes = nullptr;
    QPushButton* own = nullptr;
    QPushButton* save = nullptr;
    int saves = 0;
    int ownPresses = 0;
    bool answer = false;
    std::vector<ConfirmationRequest> asked;
};

TEST_F(SheetFrameTest, OpensWithTheCaretInTheFirstFieldThatTakesTypingOrTheOneTheSheetNames) {
    open();
    EXPECT_EQ(sheet->focusWidget(), name);
    sheet->hide();
    sheet->setFirstField([this] { return notes; });
    open();
    EXPECT_EQ(sheet->focusWidget(), notes);
}

TEST_F(SheetFrameTest, EscapeCancelAndTheCloseButtonAskOnlyOnceSomethingWasTyped) {
    open();
    // Nothing typed: each way out closes at once.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(asked.empty());
    // What the sheet fills in itself is no change.
    open();
    name->setText(QStringLiteral("filled by the sheet"));
    sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(asked.empty());

    open();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Rent"));
    QTest::keyClick(name, Qt::Key_Escape);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Discard Changes?"));
    EXPECT_EQ(asked[0].confirmLabel, QStringLiteral("Discard Changes"));
    EXPECT_TRUE(sheet->isVisible());
    sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->close());
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("filled by the sheetRent"));

    // Typed back to what it was, the field holds nothing to lose.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(sheet->isVisible());

    // Agreeing discards.
    open();
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("x"));
    answer = true;
    sheet->reject();
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
}

TEST_F(SheetFrameTest, SpaceAndReturnNeverPressCancelAndReturnPressesTheDefaultButtonOutsideMultiLineText) {
    open();
    auto* cancel = sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_NE(qobject_cast<QDialogButtonBox*>(cancel->parentWidget()), nullptr);
    // Tab reaches Cancel as it reaches every button, but a click leaves no focus on it.
    EXPECT_EQ(cancel->focusPolicy(), Qt::TabFocus);
    // From the sheet's own button on (Tab in the notes is a tab).
    own->setFocus(Qt::TabFocusReason);
    bool reached = false;
    for (int i = 0; i < 3 && !reached; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = QApplication::focusWidget() == cancel;
    }
    ASSERT_TRUE(reached);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Rent"));
    // Neither Space nor Return on Cancel presses it, nor any other button.
    cancel->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(cancel, key);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(saves, 0);

    // Return in the notes is a new line; in a field, the default button.
    notes->clear();
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(saves, 0);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(saves, 1);

    // A focused button of the sheet's own is pressed by Space only; Return still saves.
    own->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), own);
    QTest::keyClick(own, Qt::Key_Return);
    EXPECT_EQ(ownPresses, 0);
    EXPECT_EQ(saves, 2);
    QTest::keyClick(own, Qt::Key_Space);
    EXPECT_EQ(ownPresses, 1);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(asked.empty());
}

// However the window's focus moved while the sheet was open (a list it showed reloaded, a row it
// held went), closing gives it back to the widget that had it when the sheet opened.
TEST_F(SheetFrameTest, ClosingGivesTheFocusBackToWhereTheSheetWasOpenedFrom) {
    auto* column = new QVBoxLayout(&window);
    auto* list = new QLineEdit(&window);
    auto* elsewhere = new QLineEdit(&window);
    column->addWidget(elsewhere);
    column->addWidget(list);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saved" : "cancelled");
        list->setFocus(Qt::OtherFocusReason);
        sheet->open();
        QApplication::setActiveWindow(sheet.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        elsewhere->setFocus(Qt::OtherFocusReason);
        if (saving)
            sheet->accept();
        else
            QTest::keyClick(name, Qt::Key_Escape);
        EXPECT_FALSE(sheet->isVisible());
        QApplication::setActiveWindow(&window);
        EXPECT_EQ(QApplication::focusWidget(), list);
    }
}

TEST_F(SheetFrameTest, GroupTitlesShowTheirAmpersand) {
    open();
    EXPECT_EQ(sheet->findChild<QGroupBox*>()->title(), QStringLiteral("Category && Cadence"));
    // Already written to show it, a title stays as it is.
    auto* second = new QGroupBox(QStringLiteral("Deductions && Caps"), sheet.get());
    sheet->layout()->addWidget(second);
    QTest::qWait(0);
    sheet->hide();
    open();
    EXPECT_EQ(second->title(), QStringLiteral("Deductions && Caps"));
}

TEST_F(SheetFrameTest, TheFieldsOfEverySectionStartOnOneLine) {
    auto* other = new QGroupBox(QStringLiteral("Funding Account & Tax Categories"), sheet.get());
    auto* form = new QFormLayout(other);
    auto* far = new QLineEdit(other);
    form->addRow(QStringLiteral("A much longer label than the others"), far);
    sheet->layout()->addWidget(other);
    open();
    QCoreApplication::processEvents();
    EXPECT_EQ(name->mapTo(sheet.get(), QPoint()).x(), far->mapTo(sheet.get(), QPoint()).x());
}

// A sheet as tall as its form: it scrolls only where the window is too small, whatever the
// font's size.
TEST(SheetFrameFitTest, ASheetIsAsTallAsItsFormAndScrollsOnlyInASmallWindow) {
    for (const int points : {9, 11, 14}) {
        SCOPED_TRACE(points);
        QFont font = QApplication::font();
        font.setPointSize(points);
        const QFont before = QApplication::font();
        QApplication::setFont(font);
        QWidget window;
        window.resize(1600, 1000);
        window.show();
        SheetFrame sheet(&window);
        sheet.setFixedSize(420, 300);
        auto* column = new QVBoxLayout(&sheet);
        auto* scroll = new QScrollArea(&sheet);
        scroll->setWidgetResizable(true);
        auto* formWidget = new QWidget;
        auto* form = new QFormLayout(formWidget);
        for (int row = 0; row < 16; ++row)
            form->addRow(QStringLiteral("A rather long label %1").arg(row), new QLineEdit);
        form->addRow(QStringLiteral("Wide"), new QLabel(QString(60, QLatin1Char('W'))));
        scroll->setWidget(formWidget);
        column->addWidget(scroll);
        (void)quillfen::addSheetButtons(sheet, *column, QStringLiteral("Save"), QStringLiteral("saveButton"));
        sheet.show();
        QCoreApplication::processEvents();
        EXPECT_GE(sheet.height(), 300) << sheet.width() << " " << formWidget->minimumSizeHint().width() << " "
                                       << formWidget->sizeHint().height();
        EXPECT_LE(sheet.height(), 1000 - 20);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible())
            << sheet.width() << "x" << sheet.height() << " form " << formWidget->minimumSizeHint().width() << " "
            << formWidget->sizeHint().height() << " vp " << scroll->viewport()->width() << "x"
            << scroll->viewport()->height();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        sheet.hide();
        window.resize(800, 400);
        sheet.show();
        QCoreApplication::processEvents();
        EXPECT_LE(sheet.height(), 400 - 20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->isVisible(); }));
        sheet.hide();
        QApplication::setFont(before);
    }
}

// A sheet opens centred on its window whatever the window's size, also where the form it fits
// itself to is taller than the sheet was built: it stays centred as it fits, and as it grows while
// open, until the user moves it; then it stays where the user put it.
TEST(SheetFrameFitTest, ASheetOpensCentredOnItsWindowAndStaysWhereTheUserMovesIt) {
    QWidget window;
    window.show();
    SheetFrame sheet(&window);
    sheet.setFixedSize(580, 540);
    auto* column = new QVBoxLayout(&sheet);
    auto* scroll = new QScrollArea(&sheet);
    scroll->setWidgetResizable(true);
    auto* formWidget = new QWidget;
    auto* form = new QFormLayout(formWidget);
    for (int row = 0; row < 30; ++row)
        form->addRow(QStringLiteral("Field %1").arg(row), new QLineEdit);
    scroll->setWidget(formWidget);
    column->addWidget(scroll);
    (void)quillfen::addSheetButtons(sheet, *column, QStringLiteral("Save"), QStringLiteral("saveButton"));
    quillfen::fitHeightToForm(&sheet, scroll, 580, [] { return 540; });
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    const QRect screen = window.screen()->availableGeometry();
    for (const QSize size : {QSize(1020, 680), QSize(1366, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // As large as the screen holds, away from its corner.
        window.setGeometry(QRect(QPoint(screen.left() + 10, screen.top() + 40), size.boundedTo(screen.size() - QSize(20, 80))));
        settle();
        sheet.show();
        settle();
        EXPECT_LE(std::abs(sheet.geometry().center().x() - window.geometry().center().x()), 1);
        EXPECT_LE(std::abs(sheet.geometry().center().y() - window.geometry().center().y()), 1)
            << sheet.geometry().y() << "+" << sheet.height() << " over " << window.geometry().y() << "+"
            << window.height();
        sheet.hide();
    }
    // Moved by the user, it stays there as its form grows.
    sheet.show();
    settle();
    const QPoint moved = sheet.pos() + QPoint(-5, -6);
    sheet.move(moved);
    form->addRow(QStringLiteral("One more"), new QLineEdit);
    settle();
    EXPECT_EQ(sheet.pos(), moved);
    // Opened again, it is centred again.
    sheet.hide();
    sheet.show();
    settle();
    EXPECT_LE(std::abs(sheet.geometry().center().x() - window.geometry().center().x()), 1);
}

// Dragged aside, a sheet that grows as a section shows (Import Statement once a file is chosen)
// stays where the user put it: it is not centred on its window again.
TEST(SheetFrameFitTest, ASheetTheUserMovedStaysWhereItWasPutAsItGrows) {
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(screen.adjusted(10, 40, -10, -10));
    window.show();
    SheetFrame sheet(&window);
    sheet.setFixedSize(420, 200);
    auto* column = new QVBoxLayout(&sheet);
    auto* scroll = new QScrollArea(&sheet);
    scroll->setWidgetResizable(true);
    auto* formWidget = new QWidget;
    auto* form = new QFormLayout(formWidget);
    form->addRow(QStringLiteral("File"), new QLineEdit);
    auto* section = new QGroupBox(QStringLiteral("Column Mapping"));
    auto* mapping = new QFormLayout(section);
    for (int row = 0; row < 8; ++row)
        mapping->addRow(QStringLiteral("Column %1").arg(row + 1), new QLineEdit);
    section->hide();
    form->addRow(section);
    scroll->setWidget(formWidget);
    column->addWidget(scroll);
    (void)quillfen::addSheetButtons(sheet, *column, QStringLiteral("Import"), QStringLiteral("importButton"));
    quillfen::fitHeightToForm(&sheet, scroll, 420, [] { return 200; });
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    sheet.show();
    settle();
    const int before = sheet.height();
    // Towards the window's top left, with room below to grow into.
    const QPoint moved = window.geometry().topLeft() + QPoint(12, 8);
    ASSERT_NE(sheet.pos(), moved);
    sheet.move(moved);
    settle();
    section->show();
    settle();
    EXPECT_GT(sheet.height(), before + 100) << "the section shown makes the sheet taller";
    EXPECT_EQ(sheet.pos(), moved);
}

} // namespace
