/*
 * Exercises the opening, migrating, checkpointing and closing of a vault against real SQLite files
 * in a temporary folder. Most tests open a vault, reach its database through dbWriter(), and
 * compare the outcome with a one-line census of tables and seed rows. Others look at the files
 * themselves, comparing bytes, folder listings or the size of the write-ahead log. Scopes matter
 * throughout: a block around a vault or connection closes it before the files are read or opened
 * again.
 */
#include "Persistence/LedraVault.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/VaultMigrations.h"
#include "VaultTestSupport.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <latch>
#include <thread>

using ledra::Connection;
using ledra::DatabaseError;
using ledra::DbWriter;
using ledra::LedraVault;
using namespace ledra::testing;

namespace {

const QString kNewerVaultSentence =
    QStringLiteral("This vault was created by a newer version of Quillfen and cannot be opened.");

// The shape of a vault's schema and seed rows, in one comparable text.
std::string vaultCensus(Connection& c) {
    // A query that yields no value is counted as -1, which shows up in the text as a mismatch
    // instead of passing for an empty table.
    const auto count = [&](const char* sql) { return std::to_string(c.fetchInt(sql).value_or(-1)); };
    // SQLite's internal tables and the migration bookkeeping table are left out of the table
    // count. Applied migrations are reported as a number of their own.
    return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                 "AND name <> 'schema_migrations'") +
           " tables, " + count("SELECT COUNT(*) FROM schema_migrations") + " migrations, " +
           count("SELECT COUNT(*) FROM categories") + " categories, " + count("SELECT COUNT(*) FROM currencies") +
           " currencies, " + count("SELECT COUNT(*) FROM payee_cleanup_rules") + " rules, " +
           count("SELECT COUNT(*) FROM rss_feeds") + " feeds, " + count("SELECT COUNT(*) FROM home_modules") +
           " modules, version " +
           c.fetchOne("SELECT value FROM vault_metadata WHERE key = 'schema_version'")
               ->text(u"value")
               .value_or(QString())
               .toStdString();
}

// Must match the wording and order of vaultCensus exactly, since the two are compared as plain
// text. A new migration, table or seed row means a new number here; the 118 categories are the
// same total that the seed rows add up to.
constexpr const char* kFreshCensus =
    "39 tables, 30 migrations, 118 categories, 7 currencies, 5 rules, 4 feeds, 9 modules, version 30";

// Each test gets its own folder, which is deleted with the fixture. Vaults held as locals in a
// test body are closed before that, because the body ends before the fixture is destroyed.
class LedraVaultTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    [[nodiscard]] QString path(const QString& relative) const { return m_dir.filePath(relative); }
    // QFileInfo reports 0 for a file that does not exist, so 0 means that the log is either absent
    // or truncated.
    [[nodiscard]] qint64 logSize(const QString& vaultPath) const { return QFileInfo(vaultPath + "-wal").size(); }

    QTemporaryDir m_dir;
};

TEST_F(LedraVaultTest, OpeningAMissingFileCreatesItsFolderAndAFullyMigratedVault) {
    const QString vaultPath = path("no/such/folder/Household.ledramac");
    auto vault = LedraVault::open(vaultPath);
    EXPECT_EQ(vault->fileURL(), std::optional<QString>(vaultPath));
    EXPECT_EQ(vault->dbWriter().path(), std::optional<QString>(vaultPath));
    EXPECT_EQ(vault->dbWriter().read(vaultCensus), kFreshCensus);
    // Attachments live beside the vault file, in a folder named after it without the extension, so
    // two vaults in one folder keep their documents apart.
    EXPECT_EQ(vault->attachmentsDirectory(), path("no/such/folder/Attachments/Household"));
}

TEST_F(LedraVaultTest, ReopeningAMigratedVaultChangesNothing) {
    const QString vaultPath = path("Household.ledramac");
    {
        auto vault = LedraVault::open(vaultPath);
        addAccounts(vault->dbWriter(), "A", 3);
    }
    // Read after the first vault is closed, so the bytes include whatever closing writes. The same
    // holds for the comparison at the end, which makes a rewrite during the second opening or
    // closing visible.
    const QByteArray before = fileBytes(vaultPath);
    {
        auto vault = LedraVault::open(vaultPath);
        EXPECT_EQ(vault->dbWriter().read(vaultCensus), kFreshCensus);
        EXPECT_EQ(accountNames(vault->dbWriter()).size(), 3u);
    }
    EXPECT_EQ(fileBytes(vaultPath), before);
}

TEST_F(LedraVaultTest, OpeningAnOlderVaultAppliesOnlyTheMissingMigrations) {
    const QString vaultPath = path("Old.ledramac");
    {
        Connection c = Connection::open(vaultPath, Connection::Mode::ReadWriteCreate);
        std::vector<ledra::Migrator::Step> firstTwo = ledra::VaultMigrations::steps();
        // Cutting the real step list to its first two leaves a genuine early vault, with those two
        // recorded as applied. Opening it has to add the rest, up to the 30 in the census.
        firstTwo.resize(2);
        ledra::Migrator(std::move(firstTwo)).migrate(c);
        // The row is written under the old schema, so finding it afterwards shows that the later
        // migrations carried existing data along.
        c.execute("INSERT INTO accounts (id, name, type, opening_date, created_at, updated_at) VALUES "
                  "('OLD', 'Kept', 'checking', '2020-01-01', '2020-01-01 00:00:00.000', '2020-01-01 00:00:00.000')");
    }
    auto vault = LedraVault::open(vaultPath);
    EXPECT_EQ(vault->dbWriter().read(vaultCensus), kFreshCensus);
    EXPECT_EQ(accountNames(vault->dbWriter()), std::vector<std::string>{"Kept"});
}

TEST_F(LedraVaultTest, EveryConnectionOfAFileVaultEnforcesForeignKeys) {
    auto vault = LedraVault::open(path("Household.ledramac"));
    addAccounts(vault->dbWriter(), "A", 1);
    // SQLite switches foreign keys on per connection, so one check is not enough. This one covers
    // the writer, which must refuse to delete a currency still in use; the threads below cover the
    // readers.
    EXPECT_THROW(vault->dbWriter().write([](Connection& c) { c.execute("DELETE FROM currencies WHERE code = 'USD'"); }),
                 DatabaseError);

    // Readers are opened on demand, one per read running at the same time: hold three at once.
    constexpr int kReaders = 3;
    // Each read waits inside its callback until all three have arrived, so no connection can be
    // handed back and reused for another of them. If fewer than three reads could run at once, the
    // test would hang instead of failing.
    std::latch allInside(kReaders);
    // Starts at -1 so that a read that never reported cannot pass for 1. Each thread writes its
    // own element, so no lock is needed, and the values are compared after the joins.
    std::vector<std::int64_t> enforced(kReaders, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kReaders; ++i)
        threads.emplace_back([&, i] {
            vault->dbWriter().read([&](Connection& c) {
                allInside.arrive_and_wait();
                enforced[i] = c.fetchInt("PRAGMA foreign_keys").value_or(-1);
            });
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(enforced, std::vector<std::int64_t>(kReaders, 1));
}

TEST_F(LedraVaultTest, CheckpointLeavesTheWholeVaultInTheMainFile) {
    const QString vaultPath = path("Household.ledramac");
    auto vault = LedraVault::open(vaultPath);
    addAccounts(vault->dbWriter(), "A", 50);
    // Without data in the log, the checkpoint would have nothing to move and the checks after it
    // would prove nothing.
    ASSERT_GT(logSize(vaultPath), 0);

    vault->checkpointForSingleFileSync();
    EXPECT_EQ(logSize(vaultPath), 0);
    const QString alone = path("copy/Alone.ledramac");
    QDir().mkpath(path("copy"));
    // The main file is copied without its log, so all 50 accounts found in the copy must have come
    // from the main file.
    ASSERT_TRUE(QFile::copy(vaultPath, alone));
    EXPECT_EQ(accountNamesInFile(alone), accountNames(vault->dbWriter()));
    EXPECT_EQ(accountNamesInFile(alone).size(), 50u);
}

TEST_F(LedraVaultTest, ACheckpointThatAReaderBlocksFails) {
    const QString vaultPath = path("Household.ledramac");
    DbWriter::Configuration impatient;
    // With no busy timeout, the blocked checkpoint fails at once instead of waiting for a reader
    // that this same thread holds open.
    impatient.busyTimeoutMilliseconds = 0;
    auto vault = LedraVault::open(vaultPath, impatient);
    addAccounts(vault->dbWriter(), "A", 1);
    Connection holder = Connection::open(vaultPath, Connection::Mode::ReadOnly);
    // A plain BEGIN takes no snapshot yet; the first read does. That is why the names are read
    // next, before the following commit. In the other order the snapshot would already include
    // that commit and would not hold it back.
    holder.exec("BEGIN");
    (void)accountNames(holder); // the snapshot keeps the next commit's frames in the log
    addAccounts(vault->dbWriter(), "B", 1);

    EXPECT_THROW(vault->checkpointForSingleFileSync(), DatabaseError);
    EXPECT_GT(logSize(vaultPath), 0);
    // Ending the read transaction releases the snapshot, and the same call then succeeds on the
    // same vault, so a failed checkpoint can simply be repeated.
    holder.exec("COMMIT");
    vault->checkpointForSingleFileSync();
    EXPECT_EQ(logSize(vaultPath), 0);
}

// A vault written by a newer build is refused before a byte of it, or of its folder, changes; the
// writer would otherwise have switched the file to write-ahead logging before the migrator refused.
TEST_F(LedraVaultTest, AVaultFromANewerBuildIsRefusedAndLeftUntouched) {
    for (const bool writeAheadLog : {false, true}) {
        SCOPED_TRACE(writeAheadLog ? "write-ahead log" : "rollback journal");
        const QString vaultPath = path(writeAheadLog ? "NewerWal.ledramac" : "NewerJournal.ledramac");
        {
            Connection c = Connection::open(vaultPath, Connection::Mode::ReadWriteCreate);
            if (writeAheadLog)
                c.exec("PRAGMA journal_mode = WAL");
            ledra::VaultMigrations::migrate(c);
            // The vault is otherwise fully migrated, so this one unknown identifier must be enough
            // to cause the refusal.
            c.execute("INSERT INTO schema_migrations (identifier) VALUES ('v20_from_the_future')");
        }
        const QByteArray before = fileBytes(vaultPath);
        // Taken after the connection has closed, so the listing holds what a closed vault leaves
        // behind. In the second round it also contains the file from the first.
        const std::vector<std::string> folderBefore = folderEntries(m_dir.path());
        try {
            (void)LedraVault::open(vaultPath);
            ADD_FAILURE() << "a vault from a newer build was opened";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.description(), kNewerVaultSentence);
        }
        EXPECT_EQ(fileBytes(vaultPath), before);
        EXPECT_EQ(folderEntries(m_dir.path()), folderBefore); // no log files left beside it
        EXPECT_EQ(before.at(18), writeAheadLog ? 2 : 1);      // the journal mode in the header
    }
}

// Discovery lists a vault that the Cloud Drive client has announced but not delivered; opening it
// must not put a new, empty vault under its name.
TEST_F(LedraVaultTest, AVaultStillDownloadingIsRefusedNotCreated) {
    writeFile(path("Cloud/.Home.ledramac.icloud"), "placeholder");
    const QString sentence = QStringLiteral("The vault \"Home.ledramac\" has not finished downloading from Cloud "
                                            "Drive. Open it again once it has arrived.");
    // The vault may be asked for by its real name or by the placeholder's hidden name. Both must
    // give the same sentence, which quotes the real name.
    for (const QString& opened : {path("Cloud/Home.ledramac"), path("Cloud/.Home.ledramac.icloud")}) {
        SCOPED_TRACE(opened.toStdString());
        try {
            (void)LedraVault::open(opened);
            ADD_FAILURE() << "a placeholder was opened";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.description(), sentence);
        }
        // Checked after each attempt, so a vault created by the first would be caught before the
        // second runs.
        EXPECT_EQ(folderEntries(path("Cloud")), std::vector<std::string>{".Home.ledramac.icloud"});
    }
}

TEST_F(LedraVaultTest, InMemoryVaultsAreMigratedIndependentAndKeepDocumentsInAPrivateFolder) {
    auto first = LedraVault::makeInMemory();
    auto second = LedraVault::makeInMemory();
    EXPECT_EQ(first->fileURL(), std::nullopt);
    EXPECT_EQ(first->dbWriter().read(vaultCensus), kFreshCensus);
    // With no file behind the vault there is nothing to fold together, yet callers may still ask
    // for a checkpoint without testing for this case first.
    EXPECT_NO_THROW(first->checkpointForSingleFileSync());

    addAccounts(first->dbWriter(), "A", 2);
    EXPECT_EQ(accountNames(first->dbWriter()).size(), 2u);
    EXPECT_EQ(accountNames(second->dbWriter()).size(), 0u);

    const QString documents = first->attachmentsDirectory();
    EXPECT_TRUE(documents.endsWith("/LedraCoreInMemoryAttachments"));
    EXPECT_NE(documents, second->attachmentsDirectory());
    // The attachments path ends in a fixed name, so it is the folder above it that differs between
    // vaults.
    const QString privateFolder = QFileInfo(documents).absolutePath();
    EXPECT_NE(privateFolder, QDir::tempPath()); // not a fixed name that every process shares
    EXPECT_TRUE(QFileInfo(privateFolder).isDir());
    // Destroying the vault removes its private folder along with any documents in it, so paths
    // taken from an in-memory vault must not be used after this point.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
}

TEST_F(LedraVaultTest, DefaultLocationIsStableAndOnlyItsFolderIsCreated) {
    const QString expectedFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/DezaduzuVizEV";
    const QString first = LedraVault::defaultVaultURL();
    EXPECT_EQ(first, expectedFolder + "/PersonalZozozirs.ledramac");
    EXPECT_TRUE(QFileInfo(expectedFolder).isDir());
    // Asking for the default location prepares the folder but leaves creating the vault to a later
    // open.
    EXPECT_FALSE(QFileInfo::exists(first));
    // The second call finds the folder already there, which must neither fail nor lead to a
    // different name.
    EXPECT_EQ(LedraVault::defaultVaultURL(), first);
    EXPECT_TRUE(QFileInfo(expectedFolder).isDir());
}

} // namespace
