/*
 * Starts the Qt application, sets its names, shows an empty main window of fixed minimum size and
 * runs the event loop.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen"));
    QApplication::setOrganizationName(QStringLiteral("DezaduzuVizEV"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillfen"));
    window.resize(1260, 820);
    window.setMinimumSize(1020, 680);
    window.show();
    return QApplication::exec();
}
