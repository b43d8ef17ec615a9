#include "Persistence/DbWriter.h"

#include "Persistence/DatabaseError.h"

#include <QDebug>

#include <sqlite3.h>

#include <algorithm>

namespace ledra {

namespace {

// The writers this thread is inside a call of. A nested call would wait for a lock its own thread
// holds (the write connection, the single in-memory connection, or a reader when the pool is spent).
thread_local std::vector<const DbWriter*> tActiveCalls;

// Used where an error is already on its way (or nothing more could be done about one): the
// connection is left outside any transaction if SQLite allows it at all. A rollback that fails leaves
// the transaction open, and the next call on this connection rolls it back before it begins.
void rollbackIfOpen(Connection& connection) noexcept {
    if (!connection.inTransaction())
        return;
    const int rc = sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        qWarning("Could not roll back a vault transaction: %s", sqlite3_errmsg(connection.handle()));
}

void execQuietly(Connection& connection, const char* sql) noexcept {
    const int rc = sqlite3_exec(connection.handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        qWarning("Could not run \"%s\" on the vault: %s", sql, sqlite3_errmsg(connection.handle()));
}

void beginTransaction(Connection& connection, const char* begin) {
    // A transaction left open by a rollback that failed must not swallow this unit of work.
    rollbackIfOpen(connection);
    connection.exec(begin);
}

void commitTransaction(Connection& connection) {
    connection.setTransactionRequired(false);
    if (!connection.inTransaction())
        throw DatabaseError(SQLITE_ABORT_ROLLBACK,
                            QStringLiteral("The transaction ended before it could be committed."));
    try {
        connection.exec("COMMIT");
    } catch (const DatabaseError&) {
        rollbackIfOpen(connection);
        throw;
    }
}

// Sized for a vault of some 100 MB (fifteen years of a busy household). SQLite's defaults, a 2 MB page
// cache and no memory map, make every long read (a register, a search, a report) go to the file
// page by page through read() calls. A memory map lets every connection read the file straight
// from the operating system's cache, shared between the reader pool, so it can be generous without
// costing memory per connection; it is address space, not allocation. The page cache is private to
// each connection, so it stays moderate for the readers; the write connection gets a larger one so
// that a write of thousands of lines (an Accept All) keeps its changed pages in memory until the
// commit instead of spilling them into the log half-way.
constexpr const char* kMemoryMapSize = "PRAGMA mmap_size = 268435456";    // 256 MiB
constexpr const char* kReaderCacheSize = "PRAGMA cache_size = -16384";    // 16 MiB
constexpr const char* kWriterCacheSize = "PRAGMA cache_size = -65536";    // 64 MiB

void sizeForVault(Connection& connection, const char* cacheSize) {
    connection.exec(kMemoryMapSize);
    connection.exec(cacheSize);
}

Connection openWriteConnection(const QString& path, const DbWriter::Configuration& configuration) {
    Connection connection = Connection::open(path, Connection::Mode::ReadWriteCreate);
    sqlite3_busy_timeout(connection.handle(), configuration.busyTimeoutMilliseconds);
    const std::optional<SqlRow> row = connection.fetchOne("PRAGMA journal_mode = WAL");
    const QString mode = row ? row->text(QStringLiteral("journal_mode")).value_or(QString()) : QString();
    if (mode.compare(u"wal", Qt::CaseInsensitive) != 0)
        throw DatabaseError(SQLITE_CANTOPEN,
                            QStringLiteral("The vault file could not be switched to write-ahead logging."));
    // In WAL mode NORMAL may lose the last commits on power loss; FULL syncs the log at every commit.
    connection.exec("PRAGMA synchronous = FULL");
    sizeForVault(connection, kWriterCacheSize);
    return connection;
}

} // namespace

// ---- construction ----

DbWriter::DbWriter(std::optional<QString> path, Connection writeConnection, const Configuration& configuration)
    : m_path(std::move(path)), m_configuration(configuration), m_writeConnection(std::move(writeConnection)),
      m_hub(std::make_unique<ObservationHub>(*this)) {
    sqlite3_commit_hook(m_writeConnection.handle(), &DbWriter::onCommit, this);
}

std::unique_ptr<DbWriter> DbWriter::open(const QString& path) { return open(path, Configuration()); }

std::unique_ptr<DbWriter> DbWriter::open(const QString& path, const Configuration& configuration) {
    return std::unique_ptr<DbWriter>(new DbWriter(path, openWriteConnection(path, configuration), configuration));
}

std::unique_ptr<DbWriter> DbWriter::makeInMemory() {
    return std::unique_ptr<DbWriter>(
        new DbWriter(std::nullopt, Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate),
                     Configuration()));
}

DbWriter::~DbWriter() {
    m_hub->shutdown();
    sqlite3_commit_hook(m_writeConnection.handle(), nullptr, nullptr);
    // The readers close first (members in reverse order), so that the write connection is the last
    // one and SQLite folds the log into the file as it closes.
}

int DbWriter::onCommit(void* self) {
    static_cast<DbWriter*>(self)->m_committed = true;
    return 0; // non-zero would turn the commit into a rollback
}

// ---- call guard ----

DbWriter::CallGuard::CallGuard(const DbWriter& writer) : m_writer(writer) {
    const bool nested = std::find(tActiveCalls.begin(), tActiveCalls.end(), &writer) != tActiveCalls.end();
    Q_ASSERT_X(!nested, "DbWriter", "a read or write of the vault was started inside another one on the same thread");
    if (nested)
        throw DatabaseError(SQLITE_MISUSE,
                            QStringLiteral("A read or write of the vault was started inside another read or "
                                           "write of the same vault."));
    tActiveCalls.push_back(&writer);
}

DbWriter::CallGuard::~CallGuard() {
    auto it = std::find(tActiveCalls.rbegin(), tActiveCalls.rend(), &m_writer);
    if (it != tActiveCalls.rend())
        tActiveCalls.erase(std::next(it).base());
}

// ---- write ----

DbWriter::WriteScope::WriteScope(DbWriter& writer) : m_writer(writer), m_guard(writer), m_lock(writer.m_writeMutex) {
    Connection& connection = writer.m_writeConnection;
    beginTransaction(connection, "BEGIN IMMEDIATE");
    writer.m_committed = false;
    connection.startTrackingTables();
    connection.setTransactionRequired(true);
}

void DbWriter::WriteScope::commit() {
    m_finished = true;
    commitTransaction(m_writer.m_writeConnection);
}

DbWriter::WriteScope::~WriteScope() {
    Connection& connection = m_writer.m_writeConnection;
    connection.setTransactionRequired(false);
    if (!m_finished)
        rollbackIfOpen(connection);
    connection.stopTrackingTables();
    // The commit hook, not this scope's own bookkeeping, says whether anything reached the file: a
    // unit of work that ended its transaction by itself may still have committed.
    const bool committed = std::exchange(m_writer.m_committed, false);
    const TableSet changed = committed ? connection.trackedWrites() : TableSet();
    m_lock.unlock();
    m_writer.m_hub->notifyCommitted(changed);
}

// ---- read ----

DbWriter::ReadScope::ReadScope(DbWriter& writer, bool trackReads) : m_writer(writer), m_guard(writer) {
    if (writer.isInMemory()) {
        m_lock = std::unique_lock(writer.m_writeMutex);
        m_connection = &writer.m_writeConnection;
        // Makes a read refuse writes here as a file vault's read-only readers do. Changing the pragma
        // expires the connection's prepared statements, which SQLite recompiles on their next use: a
        // small price on the small databases kept in memory.
        m_connection->exec("PRAGMA query_only = ON");
    } else {
        m_connection = writer.acquireReader();
    }
    try {
        if (trackReads)
            m_connection->startTrackingTables();
        beginTransaction(*m_connection, "BEGIN DEFERRED");
        m_connection->setTransactionRequired(true);
    } catch (const DatabaseError&) {
        // The destructor does not run for a constructor that throws.
        m_connection->stopTrackingTables();
        if (writer.isInMemory())
            execQuietly(*m_connection, "PRAGMA query_only = OFF");
        else
            writer.releaseReader(m_connection);
        throw;
    }
}

TableSet DbWriter::ReadScope::commit() {
    m_finished = true;
    commitTransaction(*m_connection);
    return m_connection->trackedReads();
}

DbWriter::ReadScope::~ReadScope() {
    m_connection->setTransactionRequired(false);
    if (!m_finished)
        rollbackIfOpen(*m_connection);
    m_connection->stopTrackingTables();
    if (m_writer.isInMemory())
        execQuietly(*m_connection, "PRAGMA query_only = OFF");
    else
        m_writer.releaseReader(m_connection);
}

TableSet DbWriter::readObserving(const std::function<void(Connection&)>& fetch) {
    ReadScope scope(*this, true);
    fetch(scope.connection());
    return scope.commit();
}

Connection* DbWriter::acquireReader() {
    std::unique_lock lock(m_readerMutex);
    const std::size_t limit = static_cast<std::size_t>(std::max(1, m_configuration.maximumReaderCount));
    m_readerReleased.wait(lock, [&] { return !m_idleReaders.empty() || m_readers.size() < limit; });
    if (!m_idleReaders.empty()) {
        Connection* reader = m_idleReaders.back();
        m_idleReaders.pop_back();
        return reader;
    }
    auto reader = std::make_unique<Connection>(Connection::open(*m_path, Connection::Mode::ReadOnly));
    sqlite3_busy_timeout(reader->handle(), m_configuration.busyTimeoutMilliseconds);
    sizeForVault(*reader, kReaderCacheSize);
    m_readers.push_back(std::move(reader));
    return m_readers.back().get();
}

void DbWriter::releaseReader(Connection* reader) {
    {
        std::lock_guard lock(m_readerMutex);
        m_idleReaders.push_back(reader);
    }
    m_readerReleased.notify_one();
}

// ---- exclusive use ----

DbWriter::ExclusiveScope::ExclusiveScope(DbWriter& writer)
    : m_writer(writer), m_guard(writer), m_lock(writer.m_writeMutex) {
    Connection& connection = writer.m_writeConnection;
    rollbackIfOpen(connection);
    writer.m_committed = false;
    connection.startTrackingTables();
}

void DbWriter::ExclusiveScope::finish() {
    Connection& connection = m_writer.m_writeConnection;
    if (connection.inTransaction()) {
        rollbackIfOpen(connection);
        throw DatabaseError(SQLITE_MISUSE,
                            QStringLiteral("A transaction on the vault was left open and has been rolled back."));
    }
}

DbWriter::ExclusiveScope::~ExclusiveScope() {
    Connection& connection = m_writer.m_writeConnection;
    rollbackIfOpen(connection);
    // Every write of the vault runs with foreign keys enforced, whatever the work here switched off.
    execQuietly(connection, "PRAGMA foreign_keys = ON");
    connection.stopTrackingTables();
    const bool committed = std::exchange(m_writer.m_committed, false);
    const TableSet changed = committed ? connection.trackedWrites() : TableSet();
    m_lock.unlock();
    m_writer.m_hub->notifyCommitted(changed);
}

// ---- checkpoint and backup ----

void DbWriter::checkpointTruncate() {
    CallGuard guard(*this);
    if (isInMemory())
        return;
    std::lock_guard lock(m_writeMutex);
    int logFrames = 0;
    int checkpointedFrames = 0;
    sqlite3* db = m_writeConnection.handle();
    const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointedFrames);
    if (rc != SQLITE_OK)
        m_writeConnection.throwLastError(rc);
    // A checkpoint that could not copy every frame has not made the main file complete, whatever
    // the result code says.
    if (logFrames > 0 && checkpointedFrames < logFrames)
        throw DatabaseError(SQLITE_BUSY,
                            QStringLiteral("The write-ahead log could not be folded into the vault file completely."));
}

void DbWriter::backup(const QString& destinationPath) {
    CallGuard guard(*this);
    std::lock_guard lock(m_writeMutex);
    Connection destination = Connection::open(destinationPath, Connection::Mode::ReadWriteCreate);
    sqlite3* target = destination.handle();
    sqlite3_backup* copy = sqlite3_backup_init(target, "main", m_writeConnection.handle(), "main");
    if (!copy)
        destination.throwLastError(sqlite3_errcode(target));
    const int stepResult = sqlite3_backup_step(copy, -1);
    const int finishResult = sqlite3_backup_finish(copy);
    // finish() leaves the failure, of either side, as the destination connection's error.
    if (stepResult != SQLITE_DONE)
        destination.throwLastError(stepResult);
    if (finishResult != SQLITE_OK)
        destination.throwLastError(finishResult);
}

} // namespace ledra
