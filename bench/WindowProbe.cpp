// The window on a long register and a large import, driven as a user drives it: on a vault of the
// benchmark generator's kind with the given number of register lines, the window built as main()
// builds it opens the largest account's register, scrolls to its end, searches and clears the
// search, backs the vault up (Back Up Now), runs the vault check, then imports a 50,000-line OFX
// statement into the savings account and accepts it all from Statements to Read. For each step it
// prints the time from the request to the first paint that shows the step done, and the longest
// stall of the GUI thread meanwhile (the longest gap between two ticks of a 1 ms timer on it);
// then the resident memory before the import, after Accept All, and once the allocator's free
// pages are handed back (malloc_trim()).
//
//   quillfen_window_probe [lines] [runs] [steps]
//
// Each run is a fresh process (the probe starts itself as a child) on one vault generated first
// (not timed). Lines default to the benchmark vault's 100,000; runs to 3; steps to all of them (4
// takes the register's steps only, as when profiling them). The service's own first screenful of
// the register is timed beside it, for the register steps' target (twice that), and the floor under
// those steps once they are done: the open register painted with nothing changed, and its table's
// model reset to the same rows and painted, each to the end of the paint. Each step's request
// and its paint are also written to the error output as steady-clock nanoseconds, so that a
// profile recorded with that clock (perf record -k CLOCK_MONOTONIC) can be cut to one step.

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/UnreadableRowsNotice.h"
#include "ImportExport/Statements/OFXParser.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Import/StatementReviewViewModel.h"
#include "ViewModels/Ledger/RegisterTableModel.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "ViewModels/Vault/VaultToolsViewModel.h"
#include "Views/Import/StatementReviewView.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeOverviewView.h"
#include "Views/Shell/MainWindow.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"
#include "support/ProcessFigures.h"
#include "support/WindowProbing.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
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

constexpr int kImportLines = 50'000;
// Open, scroll to the end, search, clear the search.
constexpr std::size_t kRegisterSteps = 4;
constexpr double kStallTargetMilliseconds = 100;
constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 1000;
constexpr double kMemoryTargetMegabytes = 100;

// A statement of `count` card purchases in one year, as a bank sends OFX 1.x.
QByteArray generatedStatement(int count) {
    QByteArray ofx = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                     "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
                     "<OFX>\r\n<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
                     "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>123456789"
                     "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20240101<DTEND>20241231\r\n";
    char line[256];
    for (int i = 0; i < count; ++i) {
        const int length = std::snprintf(line, sizeof line,
                                         "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>2024%02d%02d120000\r\n"
                                         "<TRNAMT>-%d.%02d\r\n<FITID>PROBE%08d\r\n<NAME>Merchant %05d\r\n"
                                         "<MEMO>Card purchase\r\n</STMTTRN>\r\n",
                                         1 + (i / 4200) % 12, 1 + i % 28, 1 + i % 500, i % 100, i, i % 997);
        ofx.append(line, length);
    }
    ofx += "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";
    return ofx;
}

// The longest gap between two ticks of a 1 ms timer on the GUI thread since the last reset.
class StallWatch : public QObject {
public:
    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, millisecondsBetween(m_last, now));
            m_last = now;
        });
        m_last = Clock::now();
        m_timer.start(1);
    }
    void reset() {
        longest = 0;
        m_last = Clock::now();
    }
    // The longest gap so far, the one still open included.
    [[nodiscard]] double longestUntilNow() const { return std::max(longest, millisecondsBetween(m_last, Clock::now())); }
    double longest = 0;

private:
    QTimer m_timer;
    Clock::time_point m_last;
};

struct Step {
    const char* name;
    std::function<void()> request;
    std::function<bool(QObject* painted)> done;
};

// One run, in this process: a line per step and one of memory for the parent to read.
int runChild(int argc, char** argv, const QString& vaultPath, const QString& settingsPath) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen Window Probe"));
    PaintWatch watch;
    app.installEventFilter(&watch);
    std::vector<std::tuple<std::string, double, double>> figures;
    double beforeImportKilobytes = 0;
    double afterAcceptKilobytes = 0;
    double trimmedKilobytes = 0;
    double floorRepaint = -1;
    double floorReset = -1;
    bool finished = false;
    QTemporaryDir scratch;
    const QString statementPath = scratch.filePath(QStringLiteral("Probe.ofx"));
    {
        QFile file(statementPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(generatedStatement(kImportLines)) <= 0)
            return 2;
    }
    {
        quillfen::AppPreferences preferences(settingsPath);
        setReturningUser(preferences, vaultPath);
        quillfen::AppState state(preferences);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &state, &quillfen::AppState::checkpointVault);
        quillfen::UnreadableRowsNotice unreadableRows(state);
        quillfen::MainWindow window(state, preferences);
        window.resize(kWindowWidth, kWindowHeight);
        window.show();
        StallWatch stalls;

        // The largest register: the account with the most lines.
        QString largest;
        const auto register_ = [&window] { return visibleScreen<quillfen::RegisterView>(window); };
        int deliveries = 0;
        int deliveriesAsked = 0;
        QPointer<quillfen::RegisterViewModel> counted;
        const auto countDeliveries = [&] {
            auto* view = register_();
            if (!view || counted == &view->viewModel())
                return;
            counted = &view->viewModel();
            QObject::connect(counted, &quillfen::RegisterViewModel::entriesChanged, view, [&deliveries] { ++deliveries; });
        };
        const auto registerShows = [&](QObject* painted) {
            auto* view = enclosing<quillfen::RegisterView>(painted);
            return view && view->viewModel().rowCount() > 0 && view->viewModel().entryAt(0) &&
                   deliveries >= deliveriesAsked;
        };
        std::optional<quillfen::VaultToolsViewModel> tools;
        bool staged = false;
        const auto search = [&](const QString& text) {
            return [&, text] {
                countDeliveries();
                deliveriesAsked = deliveries + 1;
                if (auto* view = register_())
                    view->viewModel().setSearchText(text);
            };
        };
        const auto toastSays = [&state](const char* start) {
            return [&state, start](QObject*) {
                return state.toastMessage() && state.toastMessage()->startsWith(QString::fromLatin1(start));
            };
        };
        const std::vector<Step> steps = {
            {"open the largest register",
             [&] {
                 // The generator's largest register, named by the parent.
                 largest = qEnvironmentVariable("QUILLFEN_PROBE_ACCOUNT");
                 deliveriesAsked = 0;
                 state.setSelection(SidebarDestination::account(largest));
             },
             registerShows},
            {"scroll to its end",
             [&] {
                 if (auto* view = register_())
                     if (auto* table = view->findChild<QTableView*>(QStringLiteral("registerTable")))
                         table->scrollToBottom();
             },
             [&](QObject* painted) {
                 auto* view = enclosing<quillfen::RegisterView>(painted);
                 if (!view)
                     return false;
                 auto* table = view->findChild<QTableView*>(QStringLiteral("registerTable"));
                 const int last = view->viewModel().rowCount() - 1;
                 return table && table->verticalScrollBar()->value() == table->verticalScrollBar()->maximum() &&
                        view->viewModel().entryAt(last);
             }},
            {"search \"grocer\"", search(QStringLiteral("grocer")), registerShows},
            {"clear the search", search(QString()), registerShows},
            {"Back Up Now", [&] { state.createBackupNow(); }, toastSays("Backup saved")},
            {"vault check",
             [&] {
                 tools.emplace(state, *state.vault());
                 tools->runIntegrityCheck();
             },
             [&](QObject*) { return tools && !tools->isChecking() && tools->integrityReport().has_value(); }},
            {"import 50,000 OFX lines",
             [&] {
                 beforeImportKilobytes = statusKilobytes("VmRSS");
                 QString savings;
                 for (const auto& summary : state.accountSummaries())
                     if (summary.account.type == ledra::AccountType::savings && savings.isEmpty())
                         savings = summary.account.id;
                 // As the import sheet stages a file: read and staged on a worker.
                 ledra::ImportService* imports = &state.vault()->imports();
                 auto* done = new QFutureWatcher<void>(&app);
                 QObject::connect(done, &QFutureWatcher<void>::finished, &app, [&staged, done] {
                     staged = true;
                     done->deleteLater();
                 });
                 done->setFuture(QtConcurrent::run([imports, savings, statementPath] {
                     QFile file(statementPath);
                     if (!file.open(QIODevice::ReadOnly))
                         return;
                     const ledra::ParsedStatement parsed =
                         ledra::OFXParser::parse(file.readAll(), ledra::StatementFormat::ofx);
                     (void)imports->stageStatement(parsed, savings, QStringLiteral("Probe.ofx"));
                 }));
                 state.setSelection(SidebarDestination(SidebarDestination::Kind::statementsToRead));
             },
             [&](QObject* painted) {
                 auto* view = enclosing<quillfen::StatementReviewView>(painted);
                 return staged && view && view->viewModel().pendingCount() >= kImportLines && !view->cards().empty();
             }},
            {"Accept All",
             [&] {
                 if (auto* view = visibleScreen<quillfen::StatementReviewView>(window))
                     if (auto* accept = view->findChild<QAction*>(QStringLiteral("acceptAllAction")))
                         accept->trigger();
             },
             [&](QObject* painted) {
                 auto* view = enclosing<quillfen::StatementReviewView>(painted);
                 return view && !view->viewModel().isAcceptingAll() && view->cards().empty() &&
                        state.toastMessage() && state.toastMessage()->startsWith(QStringLiteral("Posted"));
             }},
        };

        // The floor under the register's steps, on the open register with its whole list: a paint of
        // the window with nothing changed, and a reset of the table's model to the same rows (its
        // columns fitted again as after every delivery) with that paint. Each timed to the end of
        // the paint; the steps are timed to its start.
        const auto measureFloor = [&] {
            auto* view = register_();
            auto* table = view ? view->findChild<QTableView*>(QStringLiteral("registerTable")) : nullptr;
            auto* model = table ? qobject_cast<quillfen::RegisterTableModel*>(table->model()) : nullptr;
            if (!model)
                return;
            std::vector<double> repaints;
            std::vector<double> resets;
            for (int i = 0; i < 7; ++i) {
                Clock::time_point start = Clock::now();
                window.repaint();
                repaints.push_back(millisecondsBetween(start, Clock::now()));
                start = Clock::now();
                model->reload();
                window.repaint();
                resets.push_back(millisecondsBetween(start, Clock::now()));
            }
            floorRepaint = ledra::bench::FloorReport::median(repaints);
            floorReset = ledra::bench::FloorReport::median(resets);
        };

        // All steps unless the parent asks for fewer.
        const int stepsAsked = qEnvironmentVariableIntValue("QUILLFEN_PROBE_STEPS");
        const std::size_t stepCount =
            stepsAsked > 0 ? std::min(steps.size(), static_cast<std::size_t>(stepsAsked)) : steps.size();
        const auto nanoseconds = [](Clock::time_point at) {
            return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
        };
        std::size_t next = 0;
        Clock::time_point requestedAt;
        bool started = false;
        watch.await([](QObject* painted) {
            auto* home = enclosing<quillfen::HomeOverviewView>(painted);
            return home && dashboardFilled(*home);
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            // A step that changes nothing on screen (the vault check of a screen not shown) is done
            // when its work says so.
            if (!watch.doneAt && watch.awaited && watch.awaited(nullptr))
                watch.doneAt = Clock::now();
            if (!watch.doneAt)
                return;
            // The user looks at the dashboard before the first step, as the window expects.
            if (!started && !window.hasPreparedAhead())
                return;
            // Between two steps the work of the last one ends, as it would while the user looks.
            if (state.isLaunchBackupRunning() || QThreadPool::globalInstance()->activeThreadCount() > 0)
                return;
            if (started) {
                figures.emplace_back(steps[next - 1].name, millisecondsBetween(requestedAt, *watch.doneAt),
                                     stalls.longestUntilNow());
                std::fprintf(stderr, "step done: %s requested_ns=%lld painted_ns=%lld\n", steps[next - 1].name,
                             nanoseconds(requestedAt), nanoseconds(*watch.doneAt));
            }
            started = true;
            // Once the register shows its whole list again, the floor under its steps.
            if (next == kRegisterSteps)
                measureFloor();
            if (next >= stepCount) {
                afterAcceptKilobytes = statusKilobytes("VmRSS");
                malloc_trim(0);
                trimmedKilobytes = statusKilobytes("VmRSS");
                finished = true;
                poll.stop();
                window.close();
                QCoreApplication::quit();
                return;
            }
            const Step& step = steps[next++];
            std::fprintf(stderr, "step: %s\n", step.name);
            watch.await(step.done);
            stalls.reset();
            requestedAt = Clock::now();
            step.request();
        });
        poll.start(5);
        // A step that never ends stops the run after ten minutes rather than never.
        QTimer::singleShot(600'000, &app, [&] { QCoreApplication::quit(); });
        QApplication::exec();
    }
    QThreadPool::globalInstance()->waitForDone();
    if (!finished) {
        std::printf("unfinished after=%zu\n", figures.size());
        return 0;
    }
    for (const auto& [name, milliseconds, stall] : figures)
        std::printf("step ms=%.1f stall_ms=%.1f name=%s\n", milliseconds, stall, name.c_str());
    if (floorRepaint >= 0)
        std::printf("floor repaint_ms=%.2f reset_ms=%.2f\n", floorRepaint, floorReset);
    std::printf("memory before_import_kb=%.0f after_accept_kb=%.0f trimmed_kb=%.0f\n", beforeImportKilobytes,
                afterAcceptKilobytes, trimmedKilobytes);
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
    const int lines = arguments.size() > 1 ? std::max(100, arguments[1].toInt())
                                           : ledra::bench::LargeVaultGenerator::kTransactionCount;
    const int runs = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 3;
    if (arguments.size() > 3)
        qputenv("QUILLFEN_PROBE_STEPS", QByteArray::number(std::max(1, arguments[3].toInt())));
    ledra::bench::LargeVaultGenerator generated({}, lines);
    const QString vaultPath = *generated.vault().fileURL();
    // The service's first screenful, as the register asks for it, for the target of the register steps.
    std::vector<double> firstScreenful;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        (void)generated.vault().ledger().fetchRegisterWindow(generated.largestAccountId(),
                                                             ledra::RegisterFilter({}, {}, {}, {}, {}, true),
                                                             quillfen::RegisterViewModel::kPageSize);
        firstScreenful.push_back(millisecondsBetween(start, Clock::now()));
    }
    generated.vault().checkpointForSingleFileSync();
    qputenv("QUILLFEN_PROBE_ACCOUNT", generated.largestAccountId().toUtf8());
    using ledra::bench::FloorReport;
    const double screenful = FloorReport::median(firstScreenful);
    std::printf("vault: %d lines, the largest register %d; its first screenful from the service %.1f ms\n", lines,
                generated.largestAccountLineCount(), screenful);
    std::fflush(stdout);

    QTemporaryDir settings;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> stalls;
    std::map<std::string, std::vector<double>> memory;
    std::map<std::string, std::vector<double>> floors;
    std::vector<double> loads;
    for (int run = 0; run < runs; ++run) {
        // Every run meets the vault as generated: what the last one imported and backed up goes.
        QFile::remove(vaultPath + QStringLiteral(".run"));
        QFile::copy(vaultPath, vaultPath + QStringLiteral(".run"));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        loads.push_back(loadAverage());
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), vaultPath + QStringLiteral(".run"),
                     settings.filePath(QStringLiteral("run%1.ini").arg(run))});
        if (!child.waitForFinished(900'000) || child.exitCode() != 0) {
            std::printf("run %d: the child did not finish\n", run + 1);
            continue;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("unfinished")) {
                std::printf("run %d: a step never ended (after %d)\n", run + 1, static_cast<int>(field(line, "after")));
            } else if (line.startsWith("step ")) {
                const std::string name = line.mid(line.indexOf("name=") + 5).toStdString();
                if (std::find(order.begin(), order.end(), name) == order.end())
                    order.push_back(name);
                times[name].push_back(field(line, "ms"));
                stalls[name].push_back(field(line, "stall_ms"));
                std::printf("run %d: %-26s %9.1f ms, longest stall %7.1f ms\n", run + 1, name.c_str(),
                            field(line, "ms"), field(line, "stall_ms"));
            } else if (line.startsWith("floor ")) {
                floors["repaint_ms"].push_back(field(line, "repaint_ms"));
                floors["reset_ms"].push_back(field(line, "reset_ms"));
            } else if (line.startsWith("memory ")) {
                for (const char* name : {"before_import_kb", "after_accept_kb", "trimmed_kb"})
                    memory[name].push_back(field(line, name) / 1024);
                std::printf("run %d: resident before the import %.1f MB, after Accept All %.1f MB, %.1f MB once "
                            "the allocator's free pages are handed back; load %.1f\n",
                            run + 1, memory["before_import_kb"].back(), memory["after_accept_kb"].back(),
                            memory["trimmed_kb"].back(), loads.back());
            }
        }
        std::fflush(stdout);
    }
    QFile::remove(vaultPath + QStringLiteral(".run"));
    if (memory.empty())
        return 1;
    for (const std::string& name : order)
        std::printf("%-26s median_ms=%.1f longest_stall_ms=%.1f target_stall_ms=%.0f runs=%zu\n", name.c_str(),
                    FloorReport::median(times[name]), *std::max_element(stalls[name].begin(), stalls[name].end()),
                    kStallTargetMilliseconds, times[name].size());
    std::printf("register target: twice the first screenful, %.1f ms\n", 2 * screenful);
    if (!floors["repaint_ms"].empty())
        std::printf("register floor at %dx%d, to the end of the paint: the window painted with nothing changed "
                    "%.1f ms; the table's model reset to the same rows and painted %.1f ms\n",
                    kWindowWidth, kWindowHeight, FloorReport::median(floors["repaint_ms"]),
                    FloorReport::median(floors["reset_ms"]));
    std::printf("resident memory: before_import_mb=%.1f after_accept_mb=%.1f (+%.1f, target +%.0f) trimmed_mb=%.1f "
                "load=%.1f\n",
                FloorReport::median(memory["before_import_kb"]), FloorReport::median(memory["after_accept_kb"]),
                FloorReport::median(memory["after_accept_kb"]) - FloorReport::median(memory["before_import_kb"]),
                kMemoryTargetMegabytes, FloorReport::median(memory["trimmed_kb"]), FloorReport::median(loads));
    return 0;
}
