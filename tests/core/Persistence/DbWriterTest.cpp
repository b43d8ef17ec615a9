/*
 * Tests DbWriter, which runs work on a vault as transactions: writes one at a time, reads on a
 * consistent state. The first suite runs each test on a file vault and on an in-memory one and
 * covers rollback, threads, foreign keys, backups and nested calls. The later suites need a real
 * file: they look at the write-ahead log, at checkpoints blocked by a reader, at pairs of readers
 * on one snapshot and at a process killed during a write. Where threads or connections must
 * overlap, promises or open transactions fix the order, so most of these tests do not rely on
 * timing.
 */
#include "Persistence/DbWriter.h"

#include "Persistence/DatabaseError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

// Lets failing expectations print texts readably.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using ledra::Connection;
using ledra::DatabaseError;
using ledra::DbWriter;

namespace {

// The constraints are what the tests trip over: NOT NULL on label makes a statement fail midway,
// UNIQUE on sequence exposes overlapping writes, and owner_id shows whether foreign keys are
// enforced. The blobs table takes the large rows of the killed writer.
constexpr const char* kSchema = R"(
    CREATE TABLE items (id INTEGER PRIMARY KEY, label TEXT NOT NULL, sequence INTEGER UNIQUE);
    CREATE TABLE owners (id INTEGER PRIMARY KEY);
    CREATE TABLE owned (id INTEGER PRIMARY KEY, owner_id INTEGER NOT NULL REFERENCES owners (id));
    CREATE TABLE blobs (id INTEGER PRIMARY KEY, data BLOB NOT NULL);
)";

constexpr const char* kInsertItem = "INSERT INTO items (label, sequence) VALUES (?1, ?2)";
constexpr const char* kCountItems = "SELECT count(*) FROM items";

// A missing result becomes -1, which no count can be, so a test that expects 0 does not pass by
// mistake.
std::int64_t countItems(Connection& c) { return c.fetchInt(kCountItems).value_or(-1); }

// The two kinds differ in their connections: the in-memory vault reads and writes on the same one,
// so its write access has to be switched off for a read and back on afterwards.
enum class VaultKind { File, Memory };

std::string kindName(const testing::TestParamInfo<VaultKind>& info) {
    return info.param == VaultKind::File ? "File" : "Memory";
}

// Each test starts with a new vault that holds the schema and no rows.
class DbWriterTest : public testing::TestWithParam<VaultKind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_writer = GetParam() == VaultKind::File ? DbWriter::open(vaultPath()) : DbWriter::makeInMemory();
        m_writer->write([](Connection& c) { c.exec(kSchema); });
    }

    [[nodiscard]] QString vaultPath() const { return m_dir.filePath(QStringLiteral("vault.ledramac")); }

    // Declared before the writer and therefore destroyed after it, so the vault's files are closed
    // by the time the directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<DbWriter> m_writer;
};

INSTANTIATE_TEST_SUITE_P(Vaults, DbWriterTest, testing::Values(VaultKind::File, VaultKind::Memory), kindName);

TEST_P(DbWriterTest, WritesAndReadsBack) {
    const std::int64_t id = m_writer->write([](Connection& c) {
        c.execute(kInsertItem, {QStringLiteral("Café"), std::int64_t{1}});
        // The last row id belongs to the connection that inserted, so it is fetched within the
        // same write. The value returned by the work becomes the result of write.
        return c.fetchInt("SELECT last_insert_rowid()").value();
    });
    m_writer->write([](Connection& c) { c.execute(kInsertItem, {QStringLiteral("second"), std::int64_t{2}}); });

    const auto rows =
        m_writer->read([](Connection& c) { return c.fetchAll("SELECT id, label FROM items ORDER BY id"); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].integer(u"id"), id);
    EXPECT_EQ(rows[0].text(u"label"), QStringLiteral("Café"));
    EXPECT_EQ(rows[1].text(u"label"), QStringLiteral("second"));
    EXPECT_EQ(m_writer->isInMemory(), GetParam() == VaultKind::Memory);
    EXPECT_EQ(m_writer->path(), GetParam() == VaultKind::File ? std::optional(vaultPath()) : std::nullopt);
}

TEST_P(DbWriterTest, RollsBackWhenTheWorkThrows) {
    // The exception has to come out with its own type after the rollback, not wrapped in a
    // DatabaseError.
    EXPECT_THROW(m_writer->write([](Connection& c) {
        c.execute(kInsertItem, {QStringLiteral("lost"), std::int64_t{1}});
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    // A failing statement rolls back the statements before it as well.
    EXPECT_THROW(m_writer->write([](Connection& c) {
        c.execute(kInsertItem, {QStringLiteral("lost"), std::int64_t{1}});
        // An empty SqlValue binds NULL, which the NOT NULL on label refuses. The valid insert
        // before it must vanish too.
        c.execute(kInsertItem, {ledra::SqlValue{}, std::int64_t{2}});
    }),
                 DatabaseError);
    EXPECT_EQ(m_writer->read(countItems), 0);

    m_writer->write([](Connection& c) { c.execute(kInsertItem, {QStringLiteral("kept"), std::int64_t{1}}); });
    EXPECT_EQ(m_writer->read(countItems), 1);
}

// SQLite rolls the whole transaction back by itself on some failures (here an ON CONFLICT ROLLBACK
// constraint). Work that catches the error and goes on must not commit its remaining statements one
// by one outside the transaction.
TEST_P(DbWriterTest, NothingRunsAfterSQLiteRolledTheTransactionBack) {
    m_writer->write([](Connection& c) { c.exec("CREATE TABLE strict (v INTEGER UNIQUE ON CONFLICT ROLLBACK)"); });
    EXPECT_THROW(m_writer->write([](Connection& c) {
        c.execute("INSERT INTO strict VALUES (1)");
        // The duplicate makes SQLite end the transaction, and the work swallows the error. The
        // insert that follows would now commit on its own, so it has to be refused, and the write
        // as a whole reports a DatabaseError.
        EXPECT_THROW(c.execute("INSERT INTO strict VALUES (1)"), DatabaseError);
        c.execute(kInsertItem, {QStringLiteral("after the rollback"), std::int64_t{1}});
    }),
                 DatabaseError);
    EXPECT_EQ(m_writer->read([](Connection& c) { return c.fetchInt("SELECT count(*) FROM strict"); }), 0);
    EXPECT_EQ(m_writer->read(countItems), 0);
}

// Each writer reads the highest sequence number and inserts the next one: if two write transactions
// ever overlapped, two would read the same number and the UNIQUE constraint would fail.
TEST_P(DbWriterTest, WritesFromManyThreadsAreSerialisedWithoutLoss) {
    constexpr int kThreads = 4;
    constexpr int kWritesPerThread = 200;
    // Counted instead of asserted in the threads, since an exception that left a thread function
    // would end the whole process.
    std::atomic<int> failures{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWritesPerThread; ++i) {
                try {
                    m_writer->write([&](Connection& c) {
                        const std::int64_t next =
                            c.fetchInt("SELECT coalesce(max(sequence), 0) + 1 FROM items").value();
                        c.execute(kInsertItem, {QStringLiteral("thread %1").arg(t), next});
                    });
                } catch (const DatabaseError&) {
                    ++failures;
                }
            }
        });
    }
    // Runs beside the writers and checks that the row count does not fall from one read to the
    // next, as it would if a read saw an older state than its predecessor.
    std::thread reader([&] {
        std::int64_t last = 0;
        while (writing) {
            const std::int64_t seen = m_writer->read(countItems);
            if (seen < last)
                ++failures;
            last = seen;
        }
    });
    for (auto& thread : threads)
        thread.join();
    // Cleared after all the writers are joined, so the reader stays active for the whole of the
    // writing.
    writing = false;
    reader.join();

    EXPECT_EQ(failures, 0);
    const auto row = m_writer->read([](Connection& c) {
        return c.fetchOne("SELECT count(*) AS n, count(DISTINCT sequence) AS d, max(sequence) AS m FROM items");
    });
    ASSERT_TRUE(row);
    // With 4 threads of 200 writes, the count, the number of distinct values and the maximum must
    // all be 800. Together they rule out lost rows, duplicates and gaps.
    EXPECT_EQ(row->integer(u"n"), kThreads * kWritesPerThread);
    EXPECT_EQ(row->integer(u"d"), kThreads * kWritesPerThread);
    EXPECT_EQ(row->integer(u"m"), kThreads * kWritesPerThread);
}

TEST_P(DbWriterTest, ReadsCannotWrite) {
    // The refusal has to hold for the in-memory vault too, where the read runs on a connection
    // that can otherwise write.
    EXPECT_THROW(m_writer->read([](Connection& c) {
        c.execute(kInsertItem, {QStringLiteral("x"), std::int64_t{1}});
    }),
                 DatabaseError);
    EXPECT_EQ(m_writer->read(countItems), 0);
    // The in-memory connection is writable again for the next write.
    m_writer->write([](Connection& c) { c.execute(kInsertItem, {QStringLiteral("x"), std::int64_t{1}}); });
    EXPECT_EQ(m_writer->read(countItems), 1);
}

TEST_P(DbWriterTest, EveryConnectionEnforcesForeignKeys) {
    EXPECT_THROW(m_writer->write([](Connection& c) { c.execute("INSERT INTO owned (owner_id) VALUES (42)"); }),
                 DatabaseError);
    // SQLite keeps this setting per connection, so the failed insert speaks for the write
    // connection and this query for the one that reads.
    EXPECT_EQ(m_writer->read([](Connection& c) { return c.fetchInt("PRAGMA foreign_keys"); }), 1);
}

TEST_P(DbWriterTest, WriteConnectionWithoutTransactionIsRestoredAfterwards) {
    // Unlike write, this opens no transaction; the work brings its own and may change settings of
    // the connection.
    m_writer->withWriteConnection([](Connection& c) {
        EXPECT_FALSE(c.inTransaction());
        // A table rebuild turns enforcement off outside its transaction, as only there it has effect.
        c.exec("PRAGMA foreign_keys = OFF");
        c.exec("BEGIN IMMEDIATE");
        c.execute("INSERT INTO owned (owner_id) VALUES (7)");
        c.exec("COMMIT");
    });
    // The work above left enforcement off. That this insert fails shows that the setting was put
    // back before the connection was used again.
    EXPECT_THROW(m_writer->write([](Connection& c) { c.execute("INSERT INTO owned (owner_id) VALUES (8)"); }),
                 DatabaseError);

    // A transaction left open is rolled back and reported, and the writer goes on working.
    EXPECT_THROW(m_writer->withWriteConnection([](Connection& c) {
        c.exec("BEGIN");
        c.execute(kInsertItem, {QStringLiteral("left open"), std::int64_t{1}});
    }),
                 DatabaseError);
    EXPECT_EQ(m_writer->read(countItems), 0);
    // The one row is that of owner 7, an owner who does not exist. It was committed while
    // enforcement was off, and the restoring does not undo it.
    EXPECT_EQ(m_writer->withWriteConnection([](Connection& c) { return c.fetchInt("SELECT count(*) FROM owned"); }), 1);
}

TEST_P(DbWriterTest, BackupIsACompleteReadableCopy) {
    m_writer->write([](Connection& c) {
        for (int i = 1; i <= 50; ++i)
            c.execute(kInsertItem, {QStringLiteral("item %1").arg(i), std::int64_t{i}});
    });
    const QString copyPath = m_dir.filePath(QStringLiteral("copy.ledrabackup"));
    m_writer->backup(copyPath);

    // The copy is opened as a vault in its own right and must pass SQLite's integrity check
    // besides having all 50 rows.
    auto copy = DbWriter::open(copyPath);
    EXPECT_EQ(copy->read(countItems), 50);
    EXPECT_EQ(copy->read([](Connection& c) { return c.fetchOne("PRAGMA integrity_check"); })->text(u"integrity_check"),
              QStringLiteral("ok"));

    // The backup does not create missing folders; the caller has to provide the destination's
    // folder.
    EXPECT_THROW(m_writer->backup(m_dir.filePath(QStringLiteral("missing/folder/copy.ledrabackup"))), DatabaseError);
}

// The function gets the writer and makes a call inside another call on that same writer. The name
// becomes part of the test's name.
struct NestedCase {
    const char* name;
    std::function<void(DbWriter&)> run;
};

void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

// Nesting a call of the same writer would wait on a lock this thread already holds.

std::vector<std::tuple<VaultKind, NestedCase>> nestedCases() {
    // The inner work does nothing, so whatever goes wrong in a case comes from the nesting itself.
    auto noop = [](Connection&) {};
    const std::vector<NestedCase> cases = {
        {"readInsideWrite", [=](DbWriter& w) { w.write([&](Connection&) { w.read(noop); }); }},
        {"writeInsideRead", [=](DbWriter& w) { w.read([&](Connection&) { w.write(noop); }); }},
        {"writeInsideWrite", [=](DbWriter& w) { w.write([&](Connection&) { w.write(noop); }); }},
        {"readInsideRead", [=](DbWriter& w) { w.read([&](Connection&) { w.read(noop); }); }},
        {"exclusiveInsideRead", [=](DbWriter& w) { w.read([&](Connection&) { w.withWriteConnection(noop); }); }},
        {"checkpointInsideWrite", [=](DbWriter& w) { w.write([&](Connection&) { w.checkpointTruncate(); }); }},
        {"backupInsideRead", [=](DbWriter& w) { w.read([&](Connection&) { w.backup(QStringLiteral(":memory:")); }); }},
    };
    // Pairs every case with both vault kinds: 7 cases and 2 kinds give 14 tests.
    std::vector<std::tuple<VaultKind, NestedCase>> all;
    for (VaultKind kind : {VaultKind::File, VaultKind::Memory})
        for (const auto& c : cases)
            all.emplace_back(kind, c);
    return all;
}

class NestedCallTest : public testing::TestWithParam<std::tuple<VaultKind, NestedCase>> {};

TEST_P(NestedCallTest, IsRefusedNotDeadlocked) {
    QTemporaryDir dir;
    const auto& [kind, nested] = GetParam();
    auto writer =
        kind == VaultKind::File ? DbWriter::open(dir.filePath(QStringLiteral("v.ledramac"))) : DbWriter::makeInMemory();
#ifdef QT_NO_DEBUG
    // With QT_NO_DEBUG defined the nested call is reported as an exception; in the other build the
    // process dies with a message, which needs a death test.
    EXPECT_THROW(nested.run(*writer), DatabaseError);
    // The refused call left the writer usable.
    writer->write([](Connection& c) { c.exec("CREATE TABLE after_nesting (x)"); });
    EXPECT_EQ(writer->read([](Connection& c) { return c.fetchInt("SELECT count(*) FROM after_nesting"); }), 0);
#else
    // This style runs the statement in a freshly started copy of the test program, which avoids
    // forking a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(nested.run(*writer), "inside another one");
#endif
}

INSTANTIATE_TEST_SUITE_P(Calls, NestedCallTest, testing::ValuesIn(nestedCases()),
                         [](const testing::TestParamInfo<std::tuple<VaultKind, NestedCase>>& info) {
                             // gtest allows letters, digits and underscores in these names; the
                             // result is, for example, File_readInsideWrite.
                             return std::string(std::get<0>(info.param) == VaultKind::File ? "File_" : "Memory_") +
                                    std::get<1>(info.param).name;
                         });

// ---- file vaults only ----

class FileVaultTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_writer = open();
        m_writer->write([](Connection& c) { c.exec(kSchema); });
    }

    [[nodiscard]] std::unique_ptr<DbWriter> open(const DbWriter::Configuration& configuration = {}) const {
        return DbWriter::open(vaultPath(), configuration);
    }
    [[nodiscard]] QString vaultPath() const { return m_dir.filePath(QStringLiteral("vault.ledramac")); }
    // Gives 0 for a log that is empty and also for one that does not exist, so a test that wants
    // to see it shrink first asserts that it was larger.
    [[nodiscard]] qint64 logSize() const { return QFileInfo(vaultPath() + QStringLiteral("-wal")).size(); }

    // Continues after the highest sequence number, so repeated calls do not collide: after one
    // item, the next call starts at 2.
    void insertItems(DbWriter& writer, int count) {
        writer.write([&](Connection& c) {
            const std::int64_t first = c.fetchInt("SELECT coalesce(max(sequence), 0) FROM items").value();
            for (int i = 1; i <= count; ++i)
                c.execute(kInsertItem, {QStringLiteral("item"), first + i});
        });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DbWriter> m_writer;
};

TEST_F(FileVaultTest, ConnectionsUseDurableWriteAheadLogging) {
    m_writer->write([](Connection& c) {
        EXPECT_EQ(c.fetchOne("PRAGMA journal_mode")->text(u"journal_mode"), QStringLiteral("wal"));
        // Checked on the connection that commits, because synchronous is a setting of the
        // connection and decides how its commits reach the disk.
        EXPECT_EQ(c.fetchInt("PRAGMA synchronous"), 2); // FULL
        EXPECT_EQ(c.fetchInt("PRAGMA foreign_keys"), 1);
    });
    m_writer->read([](Connection& c) {
        EXPECT_EQ(c.fetchOne("PRAGMA journal_mode")->text(u"journal_mode"), QStringLiteral("wal"));
        EXPECT_EQ(c.fetchInt("PRAGMA foreign_keys"), 1);
    });
}

TEST_F(FileVaultTest, OpeningInAMissingFolderFails) {
    // SQLite can create a database file but not the folders above it, and opening must report that
    // instead of making them.
    EXPECT_THROW((void)DbWriter::open(m_dir.filePath(QStringLiteral("no/such/vault.ledramac"))), DatabaseError);
}

TEST_F(FileVaultTest, ReadersSeeCommittedDataOnlyAndDoNotWaitForTheWriter) {
    // The two promises hold the write open in the middle: the first says that the row is inserted,
    // the second lets the work return and the write commit.
    std::promise<void> inserted;
    std::promise<void> mayCommit;
    std::thread writerThread([&] {
        m_writer->write([&](Connection& c) {
            c.execute(kInsertItem, {QStringLiteral("pending"), std::int64_t{1}});
            inserted.set_value();
            mayCommit.get_future().wait();
        });
    });
    inserted.get_future().wait();
    // Read while the insert is uncommitted. The commit is released after this line, so a read that
    // waited for the writer would hang the test instead of passing.
    EXPECT_EQ(m_writer->read(countItems), 0);
    mayCommit.set_value();
    writerThread.join();
    EXPECT_EQ(m_writer->read(countItems), 1);
}

TEST_F(FileVaultTest, CheckpointEmptiesTheLogIntoTheMainFile) {
    insertItems(*m_writer, 100);
    ASSERT_GT(logSize(), 0);
    m_writer->checkpointTruncate();
    EXPECT_EQ(logSize(), 0);

    // The main file alone now holds every committed row.
    const QString copyPath = m_dir.filePath(QStringLiteral("alone.ledramac"));
    // The -wal file is left out on purpose. The copy can have all 100 rows only if the checkpoint
    // brought them into the main file.
    ASSERT_TRUE(QFile::copy(vaultPath(), copyPath));
    EXPECT_EQ(DbWriter::open(copyPath)->read(countItems), 100);
}

TEST_F(FileVaultTest, CheckpointBlockedByAReaderFails) {
    m_writer.reset();
    DbWriter::Configuration impatient;
    // With no busy timeout the checkpoint gives up at once when the reader is in its way.
    impatient.busyTimeoutMilliseconds = 0;
    m_writer = open(impatient);
    insertItems(*m_writer, 1);

    // A reader whose snapshot predates the next commit keeps that commit's frames in the log.
    Connection holder = Connection::open(vaultPath(), Connection::Mode::ReadOnly);
    holder.exec("BEGIN");
    // The transaction takes its snapshot at this first read and not at BEGIN, so the read has to
    // come before the next insert.
    EXPECT_EQ(countItems(holder), 1);
    insertItems(*m_writer, 1);
    try {
        m_writer->checkpointTruncate();
        ADD_FAILURE() << "a blocked checkpoint reported success";
    } catch (const DatabaseError& e) {
        // The low byte is SQLite's primary result code. Masking accepts the extended busy codes as
        // well.
        EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY);
    }
    EXPECT_GT(logSize(), 0);

    // Ends the snapshot. The same checkpoint then succeeds, which shows that the failed attempt
    // did no lasting harm to the writer.
    holder.exec("COMMIT");
    m_writer->checkpointTruncate();
    EXPECT_EQ(logSize(), 0);
}

// A read may be handed a second reader on its snapshot, but only when one is to be had without
// waiting for a reader, for a write of this process or for another process's write lock.
TEST_F(FileVaultTest, ASecondReaderIsHandedOverOnlyWhenItCanBeHadAtOnce) {
    insertItems(*m_writer, 1);
    DbWriter::Configuration patient;
    // Twenty seconds, so that a handover which waited for this timeout would clearly break the
    // ten-second limit tested further down.
    patient.busyTimeoutMilliseconds = 20000;
    DbWriter::Configuration oneReader = patient;
    oneReader.maximumReaderCount = 1;
    // Tells whether a second reader was given. Both readers must count exactly one item, so every
    // vault passed in has to hold one item at that moment.
    const auto pairedRead = [](DbWriter& writer) {
        return writer.readWithSecondReader([](Connection& first, Connection* second) {
            EXPECT_EQ(countItems(first), 1);
            if (second) {
                EXPECT_EQ(countItems(*second), 1);
            }
            return second != nullptr;
        });
    };

    EXPECT_TRUE(pairedRead(*m_writer));
    EXPECT_FALSE(pairedRead(*open(oneReader)));
    auto inMemory = DbWriter::makeInMemory();
    inMemory->write([](Connection& c) {
        c.exec(kSchema);
        c.execute(kInsertItem, {QStringLiteral("item"), std::int64_t{1}});
    });
    EXPECT_FALSE(pairedRead(*inMemory));

    // A write of this process in progress.
    m_writer = open(patient);
    // The promises keep the write in progress while the paired read runs, so the refusal is tested
    // against a lock that is certainly held.
    std::promise<void> writing;
    std::promise<void> mayFinish;
    std::thread writerThread([&] {
        m_writer->write([&](Connection&) {
            writing.set_value();
            mayFinish.get_future().wait();
        });
    });
    writing.get_future().wait();
    EXPECT_FALSE(pairedRead(*m_writer));
    mayFinish.set_value();
    writerThread.join();

    // Another process's write: given up at once, not after the busy timeout, which the write
    // connection keeps for its own writes.
    Connection other = Connection::open(vaultPath(), Connection::Mode::ReadWrite);
    // Takes the write lock of the file right away without changing anything. It stands for another
    // process, as it does not go through the writer.
    other.exec("BEGIN IMMEDIATE");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(pairedRead(*m_writer));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Releases the lock after 100 ms, while the insert below is waiting for it. That insert
    // succeeds only if the write connection still has its long timeout after the quick attempt.
    std::thread otherCommits([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.exec("COMMIT");
    });
    EXPECT_NO_THROW(insertItems(*m_writer, 1));
    otherCommits.join();
    // Removes the item added just now, leaving the single one that pairedRead expects.
    m_writer->write([](Connection& c) { c.exec("DELETE FROM items WHERE sequence = 2"); });
    EXPECT_TRUE(pairedRead(*m_writer));
}

// The two readers see one and the same commit, however often this process and others commit.
TEST_F(FileVaultTest, ASecondReaderSeesTheSameCommitAsTheFirst) {
    std::atomic<bool> stop{false};
    std::thread here([&] {
        for (int i = 0; !stop; ++i) {
            // Each commit adds one row, so readers on different commits would count different
            // totals. The sequence rises with i and stays unique.
            m_writer->write([&](Connection& c) { c.execute(kInsertItem, {QStringLiteral("here"), std::int64_t{i}}); });
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread elsewhere([&] {
        Connection other = Connection::open(vaultPath(), Connection::Mode::ReadWrite);
        // Gives up durability for this connection so that its commits follow one another quickly
        // and hit the moment between the two readers more often.
        other.exec("PRAGMA synchronous = OFF");
        sqlite3_busy_timeout(other.handle(), 5000);
        for (int i = 0; !stop; ++i) {
            other.exec("BEGIN IMMEDIATE");
            // Leaves sequence NULL. A UNIQUE column accepts several NULLs, so these rows do not
            // collide with those of the other thread.
            other.execute("INSERT INTO items (label) VALUES ('elsewhere')");
            other.exec("COMMIT");
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    // Once both write, until enough reads had a second reader or time is up.
    const auto writing = [&](const char* label) {
        return m_writer->read([&](Connection& c) {
            return c.fetchInt("SELECT count(*) FROM items WHERE label = ?1", {QString::fromLatin1(label)}).value();
        });
    };
    // Waits until each thread has committed at least once; otherwise the loop below might run
    // before there is any competition.
    while (!writing("here") || !writing("elsewhere"))
        std::this_thread::yield();
    int paired = 0;
    int differing = 0;
    // Three seconds bound the loop for the case that a second reader is seldom to be had at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (paired < 5000 && std::chrono::steady_clock::now() < deadline) {
        m_writer->readWithSecondReader([&](Connection& first, Connection* second) {
            if (!second)
                return;
            ++paired;
            // Counted and not asserted on the spot, so the loop always reaches the joins below and
            // a mismatch is reported once.
            if (countItems(*second) != countItems(first))
                ++differing;
        });
    }
    stop = true;
    here.join();
    elsewhere.join();
    // Without at least one pair the comparison after it would hold trivially.
    EXPECT_GT(paired, 0);
    EXPECT_EQ(differing, 0);
}

TEST(InMemoryVault, CheckpointDoesNothing) {
    auto writer = DbWriter::makeInMemory();
    // There is no log to empty, so the call has to be harmless for callers that do not distinguish
    // the two kinds of vault.
    EXPECT_NO_THROW(writer->checkpointTruncate());
    EXPECT_EQ(writer->path(), std::nullopt);
}

// A process killed in the middle of a write leaves the vault with all of that write or none of it.
// The child opens its own connections: SQLite connections must not cross a fork.
class KilledWriter : public FileVaultTest, public testing::WithParamInterface<bool> {};

TEST_P(KilledWriter, LeavesAllOrNothing) {
    const bool killAfterCommit = GetParam();
    constexpr int kRows = 200;
    // Closed before the fork, so the child does not inherit an open connection of its parent.
    m_writer.reset();

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only a signal or _exit ends the child; returning would run the rest of the tests twice.
        try {
            auto writer = open();
            writer->write([&](Connection& c) {
                // 64 KiB rows: more than the page cache holds (shrunk here below the vault's
                // generous one), so uncommitted pages reach the log.
                c.exec("PRAGMA cache_size = 256");
                // 200 rows of 64 KiB come to 12.5 MiB in a single transaction.
                const QByteArray data(64 * 1024, 'x');
                for (int i = 0; i < kRows; ++i)
                    c.execute("INSERT INTO blobs (data) VALUES (?1)", {data});
                if (!killAfterCommit)
                    raise(SIGKILL);
            });
            // Reached when the write has returned, and so after its commit. The vault is then
            // still open, so no orderly closing tidies the log.
            raise(SIGKILL);
        } catch (const std::exception&) {
            // Exit codes 3 and 4 tell the parent that the child threw or outlived its signal.
            // _exit also skips the exit handlers copied from the parent.
            _exit(3);
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that exited by itself did not test the kill, so this stops the test and prints the
    // code.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // The log must have content in both variants: committed rows in one, spilled uncommitted pages
    // in the other. Otherwise reopening would have nothing to sort out.
    EXPECT_GT(logSize(), 0);

    // Opening lets SQLite recover from the log: it keeps frames up to the last commit and ignores
    // what follows, which gives all 200 rows or none.
    auto reopened = open();
    EXPECT_EQ(reopened->read([](Connection& c) { return c.fetchInt("SELECT count(*) FROM blobs"); }),
              killAfterCommit ? kRows : 0);
    EXPECT_EQ(
        reopened->read([](Connection& c) { return c.fetchOne("PRAGMA integrity_check"); })->text(u"integrity_check"),
        QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledWriter, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "AfterCommit" : "BeforeCommit");
});

} // namespace
