/*
 * Runs the application state against real vaults, in memory or in a temporary directory, through
 * opening, replacing, moving, backing up and quitting. Database observations and background work
 * report through the event loop, so the tests poll a condition while events are processed instead
 * of reading results straight after a call. The fixture's state has a scheduler that drops its
 * timers, so toasts stay up, and an update runner that counts calls and never finishes. Tests
 * needing other preferences, callbacks or a controlled end of life build their own state. The quit
 * tests destroy a state in the middle of its work, then reopen the vault file and check it.
 */
#include "App/AppState.h"
#include "App/Expenses/ExpenseState.h"
#include "App/Import/ImportQueueState.h"

#include "App/AppPreferences.h"
#include "App/Investments/InvestmentQuoteHooks.h"
#include "ViewModels/News/HomeNewsViewModel.h"
#include "Models/Investments/Security.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Import/AutoCategorizationUndoBatch.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Import/VendorCategorizationAssignment.h"
#include "Models/Import/VendorCategorizationResult.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"
#include "Persistence/StorageFailure.h"
#include "Persistence/VaultLock.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Import/ImportService.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Ledger/AccountService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <csignal>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using quillfen::AppPreferences;
using quillfen::AppState;
using quillfen::SidebarDestination;
using quillfen::UpdateCheckOutcome;
using Kind = SidebarDestination::Kind;

// googletest finds PrintTo through the namespace of its argument's type, so this must stand in
// QString's global namespace and not in the anonymous one below. It makes failed comparisons show
// readable text.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Observations deliver through the event loop; this waits for them without a fixed delay.
bool waitUntil(const std::function<bool()>& condition) {
    // An upper limit for a condition that never comes true; a test that passes leaves as soon as
    // the condition holds.
    QDeadlineTimer deadline(10000);
    // The condition is tested before any event is processed, so one that already holds returns at
    // once.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Observations are delivered by this call, on this thread, so a plain sleep here would
        // wait in vain. The 50 ms limit brings the loop back to check the condition and the
        // deadline.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Gives each test an empty directory, preferences stored in it and a state without a vault.
class AppStateVaultTest : public testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void writeFile(const QString& filePath, const QByteArray& bytes) {
        // The file's folder may not exist yet, as with Backups, and QFile does not create folders.
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        QFile file(filePath);
        // A fatal assertion needs a function returning void and leaves this helper only; the test
        // that called it goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QStringList backupsOf(const QString& vaultPath) const {
        // Sorted by name, and the names carry their time, so the last entry is the newest backup.
        // A missing folder gives an empty list. Hidden files and other endings are left out, so
        // tests looking for leftovers list the folder themselves.
        return QDir(QFileInfo(vaultPath).absoluteDir().filePath(QStringLiteral("Backups")))
            .entryList({QStringLiteral("*.ledrabackup")}, QDir::Files, QDir::Name);
    }

    QString addAccount(const QString& name) {
        // Needs an attached vault, since the pointer is used unchecked. The row is written when
        // this returns, but accountSummaries() shows it only after the event loop has delivered
        // the change.
        return m_state.vault()
            ->accounts()
            .createAccount(name, ledra::AccountType::checking, QStringLiteral("USD"), std::nullopt, std::nullopt,
                           ledra::MoneyAmount(), ledra::LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false,
                           std::nullopt)
            .id;
    }

    // The vault file opens, passes the integrity check and holds `prices` prices.
    static void expectOpensClean(const QString& vaultPath, std::int64_t prices) {
        // Declared outside the assertion so that the vault is still open for the queries below; it
        // closes when the function ends.
        std::unique_ptr<ledra::LedraVault> vault;
        ASSERT_NO_THROW(vault = ledra::LedraVault::openExisting(vaultPath)) << vaultPath.toStdString();
        vault->dbWriter().read([&](ledra::Connection& c) {
            // SQLite answers the check with the single text "ok" when it finds no damage, so any
            // other answer, or none, fails the comparison.
            EXPECT_EQ(c.fetchOne("PRAGMA integrity_check")->text(u"integrity_check").value_or(QString()), "ok");
            // The fallback -1 can never equal a row count, so a missing result fails instead of
            // passing as zero.
            EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM security_prices").value_or(-1), prices);
        });
    }

    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    // Declared before m_state, whose runner increments it through the captured this.
    int m_updateChecks = 0;
    // The scheduler ignores its arguments, so a toast stays until it is replaced or cleared. The
    // runner does not call its callback, so a check once begun remains in progress.
    AppState m_state{m_preferences, AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                                          [this](int, std::function<void(const UpdateCheckOutcome&)>) {
                                                              ++m_updateChecks;
                                                          },
                                                          std::nullopt, {}}};
};

TEST_F(AppStateVaultTest, AttachingNamesTheVaultClearsHistoryAndSelectsHomeWhenNothingIs) {
    // Leaves home in the back list and nothing selected, which is what attaching has to change:
    // the history is cleared and home is chosen.
    m_state.setSelection(SidebarDestination::home());
    m_state.setSelection(SidebarDestination(Kind::reports));
    m_state.setSelection(std::nullopt);
    ASSERT_TRUE(m_state.canGoBack());

    m_state.attachVault(ledra::LedraVault::makeInMemory());
    EXPECT_TRUE(m_state.hasVault());
    EXPECT_EQ(m_state.vaultName(), QStringLiteral("In-Memory Vault"));
    // A vault in memory has no file, so there is no path to show and none to remember for the next
    // start.
    EXPECT_EQ(m_state.vaultPath(), std::nullopt);
    EXPECT_EQ(m_state.selection(), SidebarDestination::home());
    EXPECT_FALSE(m_state.canGoBack());
    EXPECT_FALSE(m_state.canGoForward());
    EXPECT_EQ(m_preferences.lastVaultPath(), std::nullopt);

    // A screen already shown keeps its place when another vault arrives.
    m_state.setSelection(SidebarDestination(Kind::budgets));
    // A created vault takes its name from the file without the ending, and its path is remembered.
    m_state.createVault(path(QStringLiteral("Household.ledramac")));
    EXPECT_EQ(m_state.vaultName(), QStringLiteral("Household"));
    EXPECT_EQ(m_state.selection(), SidebarDestination(Kind::budgets));
    EXPECT_EQ(m_state.vaultStorageMode(), ledra::VaultStorageMode::localOnly);
    EXPECT_EQ(m_preferences.lastVaultPath(), path(QStringLiteral("Household.ledramac")));
}

TEST_F(AppStateVaultTest, LiveListsFollowTheVaultAndEmptyWhenItIsReplaced) {
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    // The category list starts empty in the state and fills when the first observation is
    // delivered.
    ASSERT_TRUE(waitUntil([&] { return !m_state.categories().empty(); })); // the seeded category tree
    const QString id = addAccount(QStringLiteral("Everyday Checking"));
    ASSERT_TRUE(waitUntil([&] { return m_state.accountSummaries().size() == 1; }));
    EXPECT_EQ(m_state.accountSummaries()[0].account.name, QStringLiteral("Everyday Checking"));

    // Nothing about the selection changed when the account arrived: home is still selected, so no
    // account summary is.
    EXPECT_EQ(m_state.selectedAccountSummary(), std::nullopt);
    m_state.setSelection(SidebarDestination::account(id));
    ASSERT_TRUE(m_state.selectedAccountSummary().has_value());
    EXPECT_EQ(m_state.selectedAccountSummary()->id(), id);
    // An id without an account gives no summary; the selection itself is accepted.
    m_state.setSelection(SidebarDestination::account(QStringLiteral("no-such-account")));
    EXPECT_EQ(m_state.selectedAccountSummary(), std::nullopt);

    // The snapshot is none until the first delivery, which tells "not loaded yet" from "loaded,
    // and there are no reports".
    ASSERT_TRUE(waitUntil([&] { return m_state.feature<quillfen::ExpenseState>().expenseSnapshot().has_value(); }));
    EXPECT_TRUE(m_state.feature<quillfen::ExpenseState>().expenseReports().empty());
    ledra::ExpenseReport report;
    report.title = QStringLiteral("Spring conference");
    (void)m_state.vault()->expenses().saveReport(report);
    ASSERT_TRUE(waitUntil([&] { return m_state.feature<quillfen::ExpenseState>().expenseReports().size() == 1; }));
    EXPECT_EQ(m_state.feature<quillfen::ExpenseState>().expenseReports()[0].title, QStringLiteral("Spring conference"));

    ledra::ParsedStatement statement;
    // Two lines that differ in date, payee and amount: -450 cents on March 1 and -900 cents on
    // March 2.
    for (int day = 1; day <= 2; ++day) {
        ledra::ImportedTransaction line;
        line.date = ledra::LocalDate(2024, 3, day);
        line.payee = QStringLiteral("Corner Cafe %1").arg(day);
        line.amount = ledra::MoneyAmount::cents(-450 * day);
        statement.transactions.push_back(line);
    }
    (void)m_state.vault()->imports().stageStatement(statement, id, QStringLiteral("march.csv"));
    // Staged lines count as pending under the account they were staged for, so the map has one key
    // with the value 2.
    ASSERT_TRUE(waitUntil(
        [&] { return m_state.feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().value(id) == 2; }));
    EXPECT_EQ(m_state.feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().size(), 1);

    // The old vault's rows must not show against the new one while its lists are on their way.
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    // No events are processed between attaching and these checks, so the lists must have been
    // emptied within the call itself.
    EXPECT_TRUE(m_state.accountSummaries().empty());
    EXPECT_EQ(m_state.feature<quillfen::ExpenseState>().expenseSnapshot(), std::nullopt);
    EXPECT_TRUE(m_state.feature<quillfen::ExpenseState>().expenseReports().empty());
    EXPECT_TRUE(m_state.feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().isEmpty());
    // Once the new vault's categories have arrived its observations are running. The account list
    // must still be empty, which shows that no late delivery from the old vault came through.
    ASSERT_TRUE(waitUntil([&] { return !m_state.categories().empty(); }));
    EXPECT_TRUE(m_state.accountSummaries().empty());
}

// A screen rebuilding itself while the old vault's lists empty (the home dashboard does) must find no
// vault to start work on: the old one is freed before the new one comes.
TEST_F(AppStateVaultTest, WhileTheVaultIsReplacedNothingCanReachTheOldOne) {
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    (void)addAccount(QStringLiteral("Everyday Checking"));
    ASSERT_TRUE(waitUntil([&] { return m_state.accountSummaries().size() == 1; }));
    // Kept for comparing addresses only. The vault behind it is freed by the attachment below, so
    // it must not be followed after that.
    const ledra::LedraVault* old = m_state.vault();

    std::vector<const ledra::LedraVault*> seen;
    // True between vaultAboutToChange and vaultChanged, so look() records only what a listener
    // could reach in the middle of the replacement.
    bool changing = false;
    const auto look = [&] {
        if (changing)
            seen.push_back(m_state.vault());
    };
    // The state outlives this body and emits again when it is torn down: the connections end with the
    // locals they write to.
    QObject listener;
    QObject::connect(&m_state, &AppState::vaultAboutToChange, &listener, [&] { changing = true; });
    QObject::connect(&m_state, &AppState::accountSummariesChanged, &listener, look);
    QObject::connect(&m_state, &AppState::categoriesChanged, &listener, look);
    QObject::connect(&m_state, &AppState::vaultChanged, &listener, [&] { changing = false; });
    // Made while the old vault still exists, so the two cannot have the same address and the
    // pointer comparison below means something.
    auto next = ledra::LedraVault::makeInMemory();
    // Taken before the move, because next is empty afterwards.
    const ledra::LedraVault* replacement = next.get();
    m_state.attachVault(std::move(next));

    // Without this the loop would pass on an empty list, having checked nothing. At least one list
    // must have signalled during the change.
    ASSERT_FALSE(seen.empty());
    for (const ledra::LedraVault* vault : seen)
        EXPECT_NE(vault, old);
    EXPECT_EQ(m_state.vault(), replacement);
}

TEST_F(AppStateVaultTest, BackupNowKeepsTenWhenTheCountIsBelowOneAndReportsFailures) {
    m_state.createBackupNow(); // no vault: nothing at all
    EXPECT_EQ(m_state.toastMessage(), std::nullopt);
    EXPECT_EQ(m_state.errorMessage(), std::nullopt);

    // Reads the state's own flag while events are processed. The limit is generous because a
    // backup copies the vault to disk.
    const auto backupEnded = [&] { return QTest::qWaitFor([&] { return !m_state.isBackingUp(); }, 30000); };
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    m_state.createBackupNow();
    ASSERT_TRUE(backupEnded());
    // The failure goes to the error message, and no toast claims success.
    EXPECT_EQ(m_state.errorMessage(),
              QStringLiteral("Vault backup failed: In-memory vaults cannot be backed up to disk."));
    EXPECT_EQ(m_state.toastMessage(), std::nullopt);

    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    m_state.createVault(vaultPath);
    // For i from 0 to 9 this makes Home-20200100 to Home-20200109. The last two get the ending
    // .old, so they are not backups and must not count towards the ten.
    for (int i = 0; i < 12; ++i)
        writeFile(QFileInfo(vaultPath).absoluteDir().filePath(
                      QStringLiteral("Backups/Home-2020010%1-000000-000.ledrabackup").arg(i % 10) +
                      (i >= 10 ? QStringLiteral(".old") : QString())),
                  "old");
    // A count below one is treated as ten, not as "keep none", which would delete the backup just
    // made.
    m_preferences.setMaxRollingBackups(0);
    // The copy runs off the GUI thread: the call returns with the backup under way and its toast
    // to come, and the event loop keeps running meanwhile (a timer fires) until it does.
    int ticks = 0;
    // With an interval of 0 the timer fires whenever the event loop turns, so ticks stays at 0 if
    // the backup blocks the GUI thread.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    m_state.createBackupNow();
    EXPECT_TRUE(m_state.isBackingUp());
    // The toast must wait for the finished file, whose name it quotes.
    EXPECT_EQ(m_state.toastMessage(), std::nullopt);
    m_state.createBackupNow(); // a second request while one runs does nothing
    ASSERT_TRUE(backupEnded());
    EXPECT_GT(ticks, 0);
    const QStringList backups = backupsOf(vaultPath);
    // Ten old backups and the new one make eleven, so one is removed: Home-20200100, the oldest by
    // name. The new name sorts last because the others are dated 2020.
    ASSERT_EQ(backups.size(), 10);
    EXPECT_EQ(m_state.toastMessage(), QStringLiteral("Backup saved: ") + backups.last());
    EXPECT_FALSE(backups.contains(QStringLiteral("Home-20200100-000000-000.ledrabackup")));
}

TEST_F(AppStateVaultTest, StartUpPicksTheLastVaultThenTheCloudDriveThenTheDefault) {
    const QString last = path(QStringLiteral("Last.ledramac"));
    // Creates the vault file, then closes it at once so that the state under test can open it for
    // itself.
    ledra::LedraVault::open(last).reset();
    const QString cloudFolder = path(QStringLiteral("Cloud Drive/Quillfen"));
    ledra::LedraVault::open(QDir(cloudFolder).filePath(QStringLiteral("Shared.ledramac"))).reset();
    // Never created; it stands for a vault that was remembered and has since disappeared.
    const QString gone = path(QStringLiteral("Gone.ledramac"));
    const QString shared = QDir(cloudFolder).filePath(QStringLiteral("Shared.ledramac"));
    // An empty lastVaultPath means nothing was remembered, which is not an error and gives no
    // notice. A remembered path with no file behind it does give one.
    struct Case {
        const char* name;
        std::optional<QString> lastVaultPath;
        QString cloudDriveFolder;
        QString expected;
        std::optional<QString> notice;
    };
    // A missing last vault is named before another one is opened in its place, and is never made again.
    const Case cases[] = {
        {"the last vault", last, cloudFolder, last, std::nullopt},
        {"a missing last vault falls to the cloud", gone, cloudFolder, shared,
         ledra::LedraVault::missingVaultSentence(gone) + QStringLiteral(" Quillfen opened ") + shared +
             QStringLiteral(" instead.")},
        {"a missing last vault and no cloud: the default", gone, path(QStringLiteral("No Cloud/Quillfen")),
         ledra::LedraVault::defaultVaultURL(),
         ledra::LedraVault::missingVaultSentence(gone) + QStringLiteral(" Quillfen opened ") +
             ledra::LedraVault::defaultVaultURL() + QStringLiteral(" instead.")},
        {"no last vault, no cloud: the default", std::nullopt, path(QStringLiteral("No Cloud/Quillfen")),
         ledra::LedraVault::defaultVaultURL(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has its own preferences file, as the remembered path and other settings would
        // otherwise carry over.
        AppPreferences preferences(m_dir.filePath(QStringLiteral("%1.ini").arg(QString::fromLatin1(c.name))));
        preferences.setLastVaultPath(c.lastVaultPath);
        preferences.setCloudDriveFolder(c.cloudDriveFolder);
        // The environment has no update runner, so the launch check is switched off.
        preferences.setCheckForUpdatesOnLaunch(false);
        AppState state(preferences, AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                                          nullptr, std::nullopt, {}});
        state.bootstrapIfNeeded();
        // The fallback is told through the error message even though a vault did open.
        EXPECT_EQ(state.errorMessage(), c.notice);
        EXPECT_EQ(state.vaultPath(), c.expected);
        EXPECT_TRUE(preferences.legacyDefaultsMigrated());
        // Opening a database can create its file, so this makes sure the search only looked.
        EXPECT_FALSE(QFileInfo::exists(gone));
    }
}

TEST_F(AppStateVaultTest, StartUpRunsTheLaunchStepsOnce) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    m_preferences.setLastVaultPath(vaultPath);
    ledra::LedraVault::open(vaultPath).reset();
    // A stored destination name is applied at start-up in place of home.
    m_preferences.setStartupDestination(QStringLiteral("taxHub"));

    m_state.bootstrapIfNeeded();
    // The second call must do nothing: another launch would make a second backup or ask for the
    // agreement again.
    m_state.bootstrapIfNeeded();
    EXPECT_EQ(m_state.vaultPath(), vaultPath);
    EXPECT_EQ(m_state.selection(), SidebarDestination(Kind::taxHub));
    // The launch backup is copied in the background.
    EXPECT_TRUE(QTest::qWaitFor([&] { return backupsOf(vaultPath).size() == 1; }, 10000));
    EXPECT_TRUE(m_state.isShowing(quillfen::AppSheet::agreement));
    // The update check waits for the agreement, which says what the network is used for.
    EXPECT_EQ(m_updateChecks, 0);

    // Accepting stores the agreement's version and starts the check that was waiting, which is why
    // the count goes from 0 to 1 here.
    m_state.acceptAgreement();
    EXPECT_FALSE(m_state.isShowing(quillfen::AppSheet::agreement));
    EXPECT_EQ(m_preferences.acceptedAgreementVersion(), QStringLiteral("1.0"));
    EXPECT_EQ(m_updateChecks, 1);
    // Nothing is waiting any more, so accepting again must not start another check.
    m_state.acceptAgreement();
    EXPECT_EQ(m_updateChecks, 1);
}

TEST_F(AppStateVaultTest, NothingGoesToTheNetworkBeforeTheAgreementIsAcceptedAndDecliningSendsNothing) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    m_preferences.setLastVaultPath(vaultPath);
    m_preferences.setBackupOnLaunch(false);
    // The seeded feeds stay on: the fetcher below stands in for the network.
    ledra::LedraVault::open(vaultPath).reset();
    // Both rounds use the same vault file, but each has its own preferences, because an acceptance
    // saved in one would remove the question from the next.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        AppPreferences preferences(path(QStringLiteral("prefs-%1.ini").arg(accept)));
        preferences.setLastVaultPath(vaultPath);
        preferences.setBackupOnLaunch(false);
        int updateChecks = 0;
        // The news model below needs an attached vault and an open agreement, so this state goes
        // through the real start-up.
        AppState state(preferences, AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                                          [&](int, std::function<void(const UpdateCheckOutcome&)>) {
                                                              ++updateChecks;
                                                          },
                                                          std::nullopt, {}});
        QSignalSpy quit(&state, &AppState::quitRequested);
        // Atomic because the callbacks may run on worker threads while this thread reads the
        // counts. They are declared before the model, so they outlive it.
        std::atomic<int> fetches = 0;
        std::atomic<int> cacheReads = 0;
        state.bootstrapIfNeeded();
        ASSERT_TRUE(state.hasVault());
        // The first callback stands for the network and the second for the local cache. Separate
        // counters show that the cache may be read before the agreement while the network may not
        // be used.
        quillfen::HomeNewsViewModel news(
            state, nullptr,
            [&](std::vector<ledra::RSSFeedSource>, std::stop_token) {
                ++fetches;
                return std::vector<ledra::RSSArticle>{};
            },
            [&](std::vector<ledra::RSSFeedSource> feeds, std::stop_token) {
                EXPECT_EQ(feeds.size(), 4u);
                ++cacheReads;
                return std::vector<ledra::RSSArticle>{};
            });
        news.fillFromCacheThenFetch();
        // The cache is read (no network), and its worker has handed over.
        ASSERT_TRUE(waitUntil([&] { return cacheReads == 1 && news.findChild<QFutureWatcherBase*>() == nullptr; }));
        // Asked for again while the agreement is open: the request is held back, so the model says
        // it is loading although nothing has been sent.
        news.fetch();
        // Gives a fetch that was wrongly queued a chance to start before the counters are checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(fetches, 0);
        EXPECT_EQ(updateChecks, 0);
        EXPECT_TRUE(news.isLoading());
        if (!accept) {
            // Declining asks the application to quit and must not release the held requests, so
            // the counters are checked again after the events have run.
            state.declineAgreement();
            EXPECT_EQ(quit.count(), 1);
            QCoreApplication::processEvents();
            EXPECT_EQ(fetches, 0);
            EXPECT_EQ(updateChecks, 0);
            continue;
        }
        state.acceptAgreement();
        EXPECT_EQ(updateChecks, 1);
        // No new fetch() is made here: accepting is enough to let the waiting one go.
        ASSERT_TRUE(waitUntil([&] { return !news.isLoading(); }));
        // The model was asked twice before the agreement, by fillFromCacheThenFetch() and by
        // fetch(), and the two end up as one request.
        EXPECT_EQ(fetches, 1);
    }
}

TEST_F(AppStateVaultTest, ALaunchBackupThatFailsInTheBackgroundIsStillSaid) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    m_preferences.setLastVaultPath(vaultPath);
    ledra::LedraVault::open(vaultPath).reset();
    // A file where the backups folder belongs: no backup can be written.
    writeFile(path(QStringLiteral("Backups")), "not a folder");

    // The vault opens although its backup cannot be made. The failure comes later from the
    // background, so the message has to be waited for.
    m_state.bootstrapIfNeeded();
    EXPECT_EQ(m_state.vaultPath(), vaultPath);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_state.errorMessage().has_value(); }, 10000));
    // The sentence names the folder that could not be made.
    EXPECT_TRUE(m_state.errorMessage()->contains(path(QStringLiteral("Backups"))))
        << m_state.errorMessage()->toStdString();
}

// Start-up with a vault that will not open must say why, keep the agreement on screen, and still
// let the user create another vault.
TEST_F(AppStateVaultTest, AVaultThatCannotBeOpenedLeavesAWayOut) {
    struct Case {
        const char* name;
        // A function, so that the file is made inside the loop, just before the row that needs it.
        std::function<QString()> makeVault;
        std::optional<QString> message; // none: only the prefix is fixed, the rest is SQLite's
    };
    const Case cases[] = {
        {"not a database",
         [&] {
             const QString file = path(QStringLiteral("Broken.ledramac"));
             // Sixteen bytes of fixed header text begin every SQLite database; a block of x has
             // none, so SQLite refuses the file.
             writeFile(file, QByteArray(4096, 'x'));
             return file;
         },
         std::nullopt},
        {"from a newer version",
         [&] {
             const QString file = path(QStringLiteral("Newer.ledramac"));
             // Adds a migration this application does not know, which is how a file from a newer
             // version is recognised. The vault is a temporary and closes at the end of the
             // statement, before start-up opens the file.
             ledra::LedraVault::open(file)->dbWriter().write([](ledra::Connection& connection) {
                 connection.execute("INSERT INTO schema_migrations (identifier) VALUES ('v99_from_the_future')");
             });
             return file;
         },
         "Unable to open vault: This vault was created by a newer version of Quillfen and cannot be opened."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.makeVault();
        AppPreferences preferences(m_dir.filePath(QStringLiteral("%1.ini").arg(QString::fromLatin1(c.name))));
        preferences.setLastVaultPath(file);
        int checks = 0;
        AppState state(preferences,
                       AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                             [&](int, std::function<void(const UpdateCheckOutcome&)>) { ++checks; },
                                             std::nullopt, {}});
        state.bootstrapIfNeeded();
        EXPECT_FALSE(state.hasVault());
        ASSERT_TRUE(state.errorMessage().has_value());
        EXPECT_TRUE(state.errorMessage()->startsWith(QStringLiteral("Unable to open vault: ")))
            << state.errorMessage()->toStdString();
        // Something must follow the prefix. The text from SQLite is not fixed here, but it may not
        // be empty.
        EXPECT_GT(state.errorMessage()->size(), QStringLiteral("Unable to open vault: ").size());
        if (c.message) {
            EXPECT_EQ(state.errorMessage(), c.message);
        }
        // The agreement has not been accepted, so the update check must not have run even though
        // opening failed.
        EXPECT_EQ(checks, 0);
        // Nobody gets past the agreement, vault or not.
        EXPECT_TRUE(state.isShowing(quillfen::AppSheet::agreement));

        // The way out: another vault, opened or created.
        state.setErrorMessage(std::nullopt);
        // The message was cleared just before, so an error found afterwards would come from
        // creating this vault.
        state.createVault(path(QStringLiteral("Fresh %1.ledramac").arg(QString::fromLatin1(c.name))));
        EXPECT_TRUE(state.hasVault());
        EXPECT_EQ(state.errorMessage(), std::nullopt);
    }
}

TEST_F(AppStateVaultTest, AFailedOpenKeepsTheVaultThatIsOpen) {
    m_state.createVault(path(QStringLiteral("Home.ledramac")));
    const QString broken = path(QStringLiteral("Broken.ledramac"));
    writeFile(broken, QByteArray(4096, 'x'));
    // Replacing a vault frees the old one, so a file that cannot be opened has to be found out
    // before that happens. Home therefore stays attached.
    m_state.openVault(broken);
    EXPECT_EQ(m_state.vaultName(), QStringLiteral("Home"));
    ASSERT_TRUE(m_state.errorMessage().has_value());
    // Opening on request uses the prefix "Could not open vault: ", while start-up uses "Unable to
    // open vault: ".
    EXPECT_TRUE(m_state.errorMessage()->startsWith(QStringLiteral("Could not open vault: ")));
}

TEST_F(AppStateVaultTest, AVaultOpenInAnotherProcessIsSaidAndOfferedReadOnly) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    ledra::LedraVault::open(vaultPath).reset();
    // Another process of the application holds the vault: it holds the lock beside it.
    int ready[2];
    // The pipe tells the parent when the lock is held; without it the parent might try the vault
    // before the child has locked it.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    // The child must stay inside this block. If it left, a second copy of the test program would
    // carry on with the remaining tests.
    if (holder == 0) {
        const int lock = ::open(QFile::encodeName(ledra::VaultLock::lockPath(vaultPath)).constData(),
                                O_RDWR | O_CREAT, 0600);
        (void)::flock(lock, LOCK_EX);
        (void)::write(ready[1], "x", 1);
        // pause() returns after a handled signal, so it is repeated. The lock lasts as long as the
        // process keeps the descriptor open.
        for (;;)
            ::pause();
    }
    char byte = 0;
    // Blocks until the child has written its byte, which it does after taking the lock.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    // The value is the user's answer to the question whether to open the vault read-only: first
    // no, then yes.
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        std::vector<QString> asked;
        AppState state(m_preferences,
                       AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                             [](int, std::function<void(const UpdateCheckOutcome&)>) {}, std::nullopt,
                                             [&](const QString& sentence) {
                                                 asked.push_back(sentence);
                                                 return readOnly;
                                             }});
        state.openVault(vaultPath);
        // Asked exactly once, with the sentence of VaultInUseError.
        EXPECT_EQ(asked, std::vector<QString>{ledra::VaultInUseError(vaultPath).description()});
        // Answering no leaves the state without a vault; answering yes attaches it read-only.
        EXPECT_EQ(state.hasVault(), readOnly);
        EXPECT_EQ(state.isVaultReadOnly(), readOnly);
        // Opened read-only, it says so in the window's note, not in a Notice nobody asked for.
        EXPECT_EQ(state.errorMessage(), std::nullopt);
        EXPECT_EQ(state.readOnlyNote(),
                  readOnly ? std::optional<QString>(QStringLiteral(
                                 "Read-only: this vault is open in another Quillfen window. Close it there, then "
                                 "open the vault again here to make changes."))
                           : std::nullopt);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The holder gone, the vault opens for writing without a question.
    m_state.openVault(vaultPath);
    // Killing the holder closes its descriptor, and the kernel drops the lock with it. The waitpid
    // above makes sure the process is gone before the vault is opened.
    EXPECT_TRUE(m_state.hasVault());
    EXPECT_FALSE(m_state.isVaultReadOnly());
    EXPECT_EQ(m_state.readOnlyNote(), std::nullopt);
}

TEST_F(AppStateVaultTest, AVaultWhoseFolderWasRenamedSaysSoOnActivationAndIsNotMadeAgain) {
    const QString folder = path(QStringLiteral("Household"));
    const QString vaultPath = QDir(folder).filePath(QStringLiteral("Home.ledramac"));
    m_state.createVault(vaultPath);
    ASSERT_TRUE(m_state.hasVault());
    // Moves the folder away under the open vault. The files remain open, but the path the state
    // knows no longer leads to them.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" Old")));

    // Coming back to the application is the moment when the path is checked, so the message
    // appears without any save being tried.
    m_state.handleApplicationActivated();
    EXPECT_EQ(m_state.errorMessage(), ledra::StorageFailure::vaultMoved(vaultPath));
    m_state.setErrorMessage(std::nullopt);
    // Reloading looks for the file at the old path. It must report the vault as missing, because
    // making a new one there would show the user an empty vault in place of their data.
    m_state.reloadVault();
    EXPECT_EQ(m_state.errorMessage(),
              QStringLiteral("Could not open vault: ") + ledra::LedraVault::missingVaultSentence(vaultPath));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(AppStateVaultTest, ACloudDriveVaultChangedElsewhereIsOpenedAgain) {
    // The Cloud Drive exists; its Quillfen folder is made by the move.
    QDir().mkpath(path(QStringLiteral("Cloud Drive")));
    const QString cloudFolder = path(QStringLiteral("Cloud Drive/Quillfen"));
    m_preferences.setCloudDriveFolder(cloudFolder);
    m_state.createVault(path(QStringLiteral("Home.ledramac")));
    // An account to look for after the move, so that an empty vault in the new place would be
    // noticed.
    addAccount(QStringLiteral("Savings"));
    m_state.moveVault(true);
    const QString moved = QDir(cloudFolder).filePath(QStringLiteral("Home.ledramac"));
    ASSERT_EQ(m_state.errorMessage(), std::nullopt);
    // The state follows the vault to its new path and reports the new storage mode.
    EXPECT_EQ(m_state.vaultPath(), moved);
    EXPECT_EQ(m_state.vaultStorageMode(), ledra::VaultStorageMode::cloudDrive);
    EXPECT_EQ(m_state.toastMessage(), QStringLiteral("Vault moved to Cloud Drive (Quillfen Folder)"));
    ASSERT_TRUE(waitUntil([&] { return m_state.accountSummaries().size() == 1; }));

    // After the checkpoint the state has a modification date to compare with, and the next
    // activation finds the file just as it left it.
    m_state.checkpointVault();
    ASSERT_TRUE(m_state.lastSeenVaultModificationDate().has_value());
    // Removes the toast of the move, so a toast seen after the activation can only come from it.
    m_state.clearToast();
    m_state.handleApplicationActivated(); // unchanged: nothing happens
    EXPECT_EQ(m_state.toastMessage(), std::nullopt);

    QFile file(moved);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Imitates a change made elsewhere: the date moves five seconds past the last one seen while
    // the contents stay the same. Qt sets file times only on an open file, hence the ReadWrite
    // open.
    ASSERT_TRUE(
        file.setFileTime(m_state.lastSeenVaultModificationDate()->addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    // The later date is enough to reopen the vault, which stays at the same path.
    m_state.handleApplicationActivated();
    EXPECT_EQ(m_state.toastMessage(), QStringLiteral("Synced latest changes from Cloud Drive"));
    EXPECT_EQ(m_state.vaultPath(), moved);
}

} // namespace

namespace {

TEST_F(AppStateVaultTest, AttachmentsOpenOnlyWhenTheFileIsThere) {
    // Records what would be handed to the desktop, so that the test starts no other program.
    std::vector<QUrl> launched;
    AppState state(m_preferences,
                   AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {}, [](int, auto) {},
                                         quillfen::ExternalOpener([&](const QUrl& url) {
                                             launched.push_back(url);
                                             return true;
                                         }), {}});
    state.attachVault(ledra::LedraVault::makeInMemory());
    // The vault is in memory, yet an attachment is stored as a real file, which fileURL() then
    // names.
    const ledra::DocumentAttachment receipt = state.vault()->attachments().attachFileData(
        QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"), QStringLiteral("Receipt.pdf"), std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, false);
    const auto file = state.vault()->attachments().fileURL(receipt);
    ASSERT_TRUE(file.has_value());

    state.openAttachmentInPreview(receipt);
    state.revealAttachmentInFinder(receipt);
    ASSERT_EQ(launched.size(), 2u);
    // Previewing launches the file itself; revealing launches the folder that holds it.
    EXPECT_EQ(launched[0], QUrl::fromLocalFile(*file));
    EXPECT_EQ(launched[1], QUrl::fromLocalFile(QFileInfo(*file).absolutePath()));
    EXPECT_EQ(state.errorMessage(), std::nullopt);

    // The record stays in the vault and only the file disappears, as when somebody deletes it by
    // hand.
    ASSERT_TRUE(QFile::remove(*file));
    state.openAttachmentInPreview(receipt);
    EXPECT_EQ(state.errorMessage(), QStringLiteral("Attached file \"Receipt.pdf\" could not be found on disk."));
    // Still two: a missing file is noticed before anything is launched, and the message names it.
    EXPECT_EQ(launched.size(), 2u);
}

} // namespace

TEST_F(AppStateVaultTest, UndoRestoresTheNewestBatchThroughTheImportService) {
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    ledra::LedraVault& vault = *m_state.vault();
    const QString account = addAccount(QStringLiteral("Checking"));
    std::vector<QString> ids;
    // Two transactions without a category, so the undo has to bring back "none" for both.
    for (int i = 0; i < 2; ++i) {
        ledra::TransactionDraft draft;
        draft.accountId = account;
        draft.date = ledra::LocalDate(2024, 3, 1 + i);
        draft.payeeName = QStringLiteral("Blue Bottle Coffee");
        draft.amount = ledra::MoneyAmount::dollars(-5);
        ids.push_back(vault.ledger().saveTransaction(draft).id);
    }
    // Uses whichever category comes first among the seeded ones; the test needs an id that exists,
    // not a particular category.
    const QString category = vault.categories().fetchCategoryDisplayItems(false).front().category.id;
    ledra::VendorCategorizationAssignment assignment;
    assignment.vendorDisplayName = QStringLiteral("Blue Bottle Coffee");
    assignment.matchPattern = QStringLiteral("blue bottle");
    assignment.transactionIds = ids;
    assignment.categoryId = category;
    const auto result = vault.imports().applyVendorCategorizations({assignment}, false);
    // The undo batch comes from the service that made the change, so its snapshots hold the state
    // from before the category was set.
    m_state.pushBulkUndo(result.undo);
    ASSERT_EQ(m_state.bulkUndoStack().size(), 1u);

    // Takes the batch off the stack as well as restoring it, so one batch cannot be undone twice.
    // The toast counts the restored transactions.
    m_state.undoLastAutoCategorization();
    EXPECT_TRUE(m_state.bulkUndoStack().empty());
    EXPECT_EQ(m_state.toastMessage(), QStringLiteral("Restored 2 transactions"));
    for (const QString& id : ids)
        EXPECT_EQ(vault.ledger().fetchTransaction(id)->transaction.categoryId, std::nullopt);
}

TEST_F(AppStateVaultTest, QuittingDuringTheLaunchWorkLeavesAVaultThatOpensCleanAndNoUnfinishedBackup) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    m_preferences.setLastVaultPath(vaultPath);
    m_preferences.setAcceptedAgreementVersion(QStringLiteral("1.0"));
    // Quotes fetched at launch could add prices, and the checks below expect an exact count.
    m_preferences.setRefreshQuotesOnLaunch(false);
    {
        // Large enough that the backup copies it in several blocks.
        auto vault = ledra::LedraVault::open(vaultPath);
        // The whole history is written in one transaction, and the enclosing block closes this
        // vault before a state opens the same file.
        vault->dbWriter().write([](ledra::Connection& c) {
            c.exec("INSERT INTO securities (id, symbol, name, created_at) "
                   "VALUES ('s1', 'AAA', 'AAA', '2024-01-01T00:00:00Z')");
            // The recursive query counts from 0 to 299999, which gives 300,000 rows. Each falls on
            // its own day from 1200-01-01 onwards, so no two prices of the security share a date.
            c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299999) "
                   "INSERT INTO security_prices (id, security_id, date, price, source) "
                   "SELECT printf('p%08d-padding-to-a-realistic-id-length', i), 's1', "
                   "date('1200-01-01', '+' || i || ' days'), 1000000 + i, 'yahoo' FROM n");
        });
    }
    // The second attempt starts from the file the first one left, so it also shows that an
    // interrupted run does not disturb the next launch.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Held by pointer so that the test can destroy the state, which is the quit, at a moment
        // of its choosing.
        auto state = std::make_unique<AppState>(
            m_preferences, AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                                 [](int, std::function<void(const UpdateCheckOutcome&)>) {},
                                                 std::nullopt, {}});
        state->bootstrapIfNeeded();
        // The backup starts once the balances have arrived.
        ASSERT_TRUE(waitUntil([&] { return state->isLaunchBackupRunning(); }));
        // Quit while the backup, the observations and the rest of the launch work still run.
        state.reset();

        // The vault must reopen with all its prices right after the state is gone, so no work may
        // still be writing to it.
        expectOpensClean(vaultPath, 300'000);
        // A backup that was stopped left nothing; one that was finished opens as a vault.
        const QDir backups(path(QStringLiteral("Backups")));
        // Hidden files are listed too, since an unfinished copy could otherwise escape notice
        // under a hidden name. If the folder was never made the list is empty, which is also a
        // valid result.
        for (const QString& name : backups.entryList(QDir::Files | QDir::Hidden)) {
            ASSERT_TRUE(name.endsWith(QStringLiteral(".ledrabackup"))) << name.toStdString();
            expectOpensClean(backups.filePath(name), 300'000);
        }
    }
}

// Quit asks the launch backup to stop before its checkpoint waits for the vault's writer: with a
// save on another thread holding the writer until that stop is asked, the backup cannot finish
// first, so it ends at its next block, leaving no file and saying nothing. Were the stop asked
// only after the checkpoint, the checkpoint would wait for the save and the save for the stop.
TEST_F(AppStateVaultTest, QuitStopsTheLaunchBackupBeforeItsCheckpointWaits) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    m_preferences.setLastVaultPath(vaultPath);
    m_preferences.setAcceptedAgreementVersion(QStringLiteral("1.0"));
    m_preferences.setRefreshQuotesOnLaunch(false);
    (void)ledra::LedraVault::open(vaultPath);
    // Uses a vault without prices: here the held writer decides the timing, not the size of the
    // copy.
    auto state = std::make_unique<AppState>(
        m_preferences, AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                             [](int, std::function<void(const UpdateCheckOutcome&)>) {},
                                             std::nullopt, {}});
    state->bootstrapIfNeeded();
    ASSERT_NE(state->vault(), nullptr);

    // The mutex guards stopAsked and holding, and the condition variable announces both, in
    // opposite directions: holding to this thread, stopAsked to the saving one.
    std::mutex mutex;
    std::condition_variable changed;
    bool stopAsked = false;
    bool holding = false;
    // Runs on this thread from within prepareToQuit(), which is how the saving thread learns that
    // the stop was asked before the quit went on to wait for the writer.
    QObject::connect(state.get(), &AppState::workStopRequested, state.get(), [&] {
        const std::lock_guard lock(mutex);
        stopAsked = true;
        changed.notify_all();
    });
    bool releasedByTheStop = false;
    // Copies the vault pointer, since the state belongs to this thread and should not be asked for
    // it from another. The locals are captured by reference and stay valid because the thread is
    // joined below.
    std::thread save([&, vault = state->vault()] {
        vault->dbWriter().write([&](ledra::Connection&) {
            std::unique_lock lock(mutex);
            // Set inside the write, so once this thread sees it the writer is known to be taken.
            holding = true;
            changed.notify_all();
            // Bounded, so that a quit in the wrong order fails the test instead of hanging it.
            releasedByTheStop = changed.wait_for(lock, std::chrono::seconds(60), [&] { return stopAsked; });
        });
    });
    {
        std::unique_lock lock(mutex);
        // Tests the flag as well as waiting, so a notification sent before the wait began is not
        // lost.
        changed.wait(lock, [&] { return holding; });
    }
    // Waited for after the writer is taken, so the backup seen running here has to meet the held
    // writer.
    ASSERT_TRUE(waitUntil([&] { return state->isLaunchBackupRunning(); }));

    state->prepareToQuit();
    // Joining first makes the plain bool safe to read: the write to it has happened before join()
    // returns.
    save.join();
    EXPECT_TRUE(releasedByTheStop);
    // The end of the backup reaches the state through the event loop, so the flag may still be up
    // when prepareToQuit() returns.
    ASSERT_TRUE(waitUntil([&] { return !state->isLaunchBackupRunning(); }));
    // A backup stopped on purpose is not a failure and must not be reported as one.
    EXPECT_EQ(state->errorMessage(), std::nullopt);
    EXPECT_EQ(backupsOf(vaultPath), QStringList());
    // Repeats the check for files of any name, hidden ones included, because backupsOf() sees
    // finished backups only.
    EXPECT_EQ(QDir(path(QStringLiteral("Backups"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    state.reset();
    // The vault was created empty, so no prices are expected.
    expectOpensClean(vaultPath, 0);
}

TEST_F(AppStateVaultTest, QuittingDuringAQuoteRefreshLeavesAVaultThatOpensClean) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    ledra::testing::LoopbackHttpServer server;
    // 500 closing prices, 100 to 599, matched below by 500 timestamps one day (86,400 seconds)
    // apart, so the answer describes 500 separate days.
    QList<QByteArray> closes;
    for (int day = 0; day < 500; ++day)
        closes.append(QByteArray::number(100 + day));
    QList<QByteArray> stamps;
    for (int day = 0; day < 500; ++day)
        stamps.append(QByteArray::number(1600000000LL + day * 86400LL));
    server.answer("/chart/AAA?range=1mo&interval=1d",
                  ledra::testing::httpResponse(200, R"({"chart":{"result":[{"meta":{},"timestamp":[)" +
                                                        stamps.join(',') + R"(],"indicators":{"quote":[{"close":[)" +
                                                        closes.join(',') + "]}]}}]}}"));
    // This request is received but gets no answer, so one download is certain to be open when the
    // state is destroyed.
    server.silence("/chart/SLOW?range=1mo&interval=1d");

    // Built without an environment of its own, unlike the other states here, as the test uses
    // neither timers nor update checks.
    auto state = std::make_unique<AppState>(m_preferences);
    state->attachVault(ledra::LedraVault::open(vaultPath));
    for (const char* symbol : {"AAA", "SLOW"})
        (void)state->vault()->investments().saveSecurity(ledra::Security::make(
            ledra::newRecordId(), QString::fromLatin1(symbol), QString::fromLatin1(symbol), ledra::SecurityType::stock,
            ledra::AssetClass::usEquity, QStringLiteral("USD"), false, std::nullopt,
            QDateTime::currentDateTimeUtc()));
    // The outcome is ignored: the state is destroyed before the refresh can finish, and the file
    // is what gets checked.
    quillfen::InvestmentQuoteHooks::online(*state, QUrl(server.base() + QStringLiteral("/chart/")))
        .refreshQuotes(*state->vault(), state.get(), [](const quillfen::QuoteRefreshOutcome&) {});
    // Both requests have reached the server, so the quit falls after the start of the refresh and
    // not before it.
    ASSERT_TRUE(waitUntil([&] { return server.requestPaths().size() == 2; }));
    // Quit with one server still silent and the other's history on its way in or being stored.
    state.reset();

    // Opened by a new connection after the state is gone, so it reads what really reached the
    // file.
    std::unique_ptr<ledra::LedraVault> reopened;
    ASSERT_NO_THROW(reopened = ledra::LedraVault::openExisting(vaultPath));
    reopened->dbWriter().read([&](ledra::Connection& c) {
        EXPECT_EQ(c.fetchOne("PRAGMA integrity_check")->text(u"integrity_check").value_or(QString()), "ok");
        // The history is stored whole or not at all.
        const std::int64_t stored = c.fetchInt("SELECT COUNT(*) FROM security_prices").value_or(-1);
        // Zero means the quit came before the history was stored, 500 that it was stored
        // completely. Any number between them would be a history cut off halfway, and -1 a query
        // without a result.
        EXPECT_TRUE(stored == 0 || stored == 500) << stored;
    });
}
