#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace quillfen {

class AppPreferences;
class AppState;

// The settings window: where the application starts, the vault's place and backups, and the update
// check. Changes are stored as they are made; there is no Save. Close and Escape close it.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    SettingsWindow(AppState& state, AppPreferences& preferences, QWidget* parent = nullptr);

    // Reads every control's value again from the preferences (they may have changed elsewhere, such
    // as the skipped version from the update sheet).
    void reload();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeGeneralPage();
    QWidget* makeVaultPage();
    QWidget* makeUpdatesPage();
    void updateVaultSection();
    void updateHouseholdName();
    void storeHouseholdName();

    AppState& m_state;
    AppPreferences& m_preferences;

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_startupDestination = nullptr;
    QLineEdit* m_householdName = nullptr;
    QLabel* m_vaultPath = nullptr;
    QLabel* m_storageMode = nullptr;
    QPushButton* m_moveVaultButton = nullptr;
    QPushButton* m_openVaultButton = nullptr;
    QPushButton* m_newVaultButton = nullptr;
    QLabel* m_cloudFolder = nullptr;
    QPushButton* m_chooseCloudFolderButton = nullptr;
    QCheckBox* m_backupOnLaunch = nullptr;
    QSpinBox* m_maxBackups = nullptr;
    QPushButton* m_backUpNowButton = nullptr;
    QPushButton* m_restoreBackupButton = nullptr;
    QCheckBox* m_checkAtLaunch = nullptr;
    QPushButton* m_checkNowButton = nullptr;
    QLabel* m_skippedVersion = nullptr;
    QPushButton* m_clearSkippedButton = nullptr;
};

} // namespace quillfen
