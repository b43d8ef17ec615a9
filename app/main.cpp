#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/UnreadableRowsNotice.h"
#include "Models/Values/LocaleFormat.h"
#include "Views/Shell/MainWindow.h"

#include <QApplication>

#ifndef QUILLFEN_VERSION
#define QUILLFEN_VERSION ""
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen"));
    QApplication::setOrganizationName(QStringLiteral("DezaduzuVizEV"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLFEN_VERSION));
    ledra::LocaleFormat::applyUserLocaleToQt();

    quillfen::AppPreferences preferences;
    quillfen::AppState state(preferences);
    // Queued, so a dialog that asked for it has finished closing first.
    QObject::connect(&state, &quillfen::AppState::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    // Before the event loop returns: the network jobs and the launch backup are stopped (the pool's
    // wait at exit is then short), and the vault file alone must be complete whenever another
    // program may copy or sync it.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &state, &quillfen::AppState::prepareToQuit);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &state, [&state](Qt::ApplicationState appState) {
        if (appState == Qt::ApplicationInactive)
            state.checkpointVault();
        else if (appState == Qt::ApplicationActive)
            state.handleApplicationActivated();
    });

    // Before the window: its first show opens the vault.
    quillfen::UnreadableRowsNotice unreadableRows(state);
    quillfen::MainWindow window(state, preferences);
    window.show();
    return QApplication::exec();
}
