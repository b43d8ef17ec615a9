/*
 * Builds the main window's menus and decides which commands can run at a given moment. Each
 * command goes through one helper, which gives it an object name, a shortcut and a handler that
 * either asks AppState to act or calls back into the window. Signals from AppState lead to one
 * pass that sets the enabled state of the commands depending on it. The page on screen hands in
 * its own actions, which fill a menu of their own or take over a menu command, matched by object
 * name. The same list of commands supplies the shortcut table for the user guide.
 */
#include "Views/Shell/MainMenus.h"

#include "App/AppState.h"
#include "Views/Vault/GlobalSearchSheet.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace quillfen {

namespace {

// Names the menu command a page's action stands for.
constexpr const char* kStandsFor = "quillfenStandsForCommand";

// A menu text with its mnemonic markers taken out ("&&" is a literal ampersand).
QString plainMenuText(QString text) {
    // The literal ampersands are parked as a control character first; otherwise the removal of
    // single markers would take both halves of "&&". "Vault Health && Maintenance…" thus becomes
    // "Vault Health & Maintenance…", and "&File" becomes "File".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

} // namespace

// The menu bar is the QObject parent, so this object goes when the bar does and is not deleted by
// its creator. The lambdas reach AppState through the stored reference, so the state must outlive
// the menus.
MainMenus::MainMenus(QMenuBar& menuBar, AppState& state, Commands commands) : QObject(&menuBar), m_state(state) {
    QMenu* file = menuBar.addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    // Commands whose returned action is not kept in a member, such as this one, stay enabled
    // whatever the state of the vault; updateEnabledCommands() handles those that are kept.
    addCommand(*file, "newVaultAction", QStringLiteral("New Vault\u2026"), {}, commands.newVault);
    addCommand(*file, "openVaultAction", QStringLiteral("Open Vault\u2026"), {}, commands.openVault);
    file->addSeparator();
    m_newAccountAction = addCommand(*file, "newAccountAction", QStringLiteral("New Account"),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                                    [this] { m_state.requestSheet(AppSheet::newAccount); });
    m_newTransactionAction =
        addCommand(*file, "newTransactionAction", QStringLiteral("New Transaction"), QKeySequence(Qt::CTRL | Qt::Key_N),
                   [this] { m_state.triggerNewTransaction(); });
    m_reconcileAction =
        addCommand(*file, "reconcileAction", QStringLiteral("Reconcile Statement"), QKeySequence(Qt::CTRL | Qt::Key_R),
                   [this] { m_state.requestSheet(AppSheet::reconciliation); });
    file->addSeparator();
    m_importStatementAction = addCommand(
        *file, "importStatementAction", QStringLiteral("Import Statement (OFX / QFX / QIF / CSV)\u2026"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), [this] { m_state.requestSheet(AppSheet::importStatement); });
    // The workbench preselects the account on screen only when it is one of its loans.
    m_importMortgageAction =
        addCommand(*file, "importMortgageDocumentsAction",
                   QStringLiteral("Import Mortgage Statements / Form 1098 (PDF)\u2026"), {}, [this] {
                       std::optional<QString> accountId;
                       // With nothing selected the id stays empty and the sheet is requested
                       // without an account.
                       if (m_state.selection())
                           accountId = m_state.selection()->accountId();
                       m_state.requestSheet(AppSheet::mortgageDocumentWorkbench, SheetPayload::forAccount(accountId));
                   });
    m_importBillAction =
        addCommand(*file, "importBillAction", QStringLiteral("Scan / Import Bill (PDF or Photo)\u2026"),
                   importBillShortcut(), [this] { m_state.requestSheet(AppSheet::importBill); });
    m_importHoldingsAction =
        addCommand(*file, "importHoldingsAction", QStringLiteral("Import IRA / Brokerage Holdings (CSV / PDF)\u2026"),
                   importHoldingsShortcut(), [this] { m_state.requestSheet(AppSheet::importHoldings); });
    file->addSeparator();
    m_backUpAction = addCommand(*file, "backUpVaultAction", QStringLiteral("Back Up Vault Now"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), [this] { m_state.createBackupNow(); });
    m_restoreBackupAction = addCommand(*file, "restoreBackupAction", QStringLiteral("Restore from Backup\u2026"), {},
                                       [this] { m_state.requestSheet(AppSheet::restoreBackup); });
    // The flag gives the direction: true moves to the cloud drive, false to this device.
    // updateEnabledCommands() enables at most one of the pair.
    m_moveToCloudAction = addCommand(*file, "moveVaultToCloudAction", QStringLiteral("Move Vault to Cloud Drive"), {},
                                     [this] { m_state.moveVault(true); });
    m_moveToLocalAction = addCommand(*file, "moveVaultToLocalAction", QStringLiteral("Move Vault to This Device"), {},
                                     [this] { m_state.moveVault(false); });
    m_vaultToolsAction = addCommand(*file, "vaultToolsAction", QStringLiteral("Vault Health && Maintenance\u2026"), {},
                                    [this] { m_state.requestSheet(AppSheet::vaultTools); });
    m_budgetWizardAction = addCommand(*file, "budgetWizardAction", QStringLiteral("Smart Budget Builder Wizard\u2026"),
                                      {}, [this] { m_state.requestSheet(AppSheet::budgetWizard); });
    m_interviewAction =
        addCommand(*file, "taxRetirementInterviewAction", QStringLiteral("Tax && Retirement Baseline Interview\u2026"),
                   {}, [this] { m_state.requestSheet(AppSheet::taxRetirementWizard); });
    file->addSeparator();
    // The explicit role lets Qt move the item into the application menu on macOS without guessing
    // from its text; Quit below is given its role in the same way.
    addCommand(*file, "settingsAction", QStringLiteral("Settings\u2026"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
               commands.openSettings)
        ->setMenuRole(QAction::PreferencesRole);
    file->addSeparator();
    addCommand(*file, "quitAction", QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), commands.quit)
        ->setMenuRole(QAction::QuitRole);

    QMenu* edit = menuBar.addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    m_undoAutoCategorizationAction =
        addCommand(*edit, "undoAutoCategorizationAction", QStringLiteral("Undo Auto-Categorization"),
                   QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { m_state.undoLastAutoCategorization(); });
    m_autoCategorizeAction = addCommand(
        *edit, "autoCategorizeAction", QStringLiteral("Auto-Categorize\u2026"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), [this] {
            // Both a missing selection and a selection that is not an account lead to a payload
            // without an account id.
            const auto& selection = m_state.selection();
            m_state.requestSheet(AppSheet::autoCategorize,
                                 SheetPayload::forAccount(selection ? selection->accountId() : std::nullopt));
        });
    // No shortcut of its own: the Delete key belongs to the focused list, which acts on it itself.
    m_deleteAction = addCommand(*edit, "deleteAction", QStringLiteral("Delete"), {}, commands.deleteSelection);
    edit->addSeparator();
    // This command and Bulk Find & Replace request the same sheet and differ in the mode carried
    // by the payload. The search is open to a read-only vault, the replace is not.
    m_globalSearchAction = addCommand(
        *edit, "globalSearchAction", QStringLiteral("Global Search"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
            m_state.requestSheet(AppSheet::globalSearch, SheetPayload::withMode(GlobalSearchSheet::Mode::search));
        });
    m_bulkReplaceAction = addCommand(
        *edit, "bulkFindReplaceAction", QStringLiteral("Bulk Find && Replace"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), [this] {
            m_state.requestSheet(AppSheet::globalSearch, SheetPayload::withMode(GlobalSearchSheet::Mode::bulkReplace));
        });

    QMenu* go = menuBar.addMenu(QStringLiteral("&Go"));
    go->setObjectName(QStringLiteral("goMenu"));
    m_backAction = addCommand(*go, "backAction", QStringLiteral("Back"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                              [this] { m_state.goBack(); });
    m_forwardAction = addCommand(*go, "forwardAction", QStringLiteral("Forward"),
                                 QKeySequence(Qt::CTRL | Qt::Key_BracketRight), [this] { m_state.goForward(); });

    QMenu* help = menuBar.addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    // The page's own menu stands before Help; it shows while the page on screen has actions.
    m_pageMenu = new QMenu(&menuBar);
    m_pageMenu->setObjectName(QStringLiteral("pageMenu"));
    // Help must already exist here, because its action is the position the page's menu is inserted
    // before.
    menuBar.insertMenu(help->menuAction(), m_pageMenu);
    // Hidden until showPageActions() finds at least one item to put in it.
    m_pageMenu->menuAction()->setVisible(false);

    addCommand(*help, "userGuideAction", QStringLiteral("Quillfen User Guide"), QKeySequence(Qt::Key_F1),
               commands.openUserGuide);
    addCommand(*help, "agreementAction", QStringLiteral("Agreement && Privacy\u2026"), {}, commands.showAgreement);
    help->addSeparator();
    addCommand(*help, "checkForUpdatesAction", QStringLiteral("Check for Updates\u2026"), {},
               [this] { m_state.checkForUpdates(true); });

    // Each signal runs the same full pass, so no handler has to know which commands its change
    // touches. A new condition in updateEnabledCommands() needs its change signal connected here,
    // or the menu shows a stale state.
    connect(&m_state, &AppState::historyChanged, this, &MainMenus::updateEnabledCommands);
    connect(&m_state, &AppState::vaultChanged, this, &MainMenus::updateEnabledCommands);
    connect(&m_state, &AppState::selectionChanged, this, &MainMenus::updateEnabledCommands);
    connect(&m_state, &AppState::bulkUndoStackChanged, this, &MainMenus::updateEnabledCommands);
    connect(&m_state, &AppState::accountSummariesChanged, this, &MainMenus::updateEnabledCommands);
    connect(&m_state, &AppState::backupProgressChanged, this, &MainMenus::updateEnabledCommands);
    connect(&m_state, &AppState::restoringChanged, this, &MainMenus::updateEnabledCommands);
    // The signals report later changes, so the starting state is set by hand. This must follow the
    // last addCommand(), since the pass dereferences the member actions without a null check.
    updateEnabledCommands();
}

// The menu command itself is built from this function, so a change here reaches both the menu and
// the help text that names the shortcut.
QKeySequence MainMenus::importBillShortcut() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I); }

QKeySequence MainMenus::importHoldingsShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H); }

// Creates the action in the given menu, which owns it, and records it in m_actions. An empty run
// is allowed: triggering the command then does nothing unless a page's action stands for it.
QAction* MainMenus::addCommand(QMenu& menu, const char* objectName, const QString& text, const QKeySequence& shortcut,
                               std::function<void()> run) {
    QAction* action = menu.addAction(text);
    // This name is also the key that pageActionFor() compares, so renaming a command means
    // renaming it in the standFor() calls too.
    action->setObjectName(QString::fromLatin1(objectName));
    // An empty sequence leaves the command without a shortcut, and shortcuts() then skips it.
    action->setShortcut(shortcut);
    // The page on screen may do the command its own way (the register's Reconcile for its account).
    connect(action, &QAction::triggered, this, [this, action, run = std::move(run)] {
        // Looked up at each trigger rather than when the menu is built, so the page shown at that
        // moment decides. When a page's action is found, the command's own handler is skipped
        // whatever that action then does.
        if (QAction* page = pageActionFor(action->objectName()))
            page->trigger();
        else if (run)
            run();
    });
    // The order of insertion is the menu order that shortcuts() reports.
    m_actions.push_back(action);
    return action;
}

// Sets each state afresh from AppState, so it can run at any time and any number of times.
// Disabling a command also stops its shortcut.
void MainMenus::updateEnabledCommands() {
    m_backAction->setEnabled(m_state.canGoBack());
    m_forwardAction->setEnabled(m_state.canGoForward());
    // A read-only vault can be searched and backed up, not changed.
    const bool editable = m_state.hasVault() && !m_state.isVaultReadOnly();
    // A running backup disables the command, so a second one cannot be started from the menu
    // meanwhile.
    m_backUpAction->setEnabled(m_state.hasVault() && !m_state.isBackingUp());
    m_restoreBackupAction->setEnabled(m_state.canRestoreBackup());
    m_globalSearchAction->setEnabled(m_state.hasVault());
    m_bulkReplaceAction->setEnabled(editable);
    m_vaultToolsAction->setEnabled(m_state.hasVault());
    m_budgetWizardAction->setEnabled(m_state.hasVault() && !m_state.isVaultReadOnly());
    m_interviewAction->setEnabled(m_state.hasVault() && !m_state.isVaultReadOnly());
    m_importStatementAction->setEnabled(editable);
    m_importMortgageAction->setEnabled(editable);
    m_importBillAction->setEnabled(editable);
    m_importHoldingsAction->setEnabled(editable);
    m_newAccountAction->setEnabled(editable);
    m_newTransactionAction->setEnabled(editable);
    // Follows the vault alone, not the selection. The window's callback does nothing unless the
    // register's table has focus.
    m_deleteAction->setEnabled(editable);
    m_autoCategorizeAction->setEnabled(editable);
    // Undo needs a recorded batch as well as a writable vault; bulkUndoStackChanged brings the
    // pass back here when the stack changes.
    m_undoAutoCategorizationAction->setEnabled(editable && !m_state.bulkUndoStack().empty());
    // Reconciling needs an account on screen; the menu never opens an empty wizard.
    m_reconcileAction->setEnabled(editable && m_state.selectedAccountSummary().has_value());
    // Moving takes the file from under the window that has it open for writing.
    const auto mode = m_state.vaultStorageMode();
    // Each direction needs the vault to be in the opposite place now; in any other storage mode
    // both stay disabled.
    m_moveToCloudAction->setEnabled(editable && mode == ledra::VaultStorageMode::localOnly);
    m_moveToLocalAction->setEnabled(editable && mode == ledra::VaultStorageMode::cloudDrive);
}

// The name is kept as a dynamic property on the action, so a page can mark it without holding a
// MainMenus. It must equal the object name given to addCommand(): with an unknown name the action
// is left out of the page's menu and no command runs it either.
void MainMenus::standFor(QAction& pageAction, const char* commandName) {
    pageAction.setProperty(kStandsFor, QString::fromLatin1(commandName));
}

// The first match in page order wins. Entries are guarded pointers that turn null when a page's
// actions are destroyed, and an action without the property yields an empty string, which matches
// no command.
QAction* MainMenus::pageActionFor(const QString& commandName) const {
    for (const QPointer<QAction>& page : m_pageActions)
        if (page && page->property(kStandsFor).toString() == commandName)
            return page;
    return nullptr;
}

// Replaces what the previous page left, so it has to be called on each change of screen, also with
// an empty list when there is none.
void MainMenus::showPageActions(const QString& title, const QList<QAction*>& actions) {
    m_pageActions.clear();
    // Deletes the separators, which the menu owns, but leaves the page's actions alone, since they
    // belong to the page.
    m_pageMenu->clear();
    const auto standsForCommand = [](const QAction* action) { return action->property(kStandsFor).isValid(); };
    const auto add = [&](QAction* action) {
        m_pageActions.append(action);
        if (!standsForCommand(action))
            m_pageMenu->addAction(action);
    };
    for (QAction* action : actions) {
        // Only one level is flattened: the submenu's own entry is dropped, while an item in it
        // that has a further menu is added as it is. The items are those present at this call;
        // later ones show after the next call.
        if (QMenu* submenu = action->menu()) {
            // Its items in their place, between separators (the menu drops those it needs not).
            m_pageMenu->addSeparator();
            for (QAction* item : submenu->actions())
                add(item);
            m_pageMenu->addSeparator();
            continue;
        }
        add(action);
    }
    // The page's name, its first letter the menu's mnemonic where no other menu has that letter.
    QString text = QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // A title that is empty or starts with something other than a letter gets no mnemonic.
    bool letterFree = !title.isEmpty() && title.front().isLetter();
    for (const QAction* menu : m_pageMenu->parentWidget()->actions())
        if (menu != m_pageMenu->menuAction() && letterFree) {
            const QString other = menu->text();
            // The letter after the first marker is the other menu's mnemonic, compared without
            // regard to case. For "Account" the letters F, E, G and H do not clash, so the title
            // becomes "&Account"; a title starting with "e" would clash with Edit and stay
            // unmarked.
            const qsizetype mark = other.indexOf(QLatin1Char('&'));
            if (mark >= 0 && mark + 1 < other.size() &&
                other.at(mark + 1).toCaseFolded() == title.front().toCaseFolded())
                letterFree = false;
        }
    m_pageMenu->setTitle(letterFree ? QLatin1Char('&') + text : text);
    // Separators alone do not count, so a page whose actions all stand for commands, or whose
    // submenus are empty, shows no menu.
    bool shown = false;
    for (const QAction* item : m_pageMenu->actions())
        shown = shown || !item->isSeparator();
    m_pageMenu->menuAction()->setVisible(shown);
}

// Lists disabled commands too, since it reads the shortcut and not the enabled state. New Vault
// has none and is skipped, so the first row is New Account.
std::vector<std::pair<QString, QKeySequence>> MainMenus::shortcuts() const {
    std::vector<std::pair<QString, QKeySequence>> rows;
    for (const QAction* action : m_actions)
        if (!action->shortcut().isEmpty())
            rows.emplace_back(plainMenuText(action->text()), action->shortcut());
    return rows;
}

} // namespace quillfen
