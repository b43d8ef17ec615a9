// The window on a screen smaller than its least size, and on one that holds it, each test in a
// process started on its screen (TestScreenProcess.h).

#include "HouseholdWindowTestSupport.h"
#include "SheetScreenshotSupport.h"
#include "TestScreenProcess.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Ledger/TransactionEditorSheet.h"
#include "Views/Shell/MainWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using quillfen::MainWindow;
using quillfen::SidebarDestination;
using namespace ledra::literals;
using quillfen::testing::kDesktopScreen;
using quillfen::testing::kLaptopAt150;
using quillfen::testing::onScreen;

namespace {

// The rectangle's pixels on a screen of `pixelsPerPoint`, as the platform draws a window there.
QRect inPixels(const QRect& points, qreal pixelsPerPoint) {
    const auto pixels = [&](int value) { return static_cast<int>(std::lround(value * pixelsPerPoint)); };
    return QRect(QPoint(pixels(points.left()), pixels(points.top())),
                 QSize(pixels(points.width()), pixels(points.height())));
}

class LaptopScreenWindowTest : public quillfen::testing::HouseholdWindowTest {
protected:
    // The window as the application opens it on its screen, with the sample household and an
    // account in the millions.
    void showHouseholdInMillions() {
        showHousehold(std::nullopt);
        m_millions = m_fixture.addAccount(QStringLiteral("Estate Holding Account"), ledra::AccountType::savings,
                                          12'350'281_dollars);
        ASSERT_TRUE(m_fixture.waitFor([&] {
            for (const auto& summary : m_fixture.state().accountSummaries())
                if (summary.id() == m_millions)
                    return true;
            return false;
        }));
        QApplication::setActiveWindow(&m_window);
        settle();
    }

    // New Transaction opened by its shortcut from the account's register.
    quillfen::TransactionEditorSheet* openNewTransaction() {
        m_fixture.state().setSelection(SidebarDestination::account(m_millions));
        settle();
        QTest::keyClick(&m_window, Qt::Key_N, Qt::ControlModifier);
        settle();
        return quillfen::testing::visibleSheet<quillfen::TransactionEditorSheet>(m_window);
    }

    QScrollArea* detailScroll() { return m_window.findChild<QScrollArea*>(QStringLiteral("detailScroll")); }

    QString m_millions;
};

// On a laptop at 150 % the window keeps within the screen, pixel for pixel (911 points would be
// 1367 pixels); the register's page scrolls within the window instead of cutting its balances; New
// Transaction is as tall as the screen holds, scrolls its form, and keeps its buttons on the screen,
// the keyboard reaching every field in sight.
TEST_F(LaptopScreenWindowTest, TheWindowAndNewTransactionKeepToALaptopScreenAt150Percent) {
    if (!onScreen(kLaptopAt150))
        return;
    const qreal scale = 1.5;
    ASSERT_EQ(m_window.screen()->devicePixelRatio(), scale);
    const QRect screen(0, 0, kLaptopAt150.widthPixels, kLaptopAt150.heightPixels);
    showHouseholdInMillions();

    EXPECT_TRUE(screen.contains(inPixels(m_window.frameGeometry(), scale)))
        << "the window's frame in pixels: " << inPixels(m_window.frameGeometry(), scale).width() << "x"
        << inPixels(m_window.frameGeometry(), scale).height();
    EXPECT_LE(m_window.minimumWidth(), m_window.width());
    EXPECT_LE(m_window.minimumHeight(), m_window.height());

    m_fixture.state().setSelection(SidebarDestination::account(m_millions));
    settle();
    auto* page = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
    ASSERT_NE(page, nullptr);
    // The page at the room the least window gives it, scrolled within the window's smaller room.
    const QScrollArea* scroll = detailScroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(page->width(), scroll->viewport()->width());
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    quillfen::testing::expectLabelsAndButtonsWhole(*page, "register");
    quillfen::testing::expectFiguresFitTheirCells(*page);
    quillfen::sheetshots::saveScreenshot(m_window, QStringLiteral("laptop-150-register.png"));

    quillfen::TransactionEditorSheet* sheet = openNewTransaction();
    ASSERT_NE(sheet, nullptr);
    settle();
    EXPECT_TRUE(screen.contains(inPixels(sheet->frameGeometry(), scale)))
        << "the sheet's frame in pixels: " << inPixels(sheet->frameGeometry(), scale).y() << "+"
        << inPixels(sheet->frameGeometry(), scale).height();
    for (const char* name : {"saveButton", "cancelButton"}) {
        const auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(inPixels(shown, scale))) << name << " at " << shown.y() << "+" << shown.height();
    }
    QScrollArea* form = quillfen::sheetshots::formScroll(*sheet);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->verticalScrollBar()->isVisible());
    EXPECT_FALSE(form->horizontalScrollBar()->isVisible());
    quillfen::sheetshots::saveScreenshot(*sheet, QStringLiteral("laptop-150-new-transaction.png"));

    // Tab walks the form, each field it reaches scrolled into sight, on to the buttons.
    QApplication::setActiveWindow(sheet);
    bool reachedButton = false;
    for (int step = 0; step < 40 && !reachedButton; ++step) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (form->widget()->isAncestorOf(focus)) {
            const QRect inView(focus->mapTo(form->viewport(), QPoint(0, 0)), focus->size());
            EXPECT_TRUE(form->viewport()->rect().contains(inView))
                << focus->objectName().toStdString() << " at " << inView.y() << " of " << form->viewport()->height();
        }
        reachedButton = qobject_cast<QPushButton*>(focus) && qobject_cast<QDialogButtonBox*>(focus->parentWidget());
        QTest::keyClick(focus, Qt::Key_Tab);
        settle();
    }
    EXPECT_TRUE(reachedButton);
    sheet->done(QDialog::Rejected);
}

// Where the screen holds the least window nothing of that changes: the least size is the window's
// own, the page fills the room beside the sidebar without scrolling, and New Transaction opens at
// the height it was made for (or its form's, where that needs more), its whole form in sight.
TEST_F(LaptopScreenWindowTest, NothingScrollsWhereTheScreenHoldsTheLeastWindow) {
    if (!onScreen(kDesktopScreen))
        return;
    showHouseholdInMillions();
    EXPECT_EQ(m_window.minimumSize(), MainWindow::kMinimumSize);
    m_window.resize(MainWindow::kMinimumSize);
    m_fixture.state().setSelection(SidebarDestination::account(m_millions));
    settle();
    const QScrollArea* scroll = detailScroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    ASSERT_NE(m_window.detailScreen(), nullptr);
    EXPECT_EQ(m_window.detailScreen()->size(), scroll->viewport()->size());

    quillfen::TransactionEditorSheet* sheet = openNewTransaction();
    ASSERT_NE(sheet, nullptr);
    settle();
    // Made 540 high, taller only where its form needs more in the face the screen draws in.
    quillfen::sheetshots::expectAsTallAsItsForm(*sheet, 540);
    sheet->done(QDialog::Rejected);
}

} // namespace
