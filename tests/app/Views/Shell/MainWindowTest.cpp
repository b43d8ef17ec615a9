/*
 * Runs the whole main window against a real application state and checks what a user would see:
 * pages, titles, sheets, alerts, toasts, toolbar items and keyboard focus. Most tests begin with
 * showWithInMemoryVault, which lets start-up finish and then swaps in an empty vault. They add
 * accounts through the fixture, wait until these have reached the state, and move about by
 * clicking the sidebar. Selection, sheet flags and messages live in the AppState, so a test can
 * change them there and look at the window, or use the window and read the state. Some tests also
 * save pictures for a person to look at.
 */
#include "Views/Shell/MainWindow.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/Ledger/AccountEditorSheet.h"
#include "Views/Ledger/AccountsOverviewView.h"
#include "Views/Ledger/CategoryManagerView.h"
#include "Views/Ledger/ReconciliationWizardSheet.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "AppTestSupport.h"
#include "Persistence/LedraVault.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "ViewModels/Shell/SidebarModel.h"
#include "Views/Import/PDFStatementWorkbenchSheet.h"
#include "Views/Import/StatementReviewView.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Ledger/TransactionEditorSheet.h"
#include "Views/Reports/ReportsCenterView.h"
#include "Views/Shell/AgreementSheet.h"
#include "Views/Shell/HomeOverviewView.h"
#include "Views/Shell/NoVaultView.h"
#include "Views/Shell/PlaceholderView.h"
#include "Views/Shell/SidebarView.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

using quillfen::AccountEditorSheet;
using quillfen::AccountsOverviewView;
using quillfen::AgreementSheet;
using quillfen::AppPreferences;
using quillfen::AppState;
using quillfen::CategoryManagerView;
using quillfen::HomeOverviewView;
using quillfen::MainWindow;
using quillfen::NoVaultView;
using quillfen::PlaceholderView;
using quillfen::ReconciliationWizardSheet;
using quillfen::SidebarDestination;
using quillfen::SidebarModel;
using quillfen::SidebarView;
using Kind = SidebarDestination::Kind;
using namespace ledra::literals;

namespace {

// The window as the application starts it: no vault until its first showing opens one.
class MainWindowTest : public testing::Test {
protected:
    AppState& state() { return m_fixture.state(); }
    quillfen::AppPreferences& preferences() { return m_fixture.preferences(); }

    // Shows the window, lets start-up open the vault it finds, then works on a fresh in-memory one.
    void showWithInMemoryVault() {
        // The preferences are set before the window is shown, because its first showing acts on
        // them. With the agreement accepted and the update check and backup turned off, start-up
        // has only a vault to open, and no sheet gets in a test's way.
        preferences().setAcceptedAgreementVersion(QStringLiteral("1.0"));
        preferences().setCheckForUpdatesOnLaunch(false);
        preferences().setBackupOnLaunch(false);
        preferences().setLastVaultPath(m_dir.filePath(QStringLiteral("Start.ledramac")));
        // Opening the vault once and closing it puts a real file at the path start-up will try, so
        // no alert about a missing or broken vault comes up.
        ledra::LedraVault::open(m_dir.filePath(QStringLiteral("Start.ledramac"))).reset();
        m_window.show();
        // Start-up has to have its vault before the other is attached. Attached earlier, the vault
        // in memory could be replaced by the one start-up is still opening.
        ASSERT_TRUE(QTest::qWaitFor([&] { return state().hasVault(); }));
        m_fixture.attachInMemoryVault();
    }

    SidebarView* sidebar() { return m_window.findChild<SidebarView*>(QStringLiteral("sidebar")); }
    // Sends a real mouse click to the row, so selection, focus and history change as they do for a
    // user. A destination without a row fails the assertion, which ends this helper but not the
    // test that called it.
    void clickSidebar(const SidebarDestination& destination) {
        const QModelIndex index = sidebar()->sidebarModel()->indexOf(destination);
        ASSERT_TRUE(index.isValid());
        // visualRect is relative to the viewport. A row scrolled out of sight would have its
        // centre outside it and the click would miss.
        sidebar()->scrollTo(index);
        QTest::mouseClick(sidebar()->viewport(), Qt::LeftButton, {}, sidebar()->visualRect(index).center());
    }
    // Gives null when no action has the name, and callers use the result unchecked, so the names
    // they pass must match the window's.
    QAction* toolbar(const char* name) { return m_window.findChild<QAction*>(QString::fromLatin1(name)); }
    QString detailMessage() {
        auto* page = qobject_cast<PlaceholderView*>(m_window.detailScreen());
        return page ? page->message() : QString();
    }

    QTemporaryDir m_dir;
    quillfen::testing::AppStateFixture m_fixture{false};
    // Declared last and therefore destroyed first, while the state and preferences it was built on
    // still exist.
    MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
};

// The default size where its screen holds it; the test screen is smaller, and the window takes
// what its available area leaves beside the title bar assumed until a window manager frames it.
TEST_F(MainWindowTest, OpensAtItsDefaultSizeOrWhatItsScreenHolds) {
    // Only the height gives up room for the title bar. For example, an available area of 1024x768
    // with a title bar of 24 leaves 1024x744, and boundedTo, which takes the smaller value in each
    // direction, would cut a size of 1260x820 to exactly that.
    const QRect available = m_window.screen()->availableGeometry();
    const QSize room = available.size() - QSize(0, m_window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    EXPECT_EQ(m_window.size(), MainWindow::kDefaultSize.boundedTo(room));
    EXPECT_EQ(m_window.minimumSize(), MainWindow::kMinimumSize.boundedTo(room));
    EXPECT_TRUE(available.contains(m_window.frameGeometry()));
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Quillfen"));
}

// The window comes back as it was left: a closed window keeps its place, size, state and screen,
// and the next window opens there, maximised again when it was left so.
TEST_F(MainWindowTest, ComesBackWhereItWasLeft) {
    // Nothing is kept before a window has been closed, so what is read further down was written by
    // this test's own close.
    EXPECT_EQ(preferences().windowPlacement(), std::nullopt);
    showWithInMemoryVault();
    // Taken before maximising, since geometry() then gives the maximised rectangle. The kept
    // placement must hold this one, or the window would have no smaller size to return to.
    const QRect normal = m_window.geometry();
    m_window.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.isMaximized(); }));
    m_window.close();
    // Closing the window is what writes the placement, so it is read only after close().
    const auto kept = preferences().windowPlacement();
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->maximized);
    EXPECT_EQ(kept->normalGeometry, normal);
    EXPECT_EQ(kept->screenName, m_window.screen()->name());
    MainWindow again(state(), preferences());
    // The maximised state is already set by the constructor, before the window is shown. The test
    // masks the flag because windowState() may hold others as well.
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    again.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.isMaximized(); }));
    // (The test's screen is no larger than the window's least size, so the places and sizes a
    // window comes back at are the rule's own table test's to show.)
}

// A vault that cannot be opened: the alert says why, the agreement is still asked for, and the
// empty state offers the way out.
TEST_F(MainWindowTest, FirstShowStartsTheApplicationAndABrokenVaultLeavesTheEmptyState) {
    // A file of 4096 times the letter x stands where start-up looks for the last vault. It is
    // closed before the window is shown, so that all its bytes are on disk when the vault is
    // tried.
    const QString broken = m_dir.filePath(QStringLiteral("Broken.ledramac"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    preferences().setLastVaultPath(broken);

    // The spy is in place before the window is shown, so it would also count a request to quit
    // made during start-up. The count of 1 at the end therefore belongs to the Decline button
    // alone.
    QSignalSpy quit(&state(), &AppState::quitRequested);
    m_window.show();
    // The vault is tried after show() has returned, so the test waits for the alert to exist
    // instead of looking for it at once.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_window.findChild<QMessageBox*>(QStringLiteral("noticeAlert")) != nullptr; }));

    auto* alert = m_window.findChild<QMessageBox*>(QStringLiteral("noticeAlert"));
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Notice"));
    // The text may carry a path or a system message. As plain text it is shown letter for letter,
    // even where it looks like markup.
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_EQ(alert->buttons().size(), 1);
    EXPECT_TRUE(alert->text().startsWith(QStringLiteral("Unable to open vault: ")));
    auto* content = m_window.findChild<QStackedWidget*>(QStringLiteral("contentStack"));
    ASSERT_NE(content, nullptr);
    // The cast gives null for a page of another type, so the page in front has to be the window's
    // NoVaultView. With no vault there is no detail screen either.
    EXPECT_EQ(qobject_cast<NoVaultView*>(content->currentWidget()), m_window.findChild<NoVaultView*>());
    EXPECT_EQ(m_window.detailScreen(), nullptr);
    EXPECT_NE(m_window.findChild<QPushButton*>(QStringLiteral("openVaultButton")), nullptr);
    EXPECT_NE(m_window.findChild<QPushButton*>(QStringLiteral("newVaultButton")), nullptr);

    alert->button(QMessageBox::Ok)->click();
    // OK does more than close the box: it clears the message in the state, so the same error is
    // not left waiting to be shown.
    EXPECT_EQ(state().errorMessage(), std::nullopt);

    auto* agreement = m_window.findChild<AgreementSheet*>(QStringLiteral("agreementSheet"));
    ASSERT_NE(agreement, nullptr);
    EXPECT_TRUE(agreement->isVisible());
    // Declining asks the application to quit through the state's signal, and lowers the sheet's
    // flag so that the state does not go on calling it open.
    agreement->findChild<QPushButton*>(QStringLiteral("declineButton"))->click();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(state().isShowing(quillfen::AppSheet::agreement));
}

// Follows two things that are open at once, a sheet and a notice. Each must close without taking
// the other along: OK clears only the message, and the sheet goes when its flag is lowered.
TEST_F(MainWindowTest, TheNoticeComesUpOverAnOpenSheetAndOkClearsIt) {
    showWithInMemoryVault();
    state().requestSheet(quillfen::AppSheet::agreement);
    auto* agreement = m_window.findChild<AgreementSheet*>(QStringLiteral("agreementSheet"));
    ASSERT_NE(agreement, nullptr);

    state().setErrorMessage(QStringLiteral("Export failed: <b>disk</b> full"));
    auto* alert = m_window.findChild<QMessageBox*>(QStringLiteral("noticeAlert"));
    ASSERT_NE(alert, nullptr);
    // The sheet is the alert's parent, not the window. A dialog stays on top of its parent, so the
    // notice cannot end up hidden behind the sheet.
    EXPECT_EQ(alert->parentWidget(), agreement);
    EXPECT_TRUE(alert->isVisible());
    // The tags come back unchanged, which together with the plain text format means that the user
    // reads them as typed.
    EXPECT_EQ(alert->text(), QStringLiteral("Export failed: <b>disk</b> full"));
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);

    alert->button(QMessageBox::Ok)->click();
    EXPECT_EQ(state().errorMessage(), std::nullopt);
    EXPECT_TRUE(agreement->isVisible());
    EXPECT_TRUE(state().isShowing(quillfen::AppSheet::agreement));

    // Lowering the flag takes the sheet down.
    state().dismissSheet(quillfen::AppSheet::agreement);
    // The sheet is not necessarily destroyed by the time dismissSheet returns, so the test lets
    // the event loop run until the window has no such child left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.findChild<AgreementSheet*>() == nullptr; }));
}

// One long walk through the window: four destinations, two steps back, one forward, then a rename
// and a deletion of the account on screen. Each part starts from the history and selection the
// part before left, so the order of the steps matters.
TEST_F(MainWindowTest, TheSidebarSwitchesTheDetailAreaAndRecordsHistory) {
    showWithInMemoryVault();
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 80_dollars);
    const QString brokerage =
        m_fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, 5_dollars);
    // New accounts reach the state with a delay, and a click on an account that has no row yet
    // would fail.
    ASSERT_TRUE(m_fixture.waitForAccounts(2));

    EXPECT_EQ(state().selection(), SidebarDestination::home());
    EXPECT_NE(qobject_cast<HomeOverviewView*>(m_window.detailScreen()), nullptr);
    // The title is made of the page's name, an em dash and the vault's name. With no page name to
    // give, only the vault's name is left, as at the end of this test.
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Home \u2014 In-Memory Vault"));
    EXPECT_FALSE(toolbar("toolbarBackAction")->isEnabled());

    clickSidebar(SidebarDestination(Kind::reports));
    EXPECT_EQ(state().selection(), SidebarDestination(Kind::reports));
    EXPECT_NE(qobject_cast<quillfen::ReportsCenterView*>(m_window.detailScreen()), nullptr);
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Reports \u2014 In-Memory Vault"));
    // The history holds the places left behind and not the current one: after the first click it
    // has Home alone, while Reports is the selection.
    EXPECT_EQ(state().backHistory(), std::deque<SidebarDestination>{SidebarDestination::home()});
    EXPECT_TRUE(toolbar("toolbarBackAction")->isEnabled());

    clickSidebar(SidebarDestination::account(checking));
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Checking \u2014 In-Memory Vault"));
    EXPECT_NE(qobject_cast<quillfen::RegisterView*>(m_window.detailScreen()), nullptr);
    clickSidebar(SidebarDestination::account(brokerage));
    // The type of account decides the page: an investment account opens the portfolio, the
    // checking account above a register.
    EXPECT_NE(qobject_cast<quillfen::PortfolioView*>(m_window.detailScreen()), nullptr);
    // Three places were left on the way to the brokerage: Home, Reports and the checking account.
    EXPECT_EQ(state().backHistory().size(), 3u);

    // Back and forward move the sidebar's highlight with the screen.
    toolbar("toolbarBackAction")->trigger();
    toolbar("toolbarBackAction")->trigger();
    // Two steps back from the brokerage pass the checking account and end at Reports. One step
    // forward then leads to the checking account again, not to the brokerage.
    EXPECT_EQ(state().selection(), SidebarDestination(Kind::reports));
    EXPECT_EQ(sidebar()->sidebarModel()->destinationAt(sidebar()->currentIndex()), SidebarDestination(Kind::reports));
    EXPECT_TRUE(toolbar("toolbarForwardAction")->isEnabled());
    toolbar("toolbarForwardAction")->trigger();
    EXPECT_EQ(state().selection(), SidebarDestination::account(checking));
    EXPECT_NE(qobject_cast<quillfen::RegisterView*>(m_window.detailScreen()), nullptr);

    // A renamed account keeps its page; the name follows.
    const QPointer<QWidget> page = m_window.detailScreen();
    // The account is fetched as a copy, renamed and written to the vault directly. The window is
    // not told by the test, so a new title proves that it follows the vault.
    ledra::Account renamed = *m_fixture.vault().accounts().fetchAccount(checking);
    renamed.name = QStringLiteral("Joint Checking");
    (void)m_fixture.vault().accounts().updateAccount(renamed);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_window.windowTitle() == QStringLiteral("Joint Checking \u2014 In-Memory Vault"); }));
    // The page must be the same object, so that whatever the user was doing on it is kept. A
    // QPointer turns null when its object is destroyed, so a page that had been replaced could not
    // match by a reused address.
    EXPECT_EQ(m_window.detailScreen(), page.data());
    EXPECT_EQ(qobject_cast<quillfen::RegisterView*>(page.data())->accountSummary().account.name,
              QStringLiteral("Joint Checking"));

    // An account that is gone is said to be so, and no sidebar row stays highlighted.
    m_fixture.vault().accounts().deleteAccount(checking);
    // Only the brokerage is left. The selection still names the deleted account, which is why a
    // placeholder appears instead of some other page.
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    EXPECT_EQ(qobject_cast<PlaceholderView*>(m_window.detailScreen())->title(),
              QStringLiteral("Account not available"));
    EXPECT_TRUE(sidebar()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("In-Memory Vault"));
}

TEST_F(MainWindowTest, TheToastShowsOverTheScreenOffersUndoOnlyWhenAskedAndGoes) {
    showWithInMemoryVault();
    auto* toast = m_window.findChild<QWidget*>(QStringLiteral("toast"));
    auto* label = m_window.findChild<QLabel*>(QStringLiteral("toastLabel"));
    auto* undo = m_window.findChild<QPushButton*>(QStringLiteral("toastUndoButton"));
    ASSERT_NE(toast, nullptr);
    // The toast's widgets exist from the start and are only shown and hidden, so the pointers
    // found here hold for the whole test.
    EXPECT_FALSE(toast->isVisible());

    state().showToast(QStringLiteral("Backup saved: <b>x</b>"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("Backup saved: <b>x</b>"));
    // No second argument was given, so the toast does not offer Undo. Below, an undo entry is
    // pushed first and the toast then asks for the button.
    EXPECT_FALSE(undo->isVisible());
    EXPECT_TRUE(m_window.centralWidget()->rect().contains(toast->geometry()));
    // A short text takes one line and its own width, never a guessed wrapping width.
    EXPECT_FALSE(label->wordWrap());
    // The label is at least as wide as its text drawn on one line, so nothing is cut off without
    // wrapping.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    // The bound leaves no room for many lines: with a line height of 17 it is 17 * 2 + 16 = 50.
    EXPECT_LE(toast->height(), label->fontMetrics().height() * 2 + 16);
    // A long one wraps within the toast's widest.
    state().showToast(QString(300, u'x').replace(QStringLiteral("xxxxx"), QStringLiteral("word ")));
    // The 300 letters are turned into "word " sixty times over. The spaces give the label places
    // to break the line, which one unbroken run of letters would not.
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(toast->width(), 560);

    const ledra::TransactionRestoreSnapshot snapshot{QStringLiteral("T1"), ledra::TransactionKind::withdrawal,
                                                     std::nullopt, QStringLiteral("Cafe")};
    state().pushBulkUndo({QStringLiteral("batch"), QStringLiteral("Categorized 1 transaction"), {snapshot}, {}});
    state().showToast(QStringLiteral("Categorized 4 transactions"), true);
    // The label shows the text given to the toast, with 4 transactions, and not the undo entry's
    // own, which speaks of 1.
    EXPECT_EQ(label->text(), QStringLiteral("Categorized 4 transactions"));
    EXPECT_TRUE(undo->isVisible());

    // The first toast's time is up, but it no longer shows; the second one's then clears it.
    m_fixture.runScheduled();
    // The fixture runs the scheduled work by hand, so the test does not wait out the toast's real
    // time. Both the widget and the message in the state have to be gone.
    EXPECT_FALSE(toast->isVisible());
    EXPECT_EQ(state().toastMessage(), std::nullopt);
}

// The picture the test leaves behind, for a person to look at: build/tests/artifacts/main-window.png.
TEST_F(MainWindowTest, ScreenshotWithAccounts) {
    showWithInMemoryVault();
    const QString checking = m_fixture.addAccount(QStringLiteral("Everyday Checking"), ledra::AccountType::checking,
                                                  2450_dollars, QStringLiteral("USD"), true);
    (void)m_fixture.addAccount(QStringLiteral("Rainy Day Savings"), ledra::AccountType::savings, 12000_dollars);
    (void)m_fixture.addAccount(QStringLiteral("Visa Rewards"), ledra::AccountType::creditCard, -(830_dollars));
    (void)m_fixture.addAccount(QStringLiteral("Retirement 401(k)"), ledra::AccountType::retirement, 56000_dollars,
                               QStringLiteral("USD"), true);
    (void)m_fixture.addAccount(QStringLiteral("Mortgage"), ledra::AccountType::loan, -(215000_dollars));
    ASSERT_TRUE(m_fixture.waitForAccounts(5));
    // The transaction gives the register a line to show and changes the balance, so the picture
    // has more in it than opening figures.
    m_fixture.addTransaction(checking, -(120_dollars), QStringLiteral("Groceries"));
    // The balance is read from the sidebar's own cell, since the picture should show it up to
    // date: 2,450 less 120 is $2,330.00. Waiting for the accounts alone would not cover this later
    // change.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex row = sidebar()->sidebarModel()->indexOf(SidebarDestination::account(checking));
        return row.siblingAtColumn(static_cast<int>(SidebarModel::Column::balance)).data().toString() ==
               QStringLiteral("$2,330.00");
    }));
    state().showToast(QStringLiteral("Added Mortgage"));
    // Widgets added to a shown window appear on the next turn of the event loop.
    QCoreApplication::processEvents();

    // The folder lies beside the test program, so the pictures land in the same place whatever the
    // working directory. mkpath also succeeds when the folder is already there.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(m_window.grab().save(folder + QStringLiteral("/main-window.png")));

    // Home, the accounts overview and a register at the common 1260x820 and at the smallest size.
    const std::vector<std::pair<SidebarDestination, QString>> screens = {
        {SidebarDestination(Kind::home), QStringLiteral("home")},
        {SidebarDestination(Kind::accountsOverview), QStringLiteral("accounts-overview")},
        {SidebarDestination::account(checking), QStringLiteral("register")}};
    // Three screens at two sizes give six pictures. Home, for example, is saved as
    // main-window-home.png and main-window-home-minimum.png.
    for (const auto& [destination, name] : screens) {
        clickSidebar(destination);
        for (const auto& [size, suffix] : {std::pair{QSize(1260, 820), QString()},
                                           std::pair{MainWindow::kMinimumSize, QStringLiteral("-minimum")}}) {
            m_window.resize(size);
            // The resize is laid out before the picture is taken, otherwise it could still show
            // the former arrangement.
            QCoreApplication::processEvents();
            EXPECT_TRUE(m_window.grab().save(folder + QStringLiteral("/main-window-") + name + suffix +
                                             QStringLiteral(".png")));
        }
    }
}

// An account's name gives way in the sidebar: a name of the length banks write keeps the sidebar
// as wide as it is with short names, shows its start up to an ellipsis with the whole name in its
// tool tip, and leaves every balance whole beside it, at the least window and on a laptop.
TEST_F(MainWindowTest, ALongAccountNameGivesWayInTheSidebarWhichKeepsItsWidth) {
    showWithInMemoryVault();
    (void)m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 2450_dollars);
    (void)m_fixture.addAccount(QStringLiteral("Rainy Day Savings"), ledra::AccountType::savings, 12000_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    // Laying out can post further events, for instance when a scroll bar comes or goes, so one
    // pass may not reach the final widths. Three rounds let such follow-up work finish.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    std::map<int, int> shortNamesWidth;
    // Measures the sidebar with short names only, before the long name exists. The widths are
    // filed under the window's width, so both sizes can be compared again further down.
    for (const QSize size : {MainWindow::kMinimumSize, QSize(1366, 768)}) {
        m_window.resize(size);
        settle();
        shortNamesWidth[size.width()] = sidebar()->width();
    }
    const QString longName = QStringLiteral("Northside Community Credit Union Main Checking");
    // Guards the test's own data: a shorter name might fit its cell, and the checks on the
    // ellipsis would then mean nothing.
    ASSERT_EQ(longName.size(), 46);
    // The amount is given in cents, so 123456789 is $1,234,567.89. Such a long figure makes the
    // name and the balance compete for the sidebar's width.
    const QString account =
        m_fixture.addAccount(longName, ledra::AccountType::checking, ledra::MoneyAmount::cents(123456789));
    ASSERT_TRUE(m_fixture.waitForAccounts(3));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QSize size : {MainWindow::kMinimumSize, QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        m_window.resize(size);
        settle();
        SidebarView& list = *sidebar();
        // The same window width as in the first loop must give the same sidebar width, so the long
        // name has not pushed the sidebar wider.
        EXPECT_EQ(list.width(), shortNamesWidth[size.width()]);
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
        // The header's length is the sum of its visible columns. Staying within the viewport means
        // that no column runs out of sight, which a hidden scroll bar alone would not prove.
        EXPECT_LE(list.header()->length(), list.viewport()->width());
        const QModelIndex name = list.sidebarModel()->indexOf(SidebarDestination::account(account));
        ASSERT_TRUE(name.isValid());
        const QModelIndex balance = name.siblingAtColumn(static_cast<int>(SidebarModel::Column::balance));
        EXPECT_EQ(balance.data().toString(), QStringLiteral("$1,234,567.89"));
        // The name is wider than its cell, so the list draws its start and an ellipsis.
        EXPECT_GT(list.fontMetrics().horizontalAdvance(longName), list.visualRect(name).width());
        // ElideRight puts the ellipsis at the end, so the start of the name, by which accounts are
        // told apart, stays readable. The tool tip has to carry the whole name because the cell
        // cannot.
        EXPECT_EQ(list.textElideMode(), Qt::ElideRight);
        EXPECT_EQ(name.data(Qt::ToolTipRole).toString(), longName);
        // The balance has its whole width, inside what the list shows.
        const QRect figure = list.visualRect(balance);
        // Checks two things about the balance: its cell is at least as wide as the drawn figure,
        // and the next line makes sure that the cell lies wholly inside the visible part of the
        // list.
        EXPECT_GE(figure.width(), list.fontMetrics().horizontalAdvance(balance.data().toString()));
        EXPECT_TRUE(list.viewport()->rect().contains(figure));
        // The window's size goes into the file name, for example 1366x768, so the second round
        // does not overwrite the first one's picture.
        EXPECT_TRUE(m_window.grab().save(
            folder + QStringLiteral("/main-window-long-account-name-%1x%2.png").arg(size.width()).arg(size.height())));
    }
}

} // namespace

// Covers both ways in: a destination clicked in the sidebar changes the page, while a flag raised
// in the state brings up a sheet. In both cases the widget is looked up by its type, so the test
// fails if another screen takes its place.
TEST_F(MainWindowTest, AccountScreensAndSheetsOpenFromTheirDestinationsAndFlags) {
    showWithInMemoryVault();
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 80_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));

    clickSidebar(SidebarDestination(Kind::accountsOverview));
    EXPECT_NE(qobject_cast<AccountsOverviewView*>(m_window.detailScreen()), nullptr);
    clickSidebar(SidebarDestination(Kind::categories));
    EXPECT_NE(qobject_cast<CategoryManagerView*>(m_window.detailScreen()), nullptr);
    clickSidebar(SidebarDestination(Kind::statementsToRead));
    auto* review = qobject_cast<quillfen::StatementReviewView*>(m_window.detailScreen());
    ASSERT_NE(review, nullptr);
    // The empty queue's "Import PDF Statement…" opens the workbench with no files.
    auto* importPDF = review->findChild<QPushButton*>(QStringLiteral("importPDFButton"));
    // The button is checked for null before it is used, and for being enabled before it is
    // clicked, because click() on a disabled button does nothing and the failure would only show
    // up later.
    ASSERT_NE(importPDF, nullptr);
    EXPECT_TRUE(importPDF->isEnabled());
    importPDF->click();
    EXPECT_TRUE(review->showingPDFWorkbench());
    auto* workbench = review->findChild<quillfen::PDFStatementWorkbenchSheet*>();
    ASSERT_NE(workbench, nullptr);
    EXPECT_TRUE(workbench->model().entries().empty());
    // The workbench is closed before the next sheet is requested, so the account editor comes up
    // with nothing else open.
    workbench->reject();

    // The account editor comes up from its flag and lowers the flag when it closes.
    state().requestSheet(quillfen::AppSheet::newAccount);
    auto* editor = m_window.findChild<AccountEditorSheet*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // Closing by reject() must lower the flag in the state as well. Left raised, it would tell the
    // rest of the application that the sheet is still open.
    editor->reject();
    EXPECT_FALSE(state().isShowing(quillfen::AppSheet::newAccount));

    // Reconcile needs an account on screen: the menu command is off until one is selected.
    QAction* reconcile = m_window.findChild<QAction*>(QStringLiteral("reconcileAction"));
    ASSERT_NE(reconcile, nullptr);
    // The page on screen is still the statements queue, so there is no account to reconcile. The
    // click on the account below is all that turns the command on.
    EXPECT_FALSE(reconcile->isEnabled());
    clickSidebar(SidebarDestination::account(checking));
    EXPECT_TRUE(reconcile->isEnabled());
    reconcile->trigger();
    auto* wizard = m_window.findChild<ReconciliationWizardSheet*>();
    ASSERT_NE(wizard, nullptr);
    wizard->reject();
    EXPECT_FALSE(state().isShowing(quillfen::AppSheet::reconciliation));
}

// An action a screen shows in its own header is not repeated in the window's toolbar.
TEST_F(MainWindowTest, TheToolbarDoesNotRepeatAScreensHeaderActions) {
    showWithInMemoryVault();
    // The page is chosen through the state and not by a click, so the sidebar plays no part in
    // this test.
    state().setSelection(SidebarDestination(SidebarDestination::Kind::budgets));
    QCoreApplication::processEvents();
    QWidget* budget = m_window.detailScreen();
    ASSERT_NE(budget, nullptr);
    QAction* autoPopulate = budget->findChild<QAction*>(QStringLiteral("autoPopulateAction"));
    ASSERT_NE(autoPopulate, nullptr);
    // A QWidget's own list of actions is what makes their shortcuts work while the screen has the
    // focus. The action must therefore stay on that list while it is kept out of the toolbar.
    ASSERT_TRUE(budget->actions().contains(autoPopulate)) << "its shortcut still works from the screen";
    auto* bar = m_window.findChild<QToolBar*>(QStringLiteral("screenToolBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->actions().contains(autoPopulate));
    EXPECT_FALSE(bar->actions().contains(budget->findChild<QAction*>(QStringLiteral("addTargetAction"))));
}

// The register's own items join the window toolbar while it is on screen, and leave with it.
TEST_F(MainWindowTest, TheRegisterToolbarItemsShowOnlyWithTheRegister) {
    showWithInMemoryVault();
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 80_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    auto* bar = m_window.findChild<QToolBar*>(QStringLiteral("screenToolBar"));
    ASSERT_NE(bar, nullptr);
    // isHidden() tells whether the bar itself was hidden, whatever its parents do. Home brings no
    // items, so the whole bar is put away instead of leaving an empty strip.
    EXPECT_TRUE(bar->isHidden());

    clickSidebar(SidebarDestination::account(checking));
    auto* reg = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
    ASSERT_NE(reg, nullptr);
    EXPECT_FALSE(bar->isHidden());
    // Compares the two lists as a whole, so the toolbar must show the register's actions in the
    // register's order and nothing besides.
    EXPECT_EQ(bar->actions(), reg->actions());
    QAction* settings = reg->findChild<QAction*>(QStringLiteral("registerAccountSettingsAction"));
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    // The request must name the account on screen, since the editor has no other way here to know
    // which one to open.
    EXPECT_EQ(state().sheetPayload(quillfen::AppSheet::editAccount), quillfen::SheetPayload::forAccount(checking));
    auto* editor = m_window.findChild<AccountEditorSheet*>();
    ASSERT_NE(editor, nullptr);
    editor->reject();

    // Deleting the account from its editor says so.
    const QString spare = m_fixture.addAccount(QStringLiteral("Spare"), ledra::AccountType::savings, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    // The spare account is not the one on screen. The editor is opened for it by payload alone, so
    // the register behind it keeps its account when the spare one is deleted.
    state().requestSheet(quillfen::AppSheet::editAccount, quillfen::SheetPayload::forAccount(spare));
    QCoreApplication::processEvents();
    AccountEditorSheet* spareEditor = nullptr;
    // The editor rejected above may still be a child of the window until it is destroyed, and
    // findChild could return that one. Only the new editor is visible.
    for (auto* sheet : m_window.findChildren<AccountEditorSheet*>())
        if (sheet->isVisible())
            spareEditor = sheet;
    ASSERT_NE(spareEditor, nullptr);
    // Answers yes in place of the confirmation dialog, which would otherwise wait for a person. It
    // has to be set before the delete button is clicked.
    spareEditor->setConfirmHandler([](QWidget*, const quillfen::ConfirmationRequest&) { return true; });
    spareEditor->findChild<QPushButton*>(QStringLiteral("deleteButton"))->click();
    // The toast is set once the deletion is through, so the test waits up to five seconds for
    // exactly this text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().toastMessage() == QStringLiteral("Deleted Spare"); }, 5000));

    clickSidebar(SidebarDestination(Kind::home));
    EXPECT_TRUE(bar->isHidden());
    // Hiding the bar is not enough: actions left on it would belong to a register that is no
    // longer on screen.
    EXPECT_TRUE(bar->actions().isEmpty());
}

// The keyboard's round trip through the editor: Ctrl+N right after choosing the account in the
// sidebar, the new line typed and saved with Return, and the register's list has the focus with
// the new line selected, so Return opens it; saving that edit comes back to the list again.
TEST_F(MainWindowTest, ASavedLineLeavesTheFocusOnTheRegistersListWithTheLineSelected) {
    showWithInMemoryVault();
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 80_dollars);
    // The account must have its row in the sidebar before it is clicked below.
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    m_fixture.addTransaction(checking, -5_dollars, QStringLiteral("Cafe"));
    QApplication::setActiveWindow(&m_window);
    // Keyboard focus belongs to the active window, so the checks of focusWidget() in this test
    // mean something only after the window has been activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    clickSidebar(SidebarDestination::account(checking));
    auto* reg = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
    ASSERT_NE(reg, nullptr);
    // The register loads its lines after it is shown. Starting from exactly one line makes the
    // count of 2 after saving a sign that the new one has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reg->viewModel().entries().size() == 1; }, 10000));
    QTableView* table = reg->table();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(sidebar()->hasFocus()) << "the click leaves the keyboard in the sidebar";

    // Opens an editor by a key press and gives it back activated, or null if none came up. The key
    // goes to whichever widget has the focus and not to a chosen one, so the test also fails when
    // the focus was left in the wrong place.
    const auto openEditor = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) -> quillfen::TransactionEditorSheet* {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        quillfen::TransactionEditorSheet* editor = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // An editor closed earlier can still be among the window's children, so the visible
            // one is picked.
            for (auto* sheet : m_window.findChildren<quillfen::TransactionEditorSheet*>())
                if (sheet->isVisible())
                    editor = sheet;
            return editor != nullptr;
        }));
        if (editor) {
            QApplication::setActiveWindow(editor);
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        }
        return editor;
    };
    // Saves with Return and waits until the register has the given number of lines. For a new line
    // the count goes from 1 to 2. For an edit it is 2 already and the wait ends at once, so the
    // caller has to wait for the changed text itself.
    const auto saveAndClose = [&](quillfen::TransactionEditorSheet& editor, int lines) {
        QTest::keyClick(editor.findChild<QLineEdit*>(QStringLiteral("amountField")), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reg->viewModel().entries().size() == static_cast<std::size_t>(lines); },
                                    10000));
        // The closed sheet is cleared away before the window is activated again, so that the next
        // search for an editor and the focus checks do not meet the old one.
        quillfen::testing::settleClosedSheets();
        // The window manager hands the window back its activation once the sheet is gone.
        QApplication::setActiveWindow(&m_window);
        QCoreApplication::processEvents();
    };
    // Checks that the three places agree on the line: the list has the keyboard focus, the view
    // model has exactly one entry selected, and the table's current row is that entry's row.
    // Return acts on the current row, so a matching selection alone would not be enough.
    const auto expectSelectedOnTheList = [&](const QString& payee) {
        EXPECT_EQ(QApplication::focusWidget(), table);
        const auto selected = reg->viewModel().singleSelectedEntry();
        ASSERT_TRUE(selected.has_value());
        EXPECT_EQ(selected->transaction.payeeName, payee);
        // The row is looked up by the entry's id and not assumed, because the register's sort
        // order decides where the new line lands.
        const std::optional<int> row = reg->viewModel().rowOf(selected->id());
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(table->currentIndex().row(), *row);
    };

    // The focus is still in the sidebar here, so Ctrl+N has to work from there and not only from
    // the register.
    quillfen::TransactionEditorSheet* editor = openEditor(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("payeeField")), QStringLiteral("Hardware Depot"));
    QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("amountField")), QStringLiteral("42"));
    saveAndClose(*editor, 2);
    expectSelectedOnTheList(QStringLiteral("Hardware Depot"));

    // Pressed with the focus where the first save left it. This is the step that fails if the list
    // did not get the focus back or the wrong line is current.
    editor = openEditor(Qt::Key_Return, Qt::NoModifier);
    ASSERT_NE(editor, nullptr);
    // The title and the payee together show that Return opened the saved line for editing and not
    // an empty form for another one.
    EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Edit Transaction"));
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("payeeField"))->text(), QStringLiteral("Hardware Depot"));
    auto* memo = editor->findChild<QLineEdit*>(QStringLiteral("memoField"));
    ASSERT_NE(memo, nullptr);
    QTest::keyClicks(memo, QStringLiteral("Hinges"));
    saveAndClose(*editor, 2);
    // The number of lines does not change with an edit, so the new memo is the sign that the
    // register has loaded the saved version. Only then are focus and selection checked again.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto selected = reg->viewModel().singleSelectedEntry();
        return selected && selected->transaction.memo == QStringLiteral("Hinges");
    }, 10000));
    expectSelectedOnTheList(QStringLiteral("Hardware Depot"));
}

TEST_F(MainWindowTest, EditDeleteDeletesTheRegistersSelectionOnlyWhileTheListHasFocus) {
    showWithInMemoryVault();
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 80_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    m_fixture.addTransaction(checking, -5_dollars, QStringLiteral("Cafe"));
    m_fixture.addTransaction(checking, -7_dollars, QStringLiteral("Grocer"));
    clickSidebar(SidebarDestination::account(checking));
    auto* reg = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
    ASSERT_NE(reg, nullptr);
    // Both lines must be in the register before a row is selected, as rows that arrive later could
    // change what row 0 is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reg->viewModel().entries().size() == 2; }, 10000));
    auto* table = reg->findChild<QTableView*>(QStringLiteral("registerTable"));
    auto* search = reg->findChild<QLineEdit*>(QStringLiteral("registerSearch"));
    QAction* deleteCommand = m_window.findChild<QAction*>(QStringLiteral("deleteAction"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(deleteCommand, nullptr);
    // The row stays selected through both halves of the test, so the focus is the only thing that
    // differs between the trigger that must delete nothing and the one that deletes.
    table->selectRow(0);

    // In the search field the command is the field's business, not the register's.
    QApplication::setActiveWindow(&m_window);
    // setFocus() takes effect only in an active window, which is why the window is activated
    // first.
    search->setFocus();
    deleteCommand->trigger();
    // A deletion is written before the command returns; the vault shows whether one happened.
    EXPECT_EQ(m_fixture.vault().ledger().fetchRegister(checking, {}).size(), 2U);

    // The one line goes once its question is answered.
    int asked = 0;
    // The handler counts the questions and agrees to each, so the test can tell a deletion that
    // was confirmed from one that went ahead unasked.
    reg->setConfirmHandler([&](QWidget*, const quillfen::ConfirmationRequest&) {
        ++asked;
        return true;
    });
    table->setFocus();
    deleteCommand->trigger();
    // The register reloads after the deletion, so its count is waited for. One question for one
    // selected line shows that the command ran once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reg->viewModel().entries().size() == 1; }, 10000));
    EXPECT_EQ(asked, 1);
}
