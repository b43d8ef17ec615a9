#pragma once

#include "Persistence/Connection.h"
#include "Persistence/ObservationHub.h"
#include "Persistence/ObservationToken.h"
#include "Persistence/TableSet.h"
#include "Persistence/ValueObservation.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <vector>

class QObject;

namespace ledra {

// The single owner of a vault's database connections.
//
// A file vault runs in write-ahead-log mode with synchronous=FULL (a commit is on disk before it is
// reported, so power loss never takes back a committed write), foreign keys on, one write connection
// and a small pool of read-only connections; reads run concurrently with a write and see committed
// data only. An in-memory vault has one connection, on which reads and writes take turns.
//
// Any thread may call any operation. Each call borrows one connection for its whole duration, on the
// calling thread (readWithSecondReader may lend a second one, for one other thread), and never
// nests: starting a read, write or other call of the same writer from inside one on the same thread
// is a programming error, asserted and reported as a DatabaseError, never a deadlock. Work inside a
// call uses the Connection it is handed.
class DbWriter {
public:
    struct Configuration {
        // Readers of a file vault, opened as needed; a read waits when all are in use.
        int maximumReaderCount = 4;
        // How long a statement or checkpoint waits for another process's lock (or a checkpoint for
        // readers to move off the log) before it fails with SQLITE_BUSY.
        int busyTimeoutMilliseconds = 5000;
        // A backup's unit of work: it reads this much of the vault file (or SQLite's online
        // backup a step of pages) between two looks at its stop and two progress reports.
        std::int64_t backupBlockBytes = std::int64_t{8} << 20;
        // Opens the vault read-only even where its file could be written (another process has it
        // open for writing): reads work, every write is refused as for a read-only file.
        bool readOnly = false;
    };

    // Told after each block of a backup: the bytes copied so far and the copy's whole size. It runs
    // on the backup's thread, with no lock of the writer held.
    using BackupProgress = std::function<void(std::int64_t copiedBytes, std::int64_t totalBytes)>;

    // True when a vault at `path` cannot be written and so opens read-only: a read-only file (for
    // this user), a read-only disk, or a folder where SQLite cannot make its log files.
    [[nodiscard]] static bool isReadOnlyLocation(const QString& path);

    // Opens or creates the vault file (its folder must exist). Throws DatabaseError.
    [[nodiscard]] static std::unique_ptr<DbWriter> open(const QString& path);
    [[nodiscard]] static std::unique_ptr<DbWriter> open(const QString& path, const Configuration& configuration);
    // A new, empty, private database that disappears with the writer.
    [[nodiscard]] static std::unique_ptr<DbWriter> makeInMemory();

    DbWriter(const DbWriter&) = delete;
    DbWriter& operator=(const DbWriter&) = delete;
    // Waits for a refresh in progress, then closes every connection. No call may be running.
    ~DbWriter();

    [[nodiscard]] std::optional<QString> path() const { return m_path; }
    [[nodiscard]] bool isInMemory() const { return !m_path.has_value(); }
    // A file the process may not write (a read-only file or disk) is opened read-only: reads work,
    // every write is refused with "This vault is read-only: changes cannot be saved.", and nothing
    // is migrated or checkpointed.
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    // True when the vault file is no longer at its path: it, or a folder above it, was renamed,
    // moved or deleted while open. Every write is then refused with a sentence saying so (the change
    // would land in a file that is gone at close).
    [[nodiscard]] bool hasMoved();

    // How many writes of this writer have changed a table since it opened (as the observations
    // count them). A read begun after reading the count sees every write it counts; while the count
    // stays the same, nothing has changed since (another process cannot write an open vault).
    [[nodiscard]] std::uint64_t commitCount() const noexcept { return m_commitCount.load(std::memory_order_acquire); }
    // Throws the moved-vault sentence when hasMoved(); for work that writes files beside the vault.
    void refuseIfMoved();

    // Runs f(Connection&) inside BEGIN IMMEDIATE ... COMMIT on the write connection and returns its
    // result. If f throws, or COMMIT fails, the transaction is rolled back and the error propagates.
    // Once COMMIT has succeeded the observations of the changed tables are refreshed.
    template <class F> auto write(F&& f) -> std::invoke_result_t<F&, Connection&> {
        WriteScope scope(*this);
        if constexpr (std::is_void_v<std::invoke_result_t<F&, Connection&>>) {
            f(scope.connection());
            scope.commit();
        } else {
            std::invoke_result_t<F&, Connection&> result = f(scope.connection());
            scope.commit();
            return result;
        }
    }

    // Runs f(Connection&) inside a read transaction: one consistent snapshot of committed data. The
    // connection refuses writes (read-only in a file vault, query_only in memory).
    template <class F> auto read(F&& f) -> std::invoke_result_t<F&, Connection&> {
        ReadScope scope(*this, false);
        if constexpr (std::is_void_v<std::invoke_result_t<F&, Connection&>>) {
            f(scope.connection());
            (void)scope.commit();
        } else {
            std::invoke_result_t<F&, Connection&> result = f(scope.connection());
            (void)scope.commit();
            return result;
        }
    }

    // As read(), for work that shares its reading with another thread: runs f(Connection&, Connection*
    // second), where `second`, when not null, is another reader inside a read transaction on the very
    // same snapshot of committed data as the first, for one other thread to use while f runs. It is
    // null, and all the work reads through the first, when the vault is in memory or read-only, when
    // no other reader is free at once, or when a write (of this process or another) is in progress:
    // getting one never waits.
    template <class F> auto readWithSecondReader(F&& f) -> std::invoke_result_t<F&, Connection&, Connection*> {
        ReadScope scope(*this, false, true);
        if constexpr (std::is_void_v<std::invoke_result_t<F&, Connection&, Connection*>>) {
            f(scope.connection(), scope.secondReader());
            (void)scope.commit();
        } else {
            std::invoke_result_t<F&, Connection&, Connection*> result = f(scope.connection(), scope.secondReader());
            (void)scope.commit();
            return result;
        }
    }

    // Exclusive use of the write connection outside any transaction, for work that manages its own
    // transactions and pragmas (the schema migrations). Afterwards any transaction f left open is
    // rolled back (and reported as an error if f returned normally), foreign keys are switched back on,
    // and if f committed anything every observation of the tables it touched is refreshed.
    template <class F> auto withWriteConnection(F&& f) -> std::invoke_result_t<F&, Connection&> {
        ExclusiveScope scope(*this);
        if constexpr (std::is_void_v<std::invoke_result_t<F&, Connection&>>) {
            f(scope.connection());
            scope.finish();
        } else {
            std::invoke_result_t<F&, Connection&> result = f(scope.connection());
            scope.finish();
            return result;
        }
    }

    // Observes the value computed by `fetch`, which runs in a read on the hub's refresh thread (never
    // on the caller's). The first value is delivered by a queued call on `context`'s thread; after that
    // the fetch runs again after each commit, from any thread, that changed a table it read, and the
    // value is delivered again, also queued, unless T has operator== and the value is unchanged. A
    // fetch that throws delivers its sentence to `onError` (a DatabaseError's description, a
    // LedraError's message, or what()), and the observation goes on. Nothing is delivered once the
    // token is cancelled or destroyed (cancel on the context's thread for that guarantee) or once the
    // context object is destroyed. `fetch` must be safe to call from another thread.
    template <class T>
    [[nodiscard]] ObservationToken observe(std::function<T(Connection&)> fetch, QObject* context,
                                           std::function<void(const T&)> onValue,
                                           std::function<void(const QString&)> onError) {
        return m_hub->start(
            std::make_shared<ValueObservation<T>>(std::move(fetch), context, std::move(onValue), std::move(onError)));
    }

    // As observe(), for a fetch that reads as readWithSecondReader's work does: each run is handed a
    // second reader on its snapshot whenever one is to be had at once, and the tables read through
    // either connection decide the refreshes.
    template <class T>
    [[nodiscard]] ObservationToken observeWithSecondReader(std::function<T(Connection&, Connection*)> fetch,
                                                           QObject* context, std::function<void(const T&)> onValue,
                                                           std::function<void(const QString&)> onError) {
        return m_hub->start(std::make_shared<ValueObservation<T>>(std::move(fetch), true, context, std::move(onValue),
                                                                  std::move(onError)));
    }

    // As observe(), for a value no other delivery waits on (what sizes a screen's columns, say): its
    // fetch gives way to every other observation's. It runs when no other fetch is waiting, and one
    // under way stops when another is scheduled and runs again once none waits, so a long fetch of
    // this kind never holds up a screen's own. Its deliveries may then come after later ones of the
    // other observations.
    template <class T>
    [[nodiscard]] ObservationToken observeGivingWay(std::function<T(Connection&)> fetch, QObject* context,
                                                    std::function<void(const T&)> onValue,
                                                    std::function<void(const QString&)> onError) {
        auto observation =
            std::make_shared<ValueObservation<T>>(std::move(fetch), context, std::move(onValue), std::move(onError));
        observation->setGivesWay();
        return m_hub->start(std::move(observation));
    }

    // Folds the write-ahead log into the main file and truncates it to zero length, waiting for a write
    // in progress. Throws DatabaseError when a reader still uses the log (after the busy timeout) or
    // when not every frame could be copied; never reports a partial checkpoint as success. Does
    // nothing for an in-memory vault.
    void checkpointTruncate();

    // Copies every committed page into a new database file at destinationPath, replacing any file
    // already there, synced to disk. The log is folded into the vault file, a read transaction is
    // begun on that state, and the file is then copied in large blocks through it: checkpoints cannot
    // change the file under a reader that began on an empty log, so writes go on meanwhile, into the
    // log. When the fold cannot finish (a reader on the log, another process writing) SQLite's online
    // backup makes the copy instead, a step at a time. Either way the copy is a consistent snapshot
    // of committed data, and the write lock is never held for longer than one block: a save made
    // during a backup waits one block at most. Throws DatabaseError if the copy is not complete.
    // Once `stop` is requested the copy ends within one block (LedraError::vaultBackupFailed), and
    // the caller removes the unfinished file.
    void backup(const QString& destinationPath, std::stop_token stop = {});
    // The same, for a copy written under a hidden temporary name: its failures name `shownPath`, the
    // file the user will know, instead. `progress` is told after each block.
    void backup(const QString& destinationPath, const QString& shownPath, std::stop_token stop = {},
                const BackupProgress& progress = {});

private:
    friend class ObservationHub;

    // Refuses a nested call of this writer on this thread for as long as it lives.
    class CallGuard {
    public:
        explicit CallGuard(const DbWriter& writer);
        CallGuard(const CallGuard&) = delete;
        CallGuard& operator=(const CallGuard&) = delete;
        ~CallGuard();

    private:
        const DbWriter& m_writer;
    };

    class WriteScope {
    public:
        explicit WriteScope(DbWriter& writer);
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;
        ~WriteScope();
        [[nodiscard]] Connection& connection() { return m_writer.m_writeConnection; }
        void commit();

    private:
        DbWriter& m_writer;
        CallGuard m_guard;
        std::unique_lock<std::mutex> m_lock;
        bool m_finished = false;
    };

    class ReadScope {
    public:
        // With `secondReader`, a second reader on the same snapshot when one is to be had at once.
        ReadScope(DbWriter& writer, bool trackReads, bool secondReader = false);
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;
        ~ReadScope();
        [[nodiscard]] Connection& connection() { return *m_connection; }
        [[nodiscard]] Connection* secondReader() { return m_second; }
        // The tables read through either connection, when tracking.
        [[nodiscard]] TableSet commit();

    private:
        DbWriter& m_writer;
        CallGuard m_guard;
        std::unique_lock<std::mutex> m_lock; // the in-memory vault's single connection
        Connection* m_connection = nullptr;
        Connection* m_second = nullptr;
        bool m_finished = false;
    };

    class ExclusiveScope {
    public:
        explicit ExclusiveScope(DbWriter& writer);
        ExclusiveScope(const ExclusiveScope&) = delete;
        ExclusiveScope& operator=(const ExclusiveScope&) = delete;
        ~ExclusiveScope();
        [[nodiscard]] Connection& connection() { return m_writer.m_writeConnection; }
        void finish();

    private:
        DbWriter& m_writer;
        CallGuard m_guard;
        std::unique_lock<std::mutex> m_lock;
    };

    DbWriter(std::optional<QString> path, Connection writeConnection, const Configuration& configuration,
             bool readOnly);

    // Under m_writeMutex.
    [[nodiscard]] bool fileHasMovedLocked() const;
    void refuseChangesLocked() const;

    void backupTo(const QString& destinationPath, const QString& shownPath, const std::stop_token& stop,
                  const BackupProgress& progress);
    // The fast path of backup(): false when the log could not be emptied or the file could not be
    // read through SQLite, and the online backup is to be used. Takes the write mutex only to fold
    // the log and begin its read.
    [[nodiscard]] bool copyCheckpointedFile(const QString& destinationPath, const QString& shownPath,
                                            const std::stop_token& stop, const BackupProgress& progress);
    // SQLite's online backup, each step under the write mutex.
    void copyOnline(const QString& destinationPath, const std::stop_token& stop, const BackupProgress& progress);
    // A read that also reports the tables it read, for the observation hub; the fetch is handed a
    // second reader as readWithSecondReader's work is when `secondReader` is set, and null otherwise.
    [[nodiscard]] TableSet readObserving(const std::function<void(Connection&, Connection*)>& fetch, bool secondReader);
    [[nodiscard]] Connection* acquireReader();
    // As acquireReader(), but null at once instead of waiting when every reader is in use.
    [[nodiscard]] Connection* tryAcquireReader();
    // An idle reader, or a new one; under m_readerMutex, with one of them to be had.
    [[nodiscard]] Connection* takeReaderLocked();
    // Begins read transactions on `first` (idle) and on a second reader, both on one snapshot, and
    // returns the second; null, with `first` left as it was, when that cannot be had at once.
    [[nodiscard]] Connection* beginOnOneSnapshot(Connection& first, bool trackReads);
    void releaseReader(Connection* reader);
    // Called by SQLite inside COMMIT: it only marks the commit (no SQL may run there).
    static int onCommit(void* self);

    const std::optional<QString> m_path;
    const Configuration m_configuration;
    const bool m_readOnly;

    std::mutex m_writeMutex; // the write connection, and in memory every read too
    Connection m_writeConnection;
    bool m_committed = false; // set by onCommit under m_writeMutex
    std::atomic<std::uint64_t> m_commitCount{0};

    std::mutex m_readerMutex;
    std::condition_variable m_readerReleased;
    std::vector<std::unique_ptr<Connection>> m_readers;
    std::vector<Connection*> m_idleReaders;

    std::unique_ptr<ObservationHub> m_hub;
};

} // namespace ledra
