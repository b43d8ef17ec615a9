#include "Models/Values/LocaleFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkProxyFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QFontInfo>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

namespace {

// No test reaches the internet: every address but the loopback goes to a proxy port where nothing
// listens, so a screen that fetches the seeded news feeds, say, fails at once instead of going out.
class LoopbackOnlyProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        const QString host = query.peerHostName();
        if (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9)};
    }
};

#ifdef QT_WIDGETS_LIB
// A fonts file that lets through no face this machine has (Noto Sans not installed, for the runs
// in it) leaves the screens nothing to draw in: their tests would measure text of no width. The
// run skips then rather than report what it cannot measure.
class FacesInstalled : public testing::Environment {
public:
    void SetUp() override {
        if (QFontInfo(QApplication::font()).family().isEmpty())
            GTEST_SKIP() << "none of the faces the fonts file " << qgetenv("FONTCONFIG_FILE").constData()
                         << " lets through is installed";
    }
};
#endif

} // namespace

// Every test process gets a private runtime and settings area so no test touches the user's own
// preferences or vaults, and observations can deliver through a real event loop.
int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("HOME", home.filePath(QStringLiteral("home")).toUtf8());
    QDir().mkpath(home.filePath(QStringLiteral("home")));
    // The texts the tests expect are US English, which the C locale stands for, so every test process
    // runs in it whatever the machine's locale; a test of another locale sets that itself. Qt reads
    // LANGUAGE as well when LC_ALL names anything but a plain "C".
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    // The fonts the screens are measured in are those the set-up installs, whatever else the machine
    // has (ctest sets this; a run by hand gets the same unless it names another file).
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", LEDRA_TEST_FONTCONFIG_FILE);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackOnlyProxyFactory);
    // As the application does: date and number fields speak the same locale as the texts.
    ledra::LocaleFormat::applyUserLocaleToQt();
    testing::InitGoogleTest(&argc, argv);
#ifdef QT_WIDGETS_LIB
    testing::AddGlobalTestEnvironment(new FacesInstalled);
#endif
    return RUN_ALL_TESTS();
}
