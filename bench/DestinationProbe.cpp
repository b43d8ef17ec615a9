// The screens a returning user opens on the large benchmark vault after the start: each run is a
// fresh process (the probe starts itself as a child), built as main() builds it, with the settings
// of the start-up probe (agreement accepted, the update check off, the launch backup on). Once the
// home dashboard is filled and the launch work has ended, the run opens, one after the other and
// as a user would, the investments screen (its summary cards and holdings, and its value chart),
// the portfolio's Transactions, Tax Lots & Gains and Allocation tabs, the Grants & ESPP tab with
// its stock grants and then its ESPP page, the Tax Hub, Reports, and Planners & Calculators with
// its savings goals, retirement planner and calculators. For each it measures the time from the
// request (the sidebar choice or the tab click) to the first paint of that screen with its data
// filled, as the screen itself tells it (its loads applied, not a fixed wait), and then waits for
// the background work to end before the next one. Then it reads the resident memory (after the
// last screen was filled), goes back home and reads it again once the screens visited are gone;
// the memory that the allocator keeps for reuse after that is given apart (what malloc_trim()
// hands back to the system).
//
//   quillfen_destination_probe [vault-file] [runs]
//
// Without a vault file the benchmark vault is generated first (not timed). Per run it prints a
// line per screen; at the end the medians, with their targets.

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "App/Tax/TaxHubState.h"
#include "App/UnreadableRowsNotice.h"
#include "ViewModels/Reports/ReportsCenterViewModel.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Equity/ESPPView.h"
#include "Views/Equity/StockGrantsView.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/Planners/FinancialCalculatorsHubView.h"
#include "Views/Planners/LifetimePlannerView.h"
#include "Views/Planners/RetirementPlannerTabView.h"
#include "Views/Reports/ReportsCenterView.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeOverviewView.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Tax/TaxHubView.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"
#include "support/ProcessFigures.h"
#include "support/WindowProbing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using ledra::bench::ProcessFigures::field;
using ledra::bench::ProcessFigures::loadAverage;
using ledra::bench::ProcessFigures::millisecondsBetween;
using ledra::bench::ProcessFigures::statusKilobytes;
using quillfen::SidebarDestination;
using namespace ledra::bench::WindowProbing;

constexpr double kTargetMilliseconds = 200;
constexpr double kTargetMegabytes = 400;

// One thing the user opens: how it is asked for, and whether a paint of `painted` shows it filled.
struct Visit {
    const char* name;
    std::function<void()> request;
    std::function<bool(QObject* painted)> filled;
};

// Clicks the tab at `index` of the tab bar named `objectName` inside `screen`.
bool clickTab(QWidget& screen, const QString& objectName, int index) {
    auto* bar = screen.findChild<QTabBar*>(objectName);
    if (!bar)
        return false;
    bar->setCurrentIndex(index);
    return true;
}

int indexOf(quillfen::PortfolioView::Tab tab) {
    const auto& tabs = quillfen::PortfolioView::allTabs();
    return static_cast<int>(std::find(tabs.begin(), tabs.end(), tab) - tabs.begin());
}

// A paint in the portfolio screen while `tab` is shown and `ready` holds for it.
std::function<bool(QObject*)> portfolioFilled(quillfen::PortfolioView::Tab tab,
                                              std::function<bool(const quillfen::PortfolioView&)> ready) {
    return [tab, ready = std::move(ready)](QObject* painted) {
        const auto* view = enclosing<quillfen::PortfolioView>(painted);
        return view && view->selectedTab() == tab && view->snapshot() && ready(*view);
    };
}

std::vector<Visit> visits(quillfen::AppState& state, QWidget& window) {
    using Tab = quillfen::PortfolioView::Tab;
    auto portfolio = [&window] { return visibleScreen<quillfen::PortfolioView>(window); };
    auto planner = [&window] { return visibleScreen<quillfen::LifetimePlannerView>(window); };
    auto always = [](const quillfen::PortfolioView&) { return true; };
    auto auxiliaryApplied = [](const quillfen::PortfolioView& view) { return view.appliedAuxiliaryLoads() > 0; };
    auto openTab = [portfolio](Tab tab) {
        return [portfolio, tab] {
            if (auto* view = portfolio())
                clickTab(*view, QStringLiteral("portfolioTabs"), indexOf(tab));
        };
    };
    auto openPlannerTab = [planner](quillfen::LifetimePlannerView::Tab tab) {
        return [planner, tab] {
            if (auto* view = planner())
                if (auto* button = view->findChild<QAbstractButton*>(
                        QStringLiteral("tabButton%1").arg(static_cast<int>(tab))))
                    button->click();
        };
    };
    auto select = [&state](SidebarDestination::Kind kind) {
        return [&state, kind] { state.setSelection(SidebarDestination(kind)); };
    };
    auto reportRuns = std::make_shared<int>(0);
    return {
        {"portfolio: cards and holdings", select(SidebarDestination::Kind::investments),
         portfolioFilled(Tab::holdings, always)},
        // Measured again from the same request, below: the chart's points for the range it opens
        // on (three months), read beside the activity.
        {"portfolio: value chart", nullptr,
         portfolioFilled(Tab::holdings,
                         [](const quillfen::PortfolioView& view) { return !view.portfolioHistory().empty(); })},
        {"activity", openTab(Tab::transactions), portfolioFilled(Tab::transactions, auxiliaryApplied)},
        {"tax lots & gains", openTab(Tab::taxLots), portfolioFilled(Tab::taxLots, always)},
        {"allocation", openTab(Tab::allocation), portfolioFilled(Tab::allocation, always)},
        {"stock grants", openTab(Tab::stockGrants),
         [](QObject* painted) {
             const auto* view = enclosing<quillfen::StockGrantsView>(painted);
             return view && view->appliedLoads() > 0;
         }},
        {"ESPP",
         [portfolio] {
             if (auto* view = portfolio())
                 clickTab(*view, QStringLiteral("equitySegments"), 1);
         },
         [](QObject* painted) {
             const auto* view = enclosing<quillfen::ESPPView>(painted);
             return view && view->appliedLoads() > 0;
         }},
        {"tax hub", select(SidebarDestination::Kind::taxHub),
         [&state](QObject* painted) {
             return enclosing<quillfen::TaxHubView>(painted) &&
                    state.feature<quillfen::TaxHubState>().taxHubSnapshot().has_value();
         }},
        {"reports",
         [&state, &window, reportRuns] {
             *reportRuns = 0;
             state.setSelection(SidebarDestination(SidebarDestination::Kind::reports));
             // The screen is built by the choice; its first run is on its way.
             for (auto* reports : window.findChildren<quillfen::ReportsCenterView*>())
                 QObject::connect(&reports->model(), &quillfen::ReportsCenterViewModel::resultChanged, reports,
                                  [reportRuns] { ++*reportRuns; });
         },
         [reportRuns](QObject* painted) {
             auto* view = enclosing<quillfen::ReportsCenterView>(painted);
             return view && *reportRuns > 0 && !view->model().isLoading();
         }},
        {"planners: savings goals", select(SidebarDestination::Kind::lifetimePlanner),
         [](QObject* painted) { return enclosing<quillfen::LifetimePlannerView>(painted) != nullptr; }},
        {"planners: retirement planner", openPlannerTab(quillfen::LifetimePlannerView::Tab::retirement),
         [](QObject* painted) { return enclosing<quillfen::RetirementPlannerTabView>(painted) != nullptr; }},
        {"planners: calculators", openPlannerTab(quillfen::LifetimePlannerView::Tab::calculators),
         [](QObject* painted) { return enclosing<quillfen::FinancialCalculatorsHubView>(painted) != nullptr; }},
    };
}

// The work of the screens is over: no job of the pool runs (the launch backup's included).
bool idle(const quillfen::AppState& state) {
    return !state.isLaunchBackupRunning() && QThreadPool::globalInstance()->activeThreadCount() == 0;
}

// One run, in this process. Prints a line per visit and one of memory for the parent to read.
int runChild(int argc, char** argv, const QString& vaultPath, const QString& settingsPath) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen Destination Probe"));
    PaintWatch watch;
    app.installEventFilter(&watch);
    std::vector<std::pair<std::string, double>> figures;
    double homeKilobytes = 0;
    double visitedKilobytes = 0;
    double visitedAnonKilobytes = 0;
    double closedKilobytes = 0;
    double closedAnonKilobytes = 0;
    double trimmedKilobytes = 0;
    double peakKilobytes = 0;
    bool finished = false;
    {
        quillfen::AppPreferences preferences(settingsPath);
        setReturningUser(preferences, vaultPath);
        quillfen::AppState state(preferences);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &state, &quillfen::AppState::checkpointVault);
        quillfen::UnreadableRowsNotice unreadableRows(state);
        quillfen::MainWindow window(state, preferences);
        window.resize(1600, 1000);
        window.show();

        const std::vector<Visit> steps = visits(state, window);
        size_t next = 0;
        // The visits that wait on the request of the one before them (the value chart).
        std::vector<std::pair<size_t, PaintWatch*>> companions;
        Clock::time_point requestedAt;
        Clock::time_point idleSince;
        bool waitingForIdle = false;
        enum class Phase { starting, visiting, leaving, done } phase = Phase::starting;
        QPointer<QWidget> lastScreen;
        std::unique_ptr<PaintWatch> chartWatch;

        auto isHome = [](QObject* painted) {
            const auto* home = enclosing<quillfen::HomeOverviewView>(painted);
            return home && dashboardFilled(*home);
        };
        watch.await(isHome);

        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (!watch.doneAt)
                return;
            if (chartWatch && !chartWatch->doneAt)
                return;
            // Between two visits the work of the last one ends, as it would while the user looks.
            if (!idle(state)) {
                waitingForIdle = false;
                return;
            }
            if (!waitingForIdle) {
                waitingForIdle = true;
                idleSince = Clock::now();
            }
            if (Clock::now() - idleSince < std::chrono::milliseconds(100))
                return;
            waitingForIdle = false;
            switch (phase) {
            case Phase::starting:
                homeKilobytes = statusKilobytes("VmRSS");
                phase = Phase::visiting;
                break;
            case Phase::visiting:
                if (next > 0) {
                    figures.emplace_back(steps[next - 1].name, millisecondsBetween(requestedAt, *watch.doneAt));
                    if (chartWatch) {
                        figures.emplace_back(steps[next].name, millisecondsBetween(requestedAt, *chartWatch->doneAt));
                        app.removeEventFilter(chartWatch.get());
                        chartWatch.reset();
                        ++next;
                    }
                }
                if (next >= steps.size()) {
                    visitedKilobytes = statusKilobytes("VmRSS");
                    visitedAnonKilobytes = statusKilobytes("RssAnon");
                    lastScreen = visibleScreen<quillfen::LifetimePlannerView>(window);
                    phase = Phase::leaving;
                    watch.await(isHome);
                    state.setSelection(SidebarDestination::home());
                    return;
                }
                break;
            case Phase::leaving:
                if (lastScreen)
                    return;
                closedKilobytes = statusKilobytes("VmRSS");
                closedAnonKilobytes = statusKilobytes("RssAnon");
                malloc_trim(0);
                trimmedKilobytes = statusKilobytes("VmRSS");
                peakKilobytes = statusKilobytes("VmHWM");
                phase = Phase::done;
                finished = true;
                poll.stop();
                window.close();
                QCoreApplication::quit();
                return;
            case Phase::done:
                return;
            }
            const Visit& visit = steps[next];
            watch.await(visit.filled);
            if (next + 1 < steps.size() && !steps[next + 1].request) {
                chartWatch = std::make_unique<PaintWatch>();
                chartWatch->await(steps[next + 1].filled);
                app.installEventFilter(chartWatch.get());
            }
            ++next;
            requestedAt = Clock::now();
            visit.request();
        });
        poll.start(2);
        // A screen that never fills ends the run after a minute rather than never.
        QTimer::singleShot(60'000, &app, [&] { QCoreApplication::quit(); });
        QApplication::exec();
        if (chartWatch)
            app.removeEventFilter(chartWatch.get());
    }
    QThreadPool::globalInstance()->waitForDone();
    if (!finished) {
        std::printf("unfinished after=%zu\n", figures.size());
        return 0;
    }
    for (const auto& [name, milliseconds] : figures)
        std::printf("visit ms=%.1f name=%s\n", milliseconds, name.c_str());
    std::printf("memory home_kb=%.0f visited_kb=%.0f visited_anon_kb=%.0f closed_kb=%.0f closed_anon_kb=%.0f "
                "trimmed_kb=%.0f peak_kb=%.0f\n",
                homeKilobytes, visitedKilobytes, visitedAnonKilobytes, closedKilobytes, closedAnonKilobytes,
                trimmedKilobytes, peakKilobytes);
    std::fflush(stdout);
    return 0;
}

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
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> memory;
    std::vector<double> loads;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString settingsPath = settings.filePath(QStringLiteral("run%1.ini").arg(run));
        loads.push_back(loadAverage());
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), vaultPath, settingsPath});
        if (!child.waitForFinished(120'000) || child.exitCode() != 0) {
            std::printf("run %d: the child did not finish\n", run + 1);
            continue;
        }
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        bool complete = false;
        for (const QByteArray& line : lines) {
            if (line.startsWith("unfinished")) {
                std::printf("run %d: a screen was never filled (after %d visits)\n", run + 1,
                            static_cast<int>(field(line, "after")));
            } else if (line.startsWith("visit ")) {
                const std::string name = line.mid(line.indexOf("name=") + 5).toStdString();
                if (std::find(order.begin(), order.end(), name) == order.end())
                    order.push_back(name);
                times[name].push_back(field(line, "ms"));
                std::printf("run %d: %-30s %7.1f ms\n", run + 1, name.c_str(), field(line, "ms"));
            } else if (line.startsWith("memory ")) {
                complete = true;
                for (const char* name : {"home_kb", "visited_kb", "visited_anon_kb", "closed_kb", "closed_anon_kb",
                                         "trimmed_kb", "peak_kb"})
                    memory[name].push_back(field(line, name) / 1024);
                std::printf("run %d: resident at home %.1f MB, after every screen %.1f MB (anonymous %.1f MB), back "
                            "home %.1f MB (anonymous %.1f MB), %.1f MB once the allocator's free pages are handed "
                            "back; peak %.1f MB; load %.1f\n",
                            run + 1, memory["home_kb"].back(), memory["visited_kb"].back(),
                            memory["visited_anon_kb"].back(), memory["closed_kb"].back(),
                            memory["closed_anon_kb"].back(), memory["trimmed_kb"].back(), memory["peak_kb"].back(),
                            loads.back());
            }
        }
        std::fflush(stdout);
        if (!complete)
            continue;
    }
    if (memory.empty())
        return 1;
    using ledra::bench::FloorReport;
    for (const std::string& name : order)
        std::printf("%-30s median_ms=%.1f target_ms=%.0f runs=%zu\n", name.c_str(), FloorReport::median(times[name]),
                    kTargetMilliseconds, times[name].size());
    std::printf("resident memory: at_home_mb=%.1f after_every_screen_mb=%.1f target_mb=%.0f back_home_mb=%.1f "
                "back_home_trimmed_mb=%.1f peak_mb=%.1f load=%.1f runs=%zu\n",
                FloorReport::median(memory["home_kb"]), FloorReport::median(memory["visited_kb"]), kTargetMegabytes,
                FloorReport::median(memory["closed_kb"]), FloorReport::median(memory["trimmed_kb"]),
                FloorReport::median(memory["peak_kb"]), FloorReport::median(loads), memory["home_kb"].size());
    return 0;
}
