/*
 * Checks the observations of DbWriter: a query is fetched once when it is registered and again
 * after commits that may change its result, and the values reach callbacks through the event loop
 * of the main thread. The parameterised tests run against a vault on disk and one in memory.
 * Deliveries arrive while QTest::qWaitFor processes events, so the tests wait on a condition
 * instead of reading results straight after a write. To show that something was not delivered,
 * they commit to a separate table and wait for that commit's own observation, after which anything
 * due earlier must have arrived.
 */
#include "Persistence/DbWriter.h"

#include "Persistence/LedraError.h"

#include <QCoreApplication>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Lets failing expectations print texts readably.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using ledra::Connection;
using ledra::DbWriter;
using ledra::ObservationToken;

namespace {

// The fence table is separate from the ones under test, so that writing to it does not touch what
// their observations read. The cascade from parents to children produces changes that no statement
// names.
constexpr const char* kSchema = R"(
    CREATE TABLE watched (id INTEGER PRIMARY KEY, label TEXT);
    CREATE TABLE unrelated (id INTEGER PRIMARY KEY);
    CREATE TABLE fence (id INTEGER PRIMARY KEY);
    CREATE TABLE parents (id INTEGER PRIMARY KEY);
    CREATE TABLE children (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parents (id) ON DELETE CASCADE);
)";

constexpr const char* kCountWatched = "SELECT count(*) FROM watched";
constexpr const char* kInsertWatched = "INSERT INTO watched (label) VALUES ('row')";
// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so the full ten
// seconds pass just when a test is failing.
constexpr int kWaitMs = 10000;

// Collects what an observation delivers, and whether it arrived on the main thread.
template <class T> struct Recorder {
    std::vector<T> values;
    std::vector<QString> errors;
    // Stays true once set, so a single delivery on a wrong thread is not hidden by later correct
    // ones.
    bool offMainThread = false;

    // The returned callback holds a pointer to this recorder, which must stay in place and outlive
    // the observation. The tests declare the recorder before its token, so the token is destroyed
    // first and ends the observation.
    std::function<void(const T&)> onValue() {
        return [this](const T& value) {
            offMainThread = offMainThread || QThread::currentThread() != QCoreApplication::instance()->thread();
            values.push_back(value);
        };
    }
    std::function<void(const QString&)> onError() {
        return [this](const QString& error) { errors.push_back(error); };
    }
};

// A value without operator==: every fetch is delivered, so deliveries count fetches.
struct Snapshot {
    std::int64_t count = 0;
};

enum class VaultKind { File, Memory };

// Members are destroyed in reverse order of declaration: the fence token goes before the recorder
// it delivers to, and the writer closes before the temporary directory is removed.
class ValueObservationTest : public testing::TestWithParam<VaultKind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_writer = GetParam() == VaultKind::File ? DbWriter::open(m_dir.filePath(QStringLiteral("v.ledramac")))
                                                 : DbWriter::makeInMemory();
        m_writer->write([](Connection& c) { c.exec(kSchema); });
        // Registered ahead of the observations in the test bodies. SetUp waits for its first value
        // because fence() reads the last element of the list, which must not be empty.
        m_fenceToken = m_writer->observe<std::int64_t>(
            [](Connection& c) { return c.fetchInt("SELECT count(*) FROM fence").value(); }, &m_context,
            m_fence.onValue(), m_fence.onError());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fence.values.empty(); }, kWaitMs));
    }

    // Refreshes run one at a time in commit order and deliver in that order, so once the fence has
    // seen this commit every observation has had its say about the commits before it.
    void fence() {
        // Inserting and counting in one write gives exactly the value that this commit will
        // deliver: 1 on the first call, 2 on the second. The count grows with each call, so an
        // earlier delivery cannot satisfy the wait.
        const std::int64_t expected = m_writer->write([](Connection& c) {
            c.execute("INSERT INTO fence DEFAULT VALUES");
            return c.fetchInt("SELECT count(*) FROM fence").value();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_fence.values.back() == expected; }, kWaitMs));
    }

    void insertWatched() {
        m_writer->write([](Connection& c) { c.execute(kInsertWatched); });
    }

    template <class T>
    ObservationToken observeCount(Recorder<T>& recorder, QObject* context, std::atomic<int>* fetches = nullptr) {
        // `fetches` counts how often the query runs, apart from how often a value is delivered. It
        // is atomic because the fetch need not run on the thread that reads the counter.
        return m_writer->observe<T>(
            [fetches](Connection& c) {
                if (fetches)
                    ++*fetches;
                // Braces initialise both a plain std::int64_t and the aggregate Snapshot, the two
                // result types used with this helper.
                return T{c.fetchInt(kCountWatched).value()};
            },
            context, recorder.onValue(), recorder.onError());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DbWriter> m_writer;
    QObject m_context;
    Recorder<std::int64_t> m_fence;
    // Has to be kept as a member: dropping a token ends its observation, and fence() would then
    // wait in vain.
    ObservationToken m_fenceToken;
};

// The lambda gives the two runs the suffixes File and Memory instead of plain index numbers.
INSTANTIATE_TEST_SUITE_P(Vaults, ValueObservationTest, testing::Values(VaultKind::File, VaultKind::Memory),
                         [](const testing::TestParamInfo<VaultKind>& info) {
                             return std::string(info.param == VaultKind::File ? "File" : "Memory");
                         });

TEST_P(ValueObservationTest, DeliversOnTheMainThreadAfterCommitsFromOtherThreads) {
    Recorder<std::int64_t> recorder;
    ObservationToken token = observeCount(recorder, &m_context);
    // The first value is queued, never delivered inside observe().
    EXPECT_TRUE(recorder.values.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 1; }, kWaitMs));

    // Twice: the second refresh runs its query from the statement cache, and must still know what
    // that query reads.
    for (std::int64_t expected : {1, 2}) {
        // Joining at once means that the commit is complete before the wait begins, and that the
        // main thread cannot process events in the meantime.
        std::thread([&] { insertWatched(); }).join();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.back() == expected; }, kWaitMs));
    }
    // The whole sequence is compared, so a repeated or skipped value would show as well as a wrong
    // last one.
    EXPECT_EQ(recorder.values, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_FALSE(recorder.offMainThread);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(token.isActive());
}

TEST_P(ValueObservationTest, CommitsToOtherTablesDoNotRefetch) {
    Recorder<Snapshot> recorder;
    std::atomic<int> fetches{0};
    ObservationToken token = observeCount(recorder, &m_context, &fetches);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 1; }, kWaitMs));

    m_writer->write([](Connection& c) { c.execute("INSERT INTO unrelated DEFAULT VALUES"); });
    // Without the fence, an unchanged counter could simply mean that the refresh had not run yet.
    fence();
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(recorder.values.size(), 1u);

    // Proves that the observation was still live and had been quiet because of the table, not
    // because it had stopped.
    insertWatched();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 2; }, kWaitMs));
    EXPECT_EQ(recorder.values.back().count, 1);
}

TEST_P(ValueObservationTest, AnUnchangedValueIsNotDeliveredAgain) {
    Recorder<std::int64_t> recorder;
    std::atomic<int> fetches{0};
    ObservationToken token = observeCount(recorder, &m_context, &fetches);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 1; }, kWaitMs));

    // Both statements commit together, so the table was touched but its count is 0 before and
    // after. The query runs a second time, hence two fetches, and the equal result is held back.
    m_writer->write([](Connection& c) {
        c.execute(kInsertWatched);
        c.execute("DELETE FROM watched");
    });
    fence();
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(recorder.values, (std::vector<std::int64_t>{0}));
}

TEST_P(ValueObservationTest, ChangesMadeByTheDatabaseItselfAreSeen) {
    m_writer->write(
        [](Connection& c) { c.exec("INSERT INTO parents VALUES (1); INSERT INTO children VALUES (1, 1);"); });
    Recorder<std::int64_t> recorder;
    ObservationToken token = m_writer->observe<std::int64_t>(
        [](Connection& c) { return c.fetchInt("SELECT count(*) FROM children").value(); }, &m_context,
        recorder.onValue(), recorder.onError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 1; }, kWaitMs));

    // The statement names parents, while the observation reads children. The child row goes
    // through the cascade, and the count must drop from 1 to 0 all the same.
    m_writer->write([](Connection& c) { c.execute("DELETE FROM parents WHERE id = 1"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 2; }, kWaitMs));
    EXPECT_EQ(recorder.values.back(), 0);
}

TEST_P(ValueObservationTest, CommitsOutsideAWriteTransactionAreSeen) {
    Recorder<std::int64_t> recorder;
    ObservationToken token = observeCount(recorder, &m_context);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 1; }, kWaitMs));

    // The transaction is opened and committed by plain SQL on the connection, so the change has to
    // be noticed at the commit itself and not by write().
    m_writer->withWriteConnection([](Connection& c) {
        c.exec("BEGIN IMMEDIATE");
        c.execute(kInsertWatched);
        c.exec("COMMIT");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 2; }, kWaitMs));
    EXPECT_EQ(recorder.values.back(), 1);
}

TEST_P(ValueObservationTest, StoppedObservationsNeverDeliver) {
    Recorder<std::int64_t> cancelled;
    Recorder<std::int64_t> dropped;
    Recorder<std::int64_t> orphaned;
    Recorder<std::int64_t> cancelledLater;

    // Cancelled before the event loop gets a turn, so even the queued first value must be dropped.
    // The next observation ends the same way when its returned token is discarded at once.
    ObservationToken cancelledToken = observeCount(cancelled, &m_context);
    cancelledToken.cancel();
    EXPECT_FALSE(cancelledToken.isActive());
    (void)observeCount(dropped, &m_context);
    auto context = std::make_unique<QObject>();
    ObservationToken orphanedToken = observeCount(orphaned, context.get());
    // Destroying the context object ends the observation although its token is still held; the
    // token must then report itself inactive.
    context.reset();
    ObservationToken laterToken = observeCount(cancelledLater, &m_context);
    // This wait also processes the events in which the three observations stopped earlier would
    // have delivered their first values.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelledLater.values.size() == 1; }, kWaitMs));
    laterToken.cancel();

    insertWatched();
    fence();
    EXPECT_TRUE(cancelled.values.empty());
    EXPECT_TRUE(dropped.values.empty());
    EXPECT_TRUE(orphaned.values.empty());
    EXPECT_FALSE(orphanedToken.isActive());
    // The first value, 0, arrived before the cancel; the insert that followed would have added a
    // 1.
    EXPECT_EQ(cancelledLater.values, (std::vector<std::int64_t>{0}));
}

TEST_P(ValueObservationTest, FetchErrorsAreDeliveredAndTheObservationRecovers) {
    Recorder<std::int64_t> ledraFailure;
    // One fetch throws an application error and the other fails in SQLite. Both must reach the
    // error callback as readable text, and neither may disturb the other.
    ObservationToken ledraToken = m_writer->observe<std::int64_t>(
        [](Connection&) -> std::int64_t { throw ledra::LedraError::accountNotFound(QStringLiteral("A1")); }, &m_context,
        ledraFailure.onValue(), ledraFailure.onError());

    Recorder<std::int64_t> sqlFailure;
    ObservationToken sqlToken = m_writer->observe<std::int64_t>(
        [](Connection& c) { return c.fetchInt("SELECT count(*) FROM created_later").value(); }, &m_context,
        sqlFailure.onValue(), sqlFailure.onError());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !ledraFailure.errors.empty() && !sqlFailure.errors.empty(); }, kWaitMs));
    EXPECT_EQ(ledraFailure.errors, std::vector<QString>{QStringLiteral("Account not found (A1).")});
    EXPECT_EQ(sqlFailure.errors, std::vector<QString>{QStringLiteral("no such table: created_later")});
    EXPECT_TRUE(sqlFailure.values.empty());

    // A failed fetch could not say what it reads, so any commit runs it again.
    m_writer->write([](Connection& c) { c.exec("CREATE TABLE created_later (x)"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sqlFailure.values.empty(); }, kWaitMs));
    EXPECT_EQ(sqlFailure.values, (std::vector<std::int64_t>{0}));
}

// A fetch that gives way never holds up another: one under way stops when another is scheduled, and
// runs again, whole, after it.
TEST_P(ValueObservationTest, AFetchThatGivesWayStopsForAnotherAndRunsAgainAfterIt) {
    // Both observations append here, so the list shows the order of deliveries across the two,
    // which their separate recorders cannot.
    std::vector<QString> deliveries;
    std::atomic<int> givingWayFetches{0};
    Recorder<std::int64_t> givingWay;
    ObservationToken givingWayToken = m_writer->observeGivingWay<std::int64_t>(
        [&givingWayFetches](Connection& c) {
            // The first fetch would count for half a minute or more: only a stop ends it sooner.
            if (++givingWayFetches == 1)
                return c.fetchInt("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n"
                                  " WHERE x < 300000000) SELECT count(*) FROM n")
                    .value();
            return c.fetchInt(kCountWatched).value();
        },
        &m_context,
        [&](const std::int64_t& value) {
            deliveries.push_back(QStringLiteral("giving way"));
            // Builds a recorder callback and calls it at once, so the value is recorded in the
            // usual way in addition to the order.
            givingWay.onValue()(value);
        },
        givingWay.onError());
    // The second observation must be registered after the long fetch has begun, otherwise there
    // would be nothing to give way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return givingWayFetches == 1; }, kWaitMs));

    Recorder<std::int64_t> other;
    ObservationToken otherToken = m_writer->observe<std::int64_t>(
        [](Connection& c) { return c.fetchInt(kCountWatched).value(); }, &m_context,
        [&](const std::int64_t& value) {
            deliveries.push_back(QStringLiteral("other"));
            other.onValue()(value);
        },
        other.onError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !givingWay.values.empty(); }, kWaitMs));
    EXPECT_EQ(deliveries, (std::vector<QString>{QStringLiteral("other"), QStringLiteral("giving way")}));
    // The stopped fetch delivers neither a partial count nor an error; the single 0 comes from the
    // second run, which reads the empty table.
    EXPECT_EQ(givingWay.values, std::vector<std::int64_t>{0});
    EXPECT_TRUE(givingWay.errors.empty());
    // One fetch that was stopped and one that ran to its end.
    EXPECT_EQ(givingWayFetches, 2);

    // It goes on observing as any other does.
    insertWatched();
    ASSERT_TRUE(QTest::qWaitFor([&] { return givingWay.values.size() == 2; }, kWaitMs));
    EXPECT_EQ(givingWay.values, (std::vector<std::int64_t>{0, 1}));
}

TEST(ValueObservation, DestroyingTheWriterStopsItsObservations) {
    QObject context;
    Recorder<std::int64_t> recorder;
    // Declared outside the scope of the writer so that it outlives it; the cancel further down
    // acts on a token whose writer is already gone.
    ObservationToken token;
    {
        auto writer = DbWriter::makeInMemory();
        writer->write([](Connection& c) { c.exec(kSchema); });
        token = writer->observe<std::int64_t>([](Connection& c) { return c.fetchInt(kCountWatched).value(); }, &context,
                                              recorder.onValue(), recorder.onError());
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.values.size() == 1; }, kWaitMs));
        // The writer is destroyed right after this commit, without waiting for the delivery it
        // causes.
        writer->write([](Connection& c) { c.execute(kInsertWatched); });
    }
    // The refresh of the last commit finished before the writer closed; its value may still arrive.
    QCoreApplication::processEvents();
    token.cancel();
    // The first value, 0, is certain. Whether the 1 from the last commit follows depends on
    // timing, so one or two values are both accepted.
    EXPECT_LE(recorder.values.size(), 2u);
    EXPECT_TRUE(recorder.errors.empty());
}

} // namespace
