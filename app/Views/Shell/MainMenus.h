#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace quillfen {

class AppState;

// Every menu command of the main window and its keyboard shortcut, built in one place. A command
// acts on AppState, or, for the windows and panels that belong to the window, through the
// callbacks the window supplies. A command joins its menu when what it opens exists.
class MainMenus : public QObject {
    Q_OBJECT

public:
    struct Commands {
        std::function<void()> newVault;
        std::function<void()> openVault;
        std::function<void()> openSettings;
        std::function<void()> openUserGuide;
        std::function<void()> showAgreement;
        std::function<void()> quit;
        // Edit > Delete: deletes what the focused list has selected (the Delete key is the list's own).
        std::function<void()> deleteSelection;
    };

    // The shortcut of "Scan / Import Bill (PDF or Photo)…", which the bills screen names in its help text.
    [[nodiscard]] static QKeySequence importBillShortcut();
    // The shortcut of "Import IRA / Brokerage Holdings (CSV / PDF)…", which the set-up wizard names.
    [[nodiscard]] static QKeySequence importHoldingsShortcut();

    // Fills the menu bar; the menus live as long as it does.
    MainMenus(QMenuBar& menuBar, AppState& state, Commands commands);

    // The commands that have a shortcut, in menu order, as the user guide lists them.
    [[nodiscard]] std::vector<std::pair<QString, QKeySequence>> shortcuts() const;

    // Marks a page's action as the one that does on its page what the named menu command does (the
    // register's "Reconcile" is Reconcile Statement): while the page is shown, the command's menu
    // item and shortcut run the page's action, and the page's menu leaves it to the command.
    static void standFor(QAction& pageAction, const char* commandName);

    // The actions of the page on screen, under a menu of the page's name (`title`, plain text)
    // between Go and Help: each once, a submenu's items in its place, those that stand for a
    // command left to the command's menu. No actions hides the menu.
    void showPageActions(const QString& title, const QList<QAction*>& actions);

private:
    QAction* addCommand(QMenu& menu, const char* objectName, const QString& text, const QKeySequence& shortcut,
                        std::function<void()> run);
    void updateEnabledCommands();

    // The page's action that stands for the command, while its page is shown.
    [[nodiscard]] QAction* pageActionFor(const QString& commandName) const;

    AppState& m_state;
    std::vector<QAction*> m_actions;
    QMenu* m_pageMenu = nullptr;
    QList<QPointer<QAction>> m_pageActions;
    QAction* m_backAction = nullptr;
    QAction* m_forwardAction = nullptr;
    QAction* m_backUpAction = nullptr;
    QAction* m_restoreBackupAction = nullptr;
    QAction* m_newAccountAction = nullptr;
    QAction* m_newTransactionAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_reconcileAction = nullptr;
    QAction* m_undoAutoCategorizationAction = nullptr;
    QAction* m_autoCategorizeAction = nullptr;
    QAction* m_moveToCloudAction = nullptr;
    QAction* m_moveToLocalAction = nullptr;
    QAction* m_globalSearchAction = nullptr;
    QAction* m_bulkReplaceAction = nullptr;
    QAction* m_vaultToolsAction = nullptr;
    QAction* m_budgetWizardAction = nullptr;
    QAction* m_interviewAction = nullptr;
    QAction* m_importStatementAction = nullptr;
    QAction* m_importMortgageAction = nullptr;
    QAction* m_importBillAction = nullptr;
    QAction* m_importHoldingsAction = nullptr;
};

} // namespace quillfen
