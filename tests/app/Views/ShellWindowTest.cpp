/*
 * Shows the main window over a real AppState, once with a file that is no vault and once with a
 * good one. The path is stored in the preferences before the window is shown, since showing it is
 * what starts the application and opens the last vault. The result arrives through the event loop,
 * so the tests wait for it before looking at widgets.
 */
#include "Views/ShellWindow.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "Views/Help/AgreementSheet.h"
#include "Views/NoVaultView.h"
#include "Persistence/LedraVault.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quillfen::AgreementSheet;
using quillfen::AppPreferences;
using quillfen::AppState;
using quillfen::NoVaultView;
using quillfen::ShellWindow;

namespace {

// Runs the event loop in slices of up to 20 ms until the condition holds, for at most ten seconds.
// The condition is tested before the deadline, so one that already holds succeeds at once without
// handling events.
bool waitUntil(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ShellWindowTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    // Delayed work is dropped and an update check never finishes, so neither can disturb a test.
    // The state refers to the preferences and is therefore declared after them.
    AppState m_state{m_preferences, AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                                          [](int, auto) {}, std::nullopt}};
};

// A vault that cannot be opened: the alert says why, the agreement is still asked for, and the
// empty state offers the way out.
TEST_F(ShellWindowTest, FirstShowStartsTheApplicationAndABrokenVaultLeavesTheEmptyState) {
    const QString broken = m_dir.filePath(QStringLiteral("Broken.ledramac"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and has some size, so opening fails on its content and not on a missing
    // path.
    file.write(QByteArray(4096, 'x'));
    file.close();
    m_preferences.setLastVaultPath(broken);

    ShellWindow window(m_state, m_preferences);
    QSignalSpy quit(&m_state, &AppState::quitRequested);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.findChild<QMessageBox*>(QStringLiteral("noticeAlert")) != nullptr; }));

    auto* alert = window.findChild<QMessageBox*>(QStringLiteral("noticeAlert"));
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_TRUE(alert->text().startsWith(QStringLiteral("Unable to open vault: ")));
    auto* content = window.findChild<QStackedWidget*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(qobject_cast<NoVaultView*>(content->currentWidget()), window.findChild<NoVaultView*>());
    EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("openVaultButton")), nullptr);
    EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("newVaultButton")), nullptr);

    alert->button(QMessageBox::Ok)->click();
    // Dismissing the alert must also clear the message in the state.
    EXPECT_EQ(m_state.errorMessage(), std::nullopt);

    auto* agreement = window.findChild<AgreementSheet*>(QStringLiteral("agreementSheet"));
    ASSERT_NE(agreement, nullptr);
    EXPECT_TRUE(agreement->isVisible());
    agreement->findChild<QPushButton*>(QStringLiteral("declineButton"))->click();
    // Declining only emits the request to quit, once, so the spy can count it and the test program
    // keeps running.
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(m_state.showingAgreementSheet());
}

TEST_F(ShellWindowTest, TheWindowFollowsTheVaultAndTheToast) {
    // With the agreement already accepted, the window must not ask again.
    m_preferences.setAcceptedAgreementVersion(QStringLiteral("1.0"));
    const QString household = m_dir.filePath(QStringLiteral("Household.ledramac"));
    // Opening a new path creates the vault, and reset() closes it at once, so the window opens a
    // finished file that nobody else holds.
    ledra::LedraVault::open(household).reset();
    m_preferences.setLastVaultPath(household);
    m_preferences.setCheckForUpdatesOnLaunch(false);
    ShellWindow window(m_state, m_preferences);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return m_state.hasVault(); }));
    // The title joins the current screen with the vault's file name, without its extension.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Home \u2014 Household"));
    EXPECT_EQ(window.findChild<AgreementSheet*>(), nullptr);

    auto* toast = window.findChild<QLabel*>(QStringLiteral("toastLabel"));
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->isVisible());
    m_state.showToast(QStringLiteral("Backup saved: <b>x</b>"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->textFormat(), Qt::PlainText);
    // The tags must appear as typed, since a toast can carry names that contain such characters.
    EXPECT_EQ(toast->text(), QStringLiteral("Backup saved: <b>x</b>"));
}

} // namespace
