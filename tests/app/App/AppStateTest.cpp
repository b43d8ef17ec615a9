/*
 * Checks navigation history, sheets, the error message, the undo stack, toasts and update checks
 * on an application state whose timers and update checks are fakes. The fakes store callbacks
 * instead of running them, and a test calls them later to decide when a toast times out or a check
 * ends. The fixture holds one ready state, while table-driven tests build a fresh one per row so
 * that no row inherits history, sheets or toasts from the row before. These states have no vault;
 * the last test takes one from a harness, because the new-transaction flag depends on accounts.
 */
#include "App/AppState.h"

#include "App/AppPreferences.h"
#include "AccountScreensTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using quillfen::AppPreferences;
using quillfen::AppSheet;
using quillfen::AppState;
using quillfen::SheetPayload;
using quillfen::allAppSheets;
using quillfen::RemoteVersionManifest;
using quillfen::SidebarDestination;
using quillfen::UpdateCheckOutcome;
using ledra::AutoCategorizationUndoBatch;
using Kind = SidebarDestination::Kind;

namespace {

// Timers that fire only when the test says so.
struct FakeScheduler {
    // The delay is kept beside the action so that a test can compare the requested time without
    // waiting for it.
    struct Pending {
        std::chrono::milliseconds delay;
        std::function<void()> action;
    };
    std::vector<Pending> pending;

    // The returned function captures this and appends to pending, so the FakeScheduler must
    // outlive the states built from it and must not be moved while they live.
    AppState::Scheduler scheduler() {
        return [this](std::chrono::milliseconds delay, std::function<void()> action) {
            pending.push_back({delay, std::move(action)});
        };
    }
    // A fired entry stays in the list, so the indexes of later timers do not shift. An index past
    // the end throws from at() instead of reading outside the vector.
    void fire(size_t index) { pending.at(index).action(); }
};

// Update checks that finish when the test hands them an outcome.
struct FakeUpdateRunner {
    // One entry per started check, so its size counts the starts as well as recording the tax
    // years passed.
    std::vector<int> requestedYears;
    // A check stays in progress until the test calls its entry here with an outcome.
    std::vector<std::function<void(const UpdateCheckOutcome&)>> finishers;

    // Captures this, with the same lifetime rule as FakeScheduler::scheduler(). It never calls
    // finished itself, so checkForUpdates() returns while the check is still running.
    AppState::UpdateCheckRunner runner() {
        return [this](int maxYear, std::function<void(const UpdateCheckOutcome&)> finished) {
            requestedYears.push_back(maxYear);
            finishers.push_back(std::move(finished));
        };
    }
};

// The member order matters: the preferences file lies in m_dir, and m_state uses the preferences
// and both fakes. Members are destroyed in reverse order, so the state goes first and the
// directory last.
class AppStateTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    FakeScheduler m_timers;
    FakeUpdateRunner m_updates;
    AppState m_state{m_preferences, AppState::Environment{m_timers.scheduler(), m_updates.runner(), std::nullopt, {}}};
};

SidebarDestination dest(Kind kind) {
    return SidebarDestination(kind);
}

// Makes a batch that can be told from others by its index: batch(3, 2) has the id "batch-3", the
// text "Categorized 2 transactions" and snapshots for T0 and T1. With snapshots at 0 the batch is
// empty, which the undo stack test needs.
AutoCategorizationUndoBatch batch(int index, int snapshots = 1) {
    AutoCategorizationUndoBatch b{QStringLiteral("batch-%1").arg(index),
                                  QStringLiteral("Categorized %1 transactions").arg(snapshots), {}, {}};
    for (int i = 0; i < snapshots; ++i)
        b.snapshots.push_back({QStringLiteral("T%1").arg(i), ledra::TransactionKind::withdrawal, std::nullopt,
                               QStringLiteral("Payee")});
    return b;
}

// MARK: Navigation

TEST_F(AppStateTest, NavigationHistoryFollowsTheSelectionRule) {
    using Destinations = std::deque<SidebarDestination>;
    // Named once because the table below uses the same destinations as actions and as expected
    // history.
    const SidebarDestination home = dest(Kind::home);
    const SidebarDestination budgets = dest(Kind::budgets);
    const SidebarDestination reports = dest(Kind::reports);
    const SidebarDestination account = SidebarDestination::account(QStringLiteral("A1"));
    // A step through the history, as opposed to a new selection. An Action holds either one, and
    // an empty optional in it means selecting nothing.
    enum class Step { back, forward };
    using Action = std::variant<std::optional<SidebarDestination>, Step>;
    // The actions run in order on a fresh state; the other fields describe that state after the
    // last action. In both histories the most recent entry is at the back.
    struct Case {
        const char* name;
        std::vector<Action> actions;
        std::optional<SidebarDestination> selection;
        Destinations back;
        Destinations forward;
    };
    // The last row traced: home, budgets, reports leaves {home, budgets} behind reports. Selecting
    // none and then budgets pushes nothing, so budgets is now both current and the newest entry
    // behind. Going back drops that equal entry and lands on home, and forward receives budgets
    // once.
    const std::vector<Case> cases = {
        {"from none pushes nothing", {home}, home, {}, {}},
        {"a different destination pushes the old one", {home, budgets}, budgets, {home}, {}},
        {"the same destination changes nothing", {home, home}, home, {}, {}},
        {"to none pushes nothing", {home, std::nullopt}, std::nullopt, {}, {}},
        {"from none after none pushes nothing", {home, std::nullopt, budgets}, budgets, {}, {}},
        {"account ids count as different destinations",
         {account, SidebarDestination::account(QStringLiteral("A2"))},
         SidebarDestination::account(QStringLiteral("A2")),
         {account},
         {}},
        {"back moves the current one forward", {home, budgets, Step::back}, home, {}, {budgets}},
        {"forward undoes back", {home, budgets, Step::back, Step::forward}, budgets, {home}, {}},
        {"new navigation empties forward", {home, budgets, reports, Step::back, account}, account,
         {home, budgets}, {}},
        {"back with nothing behind does nothing", {home, Step::back}, home, {}, {}},
        {"back skips an entry equal to the current one",
         {home, budgets, reports, std::nullopt, budgets, Step::back},
         home,
         {},
         {budgets}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each row, since leftover history would change what the row's first
        // selection pushes.
        AppState state(m_preferences, AppState::Environment{m_timers.scheduler(), m_updates.runner(), std::nullopt, {}});
        for (const Action& action : c.actions) {
            // get_if gives null when the action holds a selection, so the else branch can use
            // std::get without a throw.
            if (const auto* step = std::get_if<Step>(&action))
                *step == Step::back ? state.goBack() : state.goForward();
            else
                state.setSelection(std::get<std::optional<SidebarDestination>>(action));
        }
        EXPECT_EQ(state.selection(), c.selection);
        EXPECT_EQ(state.backHistory(), c.back);
        EXPECT_EQ(state.forwardHistory(), c.forward);
        // The two flags must agree with the lists, as navigation buttons would otherwise offer a
        // step that does nothing.
        EXPECT_EQ(state.canGoBack(), !c.back.empty());
        EXPECT_EQ(state.canGoForward(), !c.forward.empty());
    }
}

TEST_F(AppStateTest, HistoryKeepsTheNewest25InBothDirections) {
    // Selects 0 to 30, which is 31 selections and 30 pushes (0 to 29). With room for 25 the oldest
    // five, 0 to 4, are dropped, so 5 is at the front and 29 at the back.
    for (int i = 0; i <= 30; ++i)
        m_state.setSelection(SidebarDestination::account(QString::number(i)));
    ASSERT_EQ(m_state.backHistory().size(), 25u);
    EXPECT_EQ(m_state.backHistory().front(), SidebarDestination::account(QStringLiteral("5")));
    EXPECT_EQ(m_state.backHistory().back(), SidebarDestination::account(QStringLiteral("29")));

    // Five more steps than there are entries. The first 25 walk from 30 down to 5 and the rest
    // find nothing behind, so forward holds 30 down to 6 with 30 at the front.
    for (int i = 0; i < 30; ++i)
        m_state.goBack();
    EXPECT_EQ(m_state.selection(), SidebarDestination::account(QStringLiteral("5")));
    EXPECT_TRUE(m_state.backHistory().empty());
    ASSERT_EQ(m_state.forwardHistory().size(), 25u);
    EXPECT_EQ(m_state.forwardHistory().front(), SidebarDestination::account(QStringLiteral("30")));
}

TEST_F(AppStateTest, SelectionNotifiesOnlyOnChange) {
    QSignalSpy selection(&m_state, &AppState::selectionChanged);
    QSignalSpy history(&m_state, &AppState::historyChanged);
    // Going from none to home changes the selection but pushes nothing, so only the first spy
    // counts it. The repeat counts for neither.
    m_state.setSelection(dest(Kind::home));
    m_state.setSelection(dest(Kind::home));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(history.count(), 0);
    // Leaving home pushes it, so this time both signals are emitted.
    m_state.setSelection(dest(Kind::taxHub));
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(history.count(), 1);
    // The first call empties a history of one entry and is announced; the second finds it empty
    // already and stays silent, which leaves the count at 2.
    m_state.clearHistory();
    m_state.clearHistory();
    EXPECT_EQ(history.count(), 2);
    EXPECT_FALSE(m_state.canGoBack());
}

// MARK: Sheets, error, undo stack

TEST_F(AppStateTest, SheetRequestsAndErrorNotifyOnlyOnChange) {
    QSignalSpy requested(&m_state, &AppState::sheetRequested);
    QSignalSpy dismissed(&m_state, &AppState::sheetDismissed);
    // Both of these can be shown without a vault, which this state does not have.
    for (const AppSheet sheet : {AppSheet::agreement, AppSheet::updateCheck}) {
        SCOPED_TRACE(caseName(sheet).toStdString());
        // The spies are shared by both rounds and are emptied so that each round counts its own
        // signals.
        requested.clear();
        dismissed.clear();
        m_state.requestSheet(sheet);
        // A second request keeps the first one's payload: the open sheet does not change under the user.
        m_state.requestSheet(sheet, SheetPayload::forAccount(QStringLiteral("A1")));
        EXPECT_TRUE(m_state.isShowing(sheet));
        // While the sheet shows, its payload is an empty SheetPayload from the first request, not
        // the account of the second. After dismissal it is nullopt, so the two cases stay
        // distinguishable.
        EXPECT_EQ(m_state.sheetPayload(sheet), SheetPayload{});
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested[0][0].value<AppSheet>(), sheet);
        m_state.dismissSheet(sheet);
        m_state.dismissSheet(sheet);
        EXPECT_FALSE(m_state.isShowing(sheet));
        EXPECT_EQ(m_state.sheetPayload(sheet), std::nullopt);
        ASSERT_EQ(dismissed.count(), 1);
        EXPECT_EQ(dismissed[0][0].value<AppSheet>(), sheet);
    }

    // Without a vault only the application's own sheets can be wanted.
    requested.clear();
    // Requests the sheets that needsVault() names. They must be dropped, not queued, or a sheet
    // could turn up once a vault arrives.
    for (const AppSheet sheet : allAppSheets())
        if (needsVault(sheet)) m_state.requestSheet(sheet);
    EXPECT_EQ(requested.count(), 0);
    EXPECT_TRUE(m_state.requestedSheets().empty());

    m_state.setErrorMessage(std::nullopt); // the reconciliation wizard said why it did not open
    // Made after the message was set to none, so that call is not part of the count.
    QSignalSpy error(&m_state, &AppState::errorMessageChanged);
    m_state.setErrorMessage(QStringLiteral("Disk full."));
    m_state.setErrorMessage(QStringLiteral("Disk full."));
    EXPECT_EQ(error.count(), 1);
    m_state.setErrorMessage(std::nullopt);
    m_state.setErrorMessage(std::nullopt);
    EXPECT_EQ(error.count(), 2);
    // A new message replaces one that was not dismissed; messages do not queue.
    m_state.setErrorMessage(QStringLiteral("One."));
    m_state.setErrorMessage(QStringLiteral("Two."));
    EXPECT_EQ(m_state.errorMessage(), QStringLiteral("Two."));
}

TEST_F(AppStateTest, UndoStackIgnoresEmptyBatchesAndKeepsTheNewestTen) {
    // A batch with no snapshots has nothing to restore, so pushing it must leave the stack empty.
    m_state.pushBulkUndo(batch(0, 0));
    EXPECT_TRUE(m_state.bulkUndoStack().empty());
    // Eleven batches for ten places: batch 1 is dropped, leaving 2 at the front and 11, the next
    // to be undone, at the back.
    for (int i = 1; i <= 11; ++i)
        m_state.pushBulkUndo(batch(i));
    ASSERT_EQ(m_state.bulkUndoStack().size(), 10u);
    EXPECT_EQ(m_state.bulkUndoStack().front(), batch(2));
    EXPECT_EQ(m_state.bulkUndoStack().back(), batch(11));
}

// MARK: Toast

TEST_F(AppStateTest, ToastOffersUndoOnlyWithABatchAndLastsLongerWhenAllowed) {
    // allowUndo is what the caller asks for, showsUndo what the user gets. They differ when the
    // stack has no batch.
    struct Case {
        const char* name;
        bool allowUndo;
        bool stackHasBatch;
        bool showsUndo;
        std::chrono::milliseconds duration;
    };
    // The duration follows allowUndo alone, while the undo button needs a batch too. The third row
    // separates the two: it lasts 8000 ms although no undo is shown.
    const Case cases[] = {
        {"plain", false, false, false, std::chrono::milliseconds(3500)},
        {"plain with a batch", false, true, false, std::chrono::milliseconds(3500)},
        {"undo without a batch", true, false, false, std::chrono::milliseconds(8000)},
        {"undo with a batch", true, true, true, std::chrono::milliseconds(8000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scheduler of its own, so the row's toast is entry 0 and the pending count starts from
        // zero.
        FakeScheduler timers;
        AppState state(m_preferences, AppState::Environment{timers.scheduler(), m_updates.runner(), std::nullopt, {}});
        if (c.stackHasBatch) state.pushBulkUndo(batch(1));
        state.showToast(QStringLiteral("Categorized 4 transactions"), c.allowUndo);
        EXPECT_EQ(state.toastMessage(), QStringLiteral("Categorized 4 transactions"));
        EXPECT_EQ(state.toastShowsUndo(), c.showsUndo);
        ASSERT_EQ(timers.pending.size(), 1u);
        EXPECT_EQ(timers.pending[0].delay, c.duration);
        // The timeout must clear the message and the undo offer together.
        timers.fire(0);
        EXPECT_EQ(state.toastMessage(), std::nullopt);
        EXPECT_FALSE(state.toastShowsUndo());
    }
}

TEST_F(AppStateTest, ANewToastReplacesTheOldAndOutlivesItsTimer) {
    m_state.pushBulkUndo(batch(1));
    // Connected after the push, so it counts the toast changes alone: shown, replaced, timed out.
    QSignalSpy changes(&m_state, &AppState::toastChanged);
    m_state.showToast(QStringLiteral("Categorized 4 transactions"), true);
    m_state.showToast(QStringLiteral("Backup saved: Home.ledrabackup"));
    EXPECT_EQ(m_state.toastMessage(), QStringLiteral("Backup saved: Home.ledrabackup"));
    EXPECT_FALSE(m_state.toastShowsUndo());
    EXPECT_EQ(changes.count(), 2);

    // The first timer is still pending, as the scheduler has no way to cancel one. Its action must
    // notice that the toast it was made for is gone and leave the second alone.
    m_timers.fire(0); // the first toast's timeout
    EXPECT_EQ(m_state.toastMessage(), QStringLiteral("Backup saved: Home.ledrabackup"));
    m_timers.fire(1);
    EXPECT_EQ(m_state.toastMessage(), std::nullopt);
    EXPECT_EQ(changes.count(), 3);
}

// MARK: Update check

UpdateCheckOutcome available(const char* version) {
    RemoteVersionManifest manifest;
    // This version is what gets compared with the skipped version; the outcome itself is built by
    // hand, so nothing here decides whether 1.2 is newer.
    manifest.version = QString::fromLatin1(version);
    manifest.downloadURL = QStringLiteral("https://quillfen.app/download");
    return UpdateCheckOutcome::updateAvailable({manifest, QStringLiteral("1.0.0"), 1});
}

// Each call builds a new value. Outcomes compare by content, so a second call can serve as the
// expected value.
UpdateCheckOutcome upToDate() {
    return UpdateCheckOutcome::upToDate(
        {QStringLiteral("1.0.0"), 1, QStringLiteral("1.0.0"), std::nullopt, std::nullopt});
}

TEST_F(AppStateTest, FinishedCheckRaisesTheSheetAsItsCallerWants) {
    struct Case {
        const char* name;
        // A check started by the user reports any result. One started at launch speaks up only for
        // a version worth showing.
        bool userInitiated;
        UpdateCheckOutcome outcome;
        std::optional<QString> skipped;
        bool agreementShowing;
        // The sheet is dismissed after the check starts and before its outcome arrives.
        bool sheetClosedMeanwhile;
        bool sheetShown;
    };
    // The rule behind the launch rows: the sheet appears for an available version that is not the
    // skipped one, and not while the agreement is open. Skipping 1.1 does not silence 1.2, and a
    // failure at launch shows no sheet.
    const Case cases[] = {
        {"user: up to date", true, upToDate(), std::nullopt, false, false, true},
        {"user: failure", true, UpdateCheckOutcome::failed(QStringLiteral("Update server returned HTTP 503.")),
         std::nullopt, false, false, true},
        {"user: closed meanwhile reappears", true, upToDate(), std::nullopt, false, true, true},
        {"user: skipped version still shows", true, available("1.2"), QStringLiteral("1.2"), false, false, true},
        {"launch: newer version", false, available("1.2"), std::nullopt, false, false, true},
        {"launch: another version skipped", false, available("1.2"), QStringLiteral("1.1"), false, false, true},
        {"launch: skipped version", false, available("1.2"), QStringLiteral("1.2"), false, false, false},
        {"launch: over the agreement", false, available("1.2"), std::nullopt, true, false, false},
        {"launch: up to date", false, upToDate(), std::nullopt, false, false, false},
        {"launch: failure", false, UpdateCheckOutcome::failed(QStringLiteral("Host not found")), std::nullopt,
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUpdateRunner updates;
        AppState state(m_preferences, AppState::Environment{m_timers.scheduler(), updates.runner(), std::nullopt, {}});
        // The preferences are shared by the rows, so the value is written each time, none
        // included, to clear what an earlier row left.
        m_preferences.setSkippedVersion(c.skipped);
        if (c.agreementShowing) state.requestSheet(AppSheet::agreement);

        state.checkForUpdates(c.userInitiated);
        EXPECT_TRUE(state.isCheckingForUpdates());
        // A user's check opens the sheet at once, before there is an outcome; a launch check keeps
        // it closed.
        EXPECT_EQ(state.isShowing(AppSheet::updateCheck), c.userInitiated);
        if (c.sheetClosedMeanwhile) state.dismissSheet(AppSheet::updateCheck);
        ASSERT_EQ(updates.finishers.size(), 1u);
        // With no vault there are no installed schedules to raise the year, so the check is given
        // the built-in 2026.
        EXPECT_EQ(updates.requestedYears, std::vector<int>{2026});

        updates.finishers[0](c.outcome);
        EXPECT_FALSE(state.isCheckingForUpdates());
        // The outcome is kept even when no sheet is raised for it.
        EXPECT_EQ(state.updateCheckOutcome(), c.outcome);
        EXPECT_EQ(state.isShowing(AppSheet::updateCheck), c.sheetShown);
    }
}

TEST_F(AppStateTest, ACheckInProgressIsNotStartedTwice) {
    m_state.checkForUpdates(false);
    EXPECT_FALSE(m_state.isShowing(AppSheet::updateCheck));
    m_state.checkForUpdates(false);
    EXPECT_FALSE(m_state.isShowing(AppSheet::updateCheck));
    // Asking by hand during a launch check brings up the sheet but joins the running check, so
    // there is still a single finisher.
    m_state.checkForUpdates(true);
    EXPECT_TRUE(m_state.isShowing(AppSheet::updateCheck));
    EXPECT_EQ(m_updates.finishers.size(), 1u);

    // The previous outcome stays while the next check runs.
    m_updates.finishers[0](upToDate());
    // With the first check finished, a new one may start and a second finisher appears.
    m_state.checkForUpdates(false);
    EXPECT_TRUE(m_state.isCheckingForUpdates());
    EXPECT_EQ(m_state.updateCheckOutcome(), upToDate());
    EXPECT_EQ(m_updates.finishers.size(), 2u);
}

TEST(AppStateTaxYear, InstalledSchedulesOnlyRaiseTheBuiltInYear) {
    // The result is the larger of the installed year and 2026: none and 2025 both give 2026, 2028
    // gives 2028.
    EXPECT_EQ(AppState::maxInstalledTaxYear(std::nullopt), 2026);
    EXPECT_EQ(AppState::maxInstalledTaxYear(2025), 2026);
    EXPECT_EQ(AppState::maxInstalledTaxYear(2028), 2028);
}

// Ctrl+N is only raised where a register can answer it, so no editor opens later by surprise.
TEST(AppStateNewTransaction, TheFlagStaysDownWithoutARegisterToAnswerIt) {
    quillfen::screentest::AppStateHarness harness;
    AppState& state = harness.state();
    // The vault has no account yet, so there is no register to go to and the request must be
    // forgotten, not remembered for later.
    state.triggerNewTransaction();
    EXPECT_FALSE(state.showingNewTransactionSheet());

    const auto brokerage = quillfen::screentest::createAccount(
        harness.vault(), {.name = QStringLiteral("Brokerage"), .type = ledra::AccountType::investment});
    // The new account reaches the state's list through the event loop; triggering before that
    // would repeat the case above.
    ASSERT_TRUE(harness.waitForAccounts(1));
    state.triggerNewTransaction();
    // The request moves the selection to the one account there is, yet the flag stays down because
    // an investment account does not answer it.
    EXPECT_EQ(state.selection(), SidebarDestination::account(brokerage.id));
    EXPECT_FALSE(state.showingNewTransactionSheet());
}

} // namespace
