/*
 * Checks how AppState opens and closes account sheets and how it reacts when an account is
 * deleted. The tests drive requestSheet(), setSelection() and handleAccountDeleted() directly,
 * then compare the state's getters with the number of signals seen by QSignalSpy. Accounts are
 * created in the harness's vault, and a test that needs the state to know them waits for that
 * first.
 */
#include "App/AppState.h"

#include "AccountScreensTestSupport.h"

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
    // The first state has no vault at all, and its environment callbacks do nothing. The refusal
    // must read the same as with a vault open but no account selected.
    AppState noVault(preferences, AppState::Environment{[](auto, auto) {}, [](int, auto) {}, std::nullopt, {}});
    noVault.requestSheet(AppSheet::reconciliation);
    EXPECT_FALSE(noVault.isShowing(AppSheet::reconciliation));
    EXPECT_EQ(noVault.errorMessage(), kSelectAnAccount);

    AppStateHarness app;
    AppState& state = app.state();
    QSignalSpy raised(&state, &AppState::sheetRequested);
    QSignalSpy lowered(&state, &AppState::sheetDismissed);
    state.setSelection(SidebarDestination(Kind::accountsOverview));
    state.requestSheet(AppSheet::reconciliation);
    EXPECT_FALSE(state.isShowing(AppSheet::reconciliation));
    EXPECT_EQ(state.errorMessage(), kSelectAnAccount);
    EXPECT_EQ(raised.count(), 0);

    // Cleared so that the std::nullopt expected after the successful request shows that it raised
    // no message of its own.
    state.setErrorMessage(std::nullopt);
    const ledra::Account account = createAccount(app.vault());
    ASSERT_TRUE(app.waitForAccounts(1));
    state.setSelection(SidebarDestination::account(account.id));
    state.requestSheet(AppSheet::reconciliation);
    EXPECT_TRUE(state.isShowing(AppSheet::reconciliation));
    EXPECT_EQ(state.errorMessage(), std::nullopt);
    state.dismissSheet(AppSheet::reconciliation);
    // The spies have watched since before the refused request, so a count of one shows that only
    // the sheet that really opened was announced.
    EXPECT_EQ(raised.count(), 1);
    EXPECT_EQ(lowered.count(), 1);
}

TEST(AppStateAccountSheets, EditorRequestsNotifyOnlyOnChangeAndADeletedAccountsEditorCloses) {
    AppStateHarness app;
    AppState& state = app.state();
    QSignalSpy requested(&state, &AppState::sheetRequested);
    QSignalSpy dismissed(&state, &AppState::sheetDismissed);
    state.requestSheet(AppSheet::newAccount);
    state.requestSheet(AppSheet::newAccount);
    const ledra::Account account = createAccount(app.vault());
    const ledra::Account other = createAccount(app.vault(), {.name = QStringLiteral("Other")});
    state.requestSheet(AppSheet::editAccount, SheetPayload::forAccount(account.id));
    state.requestSheet(AppSheet::editAccount, SheetPayload::forAccount(account.id));
    EXPECT_EQ(state.sheetPayload(AppSheet::editAccount), SheetPayload::forAccount(account.id));
    // Four requests give two signals, because repeating a request with the same payload changes
    // nothing.
    EXPECT_EQ(requested.count(), 2);
    EXPECT_EQ(state.requestedSheets(), (std::vector<AppSheet>{AppSheet::newAccount, AppSheet::editAccount}));

    // Another account's deletion leaves the editor open; its own closes it.
    state.handleAccountDeleted(other.id);
    EXPECT_TRUE(state.isShowing(AppSheet::editAccount));
    state.handleAccountDeleted(account.id);
    EXPECT_FALSE(state.isShowing(AppSheet::editAccount));
    EXPECT_TRUE(state.isShowing(AppSheet::newAccount));
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(AppStateAccountSheets, ADeletedAccountLeavesTheHistoryEvenWhenNotSelected) {
    AppStateHarness app;
    AppState& state = app.state();
    const QString gone = createAccount(app.vault()).id;
    const QString kept = createAccount(app.vault(), {.name = QStringLiteral("Kept")}).id;
    // Visits home, gone, kept and reports in that order, then steps back once. The current entry
    // is then kept, with the deleted account behind it and reports ahead.
    state.setSelection(SidebarDestination::home());
    state.setSelection(SidebarDestination::account(gone));
    state.setSelection(SidebarDestination::account(kept));
    state.setSelection(SidebarDestination(Kind::reports));
    state.goBack();
    ASSERT_EQ(state.selection(), SidebarDestination::account(kept));

    QSignalSpy history(&state, &AppState::historyChanged);
    state.handleAccountDeleted(gone);
    EXPECT_EQ(state.selection(), SidebarDestination::account(kept));
    // The selection stays put, yet the history must still announce its change, because an entry
    // behind it has gone.
    EXPECT_EQ(history.count(), 1);
    // One step back now reaches home; had the entry stayed, this would land on the deleted
    // account. The two steps forward then pass kept and end at reports, so the rest of the history
    // is intact.
    state.goBack();
    EXPECT_EQ(state.selection(), SidebarDestination::home());
    state.goForward();
    state.goForward();
    EXPECT_EQ(state.selection(), SidebarDestination(Kind::reports));
}

} // namespace
