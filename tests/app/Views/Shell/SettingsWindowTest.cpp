/*
 * Drives a real settings window through its widgets and checks what reaches the preferences, the
 * app state and the vault. Widgets are looked up by object name, so renaming one in the window
 * breaks these tests at run time, not at compile time. Input goes in as clicks, key events or
 * hand-emitted signals, and results are read back from the preferences, the state or the widgets'
 * own text. Backups finish through the event loop, so that test has to wait for the toast.
 */
#include "Views/Shell/SettingsWindow.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "Persistence/LedraVault.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <QTest>

#include <gtest/gtest.h>

using quillfen::AppPreferences;
using quillfen::AppState;
using quillfen::SettingsWindow;

namespace {

// Each test gets a fresh fixture, so no preference, vault or count carries over from one test to
// the next.
class SettingsWindowTest : public testing::Test {
protected:
    // Searches the window's whole widget tree by type and object name. A miss records a failure
    // with the name, but EXPECT does not end the test, so null is still returned.
    template <class T> T* child(const char* name) {
        auto* found = m_window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Syncs first, then reads the file through a separate QSettings, so the answer is what was
    // stored and not a default held in memory.
    QStringList storedKeys() {
        m_preferences.sync();
        return QSettings(m_dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat).allKeys();
    }

    // Declaration order matters: the directory gives the preferences their path, and the state and
    // window are built on the members above them. Destruction runs in reverse, so the window goes
    // first.
    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    int m_userChecks = 0;
    // The first callback drops the work it is handed, so nothing scheduled through it ever runs.
    // The second only counts calls.
    AppState m_state{m_preferences,
                     AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                           [this](int, auto) { ++m_userChecks; }, std::nullopt, {}}};
    SettingsWindow m_window{m_state, m_preferences};
};

TEST_F(SettingsWindowTest, ShowingTheStoreWritesNothingAndEachControlWritesItsPreference) {
    m_window.show();
    // The spin box shows 10 although no key is stored, so the value is a default that showing the
    // window must not write.
    EXPECT_TRUE(storedKeys().isEmpty());
    EXPECT_EQ(child<QSpinBox>("maxBackupsSpin")->value(), 10);

    child<QCheckBox>("backupOnLaunchCheck")->click();
    child<QCheckBox>("checkAtLaunchCheck")->click();
    child<QSpinBox>("maxBackupsSpin")->setValue(4);
    auto* destination = child<QComboBox>("startupDestinationCombo");
    destination->setCurrentIndex(destination->findText(QStringLiteral("Tax Hub")));
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand.
    Q_EMIT destination->activated(destination->currentIndex());
    EXPECT_FALSE(m_preferences.backupOnLaunch());
    EXPECT_FALSE(m_preferences.checkForUpdatesOnLaunch());
    EXPECT_EQ(m_preferences.maxRollingBackups(), 4);
    EXPECT_EQ(m_preferences.startupDestination(), QStringLiteral("taxHub"));

    m_preferences.setSkippedVersion(QStringLiteral("1.3"));
    m_window.reload();
    EXPECT_EQ(child<QLabel>("skippedVersionLabel")->text(), QStringLiteral("1.3"));
    child<QPushButton>("clearSkippedVersionButton")->click();
    EXPECT_EQ(m_preferences.skippedVersion(), std::nullopt);
    EXPECT_FALSE(child<QPushButton>("clearSkippedVersionButton")->isEnabled());

    child<QPushButton>("checkForUpdatesButton")->click();
    EXPECT_EQ(m_userChecks, 1);
    EXPECT_TRUE(m_state.isShowing(quillfen::AppSheet::updateCheck));
    // The labels that show data (paths, versions) never interpret markup.
    for (const char* name : {"vaultPathLabel", "storageModeLabel", "cloudFolderLabel", "skippedVersionLabel"})
        EXPECT_EQ(child<QLabel>(name)->textFormat(), Qt::PlainText) << name;
}

TEST_F(SettingsWindowTest, TheVaultSectionFollowsTheOpenVault) {
    EXPECT_EQ(child<QLabel>("vaultPathLabel")->text(), QStringLiteral("No vault open"));
    EXPECT_FALSE(child<QPushButton>("backUpNowButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("restoreBackupButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("moveVaultButton")->isEnabled());

    const QString path = m_dir.filePath(QStringLiteral("Home.ledramac"));
    m_state.createVault(path);
    EXPECT_EQ(child<QLabel>("vaultPathLabel")->text(), path);
    EXPECT_EQ(child<QLabel>("storageModeLabel")->text(), QStringLiteral("Local Only (This Device)"));
    EXPECT_EQ(child<QPushButton>("moveVaultButton")->text(), QStringLiteral("Move to Cloud Drive"));
    ASSERT_TRUE(child<QPushButton>("backUpNowButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("restoreBackupButton")->isEnabled());
    child<QPushButton>("backUpNowButton")->click();
    // Checked before events are processed again: the button is disabled as soon as a backup starts
    // and comes back once the toast is there.
    EXPECT_FALSE(child<QPushButton>("backUpNowButton")->isEnabled());
    // ASSERT, because the toast is dereferenced below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_state.toastMessage().has_value(); }));
    EXPECT_TRUE(child<QPushButton>("backUpNowButton")->isEnabled());
    EXPECT_TRUE(m_state.toastMessage()->startsWith(QStringLiteral("Backup saved: Home-")));
}

TEST_F(SettingsWindowTest, TheHouseholdNameFieldRenamesTheHousehold) {
    QLineEdit* field = child<QLineEdit>("householdNameField");
    EXPECT_FALSE(field->isEnabled());
    auto vault = ledra::LedraVault::makeInMemory();
    // Saved before attaching, so the field can show "Lee" only by reading it from the vault.
    vault->wizards().saveDisplayName(QStringLiteral("Lee"));
    m_state.attachVault(std::move(vault));
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(field->text(), QStringLiteral("Lee"));

    field->setText(QStringLiteral("  Lee Family "));
    // setText does not emit editingFinished. The emitted signal commits the name, and "  Lee
    // Family " ends up as "Lee Family" in state, vault and field.
    Q_EMIT field->editingFinished();
    EXPECT_EQ(m_state.displayName(), QStringLiteral("Lee Family"));
    EXPECT_EQ(m_state.vault()->wizards().fetchHouseholdName(), QStringLiteral("Lee Family"));
    EXPECT_EQ(field->text(), QStringLiteral("Lee Family"));
}

// Escape and the Close button close the window as a settings window closes, and what was typed is
// kept, a name not yet left included: there is nothing to save or cancel.
TEST_F(SettingsWindowTest, EscapeAndCloseCloseTheWindowAndKeepWhatWasTyped) {
    m_state.attachVault(ledra::LedraVault::makeInMemory());
    struct Case {
        const char* how;
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Escape in the field", "Lee Family", [this] {
             QTest::keyClick(child<QLineEdit>("householdNameField"), Qt::Key_Escape);
         }},
        {"Escape on the tabs", "The Lees", [this] {
             // The key event goes to the tab widget itself, not to the name field that was typed
             // in.
             QTest::keyClick(m_window.findChild<QTabWidget*>(), Qt::Key_Escape);
         }},
        {"the Close button", "Lee & Park", [this] { child<QPushButton>("closeButton")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Compares pointers, not text, which works because c refers to the array's own elements.
        // The screenshot is taken in the first round only.
        if (c.name == cases[0].name) {
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
            QDir().mkpath(folder);
            EXPECT_TRUE(m_window.grab().save(folder + QStringLiteral("/settings-window.png")));
        }
        QLineEdit* field = child<QLineEdit>("householdNameField");
        field->setFocus();
        // Selecting all makes the typed name replace the previous round's. No Enter follows, so
        // closing has to commit it.
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(c.name));
        child<QSpinBox>("maxBackupsSpin")->setValue(7);
        c.close();
        EXPECT_FALSE(m_window.isVisible());
        EXPECT_EQ(m_state.displayName(), QString::fromUtf8(c.name));
        EXPECT_EQ(m_preferences.maxRollingBackups(), 7);
        // Without this reset, the next round's check for 7 would pass on the value left over from
        // this one.
        m_preferences.setMaxRollingBackups(10);
    }
}

} // namespace
