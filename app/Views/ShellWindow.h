#pragma once

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMessageBox;
class QStackedWidget;

namespace quillfen {

class AgreementSheet;
class AppPreferences;
class AppState;
class MainMenus;
class NoVaultView;
class SettingsWindow;
class UserGuideWindow;

// The application's window until the main window with its sidebar and screens takes its place: the
// menus, the empty state while no vault is open, the toast, the "Notice" alert and the agreement
// sheet, all following AppState. Its first showing starts the application (bootstrapIfNeeded).
class ShellWindow : public QMainWindow {
    Q_OBJECT

public:
    ShellWindow(AppState& state, AppPreferences& preferences, QWidget* parent = nullptr);
    ~ShellWindow() override;

    void openSettings();
    void openUserGuide();
    void showAgreementForReview();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void presentErrorMessage();
    void presentAgreementSheet();
    void updateContent();
    void updateToast();

    AppState& m_state;
    AppPreferences& m_preferences;
    MainMenus* m_menus = nullptr;
    QStackedWidget* m_content = nullptr;
    NoVaultView* m_noVaultView = nullptr;
    QLabel* m_vaultView = nullptr;
    QLabel* m_toast = nullptr;
    QPointer<QMessageBox> m_alert;
    QPointer<AgreementSheet> m_agreementSheet;
    QPointer<SettingsWindow> m_settingsWindow;
    QPointer<UserGuideWindow> m_userGuideWindow;
    bool m_shownOnce = false;
};

} // namespace quillfen
