// The vault under faults of the machine: processes killed in the middle of a backup or a move, the
// vault's folder renamed or deleted while it is open, read-only files and disks, a full disk.

#include "AsUnprivilegedUser.h"
#include "Persistence/CloudDriveVaultManager.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"
#include "Persistence/StorageFailure.h"
#include "Persistence/VaultBackups.h"
#include "Persistence/VaultFiles.h"
#include "ScratchDisk.h"
#include "VaultTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ledra::Connection;
using ledra::DatabaseError;
using ledra::DbWriter;
using ledra::LedraVault;
using ledra::SqlRow;
using ledra::testsupport::AsUnprivilegedUser;
namespace CloudDriveVaultManager = ledra::CloudDriveVaultManager;
namespace StorageFailure = ledra::StorageFailure;
namespace VaultBackups = ledra::VaultBackups;
namespace VaultFiles = ledra::VaultFiles;
using namespace ledra::testing;
using ::testing::HasSubstr;

namespace {

// Megabytes of rows, so that a copy of the vault takes long enough to be killed in the middle.
void addFiller(DbWriter& writer, int megabytes) {
    writer.write([&](Connection& c) {
        c.exec("CREATE TABLE IF NOT EXISTS filler (b BLOB)");
        for (int i = 0; i < megabytes; ++i)
            c.exec("INSERT INTO filler (b) VALUES (randomblob(1048576))");
    });
}

// Every row of every table, as text, in one list: two vaults with equal lists hold the same data.
std::vector<std::string> everyRow(const QString& path) {
    Connection c = Connection::open(path, Connection::Mode::ReadOnly);
    std::vector<std::string> rows;
    for (const SqlRow& table : c.fetchAll("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const QString name = table.text(u"name").value_or(QString());
        ledra::Statement statement = c.prepareUncached(QStringLiteral("SELECT * FROM \"%1\"").arg(name));
        while (statement.step()) {
            std::string row = name.toStdString();
            for (int i = 0; i < statement.columnCount(); ++i) {
                const ledra::SqlValue value = statement.column(i);
                row += '|';
                if (const auto* text = std::get_if<QString>(&value))
                    row += text->toStdString();
                else if (const auto* number = std::get_if<std::int64_t>(&value))
                    row += std::to_string(*number);
                else if (const auto* bytes = std::get_if<QByteArray>(&value))
                    row += bytes->toHex().toStdString();
                else if (const auto* real = std::get_if<double>(&value))
                    row += std::to_string(*real);
            }
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> hiddenEntries(const QString& folder) {
    std::vector<std::string> hidden;
    for (const std::string& name : folderEntries(folder))
        if (name.front() == '.')
            hidden.push_back(name);
    return hidden;
}

// Holds a file locked from another process, as a live backup holds its temporary copy, until the
// object goes.
class HeldByAnotherProcess {
public:
    explicit HeldByAnotherProcess(const QString& file) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY);
            (void)::flock(descriptor, LOCK_EX);
            (void)::write(ready[1], "x", 1);
            for (;;)
                ::pause();
        }
        char byte = 0;
        (void)::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    HeldByAnotherProcess(const HeldByAnotherProcess&) = delete;
    HeldByAnotherProcess& operator=(const HeldByAnotherProcess&) = delete;
    ~HeldByAnotherProcess() {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }

private:
    pid_t m_child = -1;
};

// Runs `work` in a child process and kills it with SIGKILL after `delay`, or lets it end.
void runAndKill(const std::function<void()>& work, std::chrono::microseconds delay) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

class VaultFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    [[nodiscard]] QString path(const QString& relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
};

// ---- the backup at disk speed ----

TEST_F(VaultFaultsTest, TheBlockCopyBackupHoldsExactlyTheCommittedDataAndOpensWithoutLogFiles) {
    const QString vaultPath = path("Home.ledramac");
    auto vault = LedraVault::open(vaultPath);
    addAccounts(vault->dbWriter(), "A", 40);
    addFiller(vault->dbWriter(), 3);
    addAccounts(vault->dbWriter(), "B", 5); // still in the log when the backup starts
    ASSERT_GT(QFileInfo(vaultPath + "-wal").size(), 0);

    const QString backup = vault->createRollingBackup(5);
    vault->checkpointForSingleFileSync();
    EXPECT_EQ(everyRow(backup), everyRow(vaultPath));
    // A self-contained file: its header names the rollback journal, so it opens read-only anywhere
    // without -wal and -shm beside it.
    const QByteArray header = fileBytes(backup).left(20);
    EXPECT_EQ(header.at(18), 1);
    EXPECT_EQ(header.at(19), 1);
    EXPECT_NO_THROW(VaultBackups::checkRestorable(backup));
    EXPECT_EQ(hiddenEntries(path("Backups")), std::vector<std::string>{});

    vault.reset();
    auto restored = LedraVault::restoreBackup(backup, path("Restored/Home.ledramac"));
    EXPECT_EQ(accountNames(restored->dbWriter()).size(), 45u);
}

TEST_F(VaultFaultsTest, AReaderHoldingTheLogMakesTheBackupTakeTheOnlinePathWithTheSameResult) {
    const QString vaultPath = path("Home.ledramac");
    DbWriter::Configuration quick;
    quick.busyTimeoutMilliseconds = 50;
    auto vault = LedraVault::open(vaultPath, quick);
    addAccounts(vault->dbWriter(), "A", 3);
    // A reader in the middle of a read keeps the log from being emptied.
    Connection reader = Connection::open(vaultPath, Connection::Mode::ReadOnly);
    reader.exec("BEGIN");
    (void)reader.fetchAll("SELECT * FROM accounts");
    addAccounts(vault->dbWriter(), "B", 2);

    const QString backup = vault->createRollingBackup(5);
    reader.exec("COMMIT");
    EXPECT_EQ(accountNamesInFile(backup).size(), 5u);
}

// A backup's unit of work is one block: between two blocks it holds no lock of the writer (a save
// goes through at once) and it looks at its stop. The block copy keeps the state it began on while
// the save lands in the log; the online backup's copy is whole either way, with or without the
// save. A stop requested between two blocks ends the copy there, and a checkpoint asked for
// at the same time (what quitting does) gets through once it has.
TEST_F(VaultFaultsTest, ABackupHoldsNoLockBetweenBlocksAndStopsAtTheNextOne) {
    struct Case {
        const char* name;
        bool readerOnTheLog; // forces the online backup
        bool stopAfterFirstBlock;
        std::vector<std::size_t> accountsInTheCopy; // any of these
        // Read and written in pieces of 256 KiB: a block of several pieces and a part of one.
        std::int64_t blockBytes = 256 * 1024;
    };
    const Case cases[] = {
        {"block copy", false, false, {40}},
        {"block copy, blocks of several pieces", false, false, {40}, 600 * 1024},
        {"online backup", true, false, {40, 41}},
        {"block copy, stopped", false, true, {}},
        {"online backup, stopped", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString vaultPath = dir.filePath("Home.ledramac");
        DbWriter::Configuration small;
        small.backupBlockBytes = c.blockBytes;
        small.busyTimeoutMilliseconds = c.readerOnTheLog ? 50 : 5000;
        auto vault = LedraVault::open(vaultPath, small);
        addAccounts(vault->dbWriter(), "A", 40);
        addFiller(vault->dbWriter(), 3);
        std::optional<Connection> reader;
        if (c.readerOnTheLog) {
            reader.emplace(Connection::open(vaultPath, Connection::Mode::ReadOnly));
            reader->exec("BEGIN");
            (void)reader->fetchAll("SELECT * FROM accounts");
        }

        std::stop_source stop;
        int blocks = 0;
        bool savedBetweenBlocks = false;
        std::thread quitting;
        bool checkpointed = false;
        const auto progress = [&](std::int64_t, std::int64_t) {
            if (++blocks != 1)
                return;
            if (c.stopAfterFirstBlock) {
                stop.request_stop();
                quitting = std::thread([&] {
                    try {
                        vault->checkpointForSingleFileSync();
                        checkpointed = true;
                    } catch (const DatabaseError&) {
                    }
                });
                return;
            }
            // On another thread, as a save from the window would be; it would wait for the whole
            // copy if the backup held the write lock.
            auto save = std::async(std::launch::async, [&] { addAccounts(vault->dbWriter(), "S", 1); });
            savedBetweenBlocks = save.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
            save.get();
        };
        QString backup;
        try {
            backup = vault->createRollingBackup(5, std::nullopt, stop.get_token(), progress);
        } catch (const ledra::LedraError& error) {
            EXPECT_TRUE(c.stopAfterFirstBlock) << error.message().toStdString();
        }
        if (quitting.joinable())
            quitting.join();
        if (reader)
            reader->exec("COMMIT");

        if (c.stopAfterFirstBlock) {
            EXPECT_EQ(blocks, 1);
            EXPECT_TRUE(backup.isEmpty());
            EXPECT_EQ(folderEntries(dir.filePath("Backups")), std::vector<std::string>{});
            if (!c.readerOnTheLog) {
                EXPECT_TRUE(checkpointed);
                EXPECT_EQ(QFileInfo(vaultPath + "-wal").size(), 0);
            }
            continue;
        }
        EXPECT_GT(blocks, 4);
        EXPECT_TRUE(savedBetweenBlocks);
        EXPECT_NO_THROW(VaultBackups::checkRestorable(backup));
        EXPECT_THAT(c.accountsInTheCopy, ::testing::Contains(accountNamesInFile(backup).size()));
        EXPECT_EQ(accountNames(vault->dbWriter()).size(), 41u);
    }
}

// A file put in place must be on disk before its name is, and its new name on disk after: the
// copy synced, then renamed over the target, then the target's folder synced, for every file a
// restore, a backup and a move put in place (the move's documents too).
TEST_F(VaultFaultsTest, EveryFilePutInPlaceIsSyncedThenRenamedThenItsFolderSynced) {
    using Step = VaultFiles::DurabilityStep;
    const QString vaultPath = path("Home.ledramac");
    auto vault = LedraVault::open(vaultPath);
    addAccounts(vault->dbWriter(), "A", 3);
    QDir().mkpath(vault->attachmentsDirectory());
    writeFile(QDir(vault->attachmentsDirectory()).filePath("receipt.pdf"), "%PDF-1.4 receipt");
    const QString earlier = vault->createRollingBackup(5);

    struct Operation {
        const char* name;
        std::function<QString()> run; // the path the operation put in place
        std::size_t filesPutInPlace;
    };
    const Operation operations[] = {
        {"backup", [&] { return vault->createRollingBackup(5); }, 1},
        {"move",
         [&] {
             return CloudDriveVaultManager::migrateVault(*vault, path("Elsewhere"), 5).destinationURL;
         },
         // the safety backup, the document and the vault
         3},
        {"restore",
         [&] {
             vault.reset();
             VaultBackups::restoreFile(earlier, vaultPath);
             return vaultPath;
         },
         1},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        std::vector<Step> steps;
        std::mutex stepsMutex;
        VaultFiles::setDurabilityObserver([&](const Step& step) {
            const std::lock_guard lock(stepsMutex);
            steps.push_back(step);
        });
        const QString placed = QFileInfo(operation.run()).absoluteFilePath();
        VaultFiles::setDurabilityObserver({});

        std::size_t renames = 0;
        bool placedWasRenamedInto = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind != Step::Kind::renamed)
                continue;
            ++renames;
            placedWasRenamedInto = placedWasRenamedInto || steps[i].target == placed;
            SCOPED_TRACE(steps[i].target.toStdString());
            const bool syncedBefore = std::any_of(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(i),
                                                  [&](const Step& before) {
                                                      return before.kind == Step::Kind::fileSynced &&
                                                             before.path == steps[i].path;
                                                  });
            EXPECT_TRUE(syncedBefore) << "the copy was renamed into place before it was synced";
            const bool folderAfter = i + 1 < steps.size() && steps[i + 1].kind == Step::Kind::folderSynced &&
                                     steps[i + 1].path == QFileInfo(steps[i].target).absolutePath();
            EXPECT_TRUE(folderAfter) << "the folder of the new name was not synced after the rename";
        }
        EXPECT_EQ(renames, operation.filesPutInPlace);
        EXPECT_TRUE(placedWasRenamedInto);
    }
}

// ---- killed in the middle ----

TEST_F(VaultFaultsTest, AKilledBackupLeavesNothingThatCountsAsABackupAndItsLitterGoesAtTheNextOpen) {
    const QString vaultPath = path("Home.ledramac");
    {
        auto vault = LedraVault::open(vaultPath);
        addAccounts(vault->dbWriter(), "A", 3);
        addFiller(vault->dbWriter(), 12);
    }
    auto* random = QRandomGenerator::global();
    for (int round = 0; round < 12; ++round) {
        runAndKill(
            [&] {
                auto vault = LedraVault::open(vaultPath);
                for (;;)
                    (void)vault->createRollingBackup(0);
            },
            std::chrono::microseconds(random->bounded(2000, 60000)));
    }
    // Every file under a backup's name is a complete, intact backup.
    for (const std::string& name : folderEntries(path("Backups"))) {
        if (name.front() == '.')
            continue;
        ASSERT_TRUE(VaultBackups::isBackupName(QString::fromStdString(name), "Home")) << name;
        EXPECT_NO_THROW(VaultBackups::checkRestorable(path("Backups/") + QString::fromStdString(name))) << name;
    }
    auto reopened = LedraVault::open(vaultPath);
    EXPECT_EQ(hiddenEntries(path("Backups")), std::vector<std::string>{});
    EXPECT_EQ(hiddenEntries(m_dir.path()), std::vector<std::string>{});
}

// Runs `work` in a child process, which kills itself at `killAt`; the parent waits for it.
void runKilledAt(const std::function<void(const std::function<void()>& killHere)>& work) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            work([] { ::raise(SIGKILL); });
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// The old vault holds part of its data only in its log, as a process killed after its last save
// leaves it; whichever step the restore is killed at, the vault opens afterwards as the old one,
// whole, or as the backup, whole, and the log is never replayed into the restored file.
TEST_F(VaultFaultsTest, ARestoreKilledAtAnyStepLeavesTheOldVaultOrTheBackupWhole) {
    using Step = VaultBackups::RestoreStep;
    const QString vaultPath = path("Home.ledramac");
    const std::vector<std::string> old = {"Old account 0", "Old account 1", "Old account 2",
                                          "Wal account 0", "Wal account 1"};
    const std::vector<std::string> restored = {"B account 0", "B account 1"};
    QString backup;
    {
        auto source = LedraVault::open(path("Source/Home.ledramac"));
        addAccounts(source->dbWriter(), "B", 2);
        backup = source->createRollingBackup(5);
    }
    const std::vector<std::pair<std::optional<Step>, const std::vector<std::string>*>> cases = {
        {Step::CopySynced, &old},      {Step::CopyChecked, &old}, {Step::OldVaultFolded, &old},
        {Step::PutInPlace, &restored}, {Step::LogsRemoved, &restored}, {std::nullopt, &restored},
    };
    for (const auto& [killAt, expected] : cases) {
        SCOPED_TRACE(killAt ? static_cast<int>(*killAt) : -1);
        VaultFiles::removeQuietly(vaultPath);
        addAccounts(LedraVault::open(vaultPath)->dbWriter(), "Old", 3);
        runKilledAt([&](const std::function<void()>& killHere) {
            auto vault = LedraVault::open(vaultPath);
            addAccounts(vault->dbWriter(), "Wal", 2);
            killHere();
        });
        ASSERT_GT(QFileInfo(vaultPath + "-wal").size(), 0);

        runKilledAt([&](const std::function<void()>& killHere) {
            VaultBackups::restoreFile(backup, vaultPath, [&](Step reached) {
                if (reached == killAt)
                    killHere();
            });
        });
        auto reopened = LedraVault::open(vaultPath);
        EXPECT_EQ(accountNames(reopened->dbWriter()), *expected);
        EXPECT_EQ(reopened->dbWriter().read([](Connection& c) {
            return c.fetchOne("PRAGMA integrity_check")->text(u"integrity_check").value_or(QString());
        }),
                  QStringLiteral("ok"));
        EXPECT_EQ(hiddenEntries(m_dir.path()), std::vector<std::string>{});
    }
}

// Only this vault's own temporary names go, and only when no live process holds them.
TEST_F(VaultFaultsTest, OpeningRemovesThisVaultsDeadLeftoversAndNothingElse) {
    const QString vaultPath = path("Home.ledramac");
    LedraVault::open(vaultPath).reset();
    const std::vector<std::string> dead = {
        ".Home-20240101-120000-000.ledrabackup.Ab12Cd", ".Home-20240101-120000-000.ledrabackup.Ab12Cd-journal",
        ".Home-20240101-120000-000.ledrabackup.Zz99Yy-journal"}; // a journal whose copy is already gone
    const std::vector<std::string> kept = {
        ".Other-20240101-120000-000.ledrabackup.Ab12Cd", // another vault's
        ".Home-Old-20240101-120000-000.ledrabackup.Ab12Cd", // the vault named Home-Old
        "Home-20240101-120000-000.ledrabackup",          // a finished backup
        ".Home-20240101-120000-000.ledrabackup.Ef34Gh",  // still being written (held below)
        "notes.txt"};
    for (const std::string& name : dead)
        writeFile(path("Backups/") + QString::fromStdString(name), "x");
    for (const std::string& name : kept)
        writeFile(path("Backups/") + QString::fromStdString(name), "x");
    writeFile(path(".Home.ledramac.Qw12Er"), "half a moved vault");
    writeFile(path(".Away.ledramac.Qw12Er"), "another vault's");
    const HeldByAnotherProcess live(path("Backups/.Home-20240101-120000-000.ledrabackup.Ef34Gh"));

    auto vault = LedraVault::open(vaultPath);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(path("Backups")), expected);
    EXPECT_FALSE(QFileInfo::exists(path(".Home.ledramac.Qw12Er")));
    EXPECT_TRUE(QFileInfo::exists(path(".Away.ledramac.Qw12Er")));
}

TEST_F(VaultFaultsTest, AKilledMoveNeverLeavesAVaultWithoutItsDocumentsAndARetryFinishesIt) {
    const QString source = path("Local/Home.ledramac");
    const QString destination = path("Cloud/Quillfen");
    const QString moved = destination + "/Home.ledramac";
    QStringList documents;
    {
        auto vault = LedraVault::open(source);
        addAccounts(vault->dbWriter(), "A", 3);
        addFiller(vault->dbWriter(), 6);
        for (int i = 0; i < 24; ++i) {
            documents << QStringLiteral("%1.pdf").arg(i);
            writeFile(QDir(vault->attachmentsDirectory()).filePath(documents.back()), QByteArray(256 * 1024, 'a' + i % 26));
        }
    }
    const auto documentsAtDestination = [&] {
        return folderEntries(destination + "/Attachments/Home");
    };
    std::vector<std::string> expected;
    for (const QString& name : documents)
        expected.push_back(name.toStdString());
    std::sort(expected.begin(), expected.end());

    auto* random = QRandomGenerator::global();
    for (int round = 0; round < 10; ++round) {
        QDir(path("Cloud")).removeRecursively();
        runAndKill(
            [&] {
                auto vault = LedraVault::open(source);
                (void)CloudDriveVaultManager::migrateVault(*vault, destination, 0);
            },
            std::chrono::microseconds(random->bounded(1000, 40000)));
        // Whenever the vault is there, every document is there too.
        if (QFileInfo::exists(moved)) {
            std::vector<std::string> present = documentsAtDestination();
            EXPECT_EQ(present, expected) << "round " << round;
            continue;
        }
        // The retry completes what was cut short, whatever the point it was cut at.
        auto vault = LedraVault::open(source);
        const auto result = CloudDriveVaultManager::migrateVault(*vault, destination, 0);
        EXPECT_EQ(result.destinationURL, moved);
        EXPECT_EQ(documentsAtDestination(), expected) << "round " << round;
        EXPECT_EQ(hiddenEntries(destination), std::vector<std::string>{}) << "round " << round;
        vault.reset();
        EXPECT_EQ(accountNames(LedraVault::openExisting(moved)->dbWriter()).size(), 3u);
    }
}

// Killed just after the vault file landed: the application comes back on the source, and the copy
// at the destination is one nobody has opened. The retry replaces it with the source as it is now;
// once the moved vault has been opened it is a vault of its own and is never replaced.
TEST_F(VaultFaultsTest, AMoveKilledOnceTheFileLandedCanBeRetriedAndAnOpenedCopyIsKept) {
    const QString source = path("Local/Home.ledramac");
    const QString destination = path("Cloud/Quillfen");
    const QString moved = destination + "/Home.ledramac";
    addAccounts(LedraVault::open(source)->dbWriter(), "A", 2);
    runKilledAt([&](const std::function<void()>& killHere) {
        auto vault = LedraVault::open(source);
        (void)CloudDriveVaultManager::migrateVault(*vault, destination, 0);
        killHere();
    });
    ASSERT_TRUE(QFileInfo::exists(moved));

    auto vault = LedraVault::open(source);
    addAccounts(vault->dbWriter(), "B", 1); // written on the source after the cut-short move
    const auto result = CloudDriveVaultManager::migrateVault(*vault, destination, 0);
    EXPECT_EQ(result.destinationURL, moved);
    vault.reset();
    EXPECT_EQ(hiddenEntries(destination), std::vector<std::string>{});
    {
        auto reopened = LedraVault::openExisting(moved);
        EXPECT_EQ(accountNames(reopened->dbWriter()),
                  (std::vector<std::string>{"A account 0", "A account 1", "B account 0"}));
        addAccounts(reopened->dbWriter(), "C", 1); // the moved vault in use
    }

    vault = LedraVault::open(source);
    EXPECT_THROW((void)CloudDriveVaultManager::migrateVault(*vault, destination, 0), DatabaseError);
    vault.reset();
    EXPECT_EQ(accountNamesInFile(moved).size(), 4u);
}

// ---- the folder under an open vault ----

TEST_F(VaultFaultsTest, AFolderRenamedOrDeletedUnderAnOpenVaultRefusesEveryChangeAndIsNeverMadeAgain) {
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "renamed");
        const QString folder = path(deleted ? "Deleted" : "Renamed");
        const QString vaultPath = folder + "/Home.ledramac";
        auto vault = LedraVault::open(vaultPath);
        addAccounts(vault->dbWriter(), "A", 2);
        EXPECT_EQ(accountNames(vault->dbWriter()).size(), 2u); // a reader is open from here on
        EXPECT_FALSE(vault->hasMoved());

        if (deleted)
            ASSERT_TRUE(QDir(folder).removeRecursively());
        else
            ASSERT_TRUE(QDir().rename(folder, folder + " Elsewhere"));
        EXPECT_TRUE(vault->hasMoved());

        const std::string sentence = StorageFailure::vaultMoved(vaultPath).toStdString();
        try {
            addAccounts(vault->dbWriter(), "B", 1);
            ADD_FAILURE() << "a save into a moved vault reported success";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.description().toStdString(), sentence);
        }
        EXPECT_THROW((void)vault->attachments().attachFileData("pdf", "a.pdf", std::nullopt, std::nullopt,
                                                               std::nullopt, std::nullopt, false),
                     DatabaseError);
        EXPECT_THROW((void)vault->createRollingBackup(3), DatabaseError);
        // What is open can still be read, so nothing already there is lost from sight; the check
        // says the file is gone rather than calling the vault healthy.
        EXPECT_EQ(accountNames(vault->dbWriter()).size(), 2u);
        const ledra::IntegrityReport report = vault->maintenance().runIntegrityCheck();
        EXPECT_FALSE(report.isHealthy());
        ASSERT_EQ(report.issues.size(), 1u);
        EXPECT_EQ(report.issues.front().description.toStdString(), sentence);
        EXPECT_FALSE(QFileInfo::exists(folder)) << "the folder was made again";

        vault.reset();
        try {
            (void)LedraVault::openExisting(vaultPath);
            ADD_FAILURE() << "a missing vault was opened";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.description(), LedraVault::missingVaultSentence(vaultPath));
        }
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

// ---- read-only files and disks ----

void expectReadOnlyVault(LedraVault& vault, std::size_t accounts) {
    EXPECT_TRUE(vault.isReadOnly());
    EXPECT_EQ(accountNames(vault.dbWriter()).size(), accounts);
    try {
        addAccounts(vault.dbWriter(), "Z", 1);
        ADD_FAILURE() << "a read-only vault took a change";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), "This vault is read-only: changes cannot be saved.");
    }
    EXPECT_NO_THROW(vault.checkpointForSingleFileSync());
}

TEST_F(VaultFaultsTest, AVaultOnAReadOnlyDiskOpensReadOnlyAndWritableOnceTheDiskIs) {
    ScratchDisk disk(8192);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a file system here";
    const QString vaultPath = disk.path("Home.ledramac");
    addAccounts(LedraVault::open(vaultPath)->dbWriter(), "A", 2);
    ASSERT_TRUE(disk.setReadOnly(true));
    {
        auto vault = LedraVault::open(vaultPath);
        expectReadOnlyVault(*vault, 2);
    }
    ASSERT_TRUE(disk.setReadOnly(false));
    auto vault = LedraVault::open(vaultPath);
    EXPECT_FALSE(vault->isReadOnly());
    addAccounts(vault->dbWriter(), "B", 1);
    EXPECT_EQ(accountNames(vault->dbWriter()).size(), 3u);
}

TEST_F(VaultFaultsTest, AReadOnlyFileOpensReadOnlyAndItsLogFilesDoNotKeepItSoOnceWritable) {
    const QString vaultPath = path("Home.ledramac");
    addAccounts(LedraVault::open(vaultPath)->dbWriter(), "A", 2);
    ASSERT_EQ(::chmod(QFile::encodeName(vaultPath).constData(), 0444), 0);
    // The folder stays the user's own to write in, as it is for anyone but root.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
    {
        const AsUnprivilegedUser unprivileged;
        if (!unprivileged.inForce())
            GTEST_SKIP() << "file permissions cannot be enforced for this user";
        auto vault = LedraVault::open(vaultPath);
        expectReadOnlyVault(*vault, 2);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(vaultPath).constData(), 0644), 0);
    auto vault = LedraVault::open(vaultPath);
    EXPECT_FALSE(vault->isReadOnly());
    addAccounts(vault->dbWriter(), "B", 1);
}

// ---- a full disk ----

TEST_F(VaultFaultsTest, AFullDiskIsSaidWithTheFileAndANewVaultLeavesNoEmptyFile) {
    ScratchDisk disk(6144);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a file system here";
    const QString existing = disk.path("Home.ledramac");
    auto vault = LedraVault::open(existing);
    disk.fill("ballast");

    const std::string full = StorageFailure::forSystemError(ENOSPC, existing).toStdString();
    EXPECT_THAT(full, HasSubstr("is full. Nothing was saved; free some space and try again."));
    try {
        addFiller(vault->dbWriter(), 1);
        ADD_FAILURE() << "a write to a full disk reported success";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description().toStdString(), full);
    }

    const QString fresh = disk.path("New.ledramac");
    try {
        (void)LedraVault::open(fresh);
        ADD_FAILURE() << "a vault was made on a full disk";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.description().toStdString(), HasSubstr("is full. Nothing was saved"));
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_FALSE(QFileInfo::exists(fresh + "-wal"));

    // A document and a backup meet the same full disk and say it with the same sentence, naming
    // the files the user knows rather than hidden temporary ones.
    try {
        (void)vault->attachments().attachFileData(QByteArray(64 * 1024, 'd'), "scan.pdf", std::nullopt, std::nullopt,
                                                  std::nullopt, std::nullopt, false);
        ADD_FAILURE() << "a document was stored on a full disk";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.description().toStdString(), HasSubstr("is full. Nothing was saved; free some space"));
        EXPECT_THAT(error.description().toStdString(), ::testing::Not(HasSubstr("/.")));
    }
    try {
        (void)vault->createRollingBackup(3);
        ADD_FAILURE() << "a backup was written to a full disk";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.description().toStdString(),
                    ::testing::StartsWith("The disk holding " + disk.path("Backups/Home-").toStdString()));
        EXPECT_THAT(error.description().toStdString(), HasSubstr(".ledrabackup is full. Nothing was saved"));
    }
}

TEST(StorageFailureSentences, NameTheFileSayNothingWasSavedAndWhatToDo) {
    const QString file = "/data/Home.ledramac";
    for (const int error : {ENOSPC, EROFS, EIO}) {
        const QString sentence = StorageFailure::forSystemError(error, file);
        EXPECT_THAT(sentence.toStdString(), HasSubstr("/data/Home.ledramac"));
        EXPECT_THAT(sentence.toStdString(), HasSubstr("Nothing was saved"));
    }
    EXPECT_EQ(StorageFailure::forSqliteCode(13 /* SQLITE_FULL */, file),
              "The disk holding /data/Home.ledramac is full. Nothing was saved; free some space and try again.");
    EXPECT_EQ(StorageFailure::forSqliteCode(19 /* SQLITE_CONSTRAINT */, file), QString());
    EXPECT_EQ(StorageFailure::forSystemError(ENOENT, file), QString());
}

} // namespace
