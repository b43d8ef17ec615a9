/*
 * Builds the three settings pages and ties their controls to the preferences and to the
 * application state. User changes go straight out through each control's signal, and reload()
 * brings stored values back in with those signals blocked. What depends on the open vault is
 * refreshed separately, by updateVaultSection() and updateHouseholdName(), whenever the state
 * reports a change. The pages must exist before the first reload(), which uses their controls
 * without checking for null.
 */
#include "Views/Shell/SettingsWindow.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "App/VaultFilePanels.h"
#include "Views/Common/FormWidgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// The text shown comes from data such as paths and version names, so it is fixed to plain text: Qt
// would otherwise guess the format and could render a value that looks like markup. Word wrap lets
// a long value take several lines, and the mouse can select it for copying.
QLabel* makeDataLabel(const char* objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

QPushButton* makeButton(const QString& text, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

} // namespace

SettingsWindow::SettingsWindow(AppState& state, AppPreferences& preferences, QWidget* parent)
    : QWidget(parent, Qt::Window), m_state(state), m_preferences(preferences) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Settings"));
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeGeneralPage(), QStringLiteral("General"));
    // A single ampersand in a tab's title marks a shortcut letter, so it is doubled to show one.
    m_tabs->addTab(makeVaultPage(), QStringLiteral("Vault && Backups"));
    m_tabs->addTab(makeUpdatesPage(), QStringLiteral("Updates && Network"));
    // Every change is stored as it is made, so Close (and Escape) only closes.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    // A change of vault affects both the vault page and the household name, so it is connected to
    // both updates; backup and restore progress only touch the vault page's texts and buttons.
    connect(&m_state, &AppState::vaultChanged, this, &SettingsWindow::updateVaultSection);
    connect(&m_state, &AppState::backupProgressChanged, this, &SettingsWindow::updateVaultSection);
    connect(&m_state, &AppState::restoringChanged, this, &SettingsWindow::updateVaultSection);
    connect(&m_state, &AppState::vaultChanged, this, &SettingsWindow::updateHouseholdName);
    connect(&m_state, &AppState::displayNameChanged, this, &SettingsWindow::updateHouseholdName);
    // Comes after the pages are made, since it fills their controls, and before the window is
    // first shown.
    reload();
    resize(560, 420);
    centreOnParentWhenShown(this);
}

QWidget* SettingsWindow::makeGeneralPage() {
    auto* page = new QWidget;
    m_startupDestination = new QComboBox(page);
    m_startupDestination->setObjectName(QStringLiteral("startupDestinationCombo"));
    // Each item shows the label but carries the raw value as its data. The raw value is what gets
    // stored and what reload() searches for, so a label can be reworded without disturbing a
    // stored choice.
    for (const SidebarDestination::Kind kind : SidebarDestination::fixedKinds())
        m_startupDestination->addItem(SidebarDestination::label(kind), SidebarDestination(kind).rawValue());
    // activated is emitted only when the user picks an item, not when code sets the index.
    connect(m_startupDestination, &QComboBox::activated, this, [this](int index) {
        m_preferences.setStartupDestination(m_startupDestination->itemData(index).toString());
    });
    m_householdName = new QLineEdit(page);
    m_householdName->setObjectName(QStringLiteral("householdNameField"));
    m_householdName->setPlaceholderText(QStringLiteral("Shown in the home greeting"));
    // Emitted on Return and when the field loses the focus, so the name is stored once per edit
    // and not at each keystroke.
    connect(m_householdName, &QLineEdit::editingFinished, this, &SettingsWindow::storeHouseholdName);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Show at start-up:"), m_startupDestination);
    form->addRow(QStringLiteral("Household name:"), m_householdName);
    return page;
}

QWidget* SettingsWindow::makeVaultPage() {
    auto* page = new QWidget;
    m_vaultPath = makeDataLabel("vaultPathLabel", page);
    m_storageMode = makeDataLabel("storageModeLabel", page);
    m_moveVaultButton = makeButton(QString(), "moveVaultButton", page);
    connect(m_moveVaultButton, &QPushButton::clicked, this, [this] {
        // The argument is true for a move to the cloud drive and false for a move back. An absent
        // mode would also compare as different and give true, but updateVaultSection() disables
        // the button in that case.
        m_state.moveVault(m_state.vaultStorageMode() != ledra::VaultStorageMode::cloudDrive);
    });
    m_openVaultButton = makeButton(QStringLiteral("Open Vault\u2026"), "openVaultButton", page);
    connect(m_openVaultButton, &QPushButton::clicked, this,
            [this] { VaultFilePanels::chooseAndOpenVault(m_state, this); });
    m_newVaultButton = makeButton(QStringLiteral("New Vault\u2026"), "newVaultButton", page);
    connect(m_newVaultButton, &QPushButton::clicked, this,
            [this] { VaultFilePanels::chooseAndCreateVault(m_state, this); });

    m_cloudFolder = makeDataLabel("cloudFolderLabel", page);
    m_chooseCloudFolderButton = makeButton(QStringLiteral("Choose\u2026"), "chooseCloudFolderButton", page);
    connect(m_chooseCloudFolderButton, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Cloud Drive Folder"),
                                                                 m_preferences.cloudDriveFolder());
        // Cancelling the folder dialog gives an empty string, which must not overwrite the stored
        // folder.
        if (folder.isEmpty()) return;
        m_preferences.setCloudDriveFolder(folder);
        // The label is not connected to the preference, so it is read back here to show the new
        // folder.
        reload();
    });

    m_backupOnLaunch = new QCheckBox(QStringLiteral("Back up the vault when Quillfen starts"), page);
    m_backupOnLaunch->setObjectName(QStringLiteral("backupOnLaunchCheck"));
    // toggled is emitted for changes made by code too, which is why reload() has to block this box
    // while it sets the stored state.
    connect(m_backupOnLaunch, &QCheckBox::toggled, this,
            [this](bool checked) { m_preferences.setBackupOnLaunch(checked); });
    m_maxBackups = new QSpinBox(page);
    m_maxBackups->setObjectName(QStringLiteral("maxBackupsSpin"));
    // The lower bound means at least one backup is always asked for through this control.
    m_maxBackups->setRange(1, 999);
    // With the spin box's default keyboard tracking this runs at every digit: typing 25 into an
    // empty field stores 2 and then 25.
    connect(m_maxBackups, &QSpinBox::valueChanged, this, [this](int count) { m_preferences.setMaxRollingBackups(count); });
    m_backUpNowButton = makeButton(QStringLiteral("Back Up Now"), "backUpNowButton", page);
    connect(m_backUpNowButton, &QPushButton::clicked, &m_state, &AppState::createBackupNow);
    m_restoreBackupButton = makeButton(QStringLiteral("Restore from Backup\u2026"), "restoreBackupButton", page);
    connect(m_restoreBackupButton, &QPushButton::clicked, this,
            [this] { m_state.requestSheet(AppSheet::restoreBackup); });

    auto* vaultButtons = new QHBoxLayout;
    vaultButtons->addWidget(m_openVaultButton);
    vaultButtons->addWidget(m_newVaultButton);
    vaultButtons->addStretch();
    auto* storage = new QHBoxLayout;
    // The stretch gives the text the spare width, so the button keeps its own size at the right.
    storage->addWidget(m_storageMode, 1);
    storage->addWidget(m_moveVaultButton);
    auto* cloud = new QHBoxLayout;
    cloud->addWidget(m_cloudFolder, 1);
    cloud->addWidget(m_chooseCloudFolderButton);
    auto* backups = new QHBoxLayout;
    backups->addWidget(m_maxBackups);
    backups->addStretch();
    backups->addWidget(m_backUpNowButton);
    backups->addWidget(m_restoreBackupButton);

    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Vault:"), m_vaultPath);
    form->addRow(QString(), vaultButtons);
    form->addRow(QStringLiteral("Storage:"), storage);
    form->addRow(QStringLiteral("Cloud Drive folder:"), cloud);
    form->addRow(QString(), m_backupOnLaunch);
    form->addRow(QStringLiteral("Backups to keep:"), backups);
    return page;
}

QWidget* SettingsWindow::makeUpdatesPage() {
    auto* page = new QWidget;
    m_checkAtLaunch = new QCheckBox(QStringLiteral("Check for updates when Quillfen starts"), page);
    m_checkAtLaunch->setObjectName(QStringLiteral("checkAtLaunchCheck"));
    connect(m_checkAtLaunch, &QCheckBox::toggled, this,
            [this](bool checked) { m_preferences.setCheckForUpdatesOnLaunch(checked); });
    m_checkNowButton = makeButton(QStringLiteral("Check for Updates\u2026"), "checkForUpdatesButton", page);
    connect(m_checkNowButton, &QPushButton::clicked, this, [this] { m_state.checkForUpdates(true); });
    m_skippedVersion = makeDataLabel("skippedVersionLabel", page);
    m_clearSkippedButton = makeButton(QStringLiteral("Clear"), "clearSkippedVersionButton", page);
    connect(m_clearSkippedButton, &QPushButton::clicked, this, [this] {
        // An empty optional stands for no skipped version; the reload() after it then shows "None"
        // and disables this button.
        m_preferences.setSkippedVersion(std::nullopt);
        reload();
    });

    auto* skipped = new QHBoxLayout;
    skipped->addWidget(m_skippedVersion, 1);
    skipped->addWidget(m_clearSkippedButton);
    auto* form = new QFormLayout(page);
    form->addRow(QString(), m_checkAtLaunch);
    form->addRow(QString(), m_checkNowButton);
    form->addRow(QStringLiteral("Skipped version:"), skipped);
    return page;
}

// Copies the stored values into the controls and then refreshes the parts that depend on the
// vault. It runs at construction, each time the window is shown, and after a change whose result
// appears only in a label. The blockers last until the function returns.
void SettingsWindow::reload() {
    // Showing a stored value must not write it back: an absent key keeps meaning "the default".
    const QSignalBlocker blockDestination(m_startupDestination);
    const QSignalBlocker blockBackup(m_backupOnLaunch);
    const QSignalBlocker blockCount(m_maxBackups);
    const QSignalBlocker blockCheck(m_checkAtLaunch);
    const int destination = m_startupDestination->findData(
        SidebarDestination::fromRawValue(m_preferences.startupDestination()).rawValue());
    // findData() gives -1 when the value is not in the list, and max turns that into 0, so the
    // first destination is shown instead of an empty box.
    m_startupDestination->setCurrentIndex(std::max(destination, 0));
    m_cloudFolder->setText(m_preferences.cloudDriveFolder());
    m_backupOnLaunch->setChecked(m_preferences.backupOnLaunch());
    // The spin box limits the value to its range: a stored 0 would show as 1, and with signals
    // blocked that 1 is not written back.
    m_maxBackups->setValue(m_preferences.maxRollingBackups());
    m_checkAtLaunch->setChecked(m_preferences.checkForUpdatesOnLaunch());
    const auto skipped = m_preferences.skippedVersion();
    m_skippedVersion->setText(skipped.value_or(QStringLiteral("None")));
    m_clearSkippedButton->setEnabled(skipped.has_value());
    updateVaultSection();
    updateHouseholdName();
}

void SettingsWindow::storeHouseholdName() {
    // A disabled field means no vault is open or it is read-only, so nothing may be written. The
    // comparison ignores outer spaces: with "Home" stored, typing " Home " causes no update.
    if (m_householdName->isEnabled() &&
        m_householdName->text().trimmed() != m_state.displayName().value_or(QString()))
        m_state.updateDisplayName(m_householdName->text());
    // Runs even when nothing was stored, so the field returns to the name the state holds and
    // stray spaces disappear.
    updateHouseholdName();
}

void SettingsWindow::updateHouseholdName() {
    // Disabling a field that has the focus takes the focus away, which can emit editingFinished;
    // the blocker keeps that from running storeHouseholdName() in the middle of this update.
    const QSignalBlocker block(m_householdName);
    m_householdName->setText(m_state.displayName().value_or(QString()));
    m_householdName->setEnabled(m_state.hasVault() && !m_state.isVaultReadOnly());
}

// Derives every text and button state anew from the application state, so it can be called after
// any change and in any order.
void SettingsWindow::updateVaultSection() {
    const bool hasVault = m_state.hasVault();
    const auto path = m_state.vaultPath();
    // An open vault may have no path to show; its name stands in then, or an empty text if it has
    // no name either.
    if (path)
        m_vaultPath->setText(*path);
    else
        m_vaultPath->setText(hasVault ? m_state.vaultName().value_or(QString()) : QStringLiteral("No vault open"));
    const auto mode = m_state.vaultStorageMode();
    m_storageMode->setText(mode ? ledra::displayName(*mode) : QStringLiteral("\u2014"));
    // An absent mode compares unequal to cloudDrive, so without one the button reads "Move to
    // Cloud Drive" and the next statement disables it.
    m_moveVaultButton->setText(mode == ledra::VaultStorageMode::cloudDrive ? QStringLiteral("Move to This Device")
                                                                           : QStringLiteral("Move to Cloud Drive"));
    m_moveVaultButton->setEnabled(mode.has_value());
    // A backup needs a vault with a path, and the button stays off while one is running;
    // backupProgressChanged brings control back here to enable it again.
    m_backUpNowButton->setEnabled(path.has_value() && !m_state.isBackingUp());
    m_restoreBackupButton->setEnabled(m_state.canRestoreBackup());
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    // What a field does not take itself (an open list takes Escape first) closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through closeEvent(), so Escape stores a half-typed name just as the Close button
        // does.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    // A name typed and not yet left is kept, as leaving the field keeps it.
    storeHouseholdName();
    QWidget::closeEvent(event);
}

// Reading the values before the base class handles the event means preferences changed while the
// window was hidden are already up to date.
void SettingsWindow::showEvent(QShowEvent* event) {
    reload();
    QWidget::showEvent(event);
}

} // namespace quillfen
