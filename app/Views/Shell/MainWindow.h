#pragma once

#include "App/AppSheet.h"
#include "Views/Shell/ScreenRegistry.h"
#include "Views/Shell/SheetRegistry.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMessageBox;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolBar;

namespace quillfen {

class AppPreferences;
class AppState;
class MainMenus;
class NoVaultView;
class SettingsWindow;
class SidebarView;
class ToastOverlay;
class UserGuideWindow;

// The application's window: the sidebar and the screen of the selected destination side by side,
// back and forward, the title naming where the user is (and marking a read-only vault, whose reason
// a line under the toolbar gives), the toast over every screen, the "Notice" alert and the
// application-wide sheets, all following AppState. The screens come from the screen registry and
// the sheets from the sheet registry; the window itself knows none of them. Without a vault it
// shows only the way to open or create one. Its first showing starts the application
// (bootstrapIfNeeded).
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The first size on a screen that holds it; a smaller screen's available area bounds both.
    static constexpr QSize kDefaultSize{1260, 820};
    static constexpr QSize kMinimumSize{1020, 680};

    MainWindow(AppState& state, AppPreferences& preferences, QWidget* parent = nullptr);
    ~MainWindow() override;

    void openSettings();
    void openUserGuide();
    void showAgreementForReview();

    // The screen now in the detail area; null while no vault is open.
    [[nodiscard]] QWidget* detailScreen() const { return m_detailScreen; }
    // Whether what the first register would load while opening was loaded ahead, once the first
    // screen of a vault had settled.
    [[nodiscard]] bool hasPreparedAhead() const { return m_preparedAhead; }
    [[nodiscard]] const SheetRegistry& sheetRegistry() const { return m_sheetRegistry; }
    // The dialog presenting the sheet, while it is open.
    [[nodiscard]] QDialog* presentedSheet(AppSheet sheet) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's first size and place: its default size where the screen's available area holds
    // it with `frame` around it, else what the area holds, centred.
    void placeOnScreen(const QMargins& frame);
    // Places the window again with the frame the window manager gave it, when that frame passes
    // the screen's available area; once, at the first showing.
    void fitFrameOnScreen();
    // Where the window was left at the last start (see restoredWindowGeometry), with `frame`
    // around it; false when it was never left anywhere.
    bool restorePlacement(const QMargins& frame);
    // Keeps where the window is now, for the next start.
    void keepPlacement();
    // The least size the window keeps: kMinimumSize, or what its screen holds where that is less.
    void setLeastSize(QSize least);
    // The least size again for the screen the window is on now, with the frame it has.
    void fitLeastSizeToScreen();
    // The least room the page is laid out in, and the least width the detail area keeps beside the
    // sidebar, for the least size the window keeps now.
    void fitPageToLeastSize();
    [[nodiscard]] int leastPageWidth() const;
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

    // Shows AppState's toast over the window and, while a sheet is open above it (which would hide
    // the window's), over the topmost sheet too.
    void showToast();
    void presentErrorMessage();
    // Presents every sheet AppState wants that is not open yet, in the order they were asked for.
    void presentRequestedSheets();
    void presentSheet(AppSheet sheet);
    void takeDownSheet(AppSheet sheet);
    // The window a new sheet or alert belongs to: the topmost sheet still open, else this window,
    // so it always comes up above what is already showing.
    [[nodiscard]] QWidget* sheetParent() const;
    // Shows the dialog window-modal above the others, keeping the "Notice" alert in front.
    void openDialog(QDialog* sheet);

    AppState& m_state;
    AppPreferences& m_preferences;
    MainMenus* m_menus = nullptr;
    QAction* m_backAction = nullptr;
    QAction* m_forwardAction = nullptr;
    QToolBar* m_screenToolBar = nullptr;
    QStackedWidget* m_content = nullptr;
    // Under the toolbar while the vault is read-only: why, and how to get write access.
    QLabel* m_readOnlyNote = nullptr;
    NoVaultView* m_noVaultView = nullptr;
    QSplitter* m_splitter = nullptr;
    SidebarView* m_sidebar = nullptr;
    QWidget* m_detailArea = nullptr;
    QScrollArea* m_detailScroll = nullptr;
    QWidget* m_detailPage = nullptr;
    QSize m_leastSize = kMinimumSize;
    QMetaObject::Connection m_screenWatch;
    QPointer<QWidget> m_detailScreen;
    QString m_detailKey;
    // Hands the pages a left screen freed back to the system once the next screen has settled.
    QTimer* m_freedPagesTimer = nullptr;
    QTimer* m_prepareAheadTimer = nullptr;
    bool m_preparedAhead = false;
    ToastOverlay* m_toast = nullptr;
    QPointer<QMessageBox> m_alert;
    SheetRegistry m_sheetRegistry = SheetRegistry::application();
    ScreenRegistry m_screenRegistry = ScreenRegistry::application();
    std::map<AppSheet, QPointer<QDialog>> m_openSheets;
    std::vector<QPointer<QDialog>> m_sheets;
    QPointer<SettingsWindow> m_settingsWindow;
    QPointer<UserGuideWindow> m_userGuideWindow;
    bool m_shownOnce = false;
    // Placed where the window was left at the last start, not at its first place.
    bool m_restored = false;
    bool m_awaitingFrame = false;
};

} // namespace quillfen
