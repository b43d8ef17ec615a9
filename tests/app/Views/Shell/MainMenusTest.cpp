/*
 * Triggers the actions of the menu bar as a user would and checks what reaches the application
 * state. The fixture builds the menus over a real AppState and a QMainWindow that no test shows.
 * Tests find an action by its object name, change the state, then read the action's enabled flag,
 * the requested sheets or a counter. The vault goes from none to one in memory, one in a file or a
 * read-only one, and the commands on offer follow it. Work done in the background is waited for
 * with QTest::qWaitFor before its result is read.
 */
#include "Views/Shell/MainMenus.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "AsUnprivilegedUser.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/LedraVault.h"
#include "ScratchDisk.h"
#include "Services/Ledger/AccountService.h"
#include "Views/Vault/GlobalSearchSheet.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using quillfen::AppPreferences;
using quillfen::AppSheet;
using quillfen::AppState;
using quillfen::MainMenus;
using quillfen::SheetPayload;
using quillfen::SidebarDestination;

namespace {

class MainMenusTest : public testing::Test {
protected:
    // The constructor body runs after the members below are initialised, so the menu bar and the
    // state exist when the menus are built on them. Only openSettings gets a callback; the other
    // commands stay empty, which CommandsReachTheirTargets relies on.
    MainMenusTest() {
        MainMenus::Commands commands;
        commands.openSettings = [this] { ++m_settingsOpened; };
        m_menus = new MainMenus(*m_window.menuBar(), m_state, commands);
    }

    // Looks the action up by object name anywhere under the menu bar. A missing one is recorded as
    // a failure with its name, but null is still returned, so a caller that goes on to use the
    // pointer ends the test there.
    QAction* action(const char* name) {
        auto* found = m_window.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Declared before the preferences, whose file path is taken from this folder while the members
    // are initialised.
    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    int m_updateChecks = 0;
    // The environment keeps the state off the clock and the network: scheduled work is dropped and
    // never runs, and an update check only raises the counter without giving an outcome. The
    // counter is declared above the state, so it is ready before a callback could use it.
    AppState m_state{m_preferences,
                     AppState::Environment{
                         [](std::chrono::milliseconds, std::function<void()>) {},
                         [this](int, std::function<void(const quillfen::UpdateCheckOutcome&)>) { ++m_updateChecks; },
                         std::nullopt, {}}};
    QMainWindow m_window;
    MainMenus* m_menus = nullptr;
    int m_settingsOpened = 0;
};

TEST_F(MainMenusTest, CommandsCarryTheirShortcuts) {
    // One row for each command. An empty shortcut is checked too: it demands that the command has
    // none, so giving such a command a shortcut fails here until the row says so.
    struct Case {
        const char* objectName;
        const char* text;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {"newVaultAction", "New Vault\u2026", {}},
        {"openVaultAction", "Open Vault\u2026", {}},
        {"newAccountAction", "New Account", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        {"reconcileAction", "Reconcile Statement", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"importStatementAction", "Import Statement (OFX / QFX / QIF / CSV)\u2026",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
        {"importBillAction", "Scan / Import Bill (PDF or Photo)\u2026", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I)},
        {"importHoldingsAction", "Import IRA / Brokerage Holdings (CSV / PDF)\u2026",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
        {"backUpVaultAction", "Back Up Vault Now", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)},
        {"restoreBackupAction", "Restore from Backup\u2026", {}},
        {"moveVaultToCloudAction", "Move Vault to Cloud Drive", {}},
        {"moveVaultToLocalAction", "Move Vault to This Device", {}},
        {"settingsAction", "Settings\u2026", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"quitAction", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"deleteAction", "Delete", {}},
        {"backAction", "Back", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
        {"forwardAction", "Forward", QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
        {"userGuideAction", "Quillfen User Guide", QKeySequence(Qt::Key_F1)},
        {"agreementAction", "Agreement && Privacy\u2026", {}},
        {"checkForUpdatesAction", "Check for Updates\u2026", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        QAction* found = action(c.objectName);
        ASSERT_NE(found, nullptr);
        // The table's texts are narrow literals that hold an ellipsis outside ASCII, hence
        // fromUtf8. The text is compared with its "&&", which a menu draws as a single "&".
        EXPECT_EQ(found->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(found->shortcut(), c.shortcut);
    }
    // The guide lists the commands with shortcuts, with plain texts.
    const auto shortcuts = m_menus->shortcuts();
    // Calling front() on an empty list is undefined, so the test stops here instead. New Vault and
    // Open Vault have no shortcut and are left out, which makes New Account the first entry.
    ASSERT_FALSE(shortcuts.empty());
    EXPECT_EQ(shortcuts.front().first, QStringLiteral("New Account"));
}

TEST_F(MainMenusTest, CommandsReachTheirTargets) {
    EXPECT_FALSE(action("backAction")->isEnabled());
    EXPECT_FALSE(action("forwardAction")->isEnabled());
    // Choosing Home first adds no step to go back to: after Reports, a single Back returns to Home
    // and leaves Back disabled again, while Forward becomes available.
    m_state.setSelection(SidebarDestination::home());
    m_state.setSelection(SidebarDestination(SidebarDestination::Kind::reports));
    EXPECT_TRUE(action("backAction")->isEnabled());

    action("backAction")->trigger();
    EXPECT_EQ(m_state.selection(), SidebarDestination::home());
    EXPECT_FALSE(action("backAction")->isEnabled());
    EXPECT_TRUE(action("forwardAction")->isEnabled());

    // One trigger has two effects: the check is started once, as the fixture's counter shows, and
    // the sheet that reports on it is raised.
    action("checkForUpdatesAction")->trigger();
    EXPECT_EQ(m_updateChecks, 1);
    EXPECT_TRUE(m_state.isShowing(quillfen::AppSheet::updateCheck));

    action("settingsAction")->trigger();
    EXPECT_EQ(m_settingsOpened, 1);
    action("newVaultAction")->trigger(); // no callback given: nothing happens, nothing breaks
}

// Walks one state through three stages: no vault, a vault in memory and a vault in a file. The
// same actions are read at each stage, so the menus have to follow the state without being built
// again.
TEST_F(MainMenusTest, VaultCommandsNeedAVaultWhereItCanGo) {
    EXPECT_FALSE(action("backUpVaultAction")->isEnabled());
    EXPECT_FALSE(action("importStatementAction")->isEnabled());
    EXPECT_FALSE(action("moveVaultToCloudAction")->isEnabled());
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    EXPECT_TRUE(action("backUpVaultAction")->isEnabled());
    action("importStatementAction")->trigger();
    EXPECT_TRUE(m_state.isShowing(quillfen::AppSheet::importStatement));
    EXPECT_FALSE(action("moveVaultToCloudAction")->isEnabled()); // nothing to move from memory

    // This backup is bound to fail, since the vault has no file. It shows that the command comes
    // back after a failure as well, and that the reason ends up in the error message.
    action("backUpVaultAction")->trigger();
    // The copy runs off the GUI thread; its command waits for it.
    EXPECT_FALSE(action("backUpVaultAction")->isEnabled());
    // qWaitFor keeps the event loop turning while it polls, which lets the result from the other
    // thread arrive. Reading the error message before this wait could find it unset.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_state.isBackingUp(); }));
    EXPECT_TRUE(action("backUpVaultAction")->isEnabled());
    EXPECT_FALSE(action("restoreBackupAction")->isEnabled()); // a vault in memory has no file to replace
    EXPECT_EQ(m_state.errorMessage(),
              QStringLiteral("Vault backup failed: In-memory vaults cannot be backed up to disk."));

    // A vault in a file takes the place of the one in memory. It lies in an ordinary local folder,
    // so moving to the cloud is on offer and moving to this device is not.
    m_state.createVault(m_dir.filePath(QStringLiteral("Home.ledramac")));
    EXPECT_TRUE(action("moveVaultToCloudAction")->isEnabled());
    EXPECT_TRUE(action("restoreBackupAction")->isEnabled());
    EXPECT_FALSE(action("moveVaultToLocalAction")->isEnabled());
}

// Each command that opens a sheet asks for it as the other raisers do, with what the sheet needs.
TEST_F(MainMenusTest, SheetCommandsRaiseTheirRequestWithItsPayload) {
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    // The account's id is kept because the auto-categorise request must carry it as its payload.
    const QString checking =
        m_state.vault()
            ->accounts()
            .createAccount(QStringLiteral("Checking"), ledra::AccountType::checking, QStringLiteral("USD"),
                           std::nullopt, std::nullopt, ledra::MoneyAmount::dollars(10), ledra::LocalDate(2024, 1, 1),
                           std::nullopt, std::nullopt, false, std::nullopt)
            .id;
    // The summaries follow the new account with a delay. The account is selected only once its
    // summary is there, as the commands that depend on the account on screen need it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_state.accountSummaries().size() == 1; }, 10000));
    m_state.setSelection(SidebarDestination::account(checking));

    using Mode = quillfen::GlobalSearchSheet::Mode;
    struct Case {
        const char* action;
        AppSheet sheet;
        SheetPayload payload;
    };
    // Each round raises one sheet, compares the whole list of requests and dismisses the sheet.
    // Without the dismissal the next round would find two requests. Global search appears twice,
    // because its two commands differ only in the mode they pass.
    for (const Case& c : {
             Case{"newAccountAction", AppSheet::newAccount, {}},
             Case{"reconcileAction", AppSheet::reconciliation, {}},
             Case{"importStatementAction", AppSheet::importStatement, {}},
             Case{"importBillAction", AppSheet::importBill, {}},
             Case{"importHoldingsAction", AppSheet::importHoldings, {}},
             Case{"vaultToolsAction", AppSheet::vaultTools, {}},
             Case{"budgetWizardAction", AppSheet::budgetWizard, {}},
             Case{"taxRetirementInterviewAction", AppSheet::taxRetirementWizard, {}},
             Case{"autoCategorizeAction", AppSheet::autoCategorize, SheetPayload::forAccount(checking)},
             Case{"globalSearchAction", AppSheet::globalSearch, SheetPayload::withMode(Mode::search)},
             Case{"bulkFindReplaceAction", AppSheet::globalSearch, SheetPayload::withMode(Mode::bulkReplace)},
         }) {
        SCOPED_TRACE(c.action);
        action(c.action)->trigger();
        EXPECT_EQ(m_state.requestedSheets(), std::vector<AppSheet>{c.sheet});
        EXPECT_EQ(m_state.sheetPayload(c.sheet), c.payload);
        m_state.dismissSheet(c.sheet);
    }

    // Away from an account, auto-categorising is for every account.
    m_state.setSelection(SidebarDestination::home());
    // The loop dismissed its own auto-categorise request, so the payload read here comes from this
    // trigger. It must equal a default payload, which names no account.
    action("autoCategorizeAction")->trigger();
    EXPECT_EQ(m_state.sheetPayload(AppSheet::autoCategorize), SheetPayload{});
}

// The page on screen lends the menus its actions: those of its own under a menu named after it
// (a submenu's items in their place), those that stand for a command left to that command, whose
// menu item and shortcut then run the page's action; without actions the page's menu hides.
TEST_F(MainMenusTest, ThePageOnScreenHasItsMenuAndDoesTheCommandsItStandsFor) {
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    QWidget page;
    auto* import = new QAction(QStringLiteral("Import Statement (PDF / OFX / QFX / QIF / CSV)\u2026"), &page);
    // The mark ties the page's action to the File menu command by object name. It is set before
    // the page's actions are handed to the menus below.
    MainMenus::standFor(*import, "importStatementAction");
    auto* exportCsv = new QAction(QStringLiteral("Export Register as CSV\u2026"), &page);
    auto* importExport = new QAction(QStringLiteral("Import / Export"), &page);
    auto* submenu = new QMenu(&page);
    submenu->addAction(import);
    submenu->addAction(exportCsv);
    importExport->setMenu(submenu);
    auto* settings = new QAction(QStringLiteral("Account Settings"), &page);
    auto* pageMenu = m_window.menuBar()->findChild<QMenu*>(QStringLiteral("pageMenu"));
    ASSERT_NE(pageMenu, nullptr);
    // Until a page has lent its actions the menu exists but is hidden, so it can be found by name
    // before it has anything to show.
    EXPECT_FALSE(pageMenu->menuAction()->isVisible());

    struct Case {
        QString title;
        QString shown;
    };
    // The first letter is the menu's mnemonic unless another menu has it (Help's H); an "&" is shown.
    for (const Case& c : {Case{QStringLiteral("Bills & Deposits"), QStringLiteral("&Bills && Deposits")},
                          Case{QStringLiteral("Home"), QStringLiteral("Home")}}) {
        // The second round replaces the title and items of the first, so the checks after the loop
        // see the menu named Home with one set of items, not two.
        m_menus->showPageActions(c.title, {importExport, settings});
        EXPECT_EQ(pageMenu->title(), c.shown);
    }
    EXPECT_TRUE(pageMenu->menuAction()->isVisible());
    QStringList items;
    for (const QAction* item : pageMenu->actions())
        if (!item->isSeparator())
            items << item->text();
    // Two actions went in and two items come out, but not the same two. Import / Export gives way
    // to its submenu's items, of which the import one is left to the File menu, so Export Register
    // as CSV and Account Settings remain.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Export Register as CSV\u2026"), QStringLiteral("Account Settings")}));

    // Import Statement in the File menu runs the page's own.
    QSignalSpy pageRuns(import, &QAction::triggered);
    action("importStatementAction")->trigger();
    EXPECT_EQ(pageRuns.count(), 1);
    // No request means that the page's action ran instead of the command's own work, not in
    // addition to it.
    EXPECT_TRUE(m_state.requestedSheets().empty());

    // Away from the page, the command does its own work and the page's menu goes.
    m_menus->showPageActions(QStringLiteral("Budget"), {});
    EXPECT_FALSE(pageMenu->menuAction()->isVisible());
    action("importStatementAction")->trigger();
    // The count stays at 1 from the earlier trigger, so the page's action did not run again
    // although it still exists.
    EXPECT_EQ(pageRuns.count(), 1);
    EXPECT_EQ(m_state.requestedSheets(), std::vector<AppSheet>{AppSheet::importStatement});
}

// A vault file that this process may not write: made read-only by its permissions, or on a small
// file system remounted read-only.
bool makeReadOnlyVault(const QString& path, const ledra::testing::ScratchDisk* disk) {
    // Opening the vault and closing it at once leaves a file at the path. That has to come first,
    // since nothing could be created there once writing is barred.
    ledra::LedraVault::open(path).reset();
    if (disk)
        return disk->setReadOnly(true);
    // Mode 0444 lets owner, group and others read the file and nobody write it. The result is true
    // only if chmod succeeded, which the test asserts before going on.
    return ::chmod(QFile::encodeName(path).constData(), 0444) == 0;
}

TEST_F(MainMenusTest, AReadOnlyVaultSaysWhyAndOffersNoEditingCommands) {
    // The superuser, whom permissions do not bind, gets a read-only disk where it may mount one, and
    // otherwise opens the read-only file as an unprivileged user.
    const ledra::testing::ScratchDisk disk(8192);
    // The disk is used only when the process runs as the superuser and the mount worked. Otherwise
    // the vault lies in the temporary folder and depends on file permissions.
    const bool onDisk = ::geteuid() == 0 && disk.mounted();
    const QString path =
        onDisk ? disk.path(QStringLiteral("Shared.ledramac")) : m_dir.filePath(QStringLiteral("Shared.ledramac"));
    ASSERT_TRUE(makeReadOnlyVault(path, onDisk ? &disk : nullptr));
    if (onDisk) {
        m_state.openVault(path);
    } else {
        // QTemporaryDir makes its folder for the owner alone. Opening it to everyone lets another
        // user reach the vault, so that the file's own mode is what bars writing.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
        // The object lives until the end of this block, so it covers the opening of the vault and
        // not the checks below.
        const ledra::testsupport::AsUnprivilegedUser unprivileged;
        if (!unprivileged.inForce())
            GTEST_SKIP() << "file permissions cannot be enforced for this user";
        m_state.openVault(path);
    }
    ASSERT_TRUE(m_state.hasVault());
    EXPECT_TRUE(m_state.isVaultReadOnly());
    // Being read-only is not reported as an error: no alert text is set, and the reason stands in
    // the read-only note instead.
    EXPECT_EQ(m_state.errorMessage(), std::nullopt);
    EXPECT_EQ(m_state.readOnlyNote(), QStringLiteral("Read-only: the vault file or its folder cannot be written. "
                                                     "Once it can be, open the vault again to make changes."));
    // These commands would change the vault or move its file. Backing up is checked after the
    // loop, because it stays on offer for a read-only vault.
    for (const char* editing : {"newAccountAction", "newTransactionAction", "deleteAction", "importStatementAction",
                                "bulkFindReplaceAction", "moveVaultToCloudAction", "moveVaultToLocalAction"})
        EXPECT_FALSE(action(editing)->isEnabled()) << editing;
    EXPECT_TRUE(action("backUpVaultAction")->isEnabled());
}

} // namespace
