/*
 * Runs Migrator against a real SQLite file in a temporary directory and checks which steps run,
 * what is recorded about them and what a refusal or failure leaves behind. The tests build small
 * steps by hand, migrate through a connection from the fixture and then query the result. Where
 * nothing may have been written, they compare the raw bytes of the file before and after. Several
 * tests first prepare the file in an inner scope, so that its connection is closed before the
 * snapshot is taken and the migration under test starts from a reopened file.
 */
#include "Persistence/Migrator.h"

#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

using ledra::Connection;
using ledra::DatabaseError;
using ledra::Migrator;

namespace {

class MigratorTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a path in a
    // missing directory.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The name is fixed, so opening again within a test reaches the same data, while the next test
    // gets a new fixture and an empty directory.
    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("test.db")); }
    [[nodiscard]] Connection open() const {
        return Connection::open(path(), Connection::Mode::ReadWriteCreate);
    }
    // Reads the main database file alone; a journal beside it is not part of the comparison. A
    // failed open is reported as a test failure, since the fatal ASSERT form cannot be used in a
    // function that returns a value.
    [[nodiscard]] QByteArray fileBytes() const {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static std::vector<std::string> names(const std::vector<QString>& list) {
        std::vector<std::string> out;
        for (const QString& name : list)
            out.push_back(name.toStdString());
        return out;
    }

    // A missing result becomes -1, which no COUNT(*) can return, so it cannot pass for an expected
    // 0.
    static std::int64_t count(Connection& c, const char* sql) { return c.fetchInt(sql).value_or(-1); }

    // A parent and a child table whose rows reference it with a cascading key, so that any
    // enforcement left on during a step would show up as lost child rows.
    static Migrator::Step parentAndChild() {
        return {QStringLiteral("parent_and_child"), [](Connection& c) {
                    c.exec("CREATE TABLE parent (id INTEGER PRIMARY KEY, label TEXT);"
                           "CREATE TABLE child (id INTEGER PRIMARY KEY, "
                           "parent_id INTEGER NOT NULL REFERENCES parent(id) ON DELETE CASCADE);"
                           "INSERT INTO parent VALUES (1, 'one'), (2, 'two');"
                           "INSERT INTO child VALUES (10, 1), (11, 2);");
                }};
    }

    QTemporaryDir m_dir;
};

TEST_F(MigratorTest, RunsPendingStepsOnceInOrderAndRecordsThem) {
    std::vector<std::string> ran;
    // Each step leaves two traces: its name in `ran`, which shows the order of execution, and a
    // row in `log`, which shows that its changes were committed. The name is captured as a
    // pointer, which holds because the callers pass string literals.
    auto stepNamed = [&ran](const char* name) {
        return Migrator::Step{QString::fromUtf8(name), [&ran, name](Connection& c) {
                                  ran.emplace_back(name);
                                  c.execute("CREATE TABLE IF NOT EXISTS log (entry TEXT)");
                                  c.execute("INSERT INTO log VALUES (?1)", {QString::fromUtf8(name)});
                              }};
    };
    Connection c = open();
    Migrator first({stepNamed("a"), stepNamed("b")});
    first.migrate(c);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(Migrator::appliedNames(c)), (std::vector<std::string>{"a", "b"}));

    // A later build appends a step: only that one runs, and a repeat run does nothing.
    Migrator later({stepNamed("a"), stepNamed("b"), stepNamed("c")});
    later.migrate(c);
    // Taken after "c" has been applied, so the repeat run below has nothing pending and must leave
    // the bytes identical.
    const QByteArray afterUpgrade = fileBytes();
    later.migrate(c);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM log"), 3);
    EXPECT_EQ(fileBytes(), afterUpgrade);
    EXPECT_EQ(names(later.knownNames()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MigratorTest, VaultFromNewerBuildIsRefusedWithoutAnyWrite) {
    {
        Connection c = open();
        Migrator({parentAndChild()}).migrate(c);
        // An identifier that the migrator below does not list stands for a step that only a later
        // build knows.
        c.execute("INSERT INTO schema_migrations (identifier) VALUES ('added_by_a_newer_build')");
    }
    const QByteArray before = fileBytes();

    bool stepRan = false;
    // The "pending" step gives this migrator work to do, so `stepRan` staying false shows that the
    // refusal comes before the steps.
    Migrator migrator(
        {parentAndChild(), {QStringLiteral("pending"), [&stepRan](Connection&) { stepRan = true; }}});
    Connection c = open();
    try {
        migrator.migrate(c);
        FAIL() << "a vault written by a newer build must be refused";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description().toStdString(),
                  "This vault was created by a newer version of Quillfen and cannot be opened.");
    }
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-journal")));
}

TEST_F(MigratorTest, StepsRunWithoutEnforcementSoTablesCanBeRebuilt) {
    // The classic rebuild: copy into a new table, drop the old one, rename. With enforcement on,
    // the DROP would cascade into child.
    Migrator::Step rebuildParent{
        QStringLiteral("rebuild_parent"), [](Connection& c) {
            // COALESCE is needed because the new label column is NOT NULL while the old one
            // allowed nulls. The child table refers to its parent by name, so its references
            // resolve again once the new table is renamed.
            c.exec("CREATE TABLE parent_new (id INTEGER PRIMARY KEY, label TEXT NOT NULL);"
                   "INSERT INTO parent_new SELECT id, COALESCE(label, '') FROM parent;"
                   "DROP TABLE parent;"
                   "ALTER TABLE parent_new RENAME TO parent;");
        }};
    Connection c = open();
    Migrator({parentAndChild(), rebuildParent}).migrate(c);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM child"), 2);
    // Enforcement must be back on once migrate returns. The insert below confirms it in practice:
    // there is no parent 99, so the row is rejected.
    EXPECT_EQ(count(c, "PRAGMA foreign_keys"), 1);
    EXPECT_THROW(c.execute("INSERT INTO child VALUES (12, 99)"), DatabaseError);
}

TEST_F(MigratorTest, ForeignKeyViolationNamesTableAndRowAndRollsBack) {
    {
        Connection c = open();
        Migrator({parentAndChild()}).migrate(c);
    }
    const QByteArray before = fileBytes();

    // A rebuild that forgets the row with id 2: child row 11 is left dangling.
    Migrator::Step lossyRebuild{QStringLiteral("lossy_rebuild"), [](Connection& c) {
                                    c.exec("CREATE TABLE parent_new (id INTEGER PRIMARY KEY, label TEXT);"
                                           "INSERT INTO parent_new SELECT * FROM parent WHERE id = 1;"
                                           "DROP TABLE parent;"
                                           "ALTER TABLE parent_new RENAME TO parent;");
                                }};
    Connection c = open();
    try {
        // The first step is already recorded from the earlier connection, so just the lossy one
        // runs here.
        Migrator({parentAndChild(), lossyRebuild}).migrate(c);
        FAIL() << "the dangling child row must stop the step";
    } catch (const DatabaseError& error) {
        const std::string message = error.description().toStdString();
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_FOREIGNKEY);
        EXPECT_NE(message.find("lossy_rebuild"), std::string::npos) << message;
        // An INTEGER PRIMARY KEY is the rowid, so the child with id 11 is reported as row 11.
        EXPECT_NE(message.find("row 11 of table child"), std::string::npos) << message;
        EXPECT_NE(message.find("parent"), std::string::npos) << message;
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count(c, "PRAGMA foreign_keys"), 1);
    EXPECT_EQ(names(Migrator::appliedNames(c)), (std::vector<std::string>{"parent_and_child"}));
    // The step had dropped the table and kept one row of two; a count of 2 shows that the rollback
    // brought the original back.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM parent"), 2);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(MigratorTest, FailedStepIsRolledBackAndRetriedOnTheNextRun) {
    bool failNext = true;
    // The table is created before the failing insert, so the step breaks off with work already
    // done. The flag is captured by reference, which lets the same Migrator succeed later.
    Migrator::Step flaky{QStringLiteral("flaky"), [&failNext](Connection& c) {
                             c.exec("CREATE TABLE half_done (x INTEGER)");
                             if (failNext) c.exec("INSERT INTO no_such_table VALUES (1)");
                         }};
    Connection c = open();
    Migrator migrator({parentAndChild(), flaky});
    EXPECT_THROW(migrator.migrate(c), DatabaseError);
    // The step before the failed one was committed on its own and stays recorded.
    EXPECT_EQ(names(Migrator::appliedNames(c)), (std::vector<std::string>{"parent_and_child"}));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'half_done'"), 0);
    EXPECT_EQ(count(c, "PRAGMA foreign_keys"), 1);

    // The step creates half_done without IF NOT EXISTS, so this second run would fail if the first
    // attempt had left the table behind.
    failNext = false;
    migrator.migrate(c);
    EXPECT_EQ(names(Migrator::appliedNames(c)), (std::vector<std::string>{"parent_and_child", "flaky"}));
}

TEST_F(MigratorTest, FailingFirstStepLeavesTheFileAsItWas) {
    {
        Connection c = open();
        c.exec("CREATE TABLE existing (x INTEGER)");
    }
    const QByteArray before = fileBytes();
    Connection c = open();
    Migrator migrator(
        {{QStringLiteral("clash"), [](Connection& conn) { conn.exec("CREATE TABLE existing (y)"); }}});
    EXPECT_THROW(migrator.migrate(c), DatabaseError);
    // The migrator's own bookkeeping table must also be absent after a first step that fails,
    // leaving a file that was never migrated unchanged.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'schema_migrations'"), 0);
    EXPECT_EQ(fileBytes(), before);
}

} // namespace
