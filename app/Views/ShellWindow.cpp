/*
 * Sets up the main window and keeps what it shows in step with AppState, whose signals each lead
 * to a method that reads the current state afresh. The content area switches between the view for
 * no vault and the vault's name, with a toast line below it. The first showing schedules the
 * state's bootstrap, after which errors and the agreement appear as dialogs that do not block the
 * caller. Dialogs and secondary windows delete themselves on closing and are tracked through
 * QPointer where a second one must not be opened.
 */
#include "Views/ShellWindow.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/MainMenus.h"
#include "App/VaultFilePanels.h"
#include "Views/Help/AgreementSheet.h"
#include "Views/Help/UserGuideWindow.h"
#include "Views/NoVaultView.h"
#include "Views/Settings/SettingsWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillfen {

// Keeps references to the state and the preferences, so both must outlive the window.
ShellWindow::ShellWindow(AppState& state, AppPreferences& preferences, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_preferences(preferences) {
    setObjectName(QStringLiteral("shellWindow"));
    setWindowTitle(QStringLiteral("Quillfen"));
    resize(1260, 820);
    setMinimumSize(1020, 680);

    MainMenus::Commands commands;
    // The callbacks capture this window and so may run only while it exists.
    commands.newVault = [this] { VaultFilePanels::chooseAndCreateVault(m_state, this); };
    commands.openVault = [this] { VaultFilePanels::chooseAndOpenVault(m_state, this); };
    commands.openSettings = [this] { openSettings(); };
    commands.openUserGuide = [this] { openUserGuide(); };
    commands.showAgreement = [this] { showAgreementForReview(); };
    commands.quit = [] { QApplication::quit(); };
    m_menus = new MainMenus(*menuBar(), m_state, commands);

    m_noVaultView = new NoVaultView;
    connect(m_noVaultView, &NoVaultView::openVaultRequested, this,
            [this] { VaultFilePanels::chooseAndOpenVault(m_state, this); });
    connect(m_noVaultView, &NoVaultView::newVaultRequested, this,
            [this] { VaultFilePanels::chooseAndCreateVault(m_state, this); });
    m_vaultView = new QLabel;
    m_vaultView->setObjectName(QStringLiteral("vaultNameLabel"));
    m_vaultView->setTextFormat(Qt::PlainText);
    m_vaultView->setAlignment(Qt::AlignCenter);
    m_content = new QStackedWidget;
    m_content->addWidget(m_noVaultView);
    m_content->addWidget(m_vaultView);

    m_toast = new QLabel;
    m_toast->setObjectName(QStringLiteral("toastLabel"));
    m_toast->setTextFormat(Qt::PlainText);
    m_toast->setAlignment(Qt::AlignCenter);
    m_toast->setContentsMargins(12, 8, 12, 8);
    // A label paints no background of its own by default; without this the tooltip colour chosen
    // below would not be seen.
    m_toast->setAutoFillBackground(true);
    m_toast->setBackgroundRole(QPalette::ToolTipBase);
    m_toast->setForegroundRole(QPalette::ToolTipText);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The content takes all the spare height. The toast needs only its own, and gives it back
    // while hidden.
    layout->addWidget(m_content, 1);
    layout->addWidget(m_toast);
    setCentralWidget(central);

    // Three signals share one handler because the window title draws on all three: the vault, the
    // selection and the selected account's summary.
    connect(&m_state, &AppState::vaultChanged, this, &ShellWindow::updateContent);
    connect(&m_state, &AppState::selectionChanged, this, &ShellWindow::updateContent);
    connect(&m_state, &AppState::selectedAccountSummaryChanged, this, &ShellWindow::updateContent);
    connect(&m_state, &AppState::toastChanged, this, &ShellWindow::updateToast);
    connect(&m_state, &AppState::errorMessageChanged, this, &ShellWindow::presentErrorMessage);
    connect(&m_state, &AppState::showingAgreementSheetChanged, this, &ShellWindow::presentAgreementSheet);
    // The signals tell only of later changes, so the first state is read here. The alert and the
    // agreement are left to their signals.
    updateContent();
    updateToast();
}

ShellWindow::~ShellWindow() = default;

void ShellWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window gets a show event each time it is shown again after being hidden; the flag lets
    // only the first one start the bootstrap.
    if (m_shownOnce) return;
    m_shownOnce = true;
    // After the window is on screen, so the alert or the agreement has a window to sit on.
    QTimer::singleShot(0, this, [this] { m_state.bootstrapIfNeeded(); });
}

// Keeps to one settings window. Once closed it is deleted and the QPointer turns null, so the next
// call makes a new one; while it is open, the call just brings it to the front.
void ShellWindow::openSettings() {
    if (!m_settingsWindow) {
        m_settingsWindow = new SettingsWindow(m_state, m_preferences, this);
        m_settingsWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

void ShellWindow::openUserGuide() {
    if (!m_userGuideWindow) {
        // The guide takes the shortcuts as they stand when it is made, so reopening it picks up
        // any change.
        m_userGuideWindow = new UserGuideWindow(m_menus->shortcuts(), this);
        m_userGuideWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_userGuideWindow->show();
    m_userGuideWindow->raise();
    m_userGuideWindow->activateWindow();
}

// Only for reading: nothing is connected to the sheet's result, so closing it neither accepts nor
// declines anything.
void ShellWindow::showAgreementForReview() {
    auto* sheet = new AgreementSheet(AgreementSheet::Mode::review, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void ShellWindow::presentErrorMessage() {
    const auto message = m_state.errorMessage();
    if (!message) {
        // Closing the alert also emits finished, which sets the message to none again; it is
        // already none at this point.
        if (m_alert) m_alert->close();
        return;
    }
    if (m_alert) {
        // A second error while the alert is open replaces its text instead of stacking another
        // dialog on top.
        m_alert->setText(*message);
        return;
    }
    // Every app-wide dialog belongs to this window, never to another dialog, which would take it
    // along when it closes.
    m_alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Notice"), *message, QMessageBox::Ok,
                              this);
    m_alert->setObjectName(QStringLiteral("noticeAlert"));
    // By default a message box guesses whether its text is rich text; this shows any markup in an
    // error literally.
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_alert, &QMessageBox::finished, this, [this] { m_state.setErrorMessage(std::nullopt); });
    m_alert->open();
}

void ShellWindow::presentAgreementSheet() {
    if (!m_state.showingAgreementSheet()) {
        if (m_agreementSheet) m_agreementSheet->close();
        return;
    }
    // The signal may come again while the sheet is up; the one already open stays.
    if (m_agreementSheet) return;
    m_agreementSheet = new AgreementSheet(AgreementSheet::Mode::decide, this);
    m_agreementSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_agreementSheet, &QDialog::accepted, &m_state, &AppState::acceptAgreement);
    // Closing the sheet any other way than Accept counts as declining.
    connect(m_agreementSheet, &QDialog::rejected, &m_state, [this] {
        // Closing the sheet from this method, after the state has stopped asking for it, also ends
        // in rejected. The check keeps that from being recorded as a refusal.
        if (m_state.showingAgreementSheet()) m_state.declineAgreement();
    });
    m_agreementSheet->open();
}

// With the account "Savings" selected in the vault "Home", the title reads "Savings — Home". If
// the selection has no name, or the account's summary is not there yet, it is just "Home".
void ShellWindow::updateContent() {
    if (!m_state.hasVault()) {
        m_content->setCurrentWidget(m_noVaultView);
        setWindowTitle(QStringLiteral("Quillfen"));
        return;
    }
    const QString vaultName = m_state.vaultName().value_or(QString());
    m_vaultView->setText(vaultName);
    m_content->setCurrentWidget(m_vaultView);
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

void ShellWindow::updateToast() {
    const auto& message = m_state.toastMessage();
    m_toast->setText(message.value_or(QString()));
    // Visibility follows whether there is a message, not its length, so an empty string would
    // still show the toast.
    m_toast->setVisible(message.has_value());
}

} // namespace quillfen
