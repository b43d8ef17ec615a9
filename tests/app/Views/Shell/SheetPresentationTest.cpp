#include "Views/Shell/MainWindow.h"

#include "App/AppSheet.h"
#include "AppTestSupport.h"
#include "Views/Shell/SheetRegistry.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

using quillfen::AppSheet;
using quillfen::MainWindow;
using quillfen::SheetPayload;
using quillfen::SidebarDestination;
using namespace ledra::literals;

namespace {

// Every sheet of the table, asked for the way its callers ask: through AppState, with the window
// presenting it from the registry.
class SheetPresentationTest : public testing::Test {
protected:
    explicit SheetPresentationTest(bool withVault = true) : m_fixture(withVault) {}

    // The sheets on screen; the "Notice" alert is no sheet.
    std::vector<QDialog*> visibleDialogs() {
        QCoreApplication::sendPostedEvents();
        std::vector<QDialog*> dialogs;
        for (QDialog* dialog : m_window.findChildren<QDialog*>())
            if (dialog->isVisible() && !qobject_cast<QMessageBox*>(dialog)) dialogs.push_back(dialog);
        return dialogs;
    }
    static void settle() { quillfen::testing::settleClosedSheets(); }

    // What each sheet needs to have something to show: the account on screen, the account to edit.
    SheetPayload prepare(AppSheet sheet) {
        if (!m_account) {
            m_account = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 80_dollars);
            EXPECT_TRUE(m_fixture.waitForAccounts(1));
        }
        m_fixture.state().setSelection(SidebarDestination::account(*m_account));
        return sheet == AppSheet::editAccount ? SheetPayload::forAccount(*m_account) : SheetPayload{};
    }

    // The registered sheets that open a dialog: the budget wizard's entry answers with a Notice
    // until the wizard exists.
    std::vector<AppSheet> dialogSheets() const {
        std::vector<AppSheet> sheets = m_window.sheetRegistry().sheets();
        std::erase(sheets, AppSheet::budgetWizard);
        return sheets;
    }

    quillfen::testing::AppStateFixture m_fixture;
    MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
    std::optional<QString> m_account;
};

TEST_F(SheetPresentationTest, EverySheetOpensOnceFromItsRequestAndClosingItTakesTheRequestBack) {
    const std::vector<AppSheet> sheets = dialogSheets();
    // Every sheet this version has is in the table.
    for (const AppSheet sheet : {AppSheet::agreement, AppSheet::updateCheck, AppSheet::newAccount,
                                 AppSheet::editAccount, AppSheet::reconciliation, AppSheet::autoCategorize,
                                 AppSheet::importStatement, AppSheet::globalSearch, AppSheet::vaultTools})
        EXPECT_NE(std::find(sheets.begin(), sheets.end(), sheet), sheets.end()) << caseName(sheet).toStdString();

    for (const AppSheet sheet : sheets) {
        SCOPED_TRACE(caseName(sheet).toStdString());
        const SheetPayload payload = prepare(sheet);
        ASSERT_TRUE(visibleDialogs().empty());
        m_fixture.state().requestSheet(sheet, payload);
        m_fixture.state().requestSheet(sheet, payload);
        const std::vector<QDialog*> open = visibleDialogs();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(m_window.presentedSheet(sheet), open[0]);
        EXPECT_TRUE(m_fixture.state().isShowing(sheet));

        const QPointer<QDialog> dialog = open[0];
        dialog->reject();
        EXPECT_FALSE(m_fixture.state().isShowing(sheet));
        settle();
        EXPECT_TRUE(dialog.isNull());
        EXPECT_TRUE(visibleDialogs().empty());
    }
}

TEST_F(SheetPresentationTest, ASecondSheetOpensAboveTheFirstAndEachClosesOnItsOwn) {
    (void)prepare(AppSheet::globalSearch);
    m_fixture.state().requestSheet(AppSheet::globalSearch);
    m_fixture.state().requestSheet(AppSheet::vaultTools);
    QDialog* search = m_window.presentedSheet(AppSheet::globalSearch);
    QDialog* tools = m_window.presentedSheet(AppSheet::vaultTools);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(search->parentWidget(), &m_window);
    EXPECT_EQ(tools->parentWidget(), search);
    EXPECT_EQ(m_fixture.state().requestedSheets(), (std::vector<AppSheet>{AppSheet::globalSearch, AppSheet::vaultTools}));

    // Taking the request back closes that sheet only.
    m_fixture.state().dismissSheet(AppSheet::vaultTools);
    settle();
    EXPECT_EQ(m_window.presentedSheet(AppSheet::vaultTools), nullptr);
    EXPECT_TRUE(search->isVisible());
}

TEST_F(SheetPresentationTest, ReplacingTheVaultClosesEveryVaultSheetAndRestartsEveryFeatureStateOnce) {
    auto& feature = m_fixture.state().addFeatureState<quillfen::testing::CountingFeatureState>();
    ASSERT_EQ(feature.starts, 1);
    (void)prepare(AppSheet::reconciliation);
    const std::vector<AppSheet> sheets = dialogSheets();
    for (const AppSheet sheet : sheets)
        m_fixture.state().requestSheet(sheet, prepare(sheet));
    ASSERT_EQ(visibleDialogs().size(), sheets.size());

    m_fixture.attachInMemoryVault();
    EXPECT_EQ(feature.clears, 1);
    EXPECT_EQ(feature.starts, 2);
    settle();
    for (const AppSheet sheet : sheets) {
        SCOPED_TRACE(caseName(sheet).toStdString());
        EXPECT_EQ(m_fixture.state().isShowing(sheet), !needsVault(sheet));
        EXPECT_EQ(m_window.presentedSheet(sheet) != nullptr, !needsVault(sheet));
    }
    EXPECT_EQ(visibleDialogs().size(), 2u); // the agreement and the update check
}

class SheetPresentationWithoutVaultTest : public SheetPresentationTest {
protected:
    SheetPresentationWithoutVaultTest() : SheetPresentationTest(false) {}
};

TEST_F(SheetPresentationWithoutVaultTest, ASheetOfTheVaultIsNotOpenedWithoutOne) {
    for (const AppSheet sheet : m_window.sheetRegistry().sheets()) {
        SCOPED_TRACE(caseName(sheet).toStdString());
        m_fixture.state().requestSheet(sheet, SheetPayload::forAccount(QStringLiteral("A1")));
        EXPECT_EQ(m_fixture.state().isShowing(sheet), !needsVault(sheet));
        EXPECT_EQ(visibleDialogs().size(), needsVault(sheet) ? 0u : 1u);
        if (QDialog* dialog = m_window.presentedSheet(sheet)) dialog->reject();
        settle();
        m_fixture.state().setErrorMessage(std::nullopt);
    }
}

// A sheet of a feature this version lacks is taken back at once, rather than left wanted with
// nothing on screen to close it.
TEST_F(SheetPresentationTest, ARequestTheTableCannotAnswerIsTakenBack) {
    for (const AppSheet sheet : quillfen::allAppSheets()) {
        if (m_window.sheetRegistry().find(sheet)) continue;
        SCOPED_TRACE(caseName(sheet).toStdString());
        m_fixture.state().requestSheet(sheet);
        EXPECT_FALSE(m_fixture.state().isShowing(sheet));
        EXPECT_TRUE(visibleDialogs().empty());
    }
    // So is an editor for an account that does not exist.
    m_fixture.state().requestSheet(AppSheet::editAccount, SheetPayload::forAccount(QStringLiteral("gone")));
    EXPECT_FALSE(m_fixture.state().isShowing(AppSheet::editAccount));
}

} // namespace
