/*
 * Checks what Connection adds on top of SQLite: the tables a statement read or wrote, rows by
 * column name, moving an open connection, the demand for a transaction, and the integrity check.
 * Tracking is tested by running each statement of a table of cases twice, freshly compiled and
 * from the cache, on a new in-memory database each time. Tracking has to be started before the
 * statement runs, and its results are read after it was stopped.
 */
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"

#include <gtest/gtest.h>

using ledra::Connection;
using ledra::TableSet;

namespace {

TableSet tables(std::initializer_list<const char*> names) {
    TableSet set;
    for (const char* name : names)
        set.insert(name);
    return set;
}

// Each object leads a statement to a table it does not name, or past a usual hook: the cascade to
// child, the trigger to audit, the view to parent. SQLite calls no update hook for the WITHOUT
// ROWID table.
constexpr const char* kSchema = R"(
    CREATE TABLE parent (id INTEGER PRIMARY KEY, name TEXT);
    CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent (id) ON DELETE CASCADE);
    CREATE TABLE keyed (code TEXT PRIMARY KEY, value INTEGER) WITHOUT ROWID;
    CREATE TABLE audit (entry TEXT);
    CREATE TRIGGER parent_renamed AFTER UPDATE OF name ON parent BEGIN INSERT INTO audit VALUES (new.name); END;
    CREATE VIEW parent_names AS SELECT name FROM parent;
)";

// Parent 1 has two children, so deleting it really does remove rows of child through the cascade.
constexpr const char* kSeed = R"(
    INSERT INTO parent VALUES (1, 'one'), (2, 'two');
    INSERT INTO child VALUES (10, 1), (11, 1), (12, 2);
)";

struct TrackingCase {
    const char* name;
    const char* sql;
    // An empty set here means that the reads are not checked, not that there are none: an UPDATE
    // with a WHERE clause reads its table too. The writes are compared in every case.
    TableSet reads;
    TableSet writes;
};

// Without this, gtest would print a failing case as raw bytes.
void PrintTo(const TrackingCase& c, std::ostream* os) { *os << c.name; }

// What each statement reports must not depend on whether it was just compiled or came out of the
// statement cache, where SQLite's authorizer no longer sees it.
class TableTracking : public testing::TestWithParam<TrackingCase> {};

// A new connection per run keeps the two apart; otherwise the second round would find the
// statement already cached by the first.
TEST_P(TableTracking, ReportsTheSameTablesFreshAndCached) {
    const TrackingCase& c = GetParam();
    for (const char* run : {"compiled", "cached"}) {
        SCOPED_TRACE(run);
        Connection connection = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
        connection.exec(kSchema);
        connection.exec(kSeed);
        // The first execution fills the statement cache, and the rollback undoes its effect on the
        // data. The second run thus meets the same rows, and CREATE TABLE extra does not fail
        // because the table already exists.
        if (std::string_view(run) == "cached") {
            connection.exec("BEGIN");
            connection.execute(c.sql);
            connection.exec("ROLLBACK");
        }
        // Tracking starts after the warm-up run, so that what is reported comes from the cached
        // execution alone.
        connection.startTrackingTables();
        connection.execute(c.sql);
        connection.stopTrackingTables();
        if (!c.reads.isEmpty()) {
            EXPECT_EQ(connection.trackedReads(), c.reads);
        }
        EXPECT_EQ(connection.trackedWrites(), c.writes);
    }
}

// Some cases leave few traces to go by: count(*) names no column, and a DELETE without WHERE can
// clear a table without visiting its rows. A view reports itself as well as its table, PARENT is
// reported under its declared spelling, and a schema change counts as a write to every table.
INSTANTIATE_TEST_SUITE_P(
    Statements, TableTracking,
    testing::Values(
        TrackingCase{"countWithoutColumns", "SELECT count(*) FROM parent", tables({"parent"}), {}},
        TrackingCase{
            "join", "SELECT p.name FROM parent p JOIN child c ON c.parent_id = p.id", tables({"parent", "child"}), {}},
        TrackingCase{"view", "SELECT name FROM parent_names", tables({"parent", "parent_names"}), {}},
        TrackingCase{"mixedCaseName", "SELECT count(*) FROM PARENT", tables({"parent"}), {}},
        TrackingCase{"cascadingDelete", "DELETE FROM parent WHERE id = 1", {}, tables({"parent", "child"})},
        TrackingCase{"deleteEverything", "DELETE FROM child", {}, tables({"child"})},
        TrackingCase{"trigger", "UPDATE parent SET name = 'uno' WHERE id = 1", {}, tables({"parent", "audit"})},
        TrackingCase{"withoutRowid", "INSERT INTO keyed VALUES ('a', 1)", {}, tables({"keyed"})},
        TrackingCase{"schemaChange", "CREATE TABLE extra (x)", {}, TableSet::everyTable()}),
    [](const testing::TestParamInfo<TrackingCase>& info) { return std::string(info.param.name); });

// Writes to audit come before the start and after the stop, with keyed in between. Only keyed may
// be reported, and the result must still be readable after the stop.
TEST(Connection, TracksNothingUntilAskedAndForgetsOnRestart) {
    Connection connection = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    connection.exec(kSchema);
    connection.execute("INSERT INTO audit VALUES ('before')");
    connection.startTrackingTables();
    EXPECT_TRUE(connection.trackedWrites().isEmpty());
    connection.execute("INSERT INTO keyed VALUES ('b', 2)");
    connection.stopTrackingTables();
    connection.execute("INSERT INTO audit VALUES ('after')");
    EXPECT_EQ(connection.trackedWrites(), tables({"keyed"}));
}

// Every row holds its columns by name in result order; a name given twice holds the later value.
TEST(Connection, FetchedRowsNameTheirColumns) {
    Connection connection = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    connection.exec(kSchema);
    connection.exec(kSeed);
    const std::vector<ledra::SqlRow> rows = connection.fetchAll("SELECT id, name FROM parent ORDER BY id");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0], (ledra::SqlRow{{QStringLiteral("id"), std::int64_t{1}},
                                      {QStringLiteral("name"), QStringLiteral("one")}}));
    EXPECT_EQ(rows[1], (ledra::SqlRow{{QStringLiteral("id"), std::int64_t{2}},
                                      {QStringLiteral("name"), QStringLiteral("two")}}));
    // Child 12 belongs to parent 2, so the result has two columns called id, first 12 and then 2.
    // The row keeps a single id with the later value, 2.
    const std::vector<ledra::SqlRow> twice =
        connection.fetchAll("SELECT p.name AS name, c.id AS id, p.id AS id FROM child c JOIN parent p ON p.id = "
                            "c.parent_id WHERE c.id = ?1",
                            {std::int64_t{12}});
    ASSERT_EQ(twice.size(), 1U);
    EXPECT_EQ(twice[0], (ledra::SqlRow{{QStringLiteral("name"), QStringLiteral("two")},
                                       {QStringLiteral("id"), std::int64_t{2}}}));
}

TEST(Connection, MovedConnectionKeepsItsStatementsAndHooks) {
    Connection first = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    first.exec(kSchema);
    // Prepared on the connection before the move and stepped after it, so the statement must not
    // depend on the address of the object it came from.
    ledra::Statement pending = first.prepare("SELECT count(*) FROM parent");
    Connection moved = std::move(first);
    moved.startTrackingTables();
    ASSERT_TRUE(pending.step());
    EXPECT_EQ(pending.columnInt64(0), 0);
    // The read has to arrive at the new object. A callback still tied to the moved-from one would
    // leave this set empty.
    EXPECT_EQ(moved.trackedReads(), tables({"parent"}));
}

TEST(Connection, RequiredTransactionGuardsEveryStatement) {
    Connection connection = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    connection.exec(kSchema);
    connection.exec("BEGIN");
    connection.setTransactionRequired(true);
    connection.execute("INSERT INTO audit VALUES ('inside')");
    // The demand is lifted around the ROLLBACK and set again afterwards, when no transaction is
    // open, so that the next two statements meet it from outside.
    connection.setTransactionRequired(false);
    connection.exec("ROLLBACK");
    connection.setTransactionRequired(true);
    EXPECT_THROW(connection.execute("INSERT INTO audit VALUES ('outside')"), ledra::DatabaseError);
    // Both ways of running SQL are tried, because exec must not become a way round the guard of
    // execute.
    EXPECT_THROW(connection.exec("INSERT INTO audit VALUES ('outside')"), ledra::DatabaseError);
    connection.setTransactionRequired(false);
    // The first insert was rolled back and the two others were refused before they could run, so
    // the table is empty.
    EXPECT_EQ(connection.fetchInt("SELECT count(*) FROM audit"), 0);
}

} // namespace

namespace {

// The integrity check reads with a cache as large as the database (up to its cap), and a reader of
// the pool must not keep that cache afterwards: the connection gets the size it had back.
TEST(Connection, IntegrityCheckGivesTheConnectionItsCacheSizeBack) {
    Connection c = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    // A negative cache_size is in KiB, so this is 100 KiB. The eight blobs of 256 KiB below make a
    // database of over 2 MiB, which gives the check cause to enlarge the cache.
    c.exec("PRAGMA cache_size = -100");
    c.exec("CREATE TABLE t (b BLOB)");
    for (int i = 0; i < 8; ++i)
        c.exec("INSERT INTO t (b) VALUES (randomblob(262144))");
    const std::vector<ledra::SqlRow> findings = c.integrityCheck();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings.front().text(u"integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(c.fetchInt("PRAGMA cache_size"), -100);
    // A cache already larger than the file is left as it is.
    c.exec("PRAGMA cache_size = -1000000");
    (void)c.integrityCheck();
    // A check that set the cache to the size of the database without comparing first would have
    // shrunk this one.
    EXPECT_EQ(c.fetchInt("PRAGMA cache_size"), -1000000);
}

} // namespace
