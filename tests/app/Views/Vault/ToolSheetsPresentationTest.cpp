/*
 * Opens the tool sheets from the main window's menu actions or by a request to the app state, and
 * checks that the sheet on screen and the state's flag for it agree. The flag is read right after
 * a sheet closes, but the window is searched for a leftover sheet only after settle(). The same
 * fixture serves with a vault and, through a derived class, without one.
 */
#include "Views/Shell/MainWindow.h"

#include "AppTestSupport.h"
#include "ViewModels/Vault/VaultToolsViewModel.h"
#include "Views/Shell/UpdateCheckSheet.h"
#include "Views/Vault/GlobalSearchSheet.h"
#include "Views/Vault/VaultToolsSheet.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

using quillfen::GlobalSearchSheet;
using quillfen::MainWindow;
using quillfen::UpdateCheckSheet;
using quillfen::VaultToolsSheet;

namespace {

class ToolSheetsPresentationTest : public testing::Test {
protected:
    // The default lets the test framework build the fixture without arguments; the derived class
    // passes false to start with no vault.
    explicit ToolSheetsPresentationTest(bool withVault = true) : m_fixture(withVault) {}

    QAction* action(const char* name) { return m_window.findChild<QAction*>(QString::fromLatin1(name)); }
    template <typename Sheet> Sheet* openSheet() { return quillfen::testing::visibleSheet<Sheet>(m_window); }
    static void settle() { quillfen::testing::settleClosedSheets(); }

    // Must stay above the window: members are built in the order they are declared, and the window
    // takes its state and preferences from here. The window is also destroyed first.
    quillfen::testing::AppStateFixture m_fixture;
    MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
};

TEST_F(ToolSheetsPresentationTest, TheMenuCommandsOpenTheSearchSheetInTheirModeAndClosingLowersTheFlag) {
    struct Case {
        const char* action;
        QKeySequence shortcut;
        GlobalSearchSheet::Mode mode;
    };
    for (const Case& c :
         {Case{"globalSearchAction", QKeySequence(Qt::CTRL | Qt::Key_F), GlobalSearchSheet::Mode::search},
          Case{"bulkFindReplaceAction", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
               GlobalSearchSheet::Mode::bulkReplace}}) {
        SCOPED_TRACE(c.action);
        QAction* command = action(c.action);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->shortcut(), c.shortcut);
        EXPECT_TRUE(command->isEnabled());
        command->trigger();
        GlobalSearchSheet* sheet = openSheet<GlobalSearchSheet>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->mode(), c.mode);
        EXPECT_TRUE(m_fixture.state().isShowing(quillfen::AppSheet::globalSearch));
        sheet->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
        EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::globalSearch));
        // The closed sheet has to be gone before the next round, or the lookup there could find it
        // instead of the new one in the other mode.
        settle();
        EXPECT_EQ(openSheet<GlobalSearchSheet>(), nullptr);
    }
}

TEST_F(ToolSheetsPresentationTest, TheVaultToolsSheetClosesWhenItsVaultIsReplaced) {
    action("vaultToolsAction")->trigger();
    VaultToolsSheet* sheet = openSheet<VaultToolsSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(m_fixture.state().isShowing(quillfen::AppSheet::vaultTools));
    // Its check may still be running on the old vault; the replacement waits for it.
    sheet->viewModel()->runIntegrityCheck();
    // No button is pressed here: swapping the vault is what closes the sheet and lowers its flag.
    m_fixture.attachInMemoryVault();
    EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::vaultTools));
    settle();
    EXPECT_EQ(openSheet<VaultToolsSheet>(), nullptr);

    // The command works again on the new vault. The sheet is looked up afresh because the earlier
    // pointer belongs to the one that closed.
    action("vaultToolsAction")->trigger();
    sheet = openSheet<VaultToolsSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
    EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::vaultTools));
}

class ToolSheetsWithoutVaultTest : public ToolSheetsPresentationTest {
protected:
    ToolSheetsWithoutVaultTest() : ToolSheetsPresentationTest(false) {}
};

TEST_F(ToolSheetsWithoutVaultTest, OnlyTheUpdateSheetShowsWithoutAVault) {
    EXPECT_FALSE(action("globalSearchAction")->isEnabled());
    EXPECT_FALSE(action("vaultToolsAction")->isEnabled());
    // These requests go past the disabled menu actions straight to the state, so they must be
    // turned down there too, with no flag left raised.
    m_fixture.state().requestSheet(quillfen::AppSheet::globalSearch);
    m_fixture.state().requestSheet(quillfen::AppSheet::vaultTools);
    EXPECT_EQ(openSheet<GlobalSearchSheet>(), nullptr);
    EXPECT_EQ(openSheet<VaultToolsSheet>(), nullptr);
    EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::globalSearch));
    EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::vaultTools));

    // Needs no vault, so the same kind of request does open this sheet.
    m_fixture.state().requestSheet(quillfen::AppSheet::updateCheck);
    UpdateCheckSheet* sheet = openSheet<UpdateCheckSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::updateCheck));
}

} // namespace
