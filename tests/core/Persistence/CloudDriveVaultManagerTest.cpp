/*
 * Exercises the moving of vaults into a cloud drive folder against real files. The folder tests
 * build a pretend drive inside a temporary directory and hand its path over as the setting, so
 * discovery, path checks and placeholder names can be judged from known contents. The migration
 * tests open a vault with three accounts, call migrateVault and then look at the disk: the copied
 * vault, its attachments, the safety backup beside the source and the write-ahead log. Several
 * checks depend on order, because opening a vault makes new log files and closing one can remove
 * them.
 */
#include "Persistence/CloudDriveVaultManager.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"
#include "Persistence/VaultBackups.h"
#include "Persistence/VaultStorageMode.h"
#include "VaultTestSupport.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ledra::Connection;
using ledra::DatabaseError;
using ledra::DbWriter;
using ledra::LedraError;
using ledra::LedraVault;
using ledra::VaultMigrationResult;
using ledra::VaultStorageMode;
namespace Manager = ledra::CloudDriveVaultManager;
using namespace ledra::testing;

namespace {

// The raw text has to survive a round trip through parseVaultStorageMode. For cloudDrive it
// differs from the enumerator's name, so the literal texts are pinned here as well; renaming the
// enumerator must not change them.
TEST(VaultStorageMode, ListsBothModesWithTheirTextsAndReadsOnlyThoseBack) {
    EXPECT_EQ(ledra::allVaultStorageModes(),
              (std::array<VaultStorageMode, 2>{VaultStorageMode::localOnly, VaultStorageMode::cloudDrive}));
    EXPECT_EQ(ledra::displayName(VaultStorageMode::localOnly), "Local Only (This Device)");
    EXPECT_EQ(ledra::displayName(VaultStorageMode::cloudDrive), "Cloud Drive (Quillfen Folder)");
    for (VaultStorageMode mode : ledra::allVaultStorageModes())
        EXPECT_EQ(ledra::parseVaultStorageMode(ledra::rawValue(mode)), mode);
    EXPECT_EQ(ledra::rawValue(VaultStorageMode::localOnly), "localOnly");
    EXPECT_EQ(ledra::rawValue(VaultStorageMode::cloudDrive), "iCloudDrive");
    // Parsing is exact: wrong case, the enumerator's own name and a trailing space all give
    // nullopt rather than a nearest match.
    for (const char* other : {"", "localonly", "cloudDrive", "iCloudDrive "})
        EXPECT_EQ(ledra::parseVaultStorageMode(QString::fromUtf8(other)), std::nullopt) << other;
}

// Nothing is created up front beyond the temporary directory itself. A test that wants a cloud
// drive has to make the "Cloud Drive" folder, since a drive counts as available by that parent
// folder and not by the Quillfen folder within it.
class CloudFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    [[nodiscard]] QString path(const QString& relative) const { return m_dir.filePath(relative); }
    [[nodiscard]] QString cloudFolder() const { return path("Cloud Drive/Quillfen"); }

    QTemporaryDir m_dir;
};

TEST_F(CloudFolderTest, WithoutACloudDriveThereIsNoFolderAndNothingToDiscover) {
    // A folder whose parent is missing and a null setting must give the same answers, even though
    // the first call asks for the folder to be created.
    for (const QString& setting : {cloudFolder(), QString()}) {
        EXPECT_EQ(Manager::cloudDocumentsDirectory(setting, true), std::nullopt);
        EXPECT_FALSE(Manager::isCloudDriveAvailable(setting));
        EXPECT_EQ(Manager::discoverVaultsInCloudDrive(setting), std::vector<QString>{});
    }
    // Asking for creation must not make the drive's own root. If it did, a machine without a drive
    // would look as if it had one from the next call on.
    EXPECT_FALSE(QFileInfo::exists(path("Cloud Drive")));
}

TEST_F(CloudFolderTest, ACloudDriveGivesItsQuillfenFolderCreatedOnlyWhenAskedFor) {
    // Just the parent is made, which is enough for the drive to be available while the Quillfen
    // folder is still absent.
    QDir().mkpath(path("Cloud Drive"));
    EXPECT_TRUE(Manager::isCloudDriveAvailable(cloudFolder()));
    EXPECT_EQ(Manager::cloudDocumentsDirectory(cloudFolder(), false), cloudFolder());
    EXPECT_FALSE(QFileInfo::exists(cloudFolder()));
    EXPECT_EQ(Manager::discoverVaultsInCloudDrive(cloudFolder()), std::vector<QString>{});

    // The trailing slash checks that the returned path is normalised, so that callers can compare
    // it with other paths as text.
    EXPECT_EQ(Manager::cloudDocumentsDirectory(cloudFolder() + "/", true), cloudFolder());
    EXPECT_TRUE(QFileInfo(cloudFolder()).isDir());
}

TEST_F(CloudFolderTest, DiscoveryFindsVaultsAndAnnouncedVaultsOncePerNameInNameOrder) {
    for (const char* name : {"Budget.ledramac", ".Home.ledramac.icloud", "notes.txt", ".DS_Store", "b.ledramac",
                             "alpha.LEDRAMAC", "Alpha.ledramac", "budget.ledramac.icloud", ".hidden.ledramac",
                             ".Budget.ledramac.icloud", ".Odd.txt.icloud", "Zed.ledramac.bak"})
        writeFile(QDir(cloudFolder()).filePath(name), "x");
    // A directory that carries the vault suffix must not be listed, since a vault is a single
    // file.
    QDir().mkpath(QDir(cloudFolder()).filePath("Folder.ledramac"));

    // The order ignores case: b.ledramac precedes Budget.ledramac because '.' sorts before 'u',
    // while a plain byte order would put b.ledramac last. Of the other names,
    // budget.ledramac.icloud lacks the leading dot of a placeholder, .hidden.ledramac is hidden
    // without being one, and the .txt and .bak names do not end in the vault suffix.
    const std::vector<QString> found = Manager::discoverVaultsInCloudDrive(cloudFolder());
    std::vector<std::string> names;
    for (const QString& vault : found) {
        EXPECT_EQ(QFileInfo(vault).absolutePath(), cloudFolder());
        names.push_back(QFileInfo(vault).fileName().toStdString());
    }
    // Alpha and alpha, and Budget and its placeholder, are one name each; the first listed wins.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha.ledramac", "b.ledramac", "Budget.ledramac", "Home.ledramac"}));
}

TEST_F(CloudFolderTest, OnlyPathsInsideTheCloudFolderAreInTheCloudDrive) {
    struct Case {
        QString path;
        bool inside;
    };
    // Paths are judged after resolving "..", so sub/../Home.ledramac stays inside although sub
    // does not exist, and Quillfen/../Home.ledramac falls outside. "Quillfen Old" begins with the
    // same characters as the folder, which a bare prefix comparison would wrongly accept.
    for (const Case& c : {Case{cloudFolder() + "/Home.ledramac", true}, Case{cloudFolder(), true},
                          Case{cloudFolder() + "/sub/../Home.ledramac", true},
                          Case{path("Cloud Drive/Quillfen Old/Home.ledramac"), false},
                          Case{path("Cloud Drive/Quillfen/../Home.ledramac"), false},
                          Case{Manager::localVaultDirectory(false) + "/Home.ledramac", false}}) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(Manager::isURLInCloudDrive(c.path, cloudFolder()), c.inside);
    }
    // With no folder configured, no path can be inside it, not even one that would match
    // otherwise.
    EXPECT_FALSE(Manager::isURLInCloudDrive(cloudFolder() + "/Home.ledramac", QString()));
}

TEST_F(CloudFolderTest, TheLocalFolderIsInTheUsersDataFolder) {
    // The location comes from QStandardPaths and not from m_dir, so the folder made below stays
    // behind when the fixture is gone. The flag must not alter the returned path; the folder's
    // existence is checked after the call that passes true.
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/DezaduzuVizEV";
    EXPECT_EQ(Manager::localVaultDirectory(false), expected);
    EXPECT_EQ(Manager::localVaultDirectory(true), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

// A placeholder is a dot, the vault's file name and ".icloud". Both suffixes match in any case,
// but the name comes back with the case it was stored in.
TEST(VaultPlaceholders, NameTheVaultTheyAnnounce) {
    EXPECT_EQ(Manager::placeholderPath("/a/Home.ledramac"), "/a/.Home.ledramac.icloud");
    EXPECT_EQ(Manager::vaultNameOfPlaceholder(".Home.ledramac.icloud"), QString("Home.ledramac"));
    EXPECT_EQ(Manager::vaultNameOfPlaceholder(".Home.LEDRAMAC.ICLOUD"), QString("Home.LEDRAMAC"));
    // Traced in turn: no leading dot; an inner name that is not a vault; ".ledramac", which has a
    // suffix but nothing before it; and "ledramac", which has no suffix at all.
    for (const char* other : {"Home.ledramac.icloud", ".Home.txt.icloud", "..ledramac.icloud", ".ledramac.icloud"})
        EXPECT_EQ(Manager::vaultNameOfPlaceholder(other), std::nullopt) << other;
}

// Gives every test a file vault with three accounts named "A account 0" to "A account 2", so the
// account counts expected below start from three.
class MigrateVaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        reopenVault(DbWriter::Configuration());
        addAccounts(m_vault->dbWriter(), "A", 3);
    }
    void reopenVault(const DbWriter::Configuration& configuration) {
        // The old vault is closed before the new one opens. Assigning directly would open the
        // second while the first still held its connections to the same file.
        m_vault.reset();
        m_vault = LedraVault::open(sourcePath(), configuration);
    }
    [[nodiscard]] QString path(const QString& relative) const { return m_dir.filePath(relative); }
    [[nodiscard]] QString sourcePath() const { return path("Local/Home.ledramac"); }
    [[nodiscard]] QString destination() const { return path("Cloud Drive/Quillfen"); }
    [[nodiscard]] QString movedPath() const { return destination() + "/Home.ledramac"; }
    [[nodiscard]] std::vector<std::string> backups() const { return folderEntries(path("Local/Backups")); }
    // Each attachment holds its own name as its bytes, which lets a test tell a copied file from
    // one that was already at the destination.
    void addAttachments(const QStringList& names) const {
        for (const QString& name : names)
            writeFile(QDir(m_vault->attachmentsDirectory()).filePath(name), name.toUtf8());
    }

    // Members are destroyed in reverse order, so the vault closes its files before the directory
    // is deleted. Keep the directory declared first.
    QTemporaryDir m_dir;
    std::unique_ptr<LedraVault> m_vault;
};

TEST_F(MigrateVaultTest, CopiesTheVaultAndTheAttachmentsTheDestinationLacks) {
    addAttachments({"A.pdf", "B.jpg", "C.bin"});
    // Same name, other bytes: this file must survive the move and must not be counted, which
    // leaves A.pdf and C.bin, hence the count of 2 below.
    writeFile(destination() + "/Attachments/Home/B.jpg", "already there");
    addAccounts(m_vault->dbWriter(), "B", 2); // still in the log: the checkpoint must fold it in

    const VaultMigrationResult result = Manager::migrateVault(*m_vault, destination(), 10);

    ASSERT_TRUE(result.safetyBackupURL.has_value());
    // The backup's name is not known beforehand, so the expected result borrows the returned path.
    // The next check then ties that path to the one file really in the backup folder.
    EXPECT_EQ(result, (VaultMigrationResult{movedPath(), result.safetyBackupURL, 2}));
    EXPECT_EQ(backups(), std::vector<std::string>{QFileInfo(*result.safetyBackupURL).fileName().toStdString()});
    // The size is 0 both for an emptied log and for a missing one; either way no committed page is
    // left outside the main file that was copied.
    EXPECT_EQ(QFileInfo(sourcePath() + "-wal").size(), 0);
    EXPECT_EQ(folderEntries(destination()), (std::vector<std::string>{"Attachments", "Home.ledramac"}));
    EXPECT_EQ(fileBytes(destination() + "/Attachments/Home/A.pdf"), "A.pdf");
    EXPECT_EQ(fileBytes(destination() + "/Attachments/Home/B.jpg"), "already there");
    EXPECT_EQ(fileBytes(destination() + "/Attachments/Home/C.bin"), "C.bin");

    // A copy: the source stays and the vault object still uses it.
    EXPECT_TRUE(QFileInfo::exists(sourcePath()));
    EXPECT_EQ(m_vault->fileURL(), std::optional<QString>(sourcePath()));
    // The names are read before the source closes and compared with the copy opened on its own.
    // The total is the three accounts from SetUp plus two of "B".
    const std::vector<std::string> records = accountNames(m_vault->dbWriter());
    m_vault.reset();
    auto moved = LedraVault::open(result.destinationURL);
    EXPECT_EQ(accountNames(moved->dbWriter()), records);
    EXPECT_EQ(records.size(), 5u);
}

TEST_F(MigrateVaultTest, MovingIntoItsOwnFolderCopiesNothingButStillBacksUpAndCheckpoints) {
    addAttachments({"A.pdf"});
    addAccounts(m_vault->dbWriter(), "B", 1);
    // "Local/./" is the source's own folder in another spelling. It must be recognised as such, or
    // the vault would be refused as already present at its own destination.
    const VaultMigrationResult result = Manager::migrateVault(*m_vault, path("Local/./"), 10);
    EXPECT_EQ(result.destinationURL, sourcePath());
    EXPECT_EQ(result.copiedAttachmentCount, 0);
    EXPECT_TRUE(result.safetyBackupURL.has_value());
    EXPECT_EQ(backups().size(), 1u);
    EXPECT_EQ(QFileInfo(sourcePath() + "-wal").size(), 0);
}

TEST_F(MigrateVaultTest, TheSafetyBackupKeepsTheUsersBackupCount) {
    // Writes backups numbered 01 to 04. With a limit of 2 the new safety backup takes one place
    // and the newest of these, 04, the other, so 01 to 03 must go.
    for (int day = 1; day <= 4; ++day)
        writeFile(path("Local/Backups/Home-202001%1-120000-000.ledrabackup").arg(day, 2, 10, QLatin1Char('0')), "x");
    const VaultMigrationResult result = Manager::migrateVault(*m_vault, destination(), 2);
    ASSERT_TRUE(result.safetyBackupURL.has_value());
    EXPECT_EQ(backups(), (std::vector<std::string>{"Home-20200104-120000-000.ledrabackup",
                                                   QFileInfo(*result.safetyBackupURL).fileName().toStdString()}));
}

TEST_F(MigrateVaultTest, AFailedSafetyBackupIsReportedAsNoneAndTheMoveGoesOn) {
    // A plain file occupies the name of the backup folder, so the folder cannot be made and the
    // backup has to fail.
    writeFile(path("Local/Backups"), "a file where the backup folder would go");
    const VaultMigrationResult result = Manager::migrateVault(*m_vault, destination(), 10);
    EXPECT_EQ(result, (VaultMigrationResult{movedPath(), std::nullopt, 0}));
    EXPECT_EQ(accountNamesInFile(movedPath()).size(), 3u);
}

TEST_F(MigrateVaultTest, NeverReplacesAVaultAlreadyAtTheDestination) {
    // The second round holds just a placeholder: a vault that is announced but not yet on this
    // device blocks the move as much as one that is present.
    for (const QString& existing : {movedPath(), destination() + "/.Home.ledramac.icloud"}) {
        SCOPED_TRACE(existing.toStdString());
        // Clears what the previous round left, so that the listing at the end can expect exactly
        // one entry.
        QDir(destination()).removeRecursively();
        writeFile(existing, "someone else's vault");
        try {
            (void)Manager::migrateVault(*m_vault, destination(), 10);
            ADD_FAILURE() << "the move went ahead";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.description(), "A vault named \"Home.ledramac\" is already in " +
                                           QDir::toNativeSeparators(destination()) +
                                           ". It was left as it is; move or rename it before moving this vault there.");
        }
        // The refusal must come before any copying: no attachments folder and no second file may
        // appear beside the existing vault.
        EXPECT_EQ(folderEntries(destination()), std::vector<std::string>{QFileInfo(existing).fileName().toStdString()});
        EXPECT_EQ(fileBytes(existing), "someone else's vault");
    }
}

// The log of an earlier vault of the same name, replayed into the moved file, would write that
// vault's pages over this one's.
TEST_F(MigrateVaultTest, StaleLogFilesAtTheDestinationAreRemovedBeforeTheVaultArrives) {
    QByteArray staleLog;
    {
        auto earlier = LedraVault::open(movedPath());
        addAccounts(earlier->dbWriter(), "Z", 40);
        // The log is read while the vault is still open, because SQLite normally folds in and
        // deletes it when the last connection closes.
        staleLog = fileBytes(movedPath() + "-wal");
    }
    ASSERT_GT(staleLog.size(), 0);
    // Leaves a log without its main file, the state in which SQLite could take the old log as
    // belonging to a newly arrived vault of that name.
    QFile::remove(movedPath());
    writeFile(movedPath() + "-wal", staleLog);
    writeFile(movedPath() + "-shm", QByteArray(32768, '\0'));

    (void)Manager::migrateVault(*m_vault, destination(), 10);
    // The folder is listed before the moved vault is opened, since opening it may create new -wal
    // and -shm files.
    EXPECT_EQ(folderEntries(destination()), std::vector<std::string>{"Home.ledramac"});
    auto moved = LedraVault::open(movedPath());
    EXPECT_EQ(accountNames(moved->dbWriter()), (std::vector<std::string>{"A account 0", "A account 1", "A account 2"}));
    EXPECT_EQ(moved->dbWriter()
                  .read([](Connection& c) { return c.fetchOne("PRAGMA integrity_check"); })
                  ->text(u"integrity_check"),
              QString("ok"));
}

TEST_F(MigrateVaultTest, ABlockedCheckpointStopsTheMoveBeforeAnythingIsCopied) {
    DbWriter::Configuration impatient;
    // Without a wait the blocked checkpoint fails at once. The vault has to be reopened for this,
    // as SetUp opened it with the default configuration.
    impatient.busyTimeoutMilliseconds = 0;
    reopenVault(impatient);
    addAttachments({"A.pdf"});
    Connection holder = Connection::open(sourcePath(), Connection::Mode::ReadOnly);
    // BEGIN alone takes no snapshot; the read that follows does. The accounts added after it then
    // have to stay in the log for this reader, so the checkpoint cannot empty the log.
    holder.exec("BEGIN");
    (void)accountNames(holder);
    addAccounts(m_vault->dbWriter(), "B", 1);

    EXPECT_THROW((void)Manager::migrateVault(*m_vault, destination(), 10), DatabaseError);
    EXPECT_EQ(folderEntries(destination()), std::vector<std::string>{});
}

TEST(MigrateInMemoryVault, FailsBeforeAnythingIsCreated) {
    QTemporaryDir dir;
    auto vault = LedraVault::makeInMemory();
    // The error is a LedraError, unlike the DatabaseError of the file-based refusals, and its
    // message is checked, so a plain EXPECT_THROW would not do.
    try {
        (void)Manager::migrateVault(*vault, dir.filePath("Cloud"), 10);
        ADD_FAILURE() << "an in-memory vault was moved";
    } catch (const LedraError& e) {
        EXPECT_EQ(e.message(), "Vault backup failed: In-memory vaults cannot be migrated.");
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Cloud")));
}

} // namespace
