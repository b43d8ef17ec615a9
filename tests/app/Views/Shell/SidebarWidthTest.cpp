// The sidebar's width: the split view's handle widens it, and the width is kept for the next start.

#include "AppTestSupport.h"
#include "SheetScreenshotSupport.h"
#include "TestScreenProcess.h"
#include "ViewModels/Shell/SidebarModel.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/SidebarView.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using quillfen::MainWindow;
using quillfen::SidebarDestination;
using quillfen::SidebarModel;
using quillfen::SidebarView;
using namespace ledra::literals;

namespace {

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

std::unique_ptr<MainWindow> showWindow(quillfen::testing::AppStateFixture& fixture, QSize size) {
    auto window = std::make_unique<MainWindow>(fixture.state(), fixture.preferences());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->resize(size);
    settle();
    return window;
}

SidebarView& sidebarOf(const MainWindow& window) { return *window.findChild<SidebarView*>(QStringLiteral("sidebar")); }
QSplitter& splitterOf(const MainWindow& window) {
    return *window.findChild<QSplitter*>(QStringLiteral("mainSplitter"));
}

// Whether the list shows the row's name whole: its cell is as wide as the name, beside the margins
// the view keeps.
bool showsWhole(const SidebarView& list, const QModelIndex& name) {
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return list.visualRect(name).width() - 2 * margin >= list.fontMetrics().horizontalAdvance(name.data().toString());
}

// In French at 1600 x 1000 the sidebar cuts a long account's name and "Planners & Calculators"
// beside a page of more than 1,300 px: dragging the handle widens it until both show whole, and the
// next window opens as wide. A width kept from a larger window gives way to the page's least room.
TEST(SidebarWidthTest, TheHandleWidensTheSidebarAndTheWidthIsKept) {
    if (!quillfen::testing::onScreen(quillfen::testing::kDesktopScreen))
        return;
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    quillfen::testing::AppStateFixture fixture{false};
    fixture.preferences().setAcceptedAgreementVersion(QStringLiteral("1.0"));
    fixture.preferences().setCheckForUpdatesOnLaunch(false);
    fixture.preferences().setBackupOnLaunch(false);
    fixture.preferences().setRefreshQuotesOnLaunch(false);
    EXPECT_EQ(fixture.preferences().sidebarWidth(), std::nullopt);
    auto window = showWindow(fixture, QSize(1600, 1000));
    // The first showing opens the vault the application finds; the test works on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.state().hasVault(); }));
    fixture.attachInMemoryVault();
    const QString workshop = fixture.addAccount(QStringLiteral("Compte pro atelier de reliure Lefèvre & Fils"),
                                                ledra::AccountType::checking, 48'250_dollars);
    ASSERT_TRUE(fixture.waitForAccounts(1));
    fixture.state().setSelection(SidebarDestination::account(workshop));
    settle();
    SidebarView& list = sidebarOf(*window);
    const QModelIndex account = list.sidebarModel()->indexOf(SidebarDestination::account(workshop));
    const QModelIndex planners =
        list.sidebarModel()->indexOf(SidebarDestination(SidebarDestination::Kind::lifetimePlanner));
    ASSERT_TRUE(account.isValid() && planners.isValid());
    EXPECT_FALSE(showsWhole(list, account));
    const int before = list.width();

    QSplitterHandle* handle = splitterOf(*window).handle(1);
    ASSERT_NE(handle, nullptr);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(160, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(160, 0));
    settle();
    EXPECT_EQ(list.width(), before + 160);
    EXPECT_TRUE(showsWhole(list, account));
    EXPECT_TRUE(showsWhole(list, planners));
    EXPECT_EQ(fixture.preferences().sidebarWidth(), before + 160);
    quillfen::sheetshots::saveScreenshot(*window, QStringLiteral("sidebar-widened-fr_FR-1600x1000.png"));
    window.reset();

    auto again = showWindow(fixture, QSize(1600, 1000));
    EXPECT_EQ(sidebarOf(*again).width(), before + 160);
    again.reset();

    // The least window leaves the page its least room beside the sidebar.
    auto least = showWindow(fixture, MainWindow::kMinimumSize);
    EXPECT_EQ(sidebarOf(*least).width() + splitterOf(*least).handleWidth() +
                  least->findChild<QWidget*>(QStringLiteral("detailArea"))->width(),
              MainWindow::kMinimumSize.width());
    EXPECT_EQ(sidebarOf(*least).width(), 290);
    // Only the user's dragging changes what is kept.
    EXPECT_EQ(fixture.preferences().sidebarWidth(), before + 160);
}

} // namespace
