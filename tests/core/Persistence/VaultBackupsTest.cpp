/*
 * Tests how a vault is copied into a timestamped backup file, how older backups are pruned and how
 * a backup is put back in place of a vault. The backup tests start from an open vault with three
 * accounts and check the names in the backup folder and the accounts inside the copy. The restore
 * tests build on the same fixture, close the source vault and use a second vault as the target.
 * Failures matter as much as successes: after each refusal the folder listing, and for the vault
 * its bytes or its accounts, must show that nothing was lost or left over.
 */
#include "Persistence/VaultBackups.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"
#include "Persistence/VaultMigrations.h"
#include "VaultTestSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stop_token>

#include <csignal>
#include <functional>

#include <sys/resource.h>

using ledra::Connection;
using ledra::DatabaseError;
using ledra::LedraError;
using ledra::LedraVault;
namespace VaultBackups = ledra::VaultBackups;
using namespace ledra::testing;

namespace {

// Pads the day to two digits, so day 4 gives PersonalZozozirs-20200104-120000-000.ledrabackup. The
// dates lie in 2020, so these names sort below that of a backup made now.
QString earlierBackup(int day) {
    return QStringLiteral("PersonalZozozirs-202001%1-120000-000.ledrabackup").arg(day, 2, 10, QLatin1Char('0'));
}

TEST(BackupNames, CarryTheLocalTimeToTheMillisecondAndMatchOnlyThisVault) {
    // Each part has a fixed width, such as 3 for March becoming 03 and 42 milliseconds becoming
    // 042, so sorting names as text also sorts them by time.
    EXPECT_EQ(VaultBackups::fileName("PersonalZozozirs", QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9, 42))),
              "PersonalZozozirs-20240307-140509-042.ledrabackup");
    EXPECT_EQ(VaultBackups::fileName("Budget", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))),
              "Budget-20241231-235959-999.ledrabackup");

    struct Case {
        const char* name;
        bool isBackup;
    };
    // Every rejected name differs from the first in one respect, among them a longer stem, a
    // second timestamp, missing milliseconds, a trailing suffix, the case of the extension and a
    // letter in place of a digit.
    for (const Case& c : {Case{"PersonalZozozirs-20240307-140509-042.ledrabackup", true},
                          Case{"PersonalZozozirs-Old-20240307-140509-042.ledrabackup", false},
                          Case{"PersonalZozozirs-20240307-140509-042-20240308-000000-000.ledrabackup", false},
                          Case{"PersonalZozozirs-20240307-140509.ledrabackup", false},
                          Case{"PersonalZozozirs-20240307-140509-042.ledrabackup.XyZ123", false},
                          Case{"PersonalZozozirs-20240307-140509-042.LEDRABACKUP", false},
                          Case{"PersonalZozozirs-2024o307-140509-042.ledrabackup", false},
                          Case{"Other-20240307-140509-042.ledrabackup", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VaultBackups::isBackupName(c.name, "PersonalZozozirs"), c.isBackup);
    }
    // The stem is matched as text, not as a pattern.
    EXPECT_FALSE(VaultBackups::isBackupName("AxB-20240307-140509-042.ledrabackup", "A.B"));
    EXPECT_TRUE(VaultBackups::isBackupName("A.B-20240307-140509-042.ledrabackup", "A.B"));
}

class VaultBackupsTest : public ::testing::Test {
protected:
    // Reopens nothing between tests: each gets its own directory and a vault holding "A account 0"
    // to "A account 2".
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_vault = LedraVault::open(vaultPath());
        addAccounts(m_vault->dbWriter(), "A", 3);
    }
    [[nodiscard]] QString path(const QString& relative) const { return m_dir.filePath(relative); }
    [[nodiscard]] QString vaultPath() const { return path("PersonalZozozirs.ledramac"); }
    [[nodiscard]] QString backups() const { return path("Backups"); }

    QTemporaryDir m_dir;
    // Declared after the directory so that the vault is closed before its folder is deleted.
    std::unique_ptr<LedraVault> m_vault;
};

TEST_F(VaultBackupsTest, ABackupIsACompleteVaultInTheBackupsFolderBesideIt) {
    // One millisecond of slack keeps the lower bound from failing on a timestamp taken in the same
    // instant.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    const QString backup = m_vault->createRollingBackup(10);

    EXPECT_EQ(QFileInfo(backup).absolutePath(), backups());
    const QString name = QFileInfo(backup).fileName();
    EXPECT_TRUE(VaultBackups::isBackupName(name, "PersonalZozozirs")) << name.toStdString();
    // The stem has 16 characters and a hyphen follows, so the timestamp starts at index 17;
    // yyyyMMdd-HHmmss-zzz is 8 + 1 + 6 + 1 + 3 = 19 characters long.
    const QDateTime stamp = QDateTime::fromString(name.mid(17, 19), "yyyyMMdd-HHmmss-zzz");
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentDateTime());
    EXPECT_EQ(folderEntries(backups()), std::vector<std::string>{name.toStdString()}); // nothing else left behind
    EXPECT_EQ(accountNamesInFile(backup), accountNames(m_vault->dbWriter()));
}

TEST_F(VaultBackupsTest, ABackupIncludesWhatIsStillInTheLog) {
    addAccounts(m_vault->dbWriter(), "B", 2);
    // A precondition for the test: with an empty write-ahead log, the copy would prove nothing
    // about changes that are still waiting there.
    ASSERT_GT(QFileInfo(vaultPath() + "-wal").size(), 0);
    // The folder and its parent do not exist yet, so the backup has to create both. The copy must
    // then hold the 3 accounts from SetUp and the 2 just added.
    const QString backup = m_vault->createRollingBackup(1, path("elsewhere/deeper"));
    EXPECT_EQ(QFileInfo(backup).absolutePath(), path("elsewhere/deeper"));
    EXPECT_EQ(accountNamesInFile(backup).size(), 5u);
}

TEST_F(VaultBackupsTest, PruningKeepsTheNewestOfThisVaultOnlyAndNeverTheOthers) {
    // Names that resemble a backup of this vault but are not one. They must survive and must not
    // use up places among the copies to keep.
    const std::vector<std::string> bystanders = {
        ".PersonalZozozirs-20200101-120000-000.ledrabackup", // hidden
        "Other-20200101-120000-000.ledrabackup", "PersonalZozozirs-20200101-120000-000.txt",
        "PersonalZozozirs-Old-20200101-120000-000.ledrabackup", // another vault's backup
    };
    for (const std::string& name : bystanders)
        writeFile(QDir(backups()).filePath(QString::fromStdString(name)), "x");
    for (int day = 1; day <= 5; ++day)
        writeFile(QDir(backups()).filePath(earlierBackup(day)), "x");

    // Five earlier backups and the new one make six. Keeping three leaves the new one and those of
    // days 5 and 4, so days 1 to 3 are deleted.
    const QString backup = m_vault->createRollingBackup(3);

    std::vector<std::string> expected = bystanders;
    expected.push_back(earlierBackup(4).toStdString());
    expected.push_back(earlierBackup(5).toStdString());
    expected.push_back(QFileInfo(backup).fileName().toStdString());
    // The bystanders were listed in no particular order, while the folder listing is compared as a
    // sorted list.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(backups()), expected);
}

TEST_F(VaultBackupsTest, ACountBelowOneDeletesNothing) {
    for (int day = 1; day <= 4; ++day)
        writeFile(QDir(backups()).filePath(earlierBackup(day)), "x");
    for (const int count : {0, -1}) {
        SCOPED_TRACE(count);
        (void)m_vault->createRollingBackup(count);
    }
    // The four prepared files plus one new backup for each of the two counts; nothing was pruned.
    EXPECT_EQ(folderEntries(backups()).size(), 6u);
}

// In the hour that repeats when clocks go back, the new backup's name can sort below older ones.
TEST_F(VaultBackupsTest, TheBackupJustWrittenIsNeverThePrunedOne) {
    for (const char* later :
         {"PersonalZozozirs-20991231-235959-998.ledrabackup", "PersonalZozozirs-20991231-235959-999.ledrabackup"})
        writeFile(QDir(backups()).filePath(later), "x");
    // Both existing names sort above the new one, so choosing the two highest names would delete
    // the copy just made. It is kept regardless, and the remaining place goes to the name ending
    // in 999.
    const QString backup = m_vault->createRollingBackup(2);
    EXPECT_EQ(folderEntries(backups()), (std::vector<std::string>{QFileInfo(backup).fileName().toStdString(),
                                                                  "PersonalZozozirs-20991231-235959-999.ledrabackup"}));
}

TEST_F(VaultBackupsTest, TwoBackupsInTheSameMillisecondShareOneName) {
    const QDateTime instant(QDate(2024, 3, 7), QTime(14, 5, 9, 42));
    // Calls create directly because it accepts the time as an argument, which lets both backups
    // fall on the same instant.
    const QString first = VaultBackups::create(m_vault->dbWriter(), vaultPath(), 10, std::nullopt, instant);
    addAccounts(m_vault->dbWriter(), "B", 1);
    const QString second = VaultBackups::create(m_vault->dbWriter(), vaultPath(), 10, std::nullopt, instant);
    EXPECT_EQ(second, first);
    EXPECT_EQ(folderEntries(backups()), std::vector<std::string>{"PersonalZozozirs-20240307-140509-042.ledrabackup"});
    // Three accounts plus the one added between the calls: the second backup replaced the content
    // of the first.
    EXPECT_EQ(accountNamesInFile(second).size(), 4u);
}

// Stands in for a full disk: files of this process cannot grow past `bytes` while it lives.
class FileSizeLimit {
public:
    // Acts on the whole process, so writes by the vault itself are limited too while the object
    // lives. It therefore belongs in a narrow scope.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Set before the limit is lowered, because the default action of SIGXFSZ ends the process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
        rlimit limit = m_previous;
        // Lowers just the soft limit. The hard limit stays, so the destructor can raise the soft
        // one again without special privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        // The reverse of the constructor: the limit goes back first, so that the signal's old
        // action is not active while the low limit still applies.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// A backup that fails part-way leaves no file under a backup's name: it would otherwise count as one
// of the kept copies and push a good one out.
TEST_F(VaultBackupsTest, AFailedBackupLeavesNothingThatCountsAsABackup) {
    for (int day = 1; day <= 2; ++day)
        writeFile(QDir(backups()).filePath(earlierBackup(day)), "x");
    {
        // The copy needs more than 16 KiB, so writing it breaks off part-way. The scope ends
        // before the folder is checked and before the next backup.
        const FileSizeLimit diskFull(16 * 1024);
        EXPECT_THROW((void)m_vault->createRollingBackup(2), DatabaseError);
    }
    // Both earlier backups are still there, so a failed attempt prunes nothing either.
    EXPECT_EQ(folderEntries(backups()),
              (std::vector<std::string>{earlierBackup(1).toStdString(), earlierBackup(2).toStdString()}));

    // The same call succeeds once the limit is lifted, and now it does prune: the new backup and
    // that of day 2 fill the two places.
    const QString backup = m_vault->createRollingBackup(2);
    EXPECT_EQ(folderEntries(backups()),
              (std::vector<std::string>{earlierBackup(2).toStdString(), QFileInfo(backup).fileName().toStdString()}));
}

TEST_F(VaultBackupsTest, AStoppedBackupSaysSoAndLeavesNothingBehind) {
    writeFile(QDir(backups()).filePath(earlierBackup(1)), "x");
    std::stop_source stop;
    // Requested before the backup starts, so the outcome does not depend on how fast the copy is
    // made.
    stop.request_stop();
    try {
        (void)m_vault->createRollingBackup(1, std::nullopt, stop.get_token());
        ADD_FAILURE() << "a stopped backup was finished";
    } catch (const LedraError& e) {
        EXPECT_EQ(e.message(), "Vault backup failed: The backup was stopped before it was finished.");
    }
    // Neither the unfinished copy nor a pruning of the earlier backup.
    EXPECT_EQ(folderEntries(backups()), std::vector<std::string>{earlierBackup(1).toStdString()});
}

TEST(InMemoryVaultBackup, FailsWithItsSentenceAndWritesNothing) {
    QTemporaryDir dir;
    auto vault = LedraVault::makeInMemory();
    try {
        (void)vault->createRollingBackup(3, dir.filePath("Backups"));
        ADD_FAILURE() << "an in-memory vault was backed up";
    } catch (const LedraError& e) {
        EXPECT_EQ(e, LedraError::vaultBackupFailed("In-memory vaults cannot be backed up to disk."));
        EXPECT_EQ(e.message(), "Vault backup failed: In-memory vaults cannot be backed up to disk.");
    }
    // The listing is of the parent directory, so it also shows that the Backups folder was not
    // created.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{});
}

// Adds a finished backup of the three "A" accounts and a separate target vault with a single "T"
// account, so the names alone tell whether a restore took place.
class RestoreTest : public VaultBackupsTest {
protected:
    void SetUp() override {
        VaultBackupsTest::SetUp();
        m_backup = m_vault->createRollingBackup(10);
        // Closes the source vault; from here on its content is reached through the backup.
        m_vault.reset();
        // A local variable, so the target is closed again when SetUp ends and the tests start with
        // its log folded into the file.
        auto target = LedraVault::open(targetPath());
        addAccounts(target->dbWriter(), "T", 1);
    }
    [[nodiscard]] QString targetPath() const { return path("Restored/Target.ledramac"); }

    QString m_backup;
};

TEST_F(RestoreTest, ReplacesTheVaultFileAndItsStaleLogsWithTheBackup) {
    // The log of the vault that was there, as a crash leaves it, must not be replayed into the
    // restored file.
    QByteArray staleLog;
    {
        auto target = LedraVault::open(targetPath());
        addAccounts(target->dbWriter(), "Z", 40);
        // Read while the vault is open, because SQLite folds the log into the file and removes it
        // when the last connection closes. Forty accounts give it real content to replay.
        staleLog = fileBytes(targetPath() + "-wal");
    }
    ASSERT_GT(staleLog.size(), 0);
    // Puts the saved log back beside the closed vault. If it survived the restore, SQLite could
    // apply pages of the old vault to the new file.
    writeFile(targetPath() + "-wal", staleLog);
    writeFile(targetPath() + "-shm", QByteArray(32768, '\0'));

    auto restored = LedraVault::restoreBackup(m_backup, targetPath());
    EXPECT_EQ(restored->fileURL(), std::optional<QString>(targetPath()));
    // Neither the "T" account nor the forty "Z" accounts may appear.
    EXPECT_EQ(accountNames(restored->dbWriter()),
              (std::vector<std::string>{"A account 0", "A account 1", "A account 2"}));
    // The restored vault has logs of its own while it is open; closing it removes them, so that
    // the listing shows just what the restore left.
    restored.reset();
    EXPECT_EQ(folderEntries(path("Restored")), std::vector<std::string>{"Target.ledramac"});
    // Restoring reads the backup and leaves it in its folder.
    EXPECT_EQ(folderEntries(backups()), std::vector<std::string>{QFileInfo(m_backup).fileName().toStdString()});
}

TEST_F(RestoreTest, RestoresIntoAFolderThatDoesNotExistYet) {
    auto restored = LedraVault::restoreBackup(m_backup, path("New/Place/Vault.ledramac"));
    EXPECT_EQ(accountNames(restored->dbWriter()).size(), 3u);
}

// A restore that cannot be done leaves the vault that was there exactly as it was.
TEST_F(RestoreTest, RefusesAnythingButAnIntactKnownVaultAndKeepsTheOldOne) {
    // Works on a copy, so the shared backup stays intact for the other cases. The connection
    // closes when the lambda returns, before the restore reads the file.
    const auto newerBackup = [&] {
        const QString p = path("newer.ledrabackup");
        QFile::copy(m_backup, p);
        Connection c = Connection::open(p, Connection::Mode::ReadWrite);
        c.execute("INSERT INTO schema_migrations (identifier) VALUES ('v20_from_the_future')");
        return p;
    };
    // A valid SQLite database without the tables of a vault, which tells the check for a vault
    // apart from the check for a readable database.
    const auto emptyDatabase = [&] {
        const QString p = path("empty.ledrabackup");
        Connection c = Connection::open(p, Connection::Mode::ReadWriteCreate);
        c.exec("CREATE TABLE unrelated (x)");
        return p;
    };
    const auto damagedBackup = [&] {
        // A row of the transactions index that no longer matches its table row.
        const QString p = path("damaged.ledrabackup");
        QFile::copy(m_backup, p);
        {
            Connection c = Connection::open(p, Connection::Mode::ReadWrite);
            // Leaves write-ahead logging, so the changes below go into the file itself and not
            // into a log beside it.
            c.exec("PRAGMA journal_mode = DELETE");
            // payee_id is left out and is therefore null, so that is what the payee index stores
            // for this row.
            c.execute("INSERT INTO transactions (id, account_id, date, amount, kind, created_at, updated_at) VALUES "
                      "('T1', 'A0', '2024-01-01', -100, 'withdrawal', '2024-01-01', '2024-01-01')");
            c.exec("PRAGMA writable_schema = ON");
            // Changes the definition of the index but not its entries: it now claims to hold
            // account_id, here 'A0', while its entry holds null. The file still opens and its
            // tables can be read, so comparing the index with its table is what reveals the
            // damage.
            c.exec("UPDATE sqlite_master SET sql = replace(sql, '\"payee_id\")', '\"account_id\")') "
                   "WHERE name = 'idx_transactions_payee'");
        }
        return p;
    };
    const auto garbage = [&] {
        const QString p = path("garbage.ledrabackup");
        // Has no SQLite header, so it is not recognised as a database at all.
        writeFile(p, QByteArray(4096, 'x'));
        return p;
    };
    struct Case {
        const char* name;
        // Called inside the loop, so each file is made just before its own restore and under its
        // own trace name.
        std::function<QString()> make;
        QString sentence; // empty: SQLite's own description
    };
    const std::vector<Case> cases = {
        {"onto itself", [&] { return targetPath(); },
         "A backup cannot be restored onto itself. Choose another vault file to restore it to."},
        {"newer schema", newerBackup, "This vault was created by a newer version of Quillfen and cannot be opened."},
        {"no vault", emptyDatabase, "The chosen file is not a Quillfen vault backup."},
        {"damaged", damagedBackup, "The backup file is damaged and cannot be restored."},
        {"not a database", garbage, "The chosen file is not a Quillfen vault backup."},
        {"missing", [&] { return path("nowhere.ledrabackup"); }, ""},
    };
    const QByteArray before = fileBytes(targetPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)LedraVault::restoreBackup(c.make(), targetPath());
            ADD_FAILURE() << "restored";
        } catch (const DatabaseError& e) {
            // For the missing file the error type is enough, since the wording comes from SQLite.
            if (!c.sentence.isEmpty()) {
                EXPECT_EQ(e.description(), c.sentence);
            }
        }
        // Checked after every case, so a leftover copy or log is blamed on the case that caused
        // it.
        EXPECT_EQ(folderEntries(path("Restored")), std::vector<std::string>{"Target.ledramac"});
        EXPECT_TRUE(fileBytes(targetPath()) == before);
    }
    // Beyond equal bytes, the old vault must still open and show its one account.
    EXPECT_EQ(accountNamesInFile(targetPath()), std::vector<std::string>{"T account 0"});
}

// Another program (one that takes no lock of ours) in the middle of using the vault: its log
// cannot be folded into the file, and the file is not replaced under it. The restore is refused
// with its sentence, what the other program wrote stays, and the copy meant to go in place is gone.
TEST_F(RestoreTest, RefusesWhileAnotherProgramHasTheVaultOpen) {
    {
        Connection other = Connection::open(targetPath(), Connection::Mode::ReadWrite);
        other.execute("INSERT INTO accounts (id, name, type, opening_date, created_at, updated_at) VALUES "
                      "('O0', 'O account 0', 'checking', '2024-01-01', '2024-01-01 00:00:00.000', "
                      "'2024-01-01 00:00:00.000')");
        // BEGIN alone takes no lock in SQLite. The read on the next line starts the transaction's
        // view of the data, which then stays open until the COMMIT below.
        other.exec("BEGIN");
        EXPECT_EQ(accountNames(other), (std::vector<std::string>{"O account 0", "T account 0"}));
        try {
            (void)LedraVault::restoreBackup(m_backup, targetPath());
            ADD_FAILURE() << "restored under another program";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.description(),
                      "The vault is open in another program. Close it there and restore the backup again.");
        }
        other.exec("COMMIT");
        // The other program's connection must go on working and see the same accounts, which it
        // would not if the file had been exchanged beneath it.
        EXPECT_EQ(accountNames(other), (std::vector<std::string>{"O account 0", "T account 0"}));
    }
    // Checked after the other connection has closed, so its log is gone and a leftover copy from
    // the refused restore would stand out.
    EXPECT_EQ(folderEntries(path("Restored")), std::vector<std::string>{"Target.ledramac"});
    EXPECT_EQ(accountNamesInFile(targetPath()), (std::vector<std::string>{"O account 0", "T account 0"}));
    // Once it has closed the vault, the restore goes through.
    auto restored = LedraVault::restoreBackup(m_backup, targetPath());
    // The same call as before now replaces both the "T" and the "O" account, which shows that the
    // refusal depended on the open connection.
    EXPECT_EQ(accountNames(restored->dbWriter()),
              (std::vector<std::string>{"A account 0", "A account 1", "A account 2"}));
}

} // namespace
