// Time from start to a filled, painted home dashboard on the large benchmark vault, with the
// default settings of a returning user (agreement accepted; the update check off, as this machine
// has no network). The probe builds the state and the main window as main() does, quits on the first
// paint of a dashboard that shows the accounts and the recent lines, and prints the time. The launch
// backup is on, as by default.
//
//   quillfen_startup_probe [vault-file] [runs]
//
// Without a vault file the benchmark vault is generated first (not timed). Each run opens the vault
// afresh; the median is printed with the target of 200 ms.

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Shell/HomeOverviewView.h"
#include "Views/Shell/MainWindow.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Quits the event loop on the first paint of a home dashboard whose figures have arrived.
class FilledDashboardWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The dashboard itself may be covered by its scrolling area: any paint inside it counts.
        if (event->type() == QEvent::Paint && !m_seen) {
            for (QObject* object = watched; object; object = object->parent()) {
                auto* home = qobject_cast<quillfen::HomeOverviewView*>(object);
                if (!home)
                    continue;
                const quillfen::HomeDashboardViewModel* model = home->viewModel();
                if (model && !model->balanceMetrics().empty() && !model->recentActivity().empty()) {
                    m_seen = true;
                    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                }
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

double startOnce(const QString& vaultPath, const QString& settingsPath) {
    const auto start = std::chrono::steady_clock::now();
    {
        quillfen::AppPreferences preferences(settingsPath);
        preferences.setLastVaultPath(vaultPath);
        preferences.setAcceptedAgreementVersion(QString::fromLatin1(quillfen::AppState::kAgreementVersion));
        preferences.setCheckForUpdatesOnLaunch(false);
        quillfen::AppState state(preferences);
        quillfen::MainWindow window(state, preferences);
        window.show();
        // A dashboard that never fills ends the run after ten seconds rather than never.
        QTimer::singleShot(10'000, qApp, &QCoreApplication::quit);
        QApplication::exec();
        const auto painted = std::chrono::steady_clock::now();
        // The launch backup may still be copying; the window closes after the measurement.
        return std::chrono::duration<double, std::milli>(painted - start).count();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen Startup Probe"));
    const QStringList arguments = QCoreApplication::arguments();
    std::unique_ptr<ledra::bench::LargeVaultGenerator> generated;
    QString vaultPath = arguments.size() > 1 ? arguments[1] : QString();
    if (vaultPath.isEmpty()) {
        generated = std::make_unique<ledra::bench::LargeVaultGenerator>();
        vaultPath = *generated->vault().fileURL();
        generated->vault().checkpointForSingleFileSync();
    }
    const int runs = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 5;

    QTemporaryDir settings;
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        FilledDashboardWatch fresh;
        app.installEventFilter(&fresh);
        samples.push_back(startOnce(vaultPath, settings.filePath(QStringLiteral("run%1.ini").arg(run))));
        app.removeEventFilter(&fresh);
        std::printf("run %d: %.1f ms\n", run + 1, samples.back());
    }
    std::printf("start to filled dashboard: median_ms=%.1f target_ms=200 runs=%d\n",
                ledra::bench::FloorReport::median(samples), runs);
    return 0;
}
