#pragma once

#include "Persistence/SqlValue.h"
#include "Persistence/TableSet.h"

#include <QByteArrayView>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace ledra {

class Connection;
struct ConnectionState;

// A prepared statement bound by position (?1, ?2, ...). Belongs to one connection and one thread,
// and keeps that connection's state alive while it exists.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bind(int index, const SqlValue& value);
    void bindAll(std::initializer_list<SqlValue> values);
    void bindAll(const std::vector<SqlValue>& values);
    void bindNull(int index);
    void bindInt64(int index, std::int64_t value);
    // Binds UTF-8 bytes that SQLite reads in place rather than copying: they must stay unchanged
    // until the statement is reset. For binders that keep a row's texts in a buffer of their own.
    void bindUnownedUtf8(int index, QByteArrayView utf8);
    // Steps once: true when a row is available, false when done. Throws DatabaseError.
    bool step();
    // Runs to completion, discarding rows.
    void run();
    void reset();

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int index) const;
    [[nodiscard]] SqlValue column(int index) const;
    [[nodiscard]] std::int64_t columnInt64(int index) const;
    [[nodiscard]] QString columnText(int index) const;
    // The bytes of a text or blob column as SQLite holds them, without a copy; nothing for any
    // other type. Valid until the statement steps, resets or converts that column.
    [[nodiscard]] std::optional<QByteArrayView> columnUtf8(int index) const;
    // The same and whether the column is NULL (which columnUtf8 does not tell apart from a number),
    // in one look at the column: for readers that decode every column of tens of thousands of rows.
    struct Utf8Column {
        std::optional<QByteArrayView> bytes;
        bool isNull = false;
    };
    [[nodiscard]] Utf8Column columnUtf8OrNull(int index) const;
    // The stored bytes of a text or blob column without the copy SQLite makes to end a text with a
    // NUL, for checks that only look at them (in a UTF-8 database a text's bytes are its UTF-8);
    // nothing for any other type. Valid until the statement steps or resets.
    [[nodiscard]] std::optional<QByteArrayView> columnStoredBytes(int index) const;
    // The column's storage class (SQLITE_INTEGER, SQLITE_TEXT, ...), without converting it.
    [[nodiscard]] int columnType(int index) const;
    // The column's storage class and, when it is INTEGER, its value, in one look at the column.
    struct IntegerColumn {
        int type = 0;
        std::int64_t value = 0;
    };
    [[nodiscard]] IntegerColumn columnInteger(int index) const;
    [[nodiscard]] bool columnIsNull(int index) const;
    // Whether the column holds TEXT (SQLite orders it before every BLOB, whatever the bytes).
    [[nodiscard]] bool columnIsText(int index) const;
    // The current row with every column named as in the result set.
    [[nodiscard]] SqlRow row() const;

private:
    friend class Connection;
    Statement(sqlite3_stmt* stmt, std::shared_ptr<ConnectionState> owner, const char* cacheKey);
    void release();

    sqlite3_stmt* m_stmt = nullptr;
    std::shared_ptr<ConnectionState> m_owner;
    const char* m_cacheKey = nullptr; // the SQL constant it is cached under, or null
};

// One SQLite connection, opened with foreign keys on and extension loading off. Non-copyable;
// used from one thread at a time. SQL text is constant; every value is bound.
//
// The connection knows which tables each of its statements reads and changes: SQLite's authorizer
// reports them when a statement is compiled. While tracking is on it collects them for every
// statement that runs, including statements taken from the prepared-statement cache, which SQLite
// does not report again.
class Connection {
public:
    // ReadOnlyImmutable: a file on a disk nothing can write (a read-only file system), opened without
    // locks or the -shm file that SQLite could not create there.
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly, ReadOnlyImmutable };

    // path ":memory:" opens a private in-memory database.
    static Connection open(const QString& path, Mode mode);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Runs one or more statements without parameters (schema, pragmas).
    void exec(const char* sql);
    void exec(const QString& sql);
    // A statement prepared once per connection and reused; reset and unbound on return.
    [[nodiscard]] Statement prepare(const char* sql);
    // A statement prepared for this call only (for SQL text that is built from fixed names).
    [[nodiscard]] Statement prepareUncached(const QString& sql);

    void execute(const char* sql, std::initializer_list<SqlValue> args = {});
    void execute(const char* sql, const std::vector<SqlValue>& args);
    [[nodiscard]] std::vector<SqlRow> fetchAll(const char* sql, std::initializer_list<SqlValue> args = {});
    [[nodiscard]] std::vector<SqlRow> fetchAll(const char* sql, const std::vector<SqlValue>& args);
    [[nodiscard]] std::optional<SqlRow> fetchOne(const char* sql, std::initializer_list<SqlValue> args = {});
    [[nodiscard]] std::optional<SqlRow> fetchOne(const char* sql, const std::vector<SqlValue>& args);
    // The first column of the first row, if there is a row and it is an integer.
    [[nodiscard]] std::optional<std::int64_t> fetchInt(const char* sql, std::initializer_list<SqlValue> args = {});

    // SQLite's integrity check reads every page, and with a page cache far smaller than the file
    // it reads most of them many times over: the cost then grows much faster than the file. Runs the
    // check ("ok" or its first finding) with a cache as large as the file, up to kIntegrityCacheCapBytes,
    // and gives the connection its own cache size back afterwards.
    static constexpr std::int64_t kIntegrityCacheCapBytes = std::int64_t{256} << 20;
    [[nodiscard]] std::vector<SqlRow> integrityCheck(const char* sql = "PRAGMA integrity_check");

    // Rows changed by the last INSERT, UPDATE or DELETE.
    [[nodiscard]] int changes() const;
    [[nodiscard]] bool inTransaction() const;
    [[nodiscard]] sqlite3* handle() const;
    [[nodiscard]] QString lastErrorMessage() const;
    [[noreturn]] void throwLastError(int rc) const;

    // Starts collecting the tables that statements read and change, forgetting earlier ones. A
    // schema change counts as a change to every table.
    void startTrackingTables();
    void stopTrackingTables();
    [[nodiscard]] const TableSet& trackedReads() const;
    [[nodiscard]] const TableSet& trackedWrites() const;

    // While on, a statement refuses to run (DatabaseError) once the connection is no longer inside
    // a transaction. SQLite rolls a transaction back by itself after some failures (a full disk, an
    // ON CONFLICT ROLLBACK constraint); without this guard the rest of a unit of work would go on
    // committing statement by statement.
    void setTransactionRequired(bool required);

private:
    explicit Connection(std::shared_ptr<ConnectionState> state);
    friend class Statement;

    std::shared_ptr<ConnectionState> m_state;
};

} // namespace ledra
