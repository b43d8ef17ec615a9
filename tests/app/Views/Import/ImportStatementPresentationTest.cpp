#include "Views/MainWindow.h"

#include "../../AppTestSupport.h"
#include "Views/Import/ImportStatementSheet.h"
#include "Views/Import/PDFStatementWorkbenchSheet.h"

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
    explicit ImportStatementPresentationTest(bool withVault = true) : m_fixture(withVault) {}

    ImportStatementSheet* openSheet() { return quillfen::testing::visibleSheet<ImportStatementSheet>(m_window); }
    static void settle() { quillfen::testing::settleClosedSheets(); }
    QAction* importCommand() { return m_window.findChild<QAction*>(QStringLiteral("importStatementAction")); }

    quillfen::testing::AppStateFixture m_fixture;
    MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
};

TEST_F(ImportStatementPresentationTest, TheCommandOpensTheSheetForTheAccountWhoseRegisterIsShown) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
    const QString brokerage =
        m_fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    struct Case {
        const char* name;
        SidebarDestination destination;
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
        // Without a preselected account the first open one is the target.
        EXPECT_EQ(sheet->viewModel().selectedAccountId(), c.preselected.value_or(checking));
        sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        EXPECT_FALSE(m_fixture.state().showingImportStatementSheet());
        settle();
        EXPECT_EQ(openSheet(), nullptr);
    }
}

TEST_F(ImportStatementPresentationTest, PDFsGoOnToTheWorkbenchAboveTheSheetAndItsStagingClosesBoth) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    m_fixture.state().setSelection(SidebarDestination::account(checking));
    m_fixture.state().setShowingImportStatementSheet(true);
    ImportStatementSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);

    sheet->findChild<QPushButton*>(QStringLiteral("pdfWorkbenchButton"))->click();
    auto* workbench = quillfen::testing::visibleSheet<quillfen::PDFStatementWorkbenchSheet>(*sheet);
    ASSERT_NE(workbench, nullptr);
    EXPECT_EQ(workbench->parentWidget(), sheet);
    EXPECT_EQ(workbench->model().preselectedAccountId(), checking);
    // A second request while it is open opens no other.
    Q_EMIT sheet->pdfStatementsChosen({}, std::nullopt);
    EXPECT_EQ(sheet->findChildren<quillfen::PDFStatementWorkbenchSheet*>().size(), 1);

    Q_EMIT workbench->staged();
    EXPECT_FALSE(m_fixture.state().showingImportStatementSheet());
    settle();
    EXPECT_EQ(openSheet(), nullptr);
}

TEST_F(ImportStatementPresentationTest, TheSheetClosesWhenItsVaultIsReplaced) {
    m_fixture.state().setShowingImportStatementSheet(true);
    ASSERT_NE(openSheet(), nullptr);
    m_fixture.attachInMemoryVault();
    EXPECT_FALSE(m_fixture.state().showingImportStatementSheet());
    settle();
    EXPECT_EQ(openSheet(), nullptr);
}

class ImportStatementWithoutVaultTest : public ImportStatementPresentationTest {
protected:
    ImportStatementWithoutVaultTest() : ImportStatementPresentationTest(false) {}
};

TEST_F(ImportStatementWithoutVaultTest, NothingShowsAndTheFlagGoesDown) {
    m_fixture.state().setShowingImportStatementSheet(true);
    EXPECT_EQ(openSheet(), nullptr);
    EXPECT_FALSE(m_fixture.state().showingImportStatementSheet());
}

} // namespace
