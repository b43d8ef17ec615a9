#pragma once

#include <QMainWindow>
#include <QPointer>

#include <vector>

class QAction;
class QDialog;
class QMessageBox;
class QSplitter;
class QStackedWidget;
class QToolBar;

namespace quillfen {

class AgreementSheet;
class AppPreferences;
class AppState;
class GlobalSearchSheet;
class MainMenus;
class NoVaultView;
class SettingsWindow;
class SidebarView;
class ToastOverlay;
class UpdateCheckSheet;
class UserGuideWindow;
class VaultToolsSheet;

// The application's window: the sidebar and the screen of the selected destination side by side,
// back and forward, the title naming where the user is, the toast over every screen, the "Notice"
// alert and the application-wide sheets, all following AppState. Without a vault it shows only the
// way to open or create one. Its first showing starts the application (bootstrapIfNeeded).
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize kDefaultSize{1260, 820};
    static constexpr QSize kMinimumSize{1020, 680};

    MainWindow(AppState& state, AppPreferences& preferences, QWidget* parent = nullptr);
    ~MainWindow() override;

    void openSettings();
    void openUserGuide();
    void showAgreementForReview();

    // The screen now in the detail area; null while no vault is open.
    [[nodiscard]] QWidget* detailScreen() const { return m_detailScreen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    void updateContent();
    void updateDetail();
    void updateTitle();
    void updateHistoryActions();
    // The detail screen's own actions (QWidget::actions()) become the window toolbar's items while
    // it is shown, as a register's Reconcile and Import / Export do.
    void showScreenActions();
    [[nodiscard]] QString detailKey() const;
    [[nodiscard]] QWidget* makeDetailScreen() const;

    void presentErrorMessage();
    // Every application-wide sheet that AppState can ask for is presented (and taken down) here,
    // from its flag; each new sheet joins this one function.
    void presentSheets();
    void presentAgreementSheet();
    void presentGlobalSearchSheet();
    void presentVaultToolsSheet();
    void presentUpdateCheckSheet();
    void presentAccountEditor();
    void presentReconciliationSheet();
    void presentAutoCategorizeSheet();
    void presentImportStatementSheet();
    // The window a new sheet or alert belongs to: the topmost sheet still open, else this window,
    // so it always comes up above what is already showing.
    [[nodiscard]] QWidget* sheetParent() const;
    // Shows the sheet window-modal above the others, keeping the "Notice" alert in front.
    void openSheet(QDialog* sheet);

    AppState& m_state;
    AppPreferences& m_preferences;
    MainMenus* m_menus = nullptr;
    QAction* m_backAction = nullptr;
    QAction* m_forwardAction = nullptr;
    QToolBar* m_screenToolBar = nullptr;
    QStackedWidget* m_content = nullptr;
    NoVaultView* m_noVaultView = nullptr;
    QSplitter* m_splitter = nullptr;
    SidebarView* m_sidebar = nullptr;
    QWidget* m_detailArea = nullptr;
    QPointer<QWidget> m_detailScreen;
    QString m_detailKey;
    ToastOverlay* m_toast = nullptr;
    QPointer<QMessageBox> m_alert;
    QPointer<AgreementSheet> m_agreementSheet;
    QPointer<GlobalSearchSheet> m_globalSearchSheet;
    QPointer<VaultToolsSheet> m_vaultToolsSheet;
    QPointer<UpdateCheckSheet> m_updateCheckSheet;
    QPointer<QDialog> m_accountEditor;
    QPointer<QDialog> m_reconciliationSheet;
    QPointer<QDialog> m_autoCategorizeSheet;
    QPointer<QDialog> m_importStatementSheet;
    QPointer<QDialog> m_pdfWorkbenchSheet;
    std::vector<QPointer<QDialog>> m_sheets;
    QPointer<SettingsWindow> m_settingsWindow;
    QPointer<UserGuideWindow> m_userGuideWindow;
    bool m_shownOnce = false;
};

} // namespace quillfen
