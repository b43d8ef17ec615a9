#pragma once

// A test that needs a screen other than the one its process started with. The platform's screen
// is chosen as the application starts, so such a test runs again in a process of its own (this
// program, asked for that one test) started on the screen it names; run so, it checks:
//
//     TEST(Suite, Name) {
//         if (!onScreen(kLaptopAt150))
//             return;
//         ... the checks, on that screen
//     }

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace quillfen::testing {

// A screen as the platform is told of it: its pixels, and how many a point takes.
struct TestScreen {
    int widthPixels;
    int heightPixels;
    const char* pixelsPerPoint;
};
// A laptop's 1366 x 768 pixels shown at 150 %: 910.67 x 512 points, less than the least window.
inline constexpr TestScreen kLaptopAt150{1366, 768, "1.5"};
// A desktop screen that holds the least window and one of 1600 x 1000 with its frame, at 100 %.
inline constexpr TestScreen kDesktopScreen{1920, 1200, "1"};

// True in the process started on `screen`. Elsewhere it starts that process for the test now
// running, waits for it to end, passes on what it found, and returns false.
inline bool onScreen(const TestScreen& screen) {
    constexpr const char* kScreenVariable = "QUILLFEN_TEST_SCREEN";
    const QString named = QStringLiteral("%1x%2@%3")
                              .arg(screen.widthPixels)
                              .arg(screen.heightPixels)
                              .arg(QString::fromLatin1(screen.pixelsPerPoint));
    if (qEnvironmentVariable(kScreenVariable) == named)
        return true;
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.widthPixels)
                   .arg(screen.heightPixels)
                   .toUtf8());
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(screen.pixelsPerPoint));
    environment.insert(QString::fromLatin1(kScreenVariable), named);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    EXPECT_TRUE(child.waitForStarted());
    EXPECT_TRUE(child.waitForFinished(-1));
    const std::string output = child.readAll().toStdString();
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.find("[  PASSED  ] 1 test") != std::string::npos)
        << "on the screen " << named.toStdString() << ":\n"
        << output;
    return false;
}

} // namespace quillfen::testing
