#include "Views/Shell/MainWindow.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/FreedPages.h"
#include "App/VaultFilePanels.h"
#include "Models/Ledger/AccountType.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/FocusFrame.h"
#include "Views/Common/NameDirection.h"
#include "Views/Common/PageFocusPolicy.h"
#include "Views/Common/TabPolicy.h"
#include "Views/Common/WheelPolicy.h"
#include "Views/Investments/InvestmentsRegistration.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Ledger/TransactionEditorSheet.h"
#include "Views/Shell/AgreementSheet.h"
#include "Views/Shell/FirstWindowGeometry.h"
#include "Views/Shell/MainMenus.h"
#include "Views/Shell/NoVaultView.h"
#include "Views/Shell/PlaceholderView.h"
#include "Views/Shell/RestoredWindowGeometry.h"
#include "Views/Shell/SettingsWindow.h"
#include "Views/Shell/SidebarView.h"
#include "Views/Shell/ToastOverlay.h"
#include "Views/Shell/UserGuideWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace quillfen {

namespace {

// A screen that was left frees its lists and models, but the allocator keeps the freed pages for
// later use, so the process would stay as large as the largest screen visited made it. Once the
// screen is gone they are handed back to the system, off the window's thread; they wait until the
// screen that follows has been built, painted and filled, so as not to compete with it.
constexpr int kFreedPagesDelayMilliseconds = 500;

// The register is the screen opened most; what its first opening would load (theme icons read and
// drawn) is loaded once the first screen of a vault has settled, so that the first click on an
// account shows its register as fast as every later one.
constexpr int kPrepareAheadDelayMilliseconds = 500;

constexpr int kSidebarWidth = 290;
constexpr int kLeastSidebarWidth = 220;

bool showsPortfolio(ledra::AccountType type) { return ledra::group(type) == ledra::AccountGroup::investments; }

} // namespace

MainWindow::MainWindow(AppState& state, AppPreferences& preferences, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_preferences(preferences) {
    // Before any screen is built: the wheel scrolls the pages rather than turning their controls.
    installWheelPolicy();
    // And a page that scrolls is a Tab stop only when it has nothing else to stop at.
    installPageFocusPolicy();
    // And a stop whose own painting shows no focus gets a frame while the keyboard brought it there.
    installKeyboardFocusFrames();
    // And Tab reaches every toolbar's buttons and leaves every table.
    installTabPolicy();
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quillfen"));
    // A window comes back where it was left, which was inside its screen with its frame: no frame
    // is assumed for it until the window manager has framed it. A window opened for the first time
    // takes its title bar to be as tall as the style draws one until then.
    m_restored = restorePlacement(QMargins());
    if (!m_restored)
        placeOnScreen(QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0));
    // The place is kept however the application ends: a closed window, or Quit.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::keepPlacement);

    MainMenus::Commands commands;
    commands.newVault = [this] { VaultFilePanels::chooseAndCreateVault(m_state, this); };
    commands.openVault = [this] { VaultFilePanels::chooseAndOpenVault(m_state, this); };
    commands.openSettings = [this] { openSettings(); };
    commands.openUserGuide = [this] { openUserGuide(); };
    commands.showAgreement = [this] { showAgreementForReview(); };
    commands.quit = [] { QApplication::quit(); };
    commands.deleteSelection = [this] {
        // Acts only while the register's list has focus, as its Delete key does.
        auto* registerView = qobject_cast<RegisterView*>(detailScreen());
        QWidget* focus = QApplication::focusWidget();
        if (registerView && focus && focus->objectName() == QStringLiteral("registerTable") &&
            registerView->isAncestorOf(focus))
            registerView->deleteSelection();
    };
    m_menus = new MainMenus(*menuBar(), m_state, commands);
    buildToolBar();
    m_freedPagesTimer = new QTimer(this);
    m_freedPagesTimer->setSingleShot(true);
    m_freedPagesTimer->setInterval(kFreedPagesDelayMilliseconds);
    connect(m_freedPagesTimer, &QTimer::timeout, this, [] { returnFreedPages(); });
    m_prepareAheadTimer = new QTimer(this);
    m_prepareAheadTimer->setSingleShot(true);
    m_prepareAheadTimer->setInterval(kPrepareAheadDelayMilliseconds);
    connect(m_prepareAheadTimer, &QTimer::timeout, this, [this] {
        // The header as the first account with a register shows it.
        std::optional<ledra::AccountSummary> first;
        for (const ledra::AccountSummary& summary : m_state.accountSummaries())
            if (!showsPortfolio(summary.account.type)) {
                first = summary;
                break;
            }
        RegisterView::prepareAhead(*this, m_screenToolBar->iconSize(), first);
        m_preparedAhead = true;
    });

    m_noVaultView = new NoVaultView;
    connect(m_noVaultView, &NoVaultView::openVaultRequested, this,
            [this] { VaultFilePanels::chooseAndOpenVault(m_state, this); });
    connect(m_noVaultView, &NoVaultView::newVaultRequested, this,
            [this] { VaultFilePanels::chooseAndCreateVault(m_state, this); });

    m_sidebar = new SidebarView(m_state);
    m_sidebar->setMinimumWidth(kLeastSidebarWidth);
    m_detailArea = new QWidget;
    m_detailArea->setObjectName(QStringLiteral("detailArea"));
    auto* detailLayout = new QVBoxLayout(m_detailArea);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    // The page is laid out no smaller than the least window lays it out, where every screen is made
    // to show its figures whole: on a screen smaller than that window the page scrolls within the
    // room it has rather than cut them. Elsewhere the page fills the area and nothing scrolls.
    m_detailScroll = new QScrollArea;
    m_detailScroll->setObjectName(QStringLiteral("detailScroll"));
    m_detailScroll->setFrameShape(QFrame::NoFrame);
    m_detailScroll->setFocusPolicy(Qt::NoFocus);
    m_detailPage = new QWidget;
    m_detailPage->setObjectName(QStringLiteral("detailPage"));
    auto* pageLayout = new QVBoxLayout(m_detailPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // Sized here rather than by the scroll area, which would give a page whose texts wrap the
    // height they ask for at its width, and scroll it where the page itself makes room for them.
    m_detailScroll->setWidget(m_detailPage);
    m_detailScroll->installEventFilter(this);
    m_detailPage->installEventFilter(this);
    detailLayout->addWidget(m_detailScroll);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detailArea);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // The sidebar as wide as the user left it, else its own width; the handle widens it as far as
    // the page keeps its least width beside it.
    const int sidebarWidth = m_preferences.sidebarWidth().value_or(kSidebarWidth);
    m_splitter->setSizes({sidebarWidth, kDefaultSize.width() - kSidebarWidth});
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        if (const QList<int> sizes = m_splitter->sizes(); !sizes.isEmpty() && sizes.front() > 0)
            m_preferences.setSidebarWidth(sizes.front());
    });
    // The sidebar keeps the width the user gave it whichever screen shows: the detail area's least
    // width is the room the least window leaves beside the sidebar, not the least its screen would
    // like, so no screen pushes the splitter (or the window) wider.
    fitPageToLeastSize();

    m_content = new QStackedWidget;
    m_content->setObjectName(QStringLiteral("contentStack"));
    m_content->addWidget(m_noVaultView);
    m_content->addWidget(m_splitter);

    m_readOnlyNote = new QLabel;
    m_readOnlyNote->setObjectName(QStringLiteral("readOnlyNote"));
    m_readOnlyNote->setTextFormat(Qt::PlainText);
    m_readOnlyNote->setWordWrap(true);
    m_readOnlyNote->setContentsMargins(12, 5, 12, 5);
    m_readOnlyNote->setAutoFillBackground(true);
    m_readOnlyNote->setBackgroundRole(QPalette::ToolTipBase);
    m_readOnlyNote->setForegroundRole(QPalette::ToolTipText);
    m_readOnlyNote->hide();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_readOnlyNote);
    layout->addWidget(m_content, 1);
    setCentralWidget(central);
    m_toast = new ToastOverlay(*central);
    // The Undo button shows only while AppState offers an undo, which needs a bulk-undo batch.
    connect(m_toast, &ToastOverlay::undoRequested, &m_state, &AppState::undoLastAutoCategorization);

    connect(&m_state, &AppState::vaultChanged, this, &MainWindow::updateContent);
    connect(&m_state, &AppState::selectionChanged, this, &MainWindow::updateDetail);
    connect(&m_state, &AppState::selectedAccountSummaryChanged, this, &MainWindow::updateDetail);
    connect(&m_state, &AppState::historyChanged, this, &MainWindow::updateHistoryActions);
    connect(&m_state, &AppState::toastChanged, this, &MainWindow::showToast);
    connect(&m_state, &AppState::errorMessageChanged, this, &MainWindow::presentErrorMessage);
    connect(&m_state, &AppState::sheetRequested, this, &MainWindow::presentSheet);
    connect(&m_state, &AppState::sheetDismissed, this, &MainWindow::takeDownSheet);
    updateContent();
    updateHistoryActions();
    showToast();
    presentErrorMessage();
    presentRequestedSheets();
}

MainWindow::~MainWindow() {
    // The dialogs die with the window; their ends must not reach back into it while it goes.
    if (m_alert)
        m_alert->disconnect(this);
    for (const QPointer<QDialog>& sheet : m_sheets)
        if (sheet)
            sheet->disconnect(this);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Once the window manager has framed the window (it moves it as it does), a frame taller than
    // was assumed must not push the window past the screen's edge.
    m_awaitingFrame = true;
    QTimer::singleShot(0, this, &MainWindow::fitFrameOnScreen);
    // Moved to another screen, or its screen changed (a panel added, its scale changed): the least
    // size follows the room that screen has.
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, [this](QScreen* now) {
            disconnect(m_screenWatch);
            if (now)
                m_screenWatch =
                    connect(now, &QScreen::availableGeometryChanged, this, &MainWindow::fitLeastSizeToScreen);
            fitLeastSizeToScreen();
        });
        if (QScreen* now = window->screen())
            m_screenWatch = connect(now, &QScreen::availableGeometryChanged, this, &MainWindow::fitLeastSizeToScreen);
    }
    // After the window is on screen, so the alert or the agreement has a window to sit on.
    QTimer::singleShot(0, this, [this] { m_state.bootstrapIfNeeded(); });
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (m_awaitingFrame)
        fitFrameOnScreen();
}

void MainWindow::fitFrameOnScreen() {
    const QRect inside = geometry();
    const QRect outside = frameGeometry();
    const QScreen* shown = screen();
    if (!m_awaitingFrame || !shown || outside == inside)
        return;
    m_awaitingFrame = false;
    if (isMaximized() || isFullScreen() || shown->availableGeometry().contains(outside))
        return;
    const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                         outside.bottom() - inside.bottom());
    if (!m_restored || !restorePlacement(frame))
        placeOnScreen(frame);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    keepPlacement();
    QMainWindow::closeEvent(event);
}

bool MainWindow::restorePlacement(const QMargins& frame) {
    const std::optional<AppPreferences::WindowPlacement> saved = m_preferences.windowPlacement();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!saved || screens.isEmpty())
        return false;
    std::vector<ScreenArea> areas;
    for (const QScreen* each : screens)
        areas.push_back({each->name(), wholePointsOf(each->availableGeometry(), each->devicePixelRatio())});
    const RestoredWindowGeometry restored = restoredWindowGeometry(*saved, areas, frame, kMinimumSize);
    setLeastSize(restored.least);
    setScreen(screens[restored.screen]);
    setGeometry(restored.geometry);
    if (restored.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void MainWindow::keepPlacement() {
    // A window never shown was left nowhere.
    if (!m_shownOnce)
        return;
    m_preferences.setWindowPlacement(
        {normalGeometry(), isMaximized(), screen() ? screen()->name() : QString()});
}

void MainWindow::setLeastSize(QSize least) {
    m_leastSize = least;
    setMinimumSize(least);
    fitPageToLeastSize();
}

void MainWindow::fitLeastSizeToScreen() {
    const QScreen* shown = screen();
    if (!shown || isMaximized() || isFullScreen())
        return;
    const QRect inside = geometry();
    const QRect outside = frameGeometry();
    QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                   outside.bottom() - inside.bottom());
    if (frame.top() <= 0)
        frame.setTop(style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QRect area = wholePointsOf(shown->availableGeometry(), shown->devicePixelRatio());
    const QSize room(std::max(0, area.width() - frame.left() - frame.right()),
                     std::max(0, area.height() - frame.top() - frame.bottom()));
    setLeastSize(kMinimumSize.boundedTo(room));
}

void MainWindow::fitPageToLeastSize() {
    if (!m_detailArea || !m_splitter)
        return;
    // Where the screen holds less than the least window, the detail area gives up what it lacks.
    const int shortfall = std::max(0, kMinimumSize.width() - m_leastSize.width());
    m_detailArea->setMinimumWidth(std::max(0, leastPageWidth() - shortfall));
    // What the least window leaves the page below the menus and toolbars shown now, and no less
    // than the page's own layout needs.
    const int around = height() - m_detailScroll->height();
    const QSize floor(leastPageWidth(), std::max(0, kMinimumSize.height() - around));
    const QSize size = m_detailScroll->maximumViewportSize().expandedTo(floor).expandedTo(
        m_detailPage->minimumSizeHint());
    if (m_detailPage->size() != size)
        m_detailPage->resize(size);
}

int MainWindow::leastPageWidth() const { return kMinimumSize.width() - kSidebarWidth - m_splitter->handleWidth(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_detailScroll && event->type() == QEvent::Resize) ||
        (watched == m_detailPage && event->type() == QEvent::LayoutRequest))
        fitPageToLeastSize();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::placeOnScreen(const QMargins& frame) {
    const QScreen* shown = screen();
    if (!shown) {
        resize(kDefaultSize);
        setLeastSize(kMinimumSize);
        return;
    }
    const FirstWindowGeometry first = firstWindowGeometry(
        wholePointsOf(shown->availableGeometry(), shown->devicePixelRatio()), frame, kDefaultSize, kMinimumSize);
    setLeastSize(first.least);
    resize(first.geometry.size());
    // A window's position is its frame's corner.
    move(first.geometry.topLeft() - QPoint(frame.left(), frame.top()));
}

void MainWindow::buildToolBar() {
    QToolBar* toolBar = addToolBar(QStringLiteral("Navigation"));
    toolBar->setObjectName(QStringLiteral("mainToolBar"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    keepOutOfTabChain(*toolBar);
    // The shortcuts belong to the Go menu's commands; toolbar buttons carry none of their own.
    m_backAction = toolBar->addAction(themedIcon(QStringLiteral("go-previous"), QStyle::SP_ArrowBack, *style()),
                                      QStringLiteral("Back"));
    m_backAction->setObjectName(QStringLiteral("toolbarBackAction"));
    m_forwardAction = toolBar->addAction(themedIcon(QStringLiteral("go-next"), QStyle::SP_ArrowForward, *style()),
                                         QStringLiteral("Forward"));
    m_forwardAction->setObjectName(QStringLiteral("toolbarForwardAction"));
    connect(m_backAction, &QAction::triggered, &m_state, &AppState::goBack);
    connect(m_forwardAction, &QAction::triggered, &m_state, &AppState::goForward);

    m_screenToolBar = addToolBar(QStringLiteral("Screen"));
    m_screenToolBar->setObjectName(QStringLiteral("screenToolBar"));
    m_screenToolBar->setMovable(false);
    m_screenToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_screenToolBar->hide();
}

void MainWindow::showScreenActions() {
    m_screenToolBar->clear();
    // Every action of the page, also those it shows in its own header, has its menu item.
    QString pageTitle;
    if (m_detailKey.startsWith(QStringLiteral("register:")))
        pageTitle = QStringLiteral("Account");
    else if (m_detailKey.startsWith(QStringLiteral("portfolio:")))
        pageTitle = SidebarDestination(SidebarDestination::Kind::investments).label().value_or(QString());
    else if (const auto& selection = m_state.selection())
        pageTitle = selection->label().value_or(QString());
    m_menus->showPageActions(pageTitle, m_detailScreen ? m_detailScreen->actions() : QList<QAction*>());
    // A screen's action that the screen already shows (in its own header's toolbar or buttons) has
    // that one place; the window's toolbar carries only the others.
    QList<QAction*> actions;
    if (m_detailScreen)
        for (QAction* action : m_detailScreen->actions()) {
            bool shownByScreen = false;
            for (QObject* holder : action->associatedObjects())
                if (auto* widget = qobject_cast<QWidget*>(holder);
                    widget && widget != m_detailScreen && m_detailScreen->isAncestorOf(widget))
                    shownByScreen = true;
            if (!shownByScreen)
                actions.append(action);
        }
    m_screenToolBar->addActions(actions);
    for (QAction* action : actions) {
        // A menu item opens its menu at the first click, as a toolbar menu does.
        if (!action->menu())
            continue;
        if (auto* button = qobject_cast<QToolButton*>(m_screenToolBar->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    m_screenToolBar->setVisible(!actions.isEmpty());
    // The screen's toolbar belongs to the screen: Tab takes it after the sidebar, before the
    // screen's own controls, as it stands above them.
    QWidget* before = m_sidebar;
    for (QAction* action : actions)
        if (auto* button = qobject_cast<QToolButton*>(m_screenToolBar->widgetForAction(action))) {
            QWidget::setTabOrder(before, button);
            before = button;
        }
}

void MainWindow::updateHistoryActions() {
    m_backAction->setEnabled(m_state.canGoBack());
    m_forwardAction->setEnabled(m_state.canGoForward());
}

void MainWindow::updateContent() {
    m_content->setCurrentWidget(m_state.hasVault() ? static_cast<QWidget*>(m_splitter) : m_noVaultView);
    const std::optional<QString> readOnly = m_state.readOnlyNote();
    m_readOnlyNote->setText(readOnly.value_or(QString()));
    m_readOnlyNote->setVisible(readOnly.has_value());
    // Every screen was built for the vault it was shown with.
    m_detailKey.clear();
    updateDetail();
}

QString MainWindow::detailKey() const {
    const auto& selection = m_state.selection();
    if (!m_state.hasVault() || !selection)
        return {};
    if (!selection->isAccount())
        return selection->rawValue();
    const auto summary = m_state.selectedAccountSummary();
    if (!summary)
        return QStringLiteral("missing:") + *selection->accountId();
    return (showsPortfolio(summary->account.type) ? QStringLiteral("portfolio:") : QStringLiteral("register:")) +
           summary->id();
}

QWidget* MainWindow::makeDetailScreen() const {
    const auto& selection = m_state.selection();
    if (!selection)
        return new QWidget;
    if (!selection->isAccount()) {
        if (const ScreenRegistry::Factory* make = m_screenRegistry.find(selection->kind()))
            return (*make)(m_state, *m_state.vault());
        const QString label = selection->label().value_or(QString());
        return new PlaceholderView(label, PlaceholderView::notAvailableMessage(label));
    }
    const auto summary = m_state.selectedAccountSummary();
    if (!summary)
        return new PlaceholderView(QStringLiteral("Account not available"),
                                   QStringLiteral("This account was deleted, or it is closed and closed accounts "
                                                  "are hidden."));
    if (!showsPortfolio(summary->account.type)) {
        auto* view = new RegisterView(m_state, *m_state.vault(), *summary);
        view->setEditorPresenter(&TransactionEditorSheet::present);
        return view;
    }
    // The account's id is the screen's identity: another account gets a fresh screen.
    return makePortfolioView(m_state, *m_state.vault(), summary->id());
}

void MainWindow::updateDetail() {
    updateTitle();
    const QString key = detailKey();
    if (key == m_detailKey && m_detailScreen) {
        // The same screen with fresh account data: a renamed account keeps its page.
        if (auto* reg = qobject_cast<RegisterView*>(m_detailScreen.data())) {
            if (const auto summary = m_state.selectedAccountSummary())
                reg->setAccountSummary(*summary);
        }
        if (auto* placeholder = qobject_cast<PlaceholderView*>(m_detailScreen.data())) {
            if (const auto summary = m_state.selectedAccountSummary())
                placeholder->setTitle(summary->account.name);
        }
        return;
    }
    m_detailKey = key;
    if (m_detailScreen) {
        // Later: the old screen may be the one whose click brought us here.
        m_detailScreen->hide();
        // Once it and all its children are gone, and the next screen has settled: leaving several
        // screens one after another hands the pages back once.
        connect(m_detailScreen, &QObject::destroyed, m_freedPagesTimer, qOverload<>(&QTimer::start));
        m_detailScreen->deleteLater();
    }
    m_detailScreen = nullptr;
    if (m_state.hasVault()) {
        m_detailScreen = makeDetailScreen();
        m_detailPage->layout()->addWidget(m_detailScreen);
        if (!m_preparedAhead && !m_prepareAheadTimer->isActive())
            m_prepareAheadTimer->start();
    }
    showScreenActions();
}

void MainWindow::updateTitle() {
    if (!m_state.hasVault()) {
        setWindowTitle(QStringLiteral("Quillfen"));
        return;
    }
    const QString vaultName = m_state.vaultName().value_or(QString());
    QString place;
    if (const auto& selection = m_state.selection()) {
        if (selection->isAccount()) {
            if (const auto summary = m_state.selectedAccountSummary())
                place = summary->account.name;
        } else {
            place = selection->label().value_or(QString());
        }
    }
    // A read-only window looks like the writable one; its title tells them apart. A name written
    // right to left stands as one unit, so that the title's parts keep their order around it.
    const QString vault = m_state.isVaultReadOnly() ? isolatedName(vaultName) + QStringLiteral(" (Read-Only)")
                                                    : isolatedName(vaultName);
    setWindowTitle(place.isEmpty() ? vault : isolatedName(place) + QStringLiteral(" \u2014 ") + vault);
}

void MainWindow::openSettings() {
    if (!m_settingsWindow) {
        m_settingsWindow = new SettingsWindow(m_state, m_preferences, this);
        m_settingsWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

void MainWindow::openUserGuide() {
    if (!m_userGuideWindow) {
        m_userGuideWindow = new UserGuideWindow(m_menus->shortcuts(), this);
        m_userGuideWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_userGuideWindow->show();
    m_userGuideWindow->raise();
    m_userGuideWindow->activateWindow();
}

void MainWindow::showAgreementForReview() {
    auto* sheet = new AgreementSheet(AgreementSheet::Mode::review, sheetParent());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    openDialog(sheet);
}

void MainWindow::showToast() {
    const std::optional<QString>& message = m_state.toastMessage();
    const bool showsUndo = m_state.toastShowsUndo();
    m_toast->showMessage(message, showsUndo);
    QWidget* top = sheetParent();
    for (const QPointer<QDialog>& sheet : m_sheets)
        if (sheet && sheet != top)
            if (auto* below = sheet->findChild<ToastOverlay*>(QString(), Qt::FindDirectChildrenOnly))
                below->showMessage(std::nullopt, false);
    if (top == this)
        return;
    auto* overlay = top->findChild<ToastOverlay*>(QString(), Qt::FindDirectChildrenOnly);
    if (!overlay && !message)
        return;
    if (!overlay) {
        overlay = new ToastOverlay(*top);
        overlay->setObjectName(QStringLiteral("sheetToast"));
        connect(overlay, &ToastOverlay::undoRequested, &m_state, &AppState::undoLastAutoCategorization);
    }
    overlay->showMessage(message, showsUndo);
}

void MainWindow::presentErrorMessage() {
    const auto message = m_state.errorMessage();
    if (!message) {
        if (m_alert)
            m_alert->close();
        return;
    }
    if (m_alert) {
        m_alert->setText(*message);
        return;
    }
    m_alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Notice"), *message, QMessageBox::Ok, sheetParent());
    m_alert->setObjectName(QStringLiteral("noticeAlert"));
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_alert, &QMessageBox::finished, this, [this] { m_state.setErrorMessage(std::nullopt); });
    // A sheet that closes takes its child alert along; the message must still be seen.
    connect(m_alert, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &MainWindow::presentErrorMessage); });
    m_alert->open();
}

void MainWindow::presentRequestedSheets() {
    for (const AppSheet sheet : m_state.requestedSheets())
        presentSheet(sheet);
}

void MainWindow::presentSheet(AppSheet sheet) {
    const auto payload = m_state.sheetPayload(sheet);
    if (!payload || presentedSheet(sheet))
        return;
    // A request the table cannot answer (a sheet of a feature this version lacks, one that finds
    // nothing to show) is taken back, so it cannot pop up later by surprise.
    const SheetRegistry::Factory* make = m_sheetRegistry.find(sheet);
    QDialog* dialog = nullptr;
    if (make && (!needsVault(sheet) || m_state.hasVault()))
        dialog = (*make)(SheetContext{m_state, *payload, sheetParent(), [this](QDialog* d) { openDialog(d); }});
    if (!dialog) {
        m_state.dismissSheet(sheet);
        return;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, sheet] { m_state.dismissSheet(sheet); });
    m_openSheets[sheet] = dialog;
    openDialog(dialog);
}

void MainWindow::takeDownSheet(AppSheet sheet) {
    const auto open = m_openSheets.find(sheet);
    if (open == m_openSheets.end())
        return;
    const QPointer<QDialog> dialog = open->second;
    m_openSheets.erase(open);
    // Taken back by the program (a replaced vault), not by the user: nothing is asked.
    if (dialog)
        dialog->done(QDialog::Rejected);
}

QDialog* MainWindow::presentedSheet(AppSheet sheet) const {
    const auto open = m_openSheets.find(sheet);
    return open == m_openSheets.end() ? nullptr : open->second.data();
}

QWidget* MainWindow::sheetParent() const {
    for (auto it = m_sheets.rbegin(); it != m_sheets.rend(); ++it)
        if (*it && (*it)->isVisible())
            return it->data();
    return const_cast<MainWindow*>(this);
}

void MainWindow::openDialog(QDialog* sheet) {
    m_sheets.erase(std::remove_if(m_sheets.begin(), m_sheets.end(), [](const QPointer<QDialog>& s) { return !s; }),
                   m_sheets.end());
    m_sheets.emplace_back(sheet);
    // A sheet that goes while it is still wanted (the sheet it sat on closed) comes back.
    connect(sheet, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &MainWindow::presentRequestedSheets); });
    sheet->open();
    // The notice stays in front: it explains something that already happened.
    if (m_alert)
        m_alert->raise();
}

} // namespace quillfen
