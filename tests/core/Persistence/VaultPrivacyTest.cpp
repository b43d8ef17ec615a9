// Who else may see or change a vault: the modes of every file the vault writes, whatever the umask;
// a second process opening a vault another process holds; a vault in a folder that cannot be written.

#include "AsUnprivilegedUser.h"
#include "Persistence/CloudDriveVaultManager.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraVault.h"
#include "Persistence/VaultLock.h"
#include "VaultTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ledra::DatabaseError;
using ledra::DbWriter;
using ledra::LedraVault;
using ledra::VaultInUseError;
using ledra::testsupport::AsUnprivilegedUser;
using namespace ledra::testing;

namespace {

// The permission bits of a file or folder, -1 when it is not there.
int modeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}

// Every file and folder under `root` (the root itself as "."), with its mode.
std::map<std::string, int> modesUnder(const QString& root) {
    std::map<std::string, int> modes{{".", modeOf(root)}};
    const std::function<void(const QString&)> walk = [&](const QString& folder) {
        for (const QFileInfo& entry :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            modes[QDir(root).relativeFilePath(entry.absoluteFilePath()).toStdString()] =
                modeOf(entry.absoluteFilePath());
            if (entry.isDir())
                walk(entry.absoluteFilePath());
        }
    };
    walk(root);
    return modes;
}

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_earlier(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_earlier); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_earlier;
};

// A process of its own that opens the vault and keeps it open until killed.
class VaultHeldByAnotherProcess {
public:
    explicit VaultHeldByAnotherProcess(const QString& vaultPath) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            try {
                const auto vault = LedraVault::open(vaultPath);
                (void)::write(ready[1], "x", 1);
                for (;;)
                    ::pause();
            } catch (...) {
                ::_exit(1);
            }
        }
        char byte = 0;
        m_holding = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    VaultHeldByAnotherProcess(const VaultHeldByAnotherProcess&) = delete;
    VaultHeldByAnotherProcess& operator=(const VaultHeldByAnotherProcess&) = delete;
    ~VaultHeldByAnotherProcess() { kill(); }

    [[nodiscard]] bool holding() const { return m_holding; }
    // As a crash would: no destructor runs, nothing is tidied.
    void kill() {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
            m_child = -1;
        }
    }

private:
    pid_t m_child = -1;
    bool m_holding = false;
};

DbWriter::Configuration readOnlyConfiguration() {
    DbWriter::Configuration configuration;
    configuration.readOnly = true;
    return configuration;
}

class VaultPrivacyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    [[nodiscard]] QString path(const QString& relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(VaultPrivacyTest, EveryFileTheVaultWritesIsTheUsersAloneWhateverTheUmask) {
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const UmaskScope umask(mask);
        const QString root = path(QString::number(mask));
        const QString vaultPath = root + QStringLiteral("/Household/Home.ledramac");
        QString backupPath;
        {
            auto vault = LedraVault::open(vaultPath);
            addAccounts(vault->dbWriter(), "A", 2);
            (void)vault->attachments().attachFileData("scan", "scan.pdf", std::nullopt, std::nullopt, std::nullopt,
                                                      std::nullopt, false);
            backupPath = vault->createRollingBackup(3);
            // Open, with its log files and its lock beside it.
            const std::map<std::string, int> open = modesUnder(root + QStringLiteral("/Household"));
            const QString document =
                QDir(root + QStringLiteral("/Household/Attachments/Home")).entryList(QDir::Files).value(0);
            ASSERT_FALSE(document.isEmpty());
            const std::map<std::string, int> expectedOpen = {
                {".", 0700},
                {"Attachments", 0700},
                {"Attachments/Home", 0700},
                {"Attachments/Home/" + document.toStdString(), 0600},
                {"Backups", 0700},
                {"Backups/" + QFileInfo(backupPath).fileName().toStdString(), 0600},
                {"Home.ledramac", 0600},
                {"Home.ledramac-lock", 0600},
                {"Home.ledramac-shm", 0600},
                {"Home.ledramac-wal", 0600},
            };
            EXPECT_EQ(open, expectedOpen);

            // Moved: the copy, its documents and the safety backup keep the same modes.
            const ledra::VaultMigrationResult moved =
                ledra::CloudDriveVaultManager::migrateVault(*vault, root + QStringLiteral("/Moved"), 3);
            EXPECT_EQ(modeOf(moved.destinationURL), 0600);
            EXPECT_EQ(modeOf(root + QStringLiteral("/Moved")), 0700);
            EXPECT_EQ(modeOf(root + QStringLiteral("/Moved/Attachments/Home")), 0700);
            for (const QFileInfo& document :
                 QDir(root + QStringLiteral("/Moved/Attachments/Home")).entryInfoList(QDir::Files))
                EXPECT_EQ(modeOf(document.absoluteFilePath()), 0600) << document.fileName().toStdString();
            if (moved.safetyBackupURL) {
                EXPECT_EQ(modeOf(*moved.safetyBackupURL), 0600);
            }
        }
        // Restored over the closed vault: the same modes, and the lock went with the last holder.
        {
            auto restored = LedraVault::restoreBackup(backupPath, vaultPath);
            EXPECT_EQ(accountNames(restored->dbWriter()).size(), 2u);
            addAccounts(restored->dbWriter(), "B", 1);
            for (const char* suffix : {"", "-wal", "-shm", "-lock"})
                EXPECT_EQ(modeOf(vaultPath + QLatin1String(suffix)), 0600) << suffix;
        }
        EXPECT_EQ(modeOf(vaultPath + QStringLiteral("-lock")), -1);
    }
}

TEST_F(VaultPrivacyTest, ASecondProcessIsToldTheVaultIsInUseAndMayReadItUntilTheHolderEnds) {
    const QString vaultPath = path("Home.ledramac");
    addAccounts(LedraVault::open(vaultPath)->dbWriter(), "A", 2);

    VaultHeldByAnotherProcess holder(vaultPath);
    ASSERT_TRUE(holder.holding());
    try {
        (void)LedraVault::open(vaultPath);
        ADD_FAILURE() << "a vault another process holds was opened for writing";
    } catch (const VaultInUseError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral("The vault %1 is open in another Quillfen window. Changes made in both would "
                                 "overwrite each other; close it there, or open it here read-only.")
                      .arg(vaultPath));
    }
    EXPECT_THROW((void)LedraVault::openExisting(vaultPath), VaultInUseError);
    // Nor is it replaced by a restore under the process that holds it.
    const QString backup = path("Copy.ledrabackup");
    ASSERT_TRUE(QFile::copy(vaultPath, backup));
    EXPECT_THROW((void)LedraVault::restoreBackup(backup, vaultPath), VaultInUseError);
    {
        auto reader = LedraVault::openExisting(vaultPath, readOnlyConfiguration());
        EXPECT_TRUE(reader->isReadOnly());
        EXPECT_EQ(accountNames(reader->dbWriter()).size(), 2u);
        EXPECT_THROW(addAccounts(reader->dbWriter(), "Z", 1), DatabaseError);
    }

    // Killed, the holder leaves no lock behind: the vault opens for writing.
    holder.kill();
    auto vault = LedraVault::open(vaultPath);
    EXPECT_FALSE(vault->isReadOnly());
    addAccounts(vault->dbWriter(), "B", 1);
    // Within one process the vault may be open twice; the lock goes with the last of them.
    {
        auto second = LedraVault::open(vaultPath);
        EXPECT_EQ(accountNames(second->dbWriter()).size(), 3u);
    }
    EXPECT_TRUE(QFileInfo::exists(ledra::VaultLock::lockPath(vaultPath)));
    vault.reset();
    EXPECT_FALSE(QFileInfo::exists(ledra::VaultLock::lockPath(vaultPath)));
    VaultHeldByAnotherProcess next(vaultPath);
    EXPECT_TRUE(next.holding());
}

// The lock is the vault's, however its path is spelled: through a link to its folder, with ".."
// in it, or through a link to the file itself, another process finds the same lock and is told
// the vault is in use (it may still read it), whichever spelling came first; within one process
// the spellings share the one hold.
TEST_F(VaultPrivacyTest, EverySpellingOfTheVaultsPathFindsTheOneLock) {
    const QString folder = path("Household");
    const QString vaultPath = folder + QStringLiteral("/Home.ledramac");
    addAccounts(LedraVault::open(vaultPath)->dbWriter(), "A", 2);
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Taxes")));
    ASSERT_TRUE(QFile::link(folder, path("Linked")));
    ASSERT_TRUE(QFile::link(vaultPath, path("Shortcut.ledramac")));
    struct Spelling {
        const char* name;
        QString path;
    };
    const Spelling spellings[] = {
        {"through a link to its folder", path("Linked/Home.ledramac")},
        {"with .. in it", folder + QStringLiteral("/Taxes/../Home.ledramac")},
        {"through a link to the file", path("Shortcut.ledramac")},
    };
    std::size_t accounts = 2;
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.name);
        for (const bool spelledFirst : {false, true}) {
            SCOPED_TRACE(spelledFirst ? "held by this spelling" : "held by the vault's own path");
            const QString held = spelledFirst ? spelling.path : vaultPath;
            const QString opened = spelledFirst ? vaultPath : spelling.path;
            VaultHeldByAnotherProcess holder(held);
            ASSERT_TRUE(holder.holding());
            EXPECT_THROW((void)LedraVault::open(opened), VaultInUseError);
            const auto reader = LedraVault::openExisting(opened, readOnlyConfiguration());
            EXPECT_EQ(accountNames(reader->dbWriter()).size(), accounts);
        }
        std::unique_ptr<LedraVault> first;
        std::unique_ptr<LedraVault> second;
        EXPECT_NO_THROW({
            first = LedraVault::open(vaultPath);
            second = LedraVault::open(spelling.path);
        });
        if (!second)
            continue;
        EXPECT_FALSE(second->isReadOnly());
        addAccounts(second->dbWriter(), spelling.name, 1);
        ++accounts;
        EXPECT_EQ(accountNames(first->dbWriter()).size(), accounts);
    }
    EXPECT_EQ(accountNamesInFile(vaultPath).size(), accounts);
}

TEST_F(VaultPrivacyTest, AVaultInAFolderThatCannotBeWrittenOpensReadOnly) {
    const QString folder = path("Shared");
    const QString vaultPath = folder + QStringLiteral("/Home.ledramac");
    addAccounts(LedraVault::open(vaultPath)->dbWriter(), "A", 2);
    // The file stays writable; only the folder is not. The unprivileged user must reach both.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(vaultPath).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        const AsUnprivilegedUser unprivileged;
        if (!unprivileged.inForce())
            GTEST_SKIP() << "file permissions cannot be enforced for this user";
        auto vault = LedraVault::openExisting(vaultPath);
        EXPECT_TRUE(vault->isReadOnly());
        EXPECT_EQ(accountNames(vault->dbWriter()).size(), 2u);
        try {
            addAccounts(vault->dbWriter(), "Z", 1);
            ADD_FAILURE() << "a read-only vault took a change";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.description(), "This vault is read-only: changes cannot be saved.");
        }
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    auto vault = LedraVault::openExisting(vaultPath);
    EXPECT_FALSE(vault->isReadOnly());
    addAccounts(vault->dbWriter(), "B", 1);
}
