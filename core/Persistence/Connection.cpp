#include "Persistence/Connection.h"

#include "Persistence/DatabaseError.h"

#include <sqlite3.h>

namespace ledra {

namespace {

[[noreturn]] void throwFor(sqlite3* db, int rc) {
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DatabaseError(code, message);
}

} // namespace

// ---- Statement ----

Statement::Statement(sqlite3_stmt* stmt, Connection* owner, const char* cacheKey)
    : m_stmt(stmt), m_owner(owner), m_cacheKey(cacheKey) {}

Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_owner(other.m_owner), m_cacheKey(other.m_cacheKey) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        release();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_owner = other.m_owner;
        m_cacheKey = other.m_cacheKey;
    }
    return *this;
}

Statement::~Statement() { release(); }

void Statement::release() {
    if (!m_stmt)
        return;
    if (m_cacheKey && m_owner) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_owner->returnToCache(m_cacheKey, m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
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

std::int64_t Statement::columnInt64(int index) const { return sqlite3_column_int64(m_stmt, index); }

QString Statement::columnText(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    return text ? QString::fromUtf8(text, bytes) : QString();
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

Connection::Connection(sqlite3* db) : m_db(db) {}

Connection Connection::open(const QString& path, Mode mode) {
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
    }
    sqlite3* db = nullptr;
    const QByteArray utf8 = path.toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(rc, message);
    }
    Connection connection(db);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_busy_timeout(db, 5000);
    connection.exec("PRAGMA foreign_keys = ON");
    return connection;
}

Connection::Connection(Connection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_cache(std::move(other.m_cache)) {
    other.m_cache.clear();
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        for (auto& [sql, stmt] : m_cache)
            sqlite3_finalize(stmt);
        sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
        m_cache = std::move(other.m_cache);
        other.m_cache.clear();
    }
    return *this;
}

Connection::~Connection() {
    for (auto& [sql, stmt] : m_cache)
        sqlite3_finalize(stmt);
    // close_v2 defers the close until every outstanding statement is finalized.
    sqlite3_close_v2(m_db);
}

void Connection::exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(sqlite3_extended_errcode(m_db), message);
    }
}

void Connection::exec(const QString& sql) { exec(sql.toUtf8().constData()); }

Statement Connection::prepare(const char* sql) {
    // The cache is keyed by the address of the constant SQL text; a statement in use is taken
    // out of the cache, so nested use of the same text prepares a second copy.
    if (auto it = m_cache.find(sql); it != m_cache.end()) {
        sqlite3_stmt* stmt = it->second;
        m_cache.erase(it);
        return Statement(stmt, this, sql);
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwFor(m_db, rc);
    return Statement(stmt, this, sql);
}

void Connection::returnToCache(const char* key, sqlite3_stmt* stmt) {
    if (!m_db || !m_cache.emplace(key, stmt).second)
        sqlite3_finalize(stmt);
}

Statement Connection::prepareUncached(const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwFor(m_db, rc);
    return Statement(stmt, this, nullptr);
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

std::vector<SqlRow> Connection::fetchAll(const char* sql, std::initializer_list<SqlValue> args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    std::vector<SqlRow> rows;
    while (st.step())
        rows.push_back(st.row());
    return rows;
}

std::vector<SqlRow> Connection::fetchAll(const char* sql, const std::vector<SqlValue>& args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    std::vector<SqlRow> rows;
    while (st.step())
        rows.push_back(st.row());
    return rows;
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

std::optional<std::int64_t> Connection::fetchInt(const char* sql, std::initializer_list<SqlValue> args) {
    Statement st = prepare(sql);
    st.bindAll(args);
    if (st.step() && !st.columnIsNull(0))
        return st.columnInt64(0);
    return std::nullopt;
}

int Connection::changes() const { return sqlite3_changes(m_db); }

bool Connection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

QString Connection::lastErrorMessage() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

void Connection::throwLastError(int rc) const { throwFor(m_db, rc); }

} // namespace ledra
