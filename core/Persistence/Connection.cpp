#include "Persistence/Connection.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/StorageFailure.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

#include <unistd.h>

namespace ledra {

namespace {

struct StatementTables {
    TableSet read;
    TableSet written;
};

// The disk's failures get a sentence that names the database file; SQLite's own text otherwise.
QString describeFailure(sqlite3* db, int code, QString sqliteText) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    // A write attempted on a read-only connection of a writable file is the program's mistake, not
    // the disk's, and keeps SQLite's text.
    if (code == SQLITE_READONLY && file && *file && ::access(file, W_OK) == 0)
        return sqliteText;
    const QString sentence = StorageFailure::forSqliteCode(code, file && *file ? QString::fromUtf8(file) : QString(),
                                                           db ? sqlite3_system_errno(db) : 0);
    return sentence.isEmpty() ? sqliteText : sentence;
}

[[noreturn]] void throwFor(sqlite3* db, int rc) {
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DatabaseError(code, describeFailure(db, code, message));
}

// SQLite counts every allocation of every connection under one process-wide mutex unless told not
// to, and this program reads none of those counts: with several readers at work at once (the start
// reads the balances, the portfolio and the unreadable rows side by side) each spent much of its
// time waiting for that mutex. Set once, before SQLite's first use.
void configureSqliteOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    (void)configured;
}

} // namespace

// Everything a connection owns lives here, on the heap, so that SQLite's callbacks and the
// statements handed out keep a stable address when the Connection object itself is moved.
struct ConnectionState {
    sqlite3* db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> cache;
    // The tables of every statement alive on this connection, recorded when it was compiled.
    std::unordered_map<sqlite3_stmt*, StatementTables> statementTables;
    StatementTables compiling;
    bool tracking = false;
    TableSet reads;
    TableSet writes;
    bool transactionRequired = false;

    ConnectionState() = default;
    ConnectionState(const ConnectionState&) = delete;
    ConnectionState& operator=(const ConnectionState&) = delete;
    ~ConnectionState() {
        for (auto& [sql, stmt] : cache)
            sqlite3_finalize(stmt);
        // close_v2 defers the close until every outstanding statement is finalized.
        sqlite3_close_v2(db);
    }

    void finalize(sqlite3_stmt* stmt) {
        statementTables.erase(stmt);
        sqlite3_finalize(stmt);
    }

    void returnToCache(const char* key, sqlite3_stmt* stmt) {
        if (!cache.emplace(key, stmt).second)
            finalize(stmt);
    }

    sqlite3_stmt* compile(const char* sql, int bytes, unsigned flags) {
        compiling = {};
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, bytes, flags, &stmt, nullptr);
        if (rc != SQLITE_OK)
            throwFor(db, rc);
        if (stmt)
            statementTables[stmt] = std::move(compiling);
        compiling = {};
        return stmt;
    }

    // A statement taken from the cache is not compiled again, so the tables SQLite reported when it
    // was first compiled are added each time it starts running.
    void noteRunning(sqlite3_stmt* stmt) {
        if (!tracking)
            return;
        if (auto it = statementTables.find(stmt); it != statementTables.end()) {
            reads.insertAll(it->second.read);
            writes.insertAll(it->second.written);
        }
    }

    void checkTransaction() const {
        if (transactionRequired && sqlite3_get_autocommit(db))
            throw DatabaseError(SQLITE_ABORT_ROLLBACK,
                                QStringLiteral("The transaction was rolled back after an earlier error, so "
                                               "nothing more can be done in it."));
    }

    void noteRead(const char* table) {
        compiling.read.insert(table);
        if (tracking)
            reads.insert(table);
    }

    void noteWrite(const char* table) {
        compiling.written.insert(table);
        if (tracking)
            writes.insert(table);
    }

    void noteSchemaChange() {
        compiling.written.setEveryTable();
        if (tracking)
            writes.setEveryTable();
    }

    // Called while SQLite compiles a statement, and again when it recompiles an expired one. Foreign
    // key actions and triggers are compiled into the statement, so their tables are reported too.
    // Unlike the update hook this also covers WITHOUT ROWID tables and DELETE without WHERE.
    static int authorize(void* self, int action, const char* first, const char*, const char*, const char*) {
        auto* state = static_cast<ConnectionState*>(self);
        switch (action) {
        case SQLITE_READ:
            // Also reported, with an empty column name, for a table read without naming a column
            // (SELECT count(*) FROM t).
            state->noteRead(first);
            break;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            state->noteWrite(first);
            break;
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_ALTER_TABLE:
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE:
            state->noteSchemaChange();
            break;
        default:
            break;
        }
        return SQLITE_OK;
    }
};

// ---- Statement ----

Statement::Statement(sqlite3_stmt* stmt, std::shared_ptr<ConnectionState> owner, const char* cacheKey)
    : m_stmt(stmt), m_owner(std::move(owner)), m_cacheKey(cacheKey) {}

Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_owner(std::move(other.m_owner)), m_cacheKey(other.m_cacheKey) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        release();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_owner = std::move(other.m_owner);
        m_cacheKey = other.m_cacheKey;
    }
    return *this;
}

Statement::~Statement() { release(); }

void Statement::release() {
    if (!m_stmt)
        return;
    if (m_cacheKey) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_owner->returnToCache(m_cacheKey, m_stmt);
    } else {
        m_owner->finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_owner.reset();
}

void Statement::bind(int index, const SqlValue& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_stmt, index, *d);
    } else if (const auto* s = std::get_if<QString>(&value)) {
        const QByteArray utf8 = s->toUtf8();
        rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* b = std::get_if<QByteArray>(&value)) {
        rc = sqlite3_bind_blob64(m_stmt, index, b->constData(), static_cast<sqlite3_uint64>(b->size()),
                                 SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throwFor(sqlite3_db_handle(m_stmt), rc);
}

void Statement::bindNull(int index) {
    if (const int rc = sqlite3_bind_null(m_stmt, index); rc != SQLITE_OK)
        throwFor(sqlite3_db_handle(m_stmt), rc);
}

void Statement::bindInt64(int index, std::int64_t value) {
    if (const int rc = sqlite3_bind_int64(m_stmt, index, value); rc != SQLITE_OK)
        throwFor(sqlite3_db_handle(m_stmt), rc);
}

void Statement::bindUnownedUtf8(int index, QByteArrayView utf8) {
    // A zero-length text still needs an address, or SQLite would bind NULL.
    const char* bytes = utf8.data() ? utf8.data() : "";
    if (const int rc = sqlite3_bind_text64(m_stmt, index, bytes, static_cast<sqlite3_uint64>(utf8.size()),
                                           SQLITE_STATIC, SQLITE_UTF8);
        rc != SQLITE_OK)
        throwFor(sqlite3_db_handle(m_stmt), rc);
}

void Statement::bindAll(std::initializer_list<SqlValue> values) {
    int index = 1;
    for (const auto& v : values)
        bind(index++, v);
}

void Statement::bindAll(const std::vector<SqlValue>& values) {
    int index = 1;
    for (const auto& v : values)
        bind(index++, v);
}

bool Statement::step() {
    if (!sqlite3_stmt_busy(m_stmt)) {
        m_owner->checkTransaction();
        m_owner->noteRunning(m_stmt);
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3* db = sqlite3_db_handle(m_stmt);
    sqlite3_reset(m_stmt);
    throwFor(db, rc);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int index) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, index)); }

bool Statement::columnIsNull(int index) const { return sqlite3_column_type(m_stmt, index) == SQLITE_NULL; }

bool Statement::columnIsText(int index) const { return sqlite3_column_type(m_stmt, index) == SQLITE_TEXT; }

std::int64_t Statement::columnInt64(int index) const { return sqlite3_column_int64(m_stmt, index); }

QString Statement::columnText(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

std::optional<QByteArrayView> Statement::columnUtf8(int index) const { return columnUtf8OrNull(index).bytes; }

Statement::Utf8Column Statement::columnUtf8OrNull(int index) const {
    // The column's value is asked for once and its type and bytes read from the value itself: each
    // sqlite3_column_* call looks the column up again and does the statement's error bookkeeping,
    // and the bulk readers read millions of columns. SQLite calls such a value unprotected (read
    // without the connection's mutex), which is sound here: connections are opened without one
    // (SQLITE_OPEN_NOMUTEX) and each is used by one thread at a time.
    sqlite3_value* value = sqlite3_column_value(m_stmt, index);
    switch (sqlite3_value_type(value)) {
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return {QByteArrayView(text, sqlite3_value_bytes(value)), false};
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        return {QByteArrayView(data, sqlite3_value_bytes(value)), false};
    }
    case SQLITE_NULL:
        return {std::nullopt, true};
    default:
        return {std::nullopt, false};
    }
}

std::optional<QByteArrayView> Statement::columnStoredBytes(int index) const {
    sqlite3_value* value = sqlite3_column_value(m_stmt, index);
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
        return std::nullopt;
    // sqlite3_value_blob hands over a text's bytes as they are; an empty value has no pointer.
    const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
    const int size = sqlite3_value_bytes(value);
    return size > 0 ? QByteArrayView(data, size) : QByteArrayView("", 0);
}

int Statement::columnType(int index) const { return sqlite3_column_type(m_stmt, index); }

Statement::IntegerColumn Statement::columnInteger(int index) const {
    // As in columnUtf8OrNull, one call into the statement for the column.
    sqlite3_value* value = sqlite3_column_value(m_stmt, index);
    const int type = sqlite3_value_type(value);
    return {type, type == SQLITE_INTEGER ? sqlite3_value_int64(value) : 0};
}

SqlValue Statement::column(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return std::int64_t{sqlite3_column_int64(m_stmt, index)};
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_TEXT:
        return columnText(index);
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, index);
        const int bytes = sqlite3_column_bytes(m_stmt, index);
        return QByteArray(static_cast<const char*>(data), bytes);
    }
    default:
        return std::monostate{};
    }
}

SqlRow Statement::row() const {
    SqlRow row;
    const int count = columnCount();
    for (int i = 0; i < count; ++i)
        row.set(columnName(i), column(i));
    return row;
}

// ---- Connection ----

Connection::Connection(std::shared_ptr<ConnectionState> state) : m_state(std::move(state)) {}

Connection Connection::open(const QString& path, Mode mode) {
    configureSqliteOnce();
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    switch (mode) {
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadOnlyImmutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        break;
    }
    sqlite3* db = nullptr;
    const QByteArray utf8 = mode == Mode::ReadOnlyImmutable
                                ? "file:" + path.toUtf8().toPercentEncoding("/") + "?immutable=1"
                                : path.toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int systemError = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close_v2(db);
        const QString sentence = path == u":memory:" ? QString() : StorageFailure::forSqliteCode(rc, path, systemError);
        throw DatabaseError(rc, sentence.isEmpty() ? message : sentence);
    }
    auto state = std::make_shared<ConnectionState>();
    state->db = db;
    Connection connection(std::move(state));
    ConnectionState* raw = connection.m_state.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_set_authorizer(db, &ConnectionState::authorize, raw);
    connection.exec("PRAGMA foreign_keys = ON");
    return connection;
}

Connection::Connection(Connection&& other) noexcept = default;

Connection& Connection::operator=(Connection&& other) noexcept = default;

Connection::~Connection() = default;

void Connection::exec(const char* sql) {
    m_state->checkTransaction();
    char* error = nullptr;
    const int rc = sqlite3_exec(m_state->db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        const int code = sqlite3_extended_errcode(m_state->db);
        throw DatabaseError(code, describeFailure(m_state->db, code, message));
    }
}

void Connection::exec(const QString& sql) { exec(sql.toUtf8().constData()); }

Statement Connection::prepare(const char* sql) {
    // The cache is keyed by the address of the constant SQL text; a statement in use is taken
    // out of the cache, so nested use of the same text prepares a second copy.
    if (auto it = m_state->cache.find(sql); it != m_state->cache.end()) {
        sqlite3_stmt* stmt = it->second;
        m_state->cache.erase(it);
        return Statement(stmt, m_state, sql);
    }
    sqlite3_stmt* stmt = m_state->compile(sql, -1, SQLITE_PREPARE_PERSISTENT);
    return Statement(stmt, m_state, sql);
}

Statement Connection::prepareUncached(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = m_state->compile(utf8.constData(), static_cast<int>(utf8.size()), 0);
    return Statement(stmt, m_state, nullptr);
}

void Connection::execute(const char* sql, std::initializer_list<SqlValue> args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    st.run();
}

void Connection::execute(const char* sql, const std::vector<SqlValue>& args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    st.run();
}

namespace {

// Every row the statement gives. The column names are read once and shared by the rows; a result
// that names a column twice goes row by row, where the later value takes the name.
std::vector<SqlRow> allRows(Statement& st) {
    std::vector<SqlRow> rows;
    const int count = st.columnCount();
    std::vector<QString> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back(st.columnName(i));
    bool distinct = true;
    for (std::size_t i = 0; i < names.size() && distinct; ++i)
        for (std::size_t j = i + 1; j < names.size() && distinct; ++j)
            distinct = names[i] != names[j];
    while (st.step()) {
        if (!distinct) {
            rows.push_back(st.row());
            continue;
        }
        std::vector<std::pair<QString, SqlValue>> columns;
        columns.reserve(names.size());
        for (int i = 0; i < count; ++i)
            columns.emplace_back(names[static_cast<std::size_t>(i)], st.column(i));
        rows.emplace_back(std::move(columns));
    }
    return rows;
}

} // namespace

std::vector<SqlRow> Connection::fetchAll(const char* sql, std::initializer_list<SqlValue> args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    return allRows(st);
}

std::vector<SqlRow> Connection::fetchAll(const char* sql, const std::vector<SqlValue>& args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    return allRows(st);
}

std::optional<SqlRow> Connection::fetchOne(const char* sql, std::initializer_list<SqlValue> args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    if (st.step())
        return st.row();
    return std::nullopt;
}

std::optional<SqlRow> Connection::fetchOne(const char* sql, const std::vector<SqlValue>& args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    if (st.step())
        return st.row();
    return std::nullopt;
}

std::vector<SqlRow> Connection::integrityCheck(const char* sql) {
    const std::int64_t previous = fetchInt("PRAGMA cache_size").value_or(-2000);
    const std::int64_t pageSize = fetchInt("PRAGMA page_size").value_or(4096);
    const std::int64_t fileBytes = pageSize * fetchInt("PRAGMA page_count").value_or(0);
    // Negative sizes are KiB, positive ones pages; a cache already as large is left alone.
    const std::int64_t wantedKiB = std::min(fileBytes, kIntegrityCacheCapBytes) / 1024 + 1024;
    const std::int64_t previousKiB = previous < 0 ? -previous : previous * pageSize / 1024;
    const bool widen = wantedKiB > previousKiB;
    if (widen)
        exec(QStringLiteral("PRAGMA cache_size = %1").arg(-wantedKiB));
    struct Restore {
        Connection& connection;
        bool widened;
        std::int64_t size;
        ~Restore() {
            if (widened)
                (void)sqlite3_exec(connection.handle(),
                                   QStringLiteral("PRAGMA cache_size = %1").arg(size).toUtf8().constData(), nullptr,
                                   nullptr, nullptr);
        }
    } restore{*this, widen, previous};
    return fetchAll(sql);
}

std::optional<std::int64_t> Connection::fetchInt(const char* sql, std::initializer_list<SqlValue> args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    if (st.step() && !st.columnIsNull(0))
        return st.columnInt64(0);
    return std::nullopt;
}

int Connection::changes() const { return sqlite3_changes(m_state->db); }

bool Connection::inTransaction() const { return sqlite3_get_autocommit(m_state->db) == 0; }

sqlite3* Connection::handle() const { return m_state ? m_state->db : nullptr; }

QString Connection::lastErrorMessage() const { return QString::fromUtf8(sqlite3_errmsg(m_state->db)); }

void Connection::throwLastError(int rc) const { throwFor(m_state->db, rc); }

void Connection::startTrackingTables() {
    m_state->reads = {};
    m_state->writes = {};
    m_state->tracking = true;
}

void Connection::stopTrackingTables() { m_state->tracking = false; }

const TableSet& Connection::trackedReads() const { return m_state->reads; }

const TableSet& Connection::trackedWrites() const { return m_state->writes; }

void Connection::setTransactionRequired(bool required) { m_state->transactionRequired = required; }

} // namespace ledra
