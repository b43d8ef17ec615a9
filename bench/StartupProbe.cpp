// Start-up of the application on the large benchmark vault, as a returning user starts it: each
// run is a fresh process (the probe starts itself as a child), built as main() builds it, with the
// default settings of a returning user (agreement accepted; the update check off, as this machine
// has no network; the launch backup and the launch quote refresh on). A run measures
//   - the time from starting the process to the first paint of a home dashboard whose modules are
//     all filled: the balances and the recent lines shown, and no module still reading its figures
//     (the news module is filled once its read of the feeds' HTTP cache has answered, with cached
//     headlines or with none; the fetch over the network that follows is not waited for);
//   - the peak resident memory of the process up to one second after that;
//   - the work still running one second after that: jobs of the thread pool other than the launch
//     backup (the launch quote refresh fails at once without a network);
//   - the time a quit takes from there, the window and the state gone and every job ended.
//
//   quillfen_startup_probe [vault-file] [runs]
//
// Without a vault file the benchmark vault is generated first (not timed). Every run makes the
// launch backup beside the vault; the probe keeps one backup, so that runs do not fill the disk.
// The medians are printed with their targets.

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/UnreadableRowsNotice.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeOverviewView.h"
#include "Views/Shell/MainWindow.h"
#include "support/FloorReport.h"
#include "support/ProcessFigures.h"
#include "support/LargeVaultGenerator.h"
#include "support/WindowProbing.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using ledra::bench::ProcessFigures::statusKilobytes;

// Notes the first paint of a filled home dashboard.
class FilledDashboardWatch : public QObject {
public:
    std::optional<Clock::time_point> filledAt;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The dashboard itself may be covered by its scrolling area: any paint inside it counts.
        if (event->type() == QEvent::Paint && !filledAt) {
            for (QObject* object = watched; object; object = object->parent()) {
                if (auto* home = qobject_cast<quillfen::HomeOverviewView*>(object)) {
                    if (ledra::bench::WindowProbing::dashboardFilled(*home))
                        filledAt = Clock::now();
                    break;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// One start, in this process. Prints one line of figures for the parent to read.
int runChild(int argc, char** argv, const QString& vaultPath, const QString& settingsPath) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen Startup Probe"));
    FilledDashboardWatch watch;
    app.installEventFilter(&watch);
    bool backupRunning = false;
    int busyJobs = 0;
    double peakKilobytes = 0;
    double anonKilobytes = 0;
    double fileKilobytes = 0;
    double quitMilliseconds = 0;
    Clock::time_point quitAt;
    {
        quillfen::AppPreferences preferences(settingsPath);
        ledra::bench::WindowProbing::setReturningUser(preferences, vaultPath);
        quillfen::AppState state(preferences);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &state, &quillfen::AppState::checkpointVault);
        quillfen::UnreadableRowsNotice unreadableRows(state);
        quillfen::MainWindow window(state, preferences);
        window.show();

        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (!watch.filledAt || Clock::now() - *watch.filledAt < std::chrono::seconds(1))
                return;
            poll.stop();
            peakKilobytes = statusKilobytes("VmHWM");
            anonKilobytes = statusKilobytes("RssAnon");
            fileKilobytes = statusKilobytes("RssFile");
            backupRunning = state.isLaunchBackupRunning();
            busyJobs = QThreadPool::globalInstance()->activeThreadCount() - (backupRunning ? 1 : 0);
            quitAt = Clock::now();
            window.close();
            QCoreApplication::quit();
        });
        poll.start(5);
        // A dashboard that never fills ends the run after twenty seconds rather than never.
        QTimer::singleShot(20'000, &app, [&] {
            quitAt = Clock::now();
            QCoreApplication::quit();
        });
        QApplication::exec();
    }
    // As at the end of main(): the window and the state are gone, and the pool's jobs have ended.
    QThreadPool::globalInstance()->waitForDone();
    quitMilliseconds = millisecondsSince(quitAt);
    const auto filledNs = watch.filledAt ? std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               watch.filledAt->time_since_epoch())
                                               .count()
                                         : 0;
    std::printf("filled_at_ns=%lld peak_rss_kb=%.0f anon_kb=%.0f file_kb=%.0f busy_jobs=%d backup_running=%d "
                "quit_ms=%.1f\n",
                static_cast<long long>(filledNs), peakKilobytes, anonKilobytes, fileKilobytes, busyJobs,
                backupRunning ? 1 : 0, quitMilliseconds);
    std::fflush(stdout);
    return 0;
}

using ledra::bench::ProcessFigures::field;

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const std::optional<int> childExit = ledra::bench::ProcessFigures::runAsChild(argc, argv, runChild))
        return *childExit;

    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const ledra::bench::ProcessFigures::ProbedVault probed = ledra::bench::ProcessFigures::probedVault(arguments);
    const QString& vaultPath = probed.path;
    const int runs = ledra::bench::ProcessFigures::runsAsked(arguments);

    QTemporaryDir settings;
    std::vector<double> times;
    std::vector<double> peaks;
    std::vector<double> quits;
    int lingering = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString settingsPath = settings.filePath(QStringLiteral("run%1.ini").arg(run));
        const auto start = Clock::now();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), vaultPath, settingsPath});
        if (!child.waitForFinished(60'000) || child.exitCode() != 0) {
            std::printf("run %d: the child did not finish\n", run + 1);
            continue;
        }
        const QByteArray line = child.readAllStandardOutput();
        const double filledNs = field(line, "filled_at_ns");
        if (filledNs <= 0) {
            std::printf("run %d: the dashboard was never filled\n", run + 1);
            continue;
        }
        const double startNs =
            static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
        times.push_back((filledNs - startNs) / 1e6);
        peaks.push_back(field(line, "peak_rss_kb") / 1024);
        quits.push_back(field(line, "quit_ms"));
        lingering = std::max(lingering, static_cast<int>(field(line, "busy_jobs")));
        std::printf("run %d: filled %.1f ms, peak %.1f MB (anonymous %.1f MB, file %.1f MB), jobs running 1 s "
                    "later %d (backup %s), quit %.1f ms\n",
                    run + 1, times.back(), peaks.back(), field(line, "anon_kb") / 1024,
                    field(line, "file_kb") / 1024, static_cast<int>(field(line, "busy_jobs")),
                    field(line, "backup_running") > 0 ? "running" : "done", quits.back());
        std::fflush(stdout);
    }
    if (times.empty())
        return 1;
    using ledra::bench::FloorReport;
    std::printf("start to filled dashboard: median_ms=%.1f target_ms=300 peak_rss_mb=%.1f target_mb=200 "
                "quit_ms=%.1f target_quit_ms=1000 jobs_running_after_1s=%d runs=%zu\n",
                FloorReport::median(times), FloorReport::median(peaks), FloorReport::median(quits), lingering,
                times.size());
    return 0;
}
