#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/Investments/InvestmentQuoteHooks.h"
#include "App/UpdateChecker.h"
#include "Models/Investments/Security.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/News/RSSFeedService.h"
#include "Services/Planners/HistoricalQuoteSource.h"
#include "ViewModels/News/HomeNewsViewModel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <unistd.h>

using quillfen::AppPreferences;
using quillfen::AppState;

// Every quit ends the process, whatever a server does: the window may close while a feed, a quote
// server or the update server has taken the request and says nothing. Each quit is a process of its
// own (this test program started again to run AppStateQuitChild), built as main() builds the
// application's state, so that what is seen is the process ending, after the application object
// and Qt's global thread pool have gone.

namespace {

constexpr const char* kCaseVariable = "QUILLFEN_QUIT_CASE";
constexpr const char* kServerVariable = "QUILLFEN_QUIT_SERVER";

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The silent request of one case: its path, and how the child process starts it on the state.
struct QuitCase {
    const char* name;
    const char* silentPath;
    std::function<void(AppState& state, QObject& window, const QString& server)> start;
};

const QuitCase kCases[] = {
    {"newsFeed", "/feed.xml",
     [](AppState& state, QObject& window, const QString&) {
         // As the home dashboard's news module does: the cached headlines, then the feeds.
         (new quillfen::HomeNewsViewModel(state, &window))->fillFromCacheThenFetch();
     }},
    {"quoteRefresh", "/chart/SLOW?range=1mo&interval=1d",
     [](AppState& state, QObject& window, const QString& server) {
         quillfen::InvestmentQuoteHooks::online(state, QUrl(server + QStringLiteral("/chart/")))
             .refreshQuotes(*state.vault(), &window, [](const quillfen::QuoteRefreshOutcome&) {});
     }},
    {"tickerLookUp", "/chart/SLOW?range=5d&interval=1d",
     [](AppState& state, QObject& window, const QString& server) {
         quillfen::InvestmentQuoteHooks::online(state, QUrl(server + QStringLiteral("/chart/")))
             .lookUpTicker(QStringLiteral("SLOW"), &window, [](const std::optional<quillfen::TickerLookupResult>&) {});
     }},
    {"plannerHistory", "/chart/SLOW?range=1y&interval=1d",
     [](AppState& state, QObject& window, const QString& server) {
         quillfen::makeProviderQuoteSource(QUrl(server + QStringLiteral("/chart/")), state.workStop())
             ->fetchHistory(QStringLiteral("SLOW"), QStringLiteral("1y"), &window,
                            [](const quillfen::HistoricalQuoteSource::Outcome&) {});
     }},
    {"updateCheck", "/versions/quillfen.json",
     [](AppState& state, QObject&, const QString&) { state.checkForUpdates(false); }},
};

void PrintTo(const QuitCase& quitCase, std::ostream* os) { *os << quitCase.name; }

const QuitCase* caseNamed(const QByteArray& name) {
    for (const QuitCase& quitCase : kCases)
        if (name == quitCase.name)
            return &quitCase;
    return nullptr;
}

} // namespace

// The child: the application's state on a vault whose one feed and one security are served by the
// silent server, the case's request started, and Quit as the menu command does it when the parent
// writes a line (or at once, when the line is already there).
TEST(AppStateQuitChild, QuitsWhenTold) {
    const QuitCase* quitCase = caseNamed(qgetenv(kCaseVariable));
    if (!quitCase)
        GTEST_SKIP() << "runs only as the child process of AppStateQuitTest";
    const QString server = qEnvironmentVariable(kServerVariable);
    QTemporaryDir dir;
    const QString vaultPath = dir.filePath(QStringLiteral("Home.ledramac"));
    {
        auto vault = ledra::LedraVault::open(vaultPath);
        for (const ledra::RSSFeedSource& feed : vault->news().fetchFeeds(false))
            vault->news().deleteFeed(feed.id);
        vault->news().saveFeed(ledra::RSSFeedSource{QStringLiteral("F1"), QStringLiteral("Wire"),
                                                    server + QStringLiteral("/feed.xml"), QStringLiteral("Markets"),
                                                    true, 0});
        (void)vault->investments().saveSecurity(ledra::Security::make(
            ledra::newRecordId(), QStringLiteral("SLOW"), QStringLiteral("Slow Corp"), ledra::SecurityType::stock,
            ledra::AssetClass::usEquity, QStringLiteral("USD"), false, std::nullopt, QDateTime::currentDateTimeUtc()));
    }
    AppPreferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    preferences.setLastVaultPath(vaultPath);
    preferences.setAcceptedAgreementVersion(QStringLiteral("1.0"));
    preferences.setRefreshQuotesOnLaunch(false);
    preferences.setCheckForUpdatesOnLaunch(false);
    {
        // The update check is the application's own, as the state runs it, against the silent
        // server's manifest.
        AppState* owner = nullptr;
        AppState::Environment environment;
        environment.runUpdateCheck = [&owner, server](int maxYear,
                                                      std::function<void(const quillfen::UpdateCheckOutcome&)> done) {
            auto* checker =
                new quillfen::UpdateChecker(QUrl(server + QStringLiteral("/versions/quillfen.json")), owner);
            QObject::connect(checker, &quillfen::UpdateChecker::finished, owner,
                             [checker, done](const quillfen::UpdateCheckOutcome& outcome) {
                                 checker->deleteLater();
                                 done(outcome);
                             });
            checker->check(maxYear);
        };
        AppState state(preferences, std::move(environment));
        owner = &state;
        // As main() connects them.
        QObject::connect(&state, &AppState::quitRequested, qApp, &QApplication::quit, Qt::QueuedConnection);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &state, &AppState::prepareToQuit);
        // Stands for the main window, which main() destroys before the state.
        auto window = std::make_unique<QObject>();
        state.bootstrapIfNeeded();
        ASSERT_TRUE(state.hasVault());
        QSocketNotifier told(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&told, &QSocketNotifier::activated, qApp, [&told] {
            told.setEnabled(false);
            std::printf("quit at %lld\n", static_cast<long long>(monotonicNs()));
            std::fflush(stdout);
            QApplication::quit();
        });
        quitCase->start(state, *window, server);
        QApplication::exec();
        window.reset();
    }
}

class AppStateQuitTest : public testing::TestWithParam<QuitCase> {};

// Twenty quits in a row: half of them at once, as the request is only being started, and half once
// the server has taken it. Each process must end; the hang this guards against lasted a minute or
// more, so a deadline of several seconds holds on a loaded machine and under the sanitizers. The
// measured times are printed.
TEST_P(AppStateQuitTest, EveryQuitEndsTheProcess) {
    const QuitCase& quitCase = GetParam();
    constexpr int kQuits = 20;
    constexpr qint64 kDeadlineMs = 8000;
    ledra::testing::LoopbackHttpServer server;
    server.silence(quitCase.silentPath);
    std::vector<double> quitMs;
    for (int quit = 0; quit < kQuits; ++quit) {
        SCOPED_TRACE(quit);
        const bool onceTaken = quit % 2 == 1;
        const qsizetype takenBefore = server.requestPaths().count(quitCase.silentPath);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(quitCase.name));
        environment.insert(QString::fromLatin1(kServerVariable), server.base());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AppStateQuitChild.*")});
        ASSERT_TRUE(child.waitForStarted());
        bool told = !onceTaken;
        if (told)
            child.write("quit\n");

        QByteArray output;
        std::optional<qint64> askedAt;
        std::optional<qint64> endedAt;
        QEventLoop loop;
        QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
            output += child.readAllStandardOutput();
            if (const qsizetype at = output.indexOf("quit at "); at >= 0 && output.indexOf('\n', at) > at && !askedAt)
                askedAt = output.mid(at + 8, output.indexOf('\n', at) - at - 8).toLongLong();
        });
        QObject::connect(&child, &QProcess::finished, &loop, [&] {
            endedAt = monotonicNs();
            loop.quit();
        });
        // Bounded, so that a child that never gets to quit fails the test instead of holding it.
        const QDeadlineTimer startLimit(60'000);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            if (!told && server.requestPaths().count(quitCase.silentPath) > takenBefore) {
                told = true;
                child.write("quit\n");
            }
            if ((askedAt && (monotonicNs() - *askedAt) / 1'000'000 > kDeadlineMs) || startLimit.hasExpired())
                loop.quit();
        });
        watch.start(5);
        if (child.state() != QProcess::NotRunning)
            loop.exec();
        const bool ended = endedAt.has_value();
        if (!ended) {
            child.disconnect(&loop);
            child.kill();
            child.waitForFinished();
        }
        output += child.readAllStandardOutput();
        ASSERT_TRUE(askedAt.has_value()) << quitCase.name << ": the child never quit\n" << output.toStdString();
        ASSERT_TRUE(ended) << quitCase.name << ": the process was still running " << kDeadlineMs << " ms after the quit"
                           << (onceTaken ? ", its request taken" : "");
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        quitMs.push_back((*endedAt - *askedAt) / 1e6);
    }
    std::sort(quitMs.begin(), quitMs.end());
    std::printf("%s: from the quit to the process's end, median %.1f ms, longest %.1f ms\n", quitCase.name,
                quitMs[quitMs.size() / 2], quitMs.back());
}

INSTANTIATE_TEST_SUITE_P(SilentServers, AppStateQuitTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });
