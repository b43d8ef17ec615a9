#include "App/AppState.h"

#include "../AccountScreensTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::screentest;
using Kind = SidebarDestination::Kind;

namespace {

const QString kSelectAnAccount = QStringLiteral("Select an account to reconcile.");

TEST(AppStateAccountSheets, ReconcilingNeedsASelectedAccountAndSaysSoInsteadOfOpeningAnEmptySheet) {
    QTemporaryDir dir;
    AppPreferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    AppState noVault(preferences, AppState::Environment{[](auto, auto) {}, [](int, auto) {}, std::nullopt});
    noVault.setShowingReconciliationSheet(true);
    EXPECT_FALSE(noVault.showingReconciliationSheet());
    EXPECT_EQ(noVault.errorMessage(), kSelectAnAccount);

    AppStateHarness app;
    AppState& state = app.state();
    QSignalSpy raised(&state, &AppState::showingReconciliationSheetChanged);
    state.setSelection(SidebarDestination(Kind::accountsOverview));
    state.setShowingReconciliationSheet(true);
    EXPECT_FALSE(state.showingReconciliationSheet());
    EXPECT_EQ(state.errorMessage(), kSelectAnAccount);
    EXPECT_EQ(raised.count(), 0);

    state.setErrorMessage(std::nullopt);
    const ledra::Account account = createAccount(app.vault());
    ASSERT_TRUE(app.waitForAccounts(1));
    state.setSelection(SidebarDestination::account(account.id));
    state.setShowingReconciliationSheet(true);
    EXPECT_TRUE(state.showingReconciliationSheet());
    EXPECT_EQ(state.errorMessage(), std::nullopt);
    state.setShowingReconciliationSheet(false);
    EXPECT_EQ(raised.count(), 2);
}

TEST(AppStateAccountSheets, EditorFlagsNotifyOnlyOnChange) {
    AppStateHarness app;
    AppState& state = app.state();
    QSignalSpy newAccount(&state, &AppState::showingNewAccountChanged);
    QSignalSpy editing(&state, &AppState::editingAccountChanged);
    state.setShowingNewAccount(true);
    state.setShowingNewAccount(true);
    const ledra::Account account = createAccount(app.vault());
    state.setEditingAccount(account);
    state.setEditingAccount(account);
    EXPECT_EQ(state.editingAccount(), account);
    state.setEditingAccount(std::nullopt);
    EXPECT_EQ(newAccount.count(), 1);
    EXPECT_EQ(editing.count(), 2);
}

TEST(AppStateAccountSheets, ADeletedAccountLeavesTheHistoryEvenWhenNotSelected) {
    AppStateHarness app;
    AppState& state = app.state();
    const QString gone = createAccount(app.vault()).id;
    const QString kept = createAccount(app.vault(), {.name = QStringLiteral("Kept")}).id;
    state.setSelection(SidebarDestination::home());
    state.setSelection(SidebarDestination::account(gone));
    state.setSelection(SidebarDestination::account(kept));
    state.setSelection(SidebarDestination(Kind::reports));
    state.goBack();
    ASSERT_EQ(state.selection(), SidebarDestination::account(kept));

    QSignalSpy history(&state, &AppState::historyChanged);
    state.handleAccountDeleted(gone);
    EXPECT_EQ(state.selection(), SidebarDestination::account(kept));
    EXPECT_EQ(history.count(), 1);
    state.goBack();
    EXPECT_EQ(state.selection(), SidebarDestination::home());
    state.goForward();
    state.goForward();
    EXPECT_EQ(state.selection(), SidebarDestination(Kind::reports));
}

} // namespace
