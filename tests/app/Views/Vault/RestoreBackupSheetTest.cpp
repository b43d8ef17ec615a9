#include "Views/Vault/RestoreBackupSheet.h"

#include "AppTestSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/VaultBackups.h"
#include "SheetScreenshotSupport.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Vault/VaultToolsSheet.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using quillfen::MainWindow;
using quillfen::RestoreBackupSheet;
using quillfen::testing::AppStateFixture;
using namespace ledra::literals;

namespace {

QStringList accountNamesShown(const quillfen::AppState& state) {
    QStringList names;
    for (const ledra::AccountSummary& summary : state.accountSummaries())
        names << summary.account.name;
    names.sort();
    return names;
}

QStringList accountNamesIn(const QString& file) {
    ledra::Connection connection = ledra::Connection::open(file, ledra::Connection::Mode::ReadOnly);
    QStringList names;
    for (const ledra::SqlRow& row : connection.fetchAll("SELECT name FROM accounts ORDER BY name"))
        names << row.text(u"name").value_or(QString());
    return names;
}

// A file vault with one backup, and a row written after it that is still only in the log.
class RestoreBackupSheetTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_vaultPath = m_dir.filePath(QStringLiteral("Home.ledramac"));
        {
            auto vault = ledra::LedraVault::open(m_vaultPath);
            vault->dbWriter().write([](ledra::Connection& connection) { connection.exec("DELETE FROM rss_feeds"); });
            vault->wizards().markOnboardingCompleted(QStringLiteral("Home"));
        }
        // Started as the application starts, on this vault, without the launch's own work.
        quillfen::AppPreferences& preferences = m_fixture.preferences();
        preferences.setLastVaultPath(m_vaultPath);
        preferences.setAcceptedAgreementVersion(QString::fromLatin1(quillfen::AppState::kAgreementVersion));
        preferences.setBackupOnLaunch(false);
        preferences.setRefreshQuotesOnLaunch(false);
        preferences.setCheckForUpdatesOnLaunch(false);
        state().bootstrapIfNeeded();
        ASSERT_EQ(state().vaultPath(), m_vaultPath);
        m_fixture.addAccount(QStringLiteral("Kept"), ledra::AccountType::checking, 100_dollars);
        m_backup = m_fixture.vault().createRollingBackup(10);
        m_fixture.addAccount(QStringLiteral("Only in the log"), ledra::AccountType::savings, 5_dollars);
        ASSERT_GT(QFileInfo(m_vaultPath + QStringLiteral("-wal")).size(), 0);
        ASSERT_TRUE(m_fixture.waitForAccounts(2));
    }

    quillfen::AppState& state() { return m_fixture.state(); }
    [[nodiscard]] QStringList backupNames() const {
        QStringList names;
        for (const auto& backup : ledra::VaultBackups::list(ledra::VaultBackups::defaultFolder(m_vaultPath),
                                                            QStringLiteral("Home")))
            names << backup.fileName;
        return names;
    }
    RestoreBackupSheet* openFromTheMenu() {
        auto* action = m_window.findChild<QAction*>(QStringLiteral("restoreBackupAction"));
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        auto* sheet = quillfen::testing::visibleSheet<RestoreBackupSheet>(m_window);
        EXPECT_NE(sheet, nullptr);
        if (sheet)
            sheet->setConfirmHandler([this](QWidget*, const quillfen::ConfirmationRequest& request) {
                m_asked.push_back(request);
                return true;
            });
        return sheet;
    }

    QTemporaryDir m_dir;
    AppStateFixture m_fixture{false};
    MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
    QString m_vaultPath;
    QString m_backup;
    std::vector<quillfen::ConfirmationRequest> m_asked;
};

// Restored from the menu: the list offers the backup, newest first; the vault as it was (its
// row still in the log included) is backed up first, the backup replaces the vault without the
// old log being replayed into it, and the restored vault is open and shown.
TEST_F(RestoreBackupSheetTest, RestoresTheChosenBackupAfterBackingUpTheVaultAsItWas) {
    RestoreBackupSheet* sheet = openFromTheMenu();
    ASSERT_NE(sheet, nullptr);
    auto* list = sheet->findChild<QTreeWidget*>(QStringLiteral("backupList"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QFileInfo(m_backup).fileName());
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    quillfen::sheetshots::expectWholeAt1600AndUncutAtLeast(*sheet, QStringLiteral("restore-backup-sheet"));

    sheet->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].confirmLabel, QStringLiteral("Restore"));
    EXPECT_TRUE(m_asked[0].message.contains(QFileInfo(m_backup).fileName()));
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return state().toastMessage().has_value(); }))
        << state().errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(state().errorMessage(), std::nullopt);

    const QStringList backups = backupNames();
    ASSERT_EQ(backups.size(), 2);
    EXPECT_EQ(backups.last(), QFileInfo(m_backup).fileName());
    EXPECT_EQ(*state().toastMessage(), QStringLiteral("Vault restored from %1. The vault as it was is in %2.")
                                           .arg(QFileInfo(m_backup).fileName(), backups.first()));
    EXPECT_EQ(accountNamesIn(QDir(ledra::VaultBackups::defaultFolder(m_vaultPath)).filePath(backups.first())),
              (QStringList{QStringLiteral("Kept"), QStringLiteral("Only in the log")}));

    EXPECT_EQ(state().vaultPath(), m_vaultPath);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    EXPECT_EQ(accountNamesShown(state()), QStringList{QStringLiteral("Kept")});
    EXPECT_EQ(quillfen::testing::visibleSheet<RestoreBackupSheet>(m_window), nullptr);
}

// The list says when each backup was taken as every date is shown: the locale's short date with
// the whole year, then the time.
TEST_F(RestoreBackupSheetTest, TheListShowsWhenEachBackupWasTakenWithTheWholeYear) {
    const QString older = QDir(ledra::VaultBackups::defaultFolder(m_vaultPath))
                              .filePath(QStringLiteral("Home-20260105-090507-000.ledrabackup"));
    ASSERT_TRUE(QFile::copy(m_backup, older));
    RestoreBackupSheet* sheet = openFromTheMenu();
    ASSERT_NE(sheet, nullptr);
    auto* list = sheet->findChild<QTreeWidget*>(QStringLiteral("backupList"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("Home-20260105-090507-000.ledrabackup"));
    EXPECT_TRUE(list->topLevelItem(1)->text(0).startsWith(QStringLiteral("1/5/2026 9:05")))
        << list->topLevelItem(1)->text(0).toStdString();
}

// Vault Health's Create Backup Now ends in the toast Back Up Vault Now (Ctrl+Shift+B) shows, and
// it shows over the sheet, which would hide the window's.
TEST_F(RestoreBackupSheetTest, VaultHealthsBackupSaysSoOverTheSheetAsTheMenuCommandDoes) {
    const auto backUpFromTheMenu = [&] {
        m_window.findChild<QAction*>(QStringLiteral("backUpVaultAction"))->trigger();
        EXPECT_TRUE(AppStateFixture::waitFor([&] { return state().toastMessage().has_value(); }));
        return state().toastMessage().value_or(QString());
    };
    const QString fromTheMenu = backUpFromTheMenu();
    EXPECT_TRUE(fromTheMenu.startsWith(QStringLiteral("Backup saved: Home-"))) << fromTheMenu.toStdString();
    state().clearToast();

    m_window.findChild<QAction*>(QStringLiteral("vaultToolsAction"))->trigger();
    auto* sheet = quillfen::testing::visibleSheet<quillfen::VaultToolsSheet>(m_window);
    ASSERT_NE(sheet, nullptr);
    const QStringList before = backupNames();
    sheet->findChild<QPushButton*>(QStringLiteral("createBackupButton"))->click();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return state().toastMessage().has_value(); }))
        << state().errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(state().errorMessage(), std::nullopt);
    const QStringList after = backupNames();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(*state().toastMessage(), QStringLiteral("Backup saved: ") + after.first());
    auto* overSheet = sheet->findChild<QWidget*>(QStringLiteral("sheetToast"));
    ASSERT_NE(overSheet, nullptr);
    EXPECT_TRUE(overSheet->isVisible());
    EXPECT_EQ(overSheet->findChild<QLabel*>(QStringLiteral("toastLabel"))->text(), *state().toastMessage());
    EXPECT_TRUE(sheet->isVisible());
    // It stands clear of the sheet's buttons, its "Done" among them.
    for (const QPushButton* button : sheet->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(sheet) && !overSheet->isAncestorOf(button)) {
            EXPECT_FALSE(overSheet->geometry().intersects(QRect(button->mapTo(sheet, QPoint(0, 0)), button->size())))
                << button->text().toStdString();
        }
    }
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(sheet->grab().save(artifacts.filePath(QStringLiteral("vault-health-backup-toast.png"))));
    state().clearToast();
    EXPECT_FALSE(overSheet->isVisible());
}

// A file that is no vault is refused with the restore's sentence; the vault stays open as it was,
// and nothing is backed up for a restore that never starts.
TEST_F(RestoreBackupSheetTest, AnUnreadableFileIsRefusedAndTheOpenVaultIsUntouched) {
    const QString garbage = m_dir.filePath(QStringLiteral("Not a backup.ledrabackup"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    RestoreBackupSheet* sheet = openFromTheMenu();
    ASSERT_NE(sheet, nullptr);
    sheet->setFileChooser([&](QWidget*) { return std::optional<QString>(garbage); });
    sheet->findChild<QPushButton*>(QStringLiteral("chooseBackupFileButton"))->click();
    auto* list = sheet->findChild<QTreeWidget*>(QStringLiteral("backupList"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Not a backup.ledrabackup"));

    const ledra::LedraVault* before = state().vault();
    sheet->restoreSelected();
    EXPECT_TRUE(state().isRestoring());
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !state().isRestoring(); }));
    EXPECT_EQ(state().errorMessage(), QStringLiteral("The chosen file is not a Quillfen vault backup."));
    EXPECT_EQ(state().toastMessage(), std::nullopt);
    EXPECT_EQ(state().vault(), before);
    EXPECT_EQ(accountNamesShown(state()), (QStringList{QStringLiteral("Kept"), QStringLiteral("Only in the log")}));
    EXPECT_EQ(backupNames(), QStringList{QFileInfo(m_backup).fileName()});
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot).filter(
                  QStringLiteral(".Home")),
              QStringList{});
    EXPECT_EQ(quillfen::testing::visibleSheet<RestoreBackupSheet>(m_window), sheet);
}

// Another program in the middle of using the vault as the backup would go in place: the file is
// not replaced under it. The restore is refused with its sentence, the vault is opened here again
// as it was, and nothing claims a restore.
TEST_F(RestoreBackupSheetTest, AVaultInUseByAnotherProgramIsNotReplacedAndIsOpenedAgainAsItWas) {
    ledra::Connection other = ledra::Connection::open(m_vaultPath, ledra::Connection::Mode::ReadWrite);
    other.exec("BEGIN");
    (void)other.fetchAll("SELECT name FROM accounts");

    RestoreBackupSheet* sheet = openFromTheMenu();
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
    ASSERT_EQ(m_asked.size(), 1u);
    // The other program is waited for a while before the restore gives up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().errorMessage() || state().toastMessage(); }, 60000));
    EXPECT_EQ(state().errorMessage(),
              QStringLiteral("The vault is open in another program. Close it there and restore the backup again."));
    EXPECT_EQ(state().toastMessage(), std::nullopt);
    EXPECT_EQ(state().vaultPath(), m_vaultPath);
    EXPECT_FALSE(state().isVaultReadOnly());
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    EXPECT_EQ(accountNamesShown(state()), (QStringList{QStringLiteral("Kept"), QStringLiteral("Only in the log")}));
    other.exec("COMMIT");
}

} // namespace
