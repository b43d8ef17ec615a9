#include "Persistence/DbWriter.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Persistence/StorageFailure.h"
#include "Persistence/VaultFiles.h"

#include <QDebug>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Sized for a vault of some 100 MB (fifteen years of a busy household). SQLite's default 2 MB page
// cache makes every long read (a register, a search, a report) go to the file page by page; the
// readers get a moderate cache each, and the write connection a larger one so that a write of
// thousands of lines (an Accept All) keeps its changed pages in memory until the commit instead of
// spilling them into the log half-way. No memory map: each connection's map of the file counts every
// page it touched as memory of the process, so a start that reads the register, the balances and
// the investment history on several readers held the vault in memory several times over, while
// reads through the cache measured no slower.
constexpr const char* kMemoryMapSize = "PRAGMA mmap_size = 0";
constexpr const char* kReaderCacheSize = "PRAGMA cache_size = -16384";    // 16 MiB
constexpr const char* kWriterCacheSize = "PRAGMA cache_size = -65536";    // 64 MiB

void sizeForVault(Connection& connection, const char* cacheSize) {
    connection.exec(kMemoryMapSize);
    connection.exec(cacheSize);
}


// SQLite makes the -wal and -shm files with the vault file's own permissions. Made while the file
// was read-only, they stay read-only when its permission comes back, and SQLite would then open the
// vault read-only for ever; they take the file's permissions again.
void restoreCompanionPermissions(const QString& path) {
    struct stat vault {};
    if (::stat(QFile::encodeName(path).constData(), &vault) != 0)
        return;
    for (const char* suffix : {VaultFiles::kLogSuffix, VaultFiles::kSharedMemorySuffix}) {
        const QByteArray companion = QFile::encodeName(path + QLatin1String(suffix));
        struct stat status {};
        if (::lstat(companion.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::access(companion.constData(), W_OK) != 0)
            (void)::chmod(companion.constData(), vault.st_mode & 07777);
    }
}

// A read-only vault on a disk where SQLite cannot make its -shm file (and finds none) can only be read
// as an immutable file; where it can, or the log files are there, it is read the ordinary way.
Connection::Mode readOnlyMode(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const bool companionsThere = QFileInfo::exists(path + QLatin1String(VaultFiles::kSharedMemorySuffix));
    return companionsThere || ::access(folder.constData(), W_OK) == 0 ? Connection::Mode::ReadOnly
                                                                       : Connection::Mode::ReadOnlyImmutable;
}

Connection openWriteConnection(const QString& path, const DbWriter::Configuration& configuration, bool readOnly) {
    if (readOnly) {
        Connection connection = Connection::open(path, readOnlyMode(path));
        sqlite3_busy_timeout(connection.handle(), configuration.busyTimeoutMilliseconds);
        sizeForVault(connection, kReaderCacheSize);
        return connection;
    }
    restoreCompanionPermissions(path);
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

DbWriter::DbWriter(std::optional<QString> path, Connection writeConnection, const Configuration& configuration,
                   bool readOnly)
    : m_path(std::move(path)), m_configuration(configuration), m_readOnly(readOnly),
      m_writeConnection(std::move(writeConnection)),
      m_hub(std::make_unique<ObservationHub>(*this)) {
    sqlite3_commit_hook(m_writeConnection.handle(), &DbWriter::onCommit, this);
}

std::unique_ptr<DbWriter> DbWriter::open(const QString& path) { return open(path, Configuration()); }

bool DbWriter::isReadOnlyLocation(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::access(native.constData(), F_OK) != 0)
        return false;
    // A writable file in a folder that cannot be written can still be read: SQLite could not make
    // the -wal and -shm files it needs to write it (and refused even to read it that way).
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(native.constData(), W_OK) != 0 || ::access(folder.constData(), W_OK) != 0;
}

std::unique_ptr<DbWriter> DbWriter::open(const QString& path, const Configuration& configuration) {
    const bool readOnly = configuration.readOnly || isReadOnlyLocation(path);
    return std::unique_ptr<DbWriter>(
        new DbWriter(path, openWriteConnection(path, configuration, readOnly), configuration, readOnly));
}

std::unique_ptr<DbWriter> DbWriter::makeInMemory() {
    return std::unique_ptr<DbWriter>(
        new DbWriter(std::nullopt, Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate),
                     Configuration(), false));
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

// ---- the file under the vault ----

bool DbWriter::fileHasMovedLocked() const {
    if (isInMemory())
        return false;
    int moved = 0;
    // SQLite compares the file it has open with what the path names now: a folder renamed or deleted,
    // or the file itself, shows as moved.
    if (sqlite3_file_control(m_writeConnection.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

bool DbWriter::hasMoved() {
    CallGuard guard(*this);
    std::lock_guard lock(m_writeMutex);
    return fileHasMovedLocked();
}

void DbWriter::refuseChangesLocked() const {
    if (m_readOnly)
        throw DatabaseError(SQLITE_READONLY, StorageFailure::readOnlyVault());
    // Writes to a file that is no longer where the vault is would look saved and be lost at close.
    if (fileHasMovedLocked())
        throw DatabaseError(SQLITE_CANTOPEN, StorageFailure::vaultMoved(*m_path));
}

void DbWriter::refuseIfMoved() {
    CallGuard guard(*this);
    std::lock_guard lock(m_writeMutex);
    if (fileHasMovedLocked())
        throw DatabaseError(SQLITE_CANTOPEN, StorageFailure::vaultMoved(*m_path));
}

// ---- write ----

DbWriter::WriteScope::WriteScope(DbWriter& writer) : m_writer(writer), m_guard(writer), m_lock(writer.m_writeMutex) {
    writer.refuseChangesLocked();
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
    if (!changed.isEmpty())
        m_writer.m_commitCount.fetch_add(1, std::memory_order_acq_rel);
    m_lock.unlock();
    m_writer.m_hub->notifyCommitted(changed);
}

// ---- read ----

DbWriter::ReadScope::ReadScope(DbWriter& writer, bool trackReads, bool secondReader)
    : m_writer(writer), m_guard(writer) {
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
        if (secondReader)
            m_second = writer.beginOnOneSnapshot(*m_connection, trackReads);
        if (!m_second)
            beginTransaction(*m_connection, "BEGIN DEFERRED");
        m_connection->setTransactionRequired(true);
        if (m_second)
            m_second->setTransactionRequired(true);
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
    TableSet read;
    if (m_second) {
        // Should this fail, the destructor rolls the first back.
        m_second->setTransactionRequired(false);
        commitTransaction(*m_second);
        read = m_second->trackedReads();
    }
    commitTransaction(*m_connection);
    read.insertAll(m_connection->trackedReads());
    return read;
}

DbWriter::ReadScope::~ReadScope() {
    m_connection->setTransactionRequired(false);
    // A commit that failed has rolled its own connection back, not necessarily the other one.
    if (!m_finished || m_second)
        rollbackIfOpen(*m_connection);
    m_connection->stopTrackingTables();
    if (m_writer.isInMemory())
        execQuietly(*m_connection, "PRAGMA query_only = OFF");
    else
        m_writer.releaseReader(m_connection);
    if (m_second) {
        m_second->setTransactionRequired(false);
        rollbackIfOpen(*m_second);
        m_second->stopTrackingTables();
        m_writer.releaseReader(m_second);
    }
}

TableSet DbWriter::readObserving(const std::function<void(Connection&, Connection*)>& fetch, bool secondReader) {
    ReadScope scope(*this, true, secondReader);
    fetch(scope.connection(), scope.secondReader());
    return scope.commit();
}

Connection* DbWriter::beginOnOneSnapshot(Connection& first, bool trackReads) {
    if (isInMemory() || m_readOnly)
        return nullptr;
    // Never waits for a reader: two reads that each held one and waited for another would wait for
    // ever.
    Connection* second = nullptr;
    try {
        second = tryAcquireReader();
    } catch (const DatabaseError&) {
        // A reader that cannot be opened now leaves the read to the one it has.
    }
    if (!second)
        return nullptr;
    // Without SQLite's snapshot interface, two read transactions that begin one after the other see
    // one commit only if none can come between them. In write-ahead-log mode none can while the
    // write lock is held: this process's writes wait for the write mutex, another process's for the
    // lock itself. A write in progress here or there means the plain read, never a wait for it.
    std::unique_lock writeLock(m_writeMutex, std::try_to_lock);
    if (!writeLock.owns_lock()) {
        releaseReader(second);
        return nullptr;
    }
    sqlite3* db = m_writeConnection.handle();
    rollbackIfOpen(m_writeConnection);
    sqlite3_busy_timeout(db, 0);
    const int locked = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, m_configuration.busyTimeoutMilliseconds);
    if (locked != SQLITE_OK) {
        rollbackIfOpen(m_writeConnection);
        releaseReader(second);
        return nullptr;
    }
    try {
        if (trackReads)
            second->startTrackingTables();
        for (Connection* reader : {&first, second}) {
            beginTransaction(*reader, "BEGIN DEFERRED");
            // A read transaction takes its snapshot at its first read of the file, not at BEGIN.
            reader->exec("PRAGMA schema_version");
        }
    } catch (const DatabaseError&) {
        rollbackIfOpen(first);
        rollbackIfOpen(*second);
        second->stopTrackingTables();
        releaseReader(second);
        rollbackIfOpen(m_writeConnection);
        throw;
    }
    // Nothing was written: letting go of the lock commits nothing.
    rollbackIfOpen(m_writeConnection);
    return second;
}

Connection* DbWriter::acquireReader() {
    std::unique_lock lock(m_readerMutex);
    const std::size_t limit = static_cast<std::size_t>(std::max(1, m_configuration.maximumReaderCount));
    m_readerReleased.wait(lock, [&] { return !m_idleReaders.empty() || m_readers.size() < limit; });
    return takeReaderLocked();
}

Connection* DbWriter::tryAcquireReader() {
    std::unique_lock lock(m_readerMutex);
    const std::size_t limit = static_cast<std::size_t>(std::max(1, m_configuration.maximumReaderCount));
    if (m_idleReaders.empty() && m_readers.size() >= limit)
        return nullptr;
    return takeReaderLocked();
}

Connection* DbWriter::takeReaderLocked() {
    if (!m_idleReaders.empty()) {
        Connection* reader = m_idleReaders.back();
        m_idleReaders.pop_back();
        return reader;
    }
    std::unique_ptr<Connection> reader;
    try {
        reader = std::make_unique<Connection>(
            Connection::open(*m_path, m_readOnly ? readOnlyMode(*m_path) : Connection::Mode::ReadOnly));
    } catch (const DatabaseError&) {
        // A new reader opens the path, which no longer leads to the vault when it has been moved.
        if (!QFileInfo::exists(*m_path))
            throw DatabaseError(SQLITE_CANTOPEN, StorageFailure::vaultMoved(*m_path));
        throw;
    }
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
    writer.refuseChangesLocked();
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
    if (!changed.isEmpty())
        m_writer.m_commitCount.fetch_add(1, std::memory_order_acq_rel);
    m_lock.unlock();
    m_writer.m_hub->notifyCommitted(changed);
}

// ---- checkpoint and backup ----

void DbWriter::checkpointTruncate() {
    CallGuard guard(*this);
    // A read-only vault has nothing of its own in the log, and may not write the file.
    if (isInMemory() || m_readOnly)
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

void DbWriter::backup(const QString& destinationPath, std::stop_token stop) {
    backup(destinationPath, destinationPath, std::move(stop));
}

void DbWriter::backup(const QString& destinationPath, const QString& shownPath, std::stop_token stop,
                      const BackupProgress& progress) {
    try {
        backupTo(destinationPath, shownPath, stop, progress);
    } catch (const DatabaseError& error) {
        // SQLite's failures name the file it had open, the hidden copy.
        const QString hidden = QDir::toNativeSeparators(destinationPath);
        if (shownPath == destinationPath || !error.description().contains(hidden))
            throw;
        QString description = error.description();
        description.replace(hidden, QDir::toNativeSeparators(shownPath));
        throw DatabaseError(error.code(), description);
    }
}

namespace {

void throwIfBackupStopped(const std::stop_token& stop) {
    if (stop.stop_requested())
        throw LedraError::vaultBackupFailed(QStringLiteral("The backup was stopped before it was finished."));
}

} // namespace

void DbWriter::backupTo(const QString& destinationPath, const QString& shownPath, const std::stop_token& stop,
                        const BackupProgress& progress) {
    CallGuard guard(*this);
    if (!isInMemory() && !m_readOnly && copyCheckpointedFile(destinationPath, shownPath, stop, progress))
        return;
    copyOnline(destinationPath, stop, progress);
}

void DbWriter::copyOnline(const QString& destinationPath, const std::stop_token& stop,
                          const BackupProgress& progress) {
    // The online backup copies page by page through both connections' caches: slower, but it needs
    // neither an empty log nor the write lock between its steps, so it serves when a reader or another
    // process holds them. A write through the write connection between two steps is carried into the
    // copy by SQLite itself.
    Connection destination = Connection::open(destinationPath, Connection::Mode::ReadWriteCreate);
    sqlite3* target = destination.handle();
    sqlite3_backup* copy = nullptr;
    std::int64_t pageBytes = 4096;
    {
        std::lock_guard lock(m_writeMutex);
        pageBytes = std::max<std::int64_t>(m_writeConnection.fetchInt("PRAGMA page_size").value_or(4096), 512);
        copy = sqlite3_backup_init(target, "main", m_writeConnection.handle(), "main");
    }
    if (!copy)
        destination.throwLastError(sqlite3_errcode(target));
    struct Finish {
        std::mutex& mutex;
        sqlite3_backup* copy;
        int result = SQLITE_OK;
        int finish() {
            if (!copy)
                return result;
            std::lock_guard lock(mutex);
            result = sqlite3_backup_finish(std::exchange(copy, nullptr));
            return result;
        }
        ~Finish() { (void)finish(); }
    } finish{m_writeMutex, copy};
    const int pagesPerStep = static_cast<int>(std::max<std::int64_t>(m_configuration.backupBlockBytes / pageBytes, 1));
    int stepResult = SQLITE_OK;
    do {
        throwIfBackupStopped(stop);
        std::int64_t total = 0;
        std::int64_t remaining = 0;
        {
            std::lock_guard lock(m_writeMutex);
            stepResult = sqlite3_backup_step(copy, pagesPerStep);
            total = sqlite3_backup_pagecount(copy);
            remaining = sqlite3_backup_remaining(copy);
        }
        if (progress)
            progress((total - remaining) * pageBytes, total * pageBytes);
    } while (stepResult == SQLITE_OK);
    const int finishResult = finish.finish();
    // finish() leaves the failure, of either side, as the destination connection's error.
    if (stepResult != SQLITE_DONE)
        destination.throwLastError(stepResult);
    if (finishResult != SQLITE_OK)
        destination.throwLastError(finishResult);
}

bool DbWriter::copyCheckpointedFile(const QString& destinationPath, const QString& shownPath,
                                    const std::stop_token& stop, const BackupProgress& progress) {
    // A reader whose transaction began on an empty log reads the vault file alone, and no
    // checkpoint may write the file while it lasts: the file is then the committed state of that
    // moment for the whole copy, while writes go on into the log.
    std::optional<Connection> snapshot;
    std::int64_t bytes = 0;
    {
        std::lock_guard lock(m_writeMutex);
        sqlite3* db = m_writeConnection.handle();
        // Readers that still use the log make the checkpoint wait; a short wait, then the online
        // backup, beats holding up the caller for the whole busy timeout.
        constexpr int kCheckpointWaitMilliseconds = 500;
        sqlite3_busy_timeout(db, std::min(m_configuration.busyTimeoutMilliseconds, kCheckpointWaitMilliseconds));
        int logFrames = 0;
        int checkpointedFrames = 0;
        const int checkpoint =
            sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointedFrames);
        sqlite3_busy_timeout(db, m_configuration.busyTimeoutMilliseconds);
        if (checkpoint != SQLITE_OK || (logFrames > 0 && checkpointedFrames < logFrames))
            return false;

        // The write lock keeps every writer, of this process or another, from adding to the log
        // until the snapshot's read has begun on the empty log.
        try {
            beginTransaction(m_writeConnection, "BEGIN IMMEDIATE");
        } catch (const DatabaseError&) {
            return false;
        }
        struct EndTransaction {
            Connection& connection;
            ~EndTransaction() { rollbackIfOpen(connection); }
        } end{m_writeConnection};
        struct stat logStatus {};
        const QByteArray logPath = QFile::encodeName(*m_path + QLatin1String(VaultFiles::kLogSuffix));
        if (::stat(logPath.constData(), &logStatus) == 0 && logStatus.st_size > 0)
            return false;
        try {
            snapshot.emplace(Connection::open(*m_path, Connection::Mode::ReadOnly));
            sqlite3_busy_timeout(snapshot->handle(), m_configuration.busyTimeoutMilliseconds);
            beginTransaction(*snapshot, "BEGIN");
            // Reading the schema starts the read transaction, on the log as it is now: empty.
            (void)snapshot->fetchInt("SELECT count(*) FROM sqlite_schema");
            const std::int64_t pageSize = snapshot->fetchInt("PRAGMA page_size").value_or(0);
            const std::int64_t pageCount = snapshot->fetchInt("PRAGMA page_count").value_or(0);
            bytes = pageSize * pageCount;
        } catch (const DatabaseError&) {
            return false;
        }
    }
    struct EndSnapshot {
        std::optional<Connection>& connection;
        ~EndSnapshot() {
            if (connection)
                rollbackIfOpen(*connection);
            connection.reset();
        }
    } endSnapshot{snapshot};

    // Read through SQLite's own handle of the file: opening and closing another descriptor of the
    // vault file would drop the POSIX locks SQLite holds on it.
    sqlite3* reader = snapshot->handle();
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(reader, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    sqlite3_int64 fileSize = 0;
    if (bytes <= 0 || file->pMethods->xFileSize(file, &fileSize) != SQLITE_OK || fileSize < bytes)
        return false;

    const QByteArray target = QFile::encodeName(destinationPath);
    const int output = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0)
        VaultFiles::throwSystemError(QStringLiteral("Could not write the backup %1").arg(shownPath), shownPath,
                                     errno);
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{output};
    // Each block is read and written in pieces that stay in the processor's cache. Through a buffer
    // the size of a block, every byte went out to main memory and back, and on a busy machine the
    // copy then took up to several times as long as the system's own copy of the file.
    constexpr std::int64_t kPieceBytes = std::int64_t{256} << 10;
    const std::int64_t blockBytes = std::max<std::int64_t>(m_configuration.backupBlockBytes, 512);
    std::vector<char> buffer(static_cast<std::size_t>(std::min({bytes, blockBytes, kPieceBytes})));
    const auto copyPiece = [&](std::int64_t offset, int length) {
        const int read = file->pMethods->xRead(file, buffer.data(), length, offset);
        if (read != SQLITE_OK)
            throw DatabaseError(read, StorageFailure::forSqliteCode(read, *m_path).isEmpty()
                                          ? QStringLiteral("The vault file could not be read for the backup.")
                                          : StorageFailure::forSqliteCode(read, *m_path));
        if (offset == 0 && length > 19) {
            // The file format bytes say "write-ahead log"; the copy is a self-contained file with a
            // rollback journal, as an online backup makes it, so that it opens without log files.
            buffer[18] = 1;
            buffer[19] = 1;
        }
        for (const char* data = buffer.data(); data < buffer.data() + length;) {
            const ssize_t written = ::write(output, data, static_cast<std::size_t>(buffer.data() + length - data));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                VaultFiles::throwSystemError(QStringLiteral("Could not write the backup %1").arg(shownPath),
                                             shownPath, errno);
            data += written;
        }
    };
    for (std::int64_t offset = 0; offset < bytes;) {
        throwIfBackupStopped(stop);
        const std::int64_t length = std::min(bytes - offset, blockBytes);
        for (std::int64_t piece = 0; piece < length; piece += static_cast<std::int64_t>(buffer.size()))
            copyPiece(offset + piece,
                      static_cast<int>(std::min(length - piece, static_cast<std::int64_t>(buffer.size()))));
        // The written blocks start on their way to the disk now, so that the final sync has little
        // left to wait for.
        (void)::sync_file_range(output, offset, length, SYNC_FILE_RANGE_WRITE);
        offset += length;
        if (progress)
            progress(offset, bytes);
    }
    throwIfBackupStopped(stop);
    if (!VaultFiles::syncToDisk(output, destinationPath))
        VaultFiles::throwSystemError(QStringLiteral("Could not write the backup %1").arg(shownPath), shownPath,
                                     errno);
    return true;
}

} // namespace ledra
