/*
 * Runs the import sheet inside a real main window, to check how the window opens it, puts the PDF
 * workbench above it and takes both away. A request reaches the window through the import command
 * or through requestSheet on the shared state, and the tests follow the importStatement flag
 * beside the visible widget. The flag drops at once when a sheet is cancelled, while the closed
 * widget is gone only after settle.
 */
#include "App/Import/ImportQueueState.h"
#include "Views/Shell/MainWindow.h"

#include "AppTestSupport.h"
#include "StatementPdfFixtures.h"
#include "Views/Import/ImportStatementSheet.h"
#include "Views/Import/PDFStatementWorkbenchSheet.h"

#include <QTemporaryDir>

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

using quillfen::ImportStatementSheet;
using quillfen::MainWindow;
using quillfen::SidebarDestination;
using namespace ledra::literals;

namespace {

class ImportStatementPresentationTest : public testing::Test {
protected:
    // The default keeps the plain fixture usable by TEST_F, which needs a constructor without
    // arguments; the derived fixture passes false.
    explicit ImportStatementPresentationTest(bool withVault = true) : m_fixture(withVault) {}

    // Gives null when no such sheet is visible, which the tests use to check that it has gone.
    ImportStatementSheet* openSheet() { return quillfen::testing::visibleSheet<ImportStatementSheet>(m_window); }
    static void settle() { quillfen::testing::settleClosedSheets(); }
    QAction* importCommand() { return m_window.findChild<QAction*>(QStringLiteral("importStatementAction")); }

    // Must stay ahead of m_window, which is built from its state and preferences and is destroyed
    // before it.
    quillfen::testing::AppStateFixture m_fixture;
    MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
};

TEST_F(ImportStatementPresentationTest, TheCommandOpensTheSheetForTheAccountWhoseRegisterIsShown) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
    const QString brokerage =
        m_fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, 0_dollars);
    // The account list reaches the state after the accounts are added, so the test waits for both
    // before selecting either.
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    struct Case {
        const char* name;
        SidebarDestination destination;
        // An investment account shows a portfolio rather than a register and is not proposed, just
        // like a screen that belongs to no account.
        std::optional<QString> preselected;
    };
    const Case cases[] = {
        {"a register", SidebarDestination::account(checking), checking},
        {"a portfolio", SidebarDestination::account(brokerage), std::nullopt},
        {"another screen", SidebarDestination::home(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_fixture.state().setSelection(c.destination);
        ASSERT_NE(importCommand(), nullptr);
        importCommand()->trigger();
        ImportStatementSheet* sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->viewModel().preselectedAccountId(), c.preselected);
        // Without a preselected account none is proposed before a file names one.
        EXPECT_EQ(sheet->viewModel().selectedAccountId(), c.preselected);
        sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        // Checked before settle, so the flag has to go down with the click itself and not with the
        // later removal of the widget.
        EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::importStatement));
        settle();
        EXPECT_EQ(openSheet(), nullptr);
    }
}

TEST_F(ImportStatementPresentationTest, PDFsGoOnToTheWorkbenchAboveTheSheetAndItsStagingClosesBoth) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    m_fixture.state().setSelection(SidebarDestination::account(checking));
    m_fixture.state().requestSheet(quillfen::AppSheet::importStatement);
    ImportStatementSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);

    // "PDF / Scan Workbench…" opens it empty, for the sheet's account; a second request opens no other.
    sheet->findChild<QPushButton*>(QStringLiteral("pdfWorkbenchButton"))->click();
    auto* empty = quillfen::testing::visibleSheet<quillfen::PDFStatementWorkbenchSheet>(*sheet);
    ASSERT_NE(empty, nullptr);
    // The parent ties the workbench to the import sheet rather than to the window, so it stands
    // above the sheet.
    EXPECT_EQ(empty->parentWidget(), sheet);
    EXPECT_EQ(empty->model().preselectedAccountId(), checking);
    EXPECT_TRUE(empty->model().entries().empty());
    // Raises the same request as the button, this time with no files and no account.
    Q_EMIT sheet->pdfStatementsChosen({}, std::nullopt);
    EXPECT_EQ(sheet->findChildren<quillfen::PDFStatementWorkbenchSheet*>().size(), 1);
    empty->reject();
    settle();
    ASSERT_EQ(openSheet(), sheet) << "closing the workbench returns to the import sheet";

    // A statement read and staged; the workbench is closed while the staging runs, and the import
    // sheet still goes once the lines are in the queue.
    QTemporaryDir dir;
    const QString pdf = fixtures::writeFile(dir.filePath(QStringLiteral("January.pdf")),
                                            fixtures::statementPdf(fixtures::checkingStatement()));
    // The files are in a QTemporaryDir, which removes its folder when it goes out of scope, so it
    // has to live until the statement has been read.
    Q_EMIT sheet->pdfStatementsChosen({pdf}, checking);
    auto* workbench = quillfen::testing::visibleSheet<quillfen::PDFStatementWorkbenchSheet>(*sheet);
    ASSERT_NE(workbench, nullptr);
    // Extraction runs in the background. Asking for one entry as well keeps an idle workbench that
    // has read nothing from ending the wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !workbench->model().isExtracting() && workbench->model().entries().size() == 1; }, 20000));
    workbench->model().stageAllIncludedStatements();
    // If the staging were already over, closing the workbench next would not test a close in the
    // middle of it.
    ASSERT_TRUE(workbench->model().isStaging());
    workbench->reject();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !m_fixture.state().isShowing(quillfen::AppSheet::importStatement); }, 10000));
    // The window moves on to the screen of statements to read, though the test began on the
    // register of the account.
    EXPECT_EQ(m_fixture.state().selection(), SidebarDestination(SidebarDestination::Kind::statementsToRead));
    // The queue's counts arrive through their own observation, after the sheet has gone.
    auto& queue = m_fixture.state().feature<quillfen::ImportQueueState>();
    // The statement brings two lines for this account. An account missing from the counts gives 0,
    // so the wait goes on until they arrive.
    EXPECT_TRUE(m_fixture.waitFor([&] { return queue.pendingImportCountsByAccount().value(checking) == 2; }))
        << queue.pendingImportCountsByAccount().value(checking);
    settle();
    EXPECT_EQ(openSheet(), nullptr);
}

TEST_F(ImportStatementPresentationTest, TheSheetClosesWhenItsVaultIsReplaced) {
    m_fixture.state().requestSheet(quillfen::AppSheet::importStatement);
    ASSERT_NE(openSheet(), nullptr);
    // Puts another vault in place of the one the sheet was opened on; the flag has to drop within
    // this call.
    m_fixture.attachInMemoryVault();
    EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::importStatement));
    settle();
    EXPECT_EQ(openSheet(), nullptr);
}

// The same window and helpers over a state that has no vault.
class ImportStatementWithoutVaultTest : public ImportStatementPresentationTest {
protected:
    ImportStatementWithoutVaultTest() : ImportStatementPresentationTest(false) {}
};

TEST_F(ImportStatementWithoutVaultTest, NothingShowsAndTheFlagGoesDown) {
    m_fixture.state().requestSheet(quillfen::AppSheet::importStatement);
    // No turn of the event loop comes between the request and these checks, so the window has to
    // turn it down and lower the flag at once.
    EXPECT_EQ(openSheet(), nullptr);
    EXPECT_FALSE(m_fixture.state().isShowing(quillfen::AppSheet::importStatement));
}

} // namespace
