/*
 * Builds the main window and keeps it in step with AppState, whose signals drive the screen on
 * show, the title, the history buttons, the toast, the alert and most sheets. A change of
 * selection or account data reaches updateDetail, which compares detailKey with the key of the
 * current screen and either refreshes that screen or replaces it. Sheets work by flags: a menu or
 * screen raises a flag in AppState, presentSheets opens the matching dialog, and the end of the
 * dialog lowers the flag again. openSheet keeps the dialogs in opening order, so that sheetParent
 * can put a new one on top of the last visible one.
 */
#include "Views/MainWindow.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/MainMenus.h"
#include "App/VaultFilePanels.h"
#include "Models/AccountType.h"
#include "Views/Accounts/AccountEditorSheet.h"
#include "Views/Accounts/AccountsOverviewView.h"
#include "Views/Categories/CategoryManagerView.h"
#include "Views/Help/AgreementSheet.h"
#include "Views/Help/UserGuideWindow.h"
#include "Views/Home/HomeOverviewView.h"
#include "Views/Import/ImportStatementSheet.h"
#include "Views/Import/PDFStatementWorkbenchSheet.h"
#include "Views/Import/StatementReviewView.h"
#include "Views/NoVaultView.h"
#include "Views/PlaceholderView.h"
#include "Views/Register/RegisterView.h"
#include "Views/Register/TransactionEditorSheet.h"
#include "Views/Reconciliation/ReconciliationWizardSheet.h"
#include "Views/Settings/SettingsWindow.h"
#include "Views/SidebarView.h"
#include "Views/ToastOverlay.h"
#include "Views/Tools/AutoCategorizeSheet.h"
#include "Views/Tools/GlobalSearchSheet.h"
#include "Views/Tools/SymbolIcon.h"
#include "Views/Tools/UpdateCheckSheet.h"
#include "Views/Tools/VaultToolsSheet.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

constexpr int kSidebarWidth = 290;

// Used by both detailKey and makeDetailScreen, so that the key and the screen built for it agree
// on which accounts have a register.
bool showsPortfolio(ledra::AccountType type) {
    return ledra::group(type) == ledra::AccountGroup::investments;
}

} // namespace

// Builds all widgets first, then connects to AppState, and last calls the update methods by hand,
// because signals sent before the connections were made are lost. The widgets those methods touch
// must exist by then.
MainWindow::MainWindow(AppState& state, AppPreferences& preferences, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_preferences(preferences) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quillfen"));
    resize(kDefaultSize);
    setMinimumSize(kMinimumSize);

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
        // The object name alone could match a like-named table elsewhere; isAncestorOf ties the
        // focused list to the register now on screen.
        if (registerView && focus && focus->objectName() == QStringLiteral("registerTable") &&
            registerView->isAncestorOf(focus))
            registerView->deleteSelection();
    };
    m_menus = new MainMenus(*menuBar(), m_state, commands);
    buildToolBar();

    // This view and the widgets below are made without a parent. The splitter, the stack and
    // setCentralWidget take ownership as each is added.
    m_noVaultView = new NoVaultView;
    connect(m_noVaultView, &NoVaultView::openVaultRequested, this,
            [this] { VaultFilePanels::chooseAndOpenVault(m_state, this); });
    connect(m_noVaultView, &NoVaultView::newVaultRequested, this,
            [this] { VaultFilePanels::chooseAndCreateVault(m_state, this); });

    m_sidebar = new SidebarView(m_state);
    m_sidebar->setMinimumWidth(220);
    m_detailArea = new QWidget;
    m_detailArea->setObjectName(QStringLiteral("detailArea"));
    auto* detailLayout = new QVBoxLayout(m_detailArea);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detailArea);
    // Neither pane can be dragged shut, and the stretch factor on index 1 gives extra width to the
    // detail area when the window grows.
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kSidebarWidth, kDefaultSize.width() - kSidebarWidth});

    m_content = new QStackedWidget;
    m_content->setObjectName(QStringLiteral("contentStack"));
    m_content->addWidget(m_noVaultView);
    m_content->addWidget(m_splitter);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    setCentralWidget(central);
    m_toast = new ToastOverlay(*central);
    // The Undo button shows only while AppState offers an undo, which needs a bulk-undo batch.
    connect(m_toast, &ToastOverlay::undoRequested, &m_state, &AppState::undoLastAutoCategorization);

    connect(&m_state, &AppState::vaultChanged, this, &MainWindow::updateContent);
    // Both signals lead to the same method. New data for the account on show usually leaves the
    // key unchanged, so it refreshes the screen instead of rebuilding it.
    connect(&m_state, &AppState::selectionChanged, this, &MainWindow::updateDetail);
    connect(&m_state, &AppState::selectedAccountSummaryChanged, this, &MainWindow::updateDetail);
    connect(&m_state, &AppState::historyChanged, this, &MainWindow::updateHistoryActions);
    connect(&m_state, &AppState::toastChanged, this,
            [this] { m_toast->showMessage(m_state.toastMessage(), m_state.toastShowsUndo()); });
    connect(&m_state, &AppState::errorMessageChanged, this, &MainWindow::presentErrorMessage);
    // Every sheet flag goes to one method that looks at all the flags. That is harmless to repeat,
    // since a sheet already open is left alone.
    connect(&m_state, &AppState::showingAgreementSheetChanged, this, &MainWindow::presentSheets);
    connect(&m_state, &AppState::showingGlobalSearchSheetChanged, this, &MainWindow::presentSheets);
    connect(&m_state, &AppState::showingVaultToolsSheetChanged, this, &MainWindow::presentSheets);
    connect(&m_state, &AppState::showingUpdateCheckSheetChanged, this, &MainWindow::presentSheets);
    connect(&m_state, &AppState::showingNewAccountChanged, this, &MainWindow::presentSheets);
    connect(&m_state, &AppState::editingAccountChanged, this, &MainWindow::presentSheets);
    connect(&m_state, &AppState::showingReconciliationSheetChanged, this, &MainWindow::presentSheets);
    connect(&m_state, &AppState::showingAutoCategorizeSheetChanged, this, &MainWindow::presentSheets);
    connect(&m_state, &AppState::showingImportStatementSheetChanged, this, &MainWindow::presentSheets);
    // Brings the window in line with whatever AppState already holds, including an error message
    // or a sheet flag raised before the window existed.
    updateContent();
    updateHistoryActions();
    m_toast->showMessage(m_state.toastMessage(), m_state.toastShowsUndo());
    presentErrorMessage();
    presentSheets();
}

// Child dialogs are deleted by the QWidget base destructor, which runs after the members of this
// class are gone. Calling disconnect(this) without naming a signal cuts all connections from a
// dialog to this window, finished and destroyed alike.
MainWindow::~MainWindow() {
    // The dialogs die with the window; their ends must not reach back into it while it goes.
    if (m_alert) m_alert->disconnect(this);
    for (const QPointer<QDialog>& sheet : m_sheets)
        if (sheet) sheet->disconnect(this);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event each time a hidden window is shown again, so the flag limits the
    // bootstrap to the first one.
    if (m_shownOnce) return;
    m_shownOnce = true;
    // After the window is on screen, so the alert or the agreement has a window to sit on.
    QTimer::singleShot(0, this, [this] { m_state.bootstrapIfNeeded(); });
}

void MainWindow::buildToolBar() {
    QToolBar* toolBar = addToolBar(QStringLiteral("Navigation"));
    toolBar->setObjectName(QStringLiteral("mainToolBar"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The shortcuts belong to the Go menu's commands; toolbar buttons carry none of their own.
    m_backAction = toolBar->addAction(themedIcon(QStringLiteral("go-previous"), QStyle::SP_ArrowBack, *style()),
                                      QStringLiteral("Back"));
    m_backAction->setObjectName(QStringLiteral("toolbarBackAction"));
    m_forwardAction = toolBar->addAction(themedIcon(QStringLiteral("go-next"), QStyle::SP_ArrowForward, *style()),
                                         QStringLiteral("Forward"));
    m_forwardAction->setObjectName(QStringLiteral("toolbarForwardAction"));
    connect(m_backAction, &QAction::triggered, &m_state, &AppState::goBack);
    connect(m_forwardAction, &QAction::triggered, &m_state, &AppState::goForward);

    // Starts empty and hidden; showScreenActions fills it whenever the detail screen is replaced.
    m_screenToolBar = addToolBar(QStringLiteral("Screen"));
    m_screenToolBar->setObjectName(QStringLiteral("screenToolBar"));
    m_screenToolBar->setMovable(false);
    m_screenToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_screenToolBar->hide();
}

// Mirrors the actions that the detail screen has added to itself. The toolbar does not own them:
// clear only takes them off the bar, and they live and die with their owner. An empty list hides
// the bar.
void MainWindow::showScreenActions() {
    m_screenToolBar->clear();
    const QList<QAction*> actions = m_detailScreen ? m_detailScreen->actions() : QList<QAction*>();
    m_screenToolBar->addActions(actions);
    for (QAction* action : actions) {
        // A menu item opens its menu at the first click, as a toolbar menu does.
        if (!action->menu()) continue;
        // The button exists only once the action is on the bar, so this follows addActions. The
        // cast can give null, because an action may bring a widget of its own instead of a tool
        // button.
        if (auto* button = qobject_cast<QToolButton*>(m_screenToolBar->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    m_screenToolBar->setVisible(!actions.isEmpty());
}

void MainWindow::updateHistoryActions() {
    m_backAction->setEnabled(m_state.canGoBack());
    m_forwardAction->setEnabled(m_state.canGoForward());
}

void MainWindow::updateContent() {
    // The cast gives both branches of the conditional a common type, as two unrelated widget
    // pointers have none. The key cleared below names only a destination, so home in one vault and
    // home in the next would otherwise compare equal and keep the earlier screen.
    m_content->setCurrentWidget(m_state.hasVault() ? static_cast<QWidget*>(m_splitter) : m_noVaultView);
    // Every screen was built for the vault it was shown with.
    m_detailKey.clear();
    updateDetail();
}

// Names the screen that the current state calls for. An account with id 7 gives register:7, or
// portfolio:7 in the investments group, or missing:7 when it has no summary, so a change between
// these brings a new screen. A new name does not alter the key, and so the page survives a rename.
QString MainWindow::detailKey() const {
    const auto& selection = m_state.selection();
    if (!m_state.hasVault() || !selection) return {};
    if (!selection->isAccount()) return selection->rawValue();
    const auto summary = m_state.selectedAccountSummary();
    if (!summary) return QStringLiteral("missing:") + *selection->accountId();
    return (showsPortfolio(summary->account.type) ? QStringLiteral("portfolio:") : QStringLiteral("register:")) +
           summary->id();
}

// Needs an open vault, since it dereferences vault(); updateDetail checks that first. Its branches
// must stay in line with detailKey: a case told apart here but not there would leave the old
// screen up. The widget returned has no parent, and the caller's layout takes it over.
QWidget* MainWindow::makeDetailScreen() const {
    const auto& selection = m_state.selection();
    if (!selection) return new QWidget;
    if (selection->kind() == SidebarDestination::Kind::home) return new HomeOverviewView(m_state);
    if (selection->kind() == SidebarDestination::Kind::accountsOverview)
        return new AccountsOverviewView(m_state, *m_state.vault());
    if (selection->kind() == SidebarDestination::Kind::categories)
        return new CategoryManagerView(m_state, *m_state.vault());
    if (selection->kind() == SidebarDestination::Kind::statementsToRead) {
        auto* review = new StatementReviewView(m_state, *m_state.vault());
        // The queue's workbench starts with no files, for the account its filter shows.
        review->setPDFWorkbenchFactory([](AppState& state, ledra::LedraVault& vault,
                                          const std::optional<QString>& accountId, QWidget* parent) -> QDialog* {
            return new PDFStatementWorkbenchSheet(state, vault, {}, accountId, parent);
        });
        return review;
    }
    // Catches the destinations that have no screen of their own above, so a new kind must be
    // handled before this point. Everything after it may rely on an account being selected.
    if (!selection->isAccount()) {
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
    return new PlaceholderView(summary->account.name,
                               PlaceholderView::notAvailableMessage(QStringLiteral("The portfolio")));
}

void MainWindow::updateDetail() {
    // Comes before the early return below, because a renamed account changes the title but not the
    // key.
    updateTitle();
    const QString key = detailKey();
    if (key == m_detailKey && m_detailScreen) {
        // The same screen with fresh account data: a renamed account keeps its page.
        if (auto* reg = qobject_cast<RegisterView*>(m_detailScreen.data())) {
            if (const auto summary = m_state.selectedAccountSummary()) reg->setAccountSummary(*summary);
        }
        if (auto* placeholder = qobject_cast<PlaceholderView*>(m_detailScreen.data())) {
            if (const auto summary = m_state.selectedAccountSummary()) placeholder->setTitle(summary->account.name);
        }
        return;
    }
    m_detailKey = key;
    if (m_detailScreen) {
        // Later: the old screen may be the one whose click brought us here.
        m_detailScreen->hide();
        // Until the event loop deletes it, the old screen remains in the layout; being hidden, it
        // takes no room beside the new one.
        m_detailScreen->deleteLater();
    }
    // deleteLater leaves the pointer set for now. Without this line, showScreenActions would still
    // list the old screen's actions when no new screen is made.
    m_detailScreen = nullptr;
    if (m_state.hasVault()) {
        m_detailScreen = makeDetailScreen();
        m_detailArea->layout()->addWidget(m_detailScreen);
    }
    // Must follow the swap, because it reads the actions from m_detailScreen.
    showScreenActions();
}

// Joins place and vault name: the account Savings in a vault named Family reads "Savings —
// Family". When no place is known, as for an account without a summary, the vault name stands
// alone.
void MainWindow::updateTitle() {
    if (!m_state.hasVault()) {
        setWindowTitle(QStringLiteral("Quillfen"));
        return;
    }
    const QString vaultName = m_state.vaultName().value_or(QString());
    QString place;
    if (const auto& selection = m_state.selection()) {
        if (selection->isAccount()) {
            if (const auto summary = m_state.selectedAccountSummary()) place = summary->account.name;
        } else {
            place = selection->label().value_or(QString());
        }
    }
    setWindowTitle(place.isEmpty() ? vaultName : place + QStringLiteral(" \u2014 ") + vaultName);
}

// A request while the window is open only brings it to the front. Closing deletes it, so the next
// request builds a new one.
void MainWindow::openSettings() {
    if (!m_settingsWindow) {
        m_settingsWindow = new SettingsWindow(m_state, m_preferences, this);
        m_settingsWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

// Reads the shortcuts from m_menus, so it can run only after the constructor has created the
// menus.
void MainWindow::openUserGuide() {
    if (!m_userGuideWindow) {
        m_userGuideWindow = new UserGuideWindow(m_menus->shortcuts(), this);
        m_userGuideWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_userGuideWindow->show();
    m_userGuideWindow->raise();
    m_userGuideWindow->activateWindow();
}

// Only for reading: no flag in AppState stands behind this sheet and no answer is connected, so
// closing it neither accepts nor declines anything.
void MainWindow::showAgreementForReview() {
    auto* sheet = new AgreementSheet(AgreementSheet::Mode::review, sheetParent());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    openSheet(sheet);
}

// Makes the alert follow the message in AppState: no message closes it, a new message replaces the
// text of an open alert, and otherwise one is created. There is thus one notice at a time, holding
// the latest text.
void MainWindow::presentErrorMessage() {
    const auto message = m_state.errorMessage();
    if (!message) {
        if (m_alert) m_alert->close();
        return;
    }
    if (m_alert) {
        m_alert->setText(*message);
        return;
    }
    m_alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Notice"), *message, QMessageBox::Ok,
                              sheetParent());
    m_alert->setObjectName(QStringLiteral("noticeAlert"));
    // Messages may carry file names or other outside text; plain format keeps angle brackets in it
    // from being read as markup.
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    // Dismissing the alert clears the message, so the destroyed handler below then finds nothing
    // to show. If the alert is destroyed without finishing, the message is still set and a new
    // alert appears on whatever window is left.
    connect(m_alert, &QMessageBox::finished, this, [this] { m_state.setErrorMessage(std::nullopt); });
    // A sheet that closes takes its child alert along; the message must still be seen.
    connect(m_alert, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &MainWindow::presentErrorMessage); });
    m_alert->open();
}

// Runs on every flag change and again after a sheet is destroyed. The order matters when several
// flags are up at once: each sheet opened here becomes the parent of the next, so the agreement
// lies at the bottom.
void MainWindow::presentSheets() {
    presentAgreementSheet();
    presentAccountEditor();
    presentReconciliationSheet();
    presentAutoCategorizeSheet();
    presentImportStatementSheet();
    presentGlobalSearchSheet();
    presentVaultToolsSheet();
    presentUpdateCheckSheet();
}

// The pattern that most sheets here follow: flag down or no vault closes the sheet, an open sheet
// is left alone, and otherwise one is created and opened.
void MainWindow::presentGlobalSearchSheet() {
    if (!m_state.showingGlobalSearchSheet() || !m_state.hasVault()) {
        if (m_globalSearchSheet) m_globalSearchSheet->close();
        // Without a vault there is nothing to show; lowering the flag keeps it from popping up later.
        if (!m_state.hasVault()) m_state.setShowingGlobalSearchSheet(false);
        return;
    }
    if (m_globalSearchSheet) return;
    // The mode is read only on creation. Raising the flag again while the sheet is open does not
    // switch it between search and bulk replace.
    const auto mode = m_state.globalSearchInitialBulkMode() ? GlobalSearchSheet::Mode::bulkReplace
                                                            : GlobalSearchSheet::Mode::search;
    m_globalSearchSheet = new GlobalSearchSheet(m_state, *m_state.vault(), mode, sheetParent());
    m_globalSearchSheet->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes before the deletion of the dialog, so the flag is already down when the
    // destroyed handler from openSheet looks at it. Without this, each closed sheet would open
    // again.
    connect(m_globalSearchSheet, &QDialog::finished, this, [this] { m_state.setShowingGlobalSearchSheet(false); });
    openSheet(m_globalSearchSheet);
}

void MainWindow::presentVaultToolsSheet() {
    if (!m_state.showingVaultToolsSheet() || !m_state.hasVault()) {
        if (m_vaultToolsSheet) m_vaultToolsSheet->close();
        // Without a vault there is nothing to show; lowering the flag keeps it from popping up later.
        if (!m_state.hasVault()) m_state.setShowingVaultToolsSheet(false);
        return;
    }
    if (m_vaultToolsSheet) return;
    m_vaultToolsSheet = new VaultToolsSheet(m_state, *m_state.vault(), sheetParent());
    m_vaultToolsSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_vaultToolsSheet, &QDialog::finished, this, [this] { m_state.setShowingVaultToolsSheet(false); });
    openSheet(m_vaultToolsSheet);
}

// Needs no vault: the update check is the application's, not the vault's.
void MainWindow::presentUpdateCheckSheet() {
    if (!m_state.showingUpdateCheckSheet()) {
        if (m_updateCheckSheet) m_updateCheckSheet->close();
        return;
    }
    if (m_updateCheckSheet) return;
    m_updateCheckSheet = new UpdateCheckSheet(m_state, sheetParent());
    m_updateCheckSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_updateCheckSheet, &QDialog::finished, this, [this] { m_state.setShowingUpdateCheckSheet(false); });
    openSheet(m_updateCheckSheet);
}

// Unlike the other sheets, this one has no finished handler to lower its flag; the answer goes to
// AppState instead. While the flag stays up, the destroyed handler from openSheet brings the sheet
// back.
void MainWindow::presentAgreementSheet() {
    if (!m_state.showingAgreementSheet()) {
        if (m_agreementSheet) m_agreementSheet->close();
        return;
    }
    if (m_agreementSheet) return;
    m_agreementSheet = new AgreementSheet(AgreementSheet::Mode::decide, sheetParent());
    m_agreementSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_agreementSheet, &QDialog::accepted, &m_state, &AppState::acceptAgreement);
    // Closing the sheet any other way than Accept counts as declining.
    connect(m_agreementSheet, &QDialog::rejected, &m_state, [this] {
        // The close() call above also ends in rejected. By then the flag is down, so this test
        // keeps a sheet closed by AppState itself from counting as declined.
        if (m_state.showingAgreementSheet()) m_state.declineAgreement();
    });
    openSheet(m_agreementSheet);
}

// One dialog serves two requests: showingNewAccount for a new account and editingAccount for an
// existing one. If both are set, the account to edit wins.
void MainWindow::presentAccountEditor() {
    const bool wanted = m_state.hasVault() && (m_state.showingNewAccount() || m_state.editingAccount());
    if (!wanted) {
        if (m_accountEditor) m_accountEditor->close();
        // A flag raised without a vault has nothing to show; lowering it keeps the menus honest.
        if (!m_state.hasVault()) {
            m_state.setShowingNewAccount(false);
            m_state.setEditingAccount(std::nullopt);
        }
        return;
    }
    if (m_accountEditor) return;
    // Copied, and isNew and the name are captured by value below, so the callbacks do not depend
    // on what editingAccount holds by the time they run.
    const std::optional<ledra::Account> existing = m_state.editingAccount();
    auto* sheet = new AccountEditorSheet(
        *m_state.vault(), existing,
        [this, isNew = !existing](const ledra::Account& account) {
            // A new account is also selected, which opens its screen; an edit leaves the selection
            // where it is.
            if (isNew) {
                m_state.setSelection(SidebarDestination::account(account.id));
                m_state.showToast(QStringLiteral("Added ") + account.name);
            } else {
                m_state.showToast(QStringLiteral("Updated ") + account.name);
            }
        },
        sheetParent());
    // The callback receives only the id, so the name for the toast has to be kept from now, before
    // the account is gone.
    sheet->setOnDeleted([this, name = existing ? existing->name : QString()](const QString& id) {
        m_state.handleAccountDeleted(id);
        m_state.showToast(QStringLiteral("Deleted ") + name);
    });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] {
        // Lowers both requests, whichever one opened the sheet; one left up would open the editor
        // again.
        m_state.setShowingNewAccount(false);
        m_state.setEditingAccount(std::nullopt);
    });
    m_accountEditor = sheet;
    openSheet(sheet);
}

// The vault and the account are checked only when the sheet is about to open. Once it is up, a
// change of selection neither closes it nor changes its account, because it was built with the
// summary of that moment.
void MainWindow::presentReconciliationSheet() {
    if (!m_state.showingReconciliationSheet()) {
        if (m_reconciliationSheet) m_reconciliationSheet->close();
        return;
    }
    if (m_reconciliationSheet) return;
    const auto summary = m_state.selectedAccountSummary();
    if (!m_state.hasVault() || !summary) {
        // Drops a request that cannot be met, so that the wizard does not appear unasked when an
        // account is selected later.
        m_state.setShowingReconciliationSheet(false);
        return;
    }
    auto* sheet = new ReconciliationWizardSheet(
        *m_state.vault(), *summary, [this](const QString& text) { m_state.showToast(text); }, sheetParent());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] { m_state.setShowingReconciliationSheet(false); });
    m_reconciliationSheet = sheet;
    openSheet(sheet);
}

void MainWindow::presentAutoCategorizeSheet() {
    if (!m_state.showingAutoCategorizeSheet() || !m_state.hasVault()) {
        if (m_autoCategorizeSheet) m_autoCategorizeSheet->close();
        if (!m_state.hasVault()) m_state.setShowingAutoCategorizeSheet(false);
        return;
    }
    if (m_autoCategorizeSheet) return;
    // The account id is read once, on creation; a later change of it in AppState does not reach an
    // open sheet.
    auto* sheet = new AutoCategorizeSheet(m_state, m_state.autoCategorizeAccountId(), sheetParent());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] { m_state.setShowingAutoCategorizeSheet(false); });
    m_autoCategorizeSheet = sheet;
    openSheet(sheet);
}

void MainWindow::presentImportStatementSheet() {
    if (!m_state.showingImportStatementSheet() || !m_state.hasVault()) {
        if (m_importStatementSheet) m_importStatementSheet->close();
        if (!m_state.hasVault()) m_state.setShowingImportStatementSheet(false);
        return;
    }
    if (m_importStatementSheet) return;
    // The account whose register is on screen; a portfolio or any other screen preselects none.
    std::optional<QString> preselected;
    // selection() is dereferenced without a test of its own, so this relies on
    // selectionShowsRegister being true only when an account is selected.
    if (m_state.selectionShowsRegister()) preselected = m_state.selection()->accountId();
    auto* sheet = new ImportStatementSheet(m_state, *m_state.vault(), preselected, sheetParent());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] { m_state.setShowingImportStatementSheet(false); });
    // PDFs and photos go on to the workbench, above the import sheet; once it has staged, both close.
    connect(sheet, &ImportStatementSheet::pdfStatementsChosen, sheet,
            [this, sheet](const QStringList& paths, const std::optional<QString>& accountId) {
                // The vault may have closed since the import sheet opened, and only one workbench
                // may be up at a time; in either case the chosen files are ignored.
                if (!m_state.hasVault() || m_pdfWorkbenchSheet) return;
                // A staging run outlives a workbench closed meanwhile; the import sheet still goes then.
                PDFStatementWorkbenchSheet::Options options;
                options.onStaged = [importSheet = QPointer<ImportStatementSheet>(sheet)] {
                    if (importSheet) importSheet->closeAfterWorkbenchStaged();
                };
                // The import sheet is named as parent directly, so the workbench lies above it and
                // is destroyed with it. No AppState flag stands behind the workbench, so
                // presentSheets does not bring it back.
                auto* workbench = new PDFStatementWorkbenchSheet(m_state, *m_state.vault(), paths, accountId, sheet,
                                                                 std::move(options));
                workbench->setAttribute(Qt::WA_DeleteOnClose);
                m_pdfWorkbenchSheet = workbench;
                openSheet(workbench);
            });
    m_importStatementSheet = sheet;
    openSheet(sheet);
}

// Walks from the newest sheet to the oldest and takes the first that is alive and visible. A sheet
// that has just closed can linger hidden until its deletion, and a dialog parented to it would be
// destroyed with it. With import, workbench and a closed sheet in the list, the workbench is
// chosen; with none visible, the window itself.
QWidget* MainWindow::sheetParent() const {
    for (auto it = m_sheets.rbegin(); it != m_sheets.rend(); ++it)
        if (*it && (*it)->isVisible()) return it->data();
    return const_cast<MainWindow*>(this);
}

// The way in for each sheet: m_sheets is kept in opening order here, and sheetParent depends on
// that order. Dialogs already destroyed have left null pointers, which are dropped first so the
// list does not grow.
void MainWindow::openSheet(QDialog* sheet) {
    m_sheets.erase(std::remove_if(m_sheets.begin(), m_sheets.end(), [](const QPointer<QDialog>& s) { return !s; }),
                   m_sheets.end());
    m_sheets.emplace_back(sheet);
    // A sheet that goes while its flag is still up (its parent sheet closed) comes back.
    connect(sheet, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &MainWindow::presentSheets); });
    // open() is modal to the parent window but returns at once, so results arrive through signals.
    // Callers must therefore make their connections before they call openSheet.
    sheet->open();
    // The notice stays in front: it explains something that already happened.
    if (m_alert) m_alert->raise();
}

} // namespace quillfen
