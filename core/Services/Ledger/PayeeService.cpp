#include "Services/Ledger/PayeeService.h"

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"

#include <algorithm>

namespace ledra {

namespace {

// Text time stamps sort chronologically; SQLite puts NULL (never used) last in descending order.
constexpr const char* kAllPayees = "SELECT * FROM payees ORDER BY last_used_at DESC, name ASC, id ASC";
constexpr const char* kRecentPayees = "SELECT * FROM payees ORDER BY last_used_at DESC, name ASC, id ASC LIMIT ?1";
constexpr const char* kMatchingPayees =
    "SELECT * FROM payees WHERE normalized_name LIKE ?1 ESCAPE '\\' ORDER BY last_used_at DESC, name ASC, id ASC "
    "LIMIT ?2";
constexpr const char* kPayeeByKey = "SELECT * FROM payees WHERE normalized_name = ?1";

// A LIKE pattern that finds the key anywhere, with its own "%", "_" and backslash taken literally:
// typed "100%" must offer "100% Juice", not every payee whose name holds "100".
QString containsPattern(const QString& key) {
    QString pattern;
    pattern.reserve(key.size() + 2);
    pattern += QLatin1Char('%');
    for (const QChar c : key) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

std::vector<Payee> payeesOf(const std::vector<SqlRow>& rows) {
    std::vector<Payee> payees;
    payees.reserve(rows.size());
    for (Payee& record : readableRecords<Payee>(rows))
        payees.push_back(std::move(record));
    return payees;
}

} // namespace

PayeeService::PayeeService(DbWriter& writer) : m_writer(writer) {}

std::vector<Payee> PayeeService::fetchAllPayees() {
    return m_writer.read([](Connection& connection) { return payeesOf(connection.fetchAll(kAllPayees)); });
}

std::vector<Payee> PayeeService::searchPayees(const QString& text, int limit) {
    // SQLite reads a negative LIMIT as no limit at all.
    if (limit <= 0)
        return {};
    const QString key = Payee::normalize(text);
    if (key.isEmpty())
        return m_writer.read([&](Connection& connection) {
            return payeesOf(connection.fetchAll(kRecentPayees, {std::int64_t{limit}}));
        });

    std::vector<Payee> candidates = m_writer.read([&](Connection& connection) {
        return payeesOf(
            connection.fetchAll(kMatchingPayees, {containsPattern(key), std::int64_t{limit} * 3}));
    });
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Payee& a, const Payee& b) {
        const bool aStarts = a.normalizedName.startsWith(key);
        const bool bStarts = b.normalizedName.startsWith(key);
        if (aStarts != bStarts)
            return aStarts;
        // A payee never used counts as used at the earliest possible time.
        if (!a.lastUsedAt || !b.lastUsedAt)
            return a.lastUsedAt.has_value() && !b.lastUsedAt.has_value();
        return *a.lastUsedAt > *b.lastUsedAt;
    });
    if (candidates.size() > static_cast<std::size_t>(limit))
        candidates.resize(static_cast<std::size_t>(limit));
    return candidates;
}

std::optional<Payee> PayeeService::findPayee(const QString& name) {
    const QString key = Payee::normalize(name);
    if (key.isEmpty())
        return std::nullopt;
    return m_writer.read([&](Connection& connection) -> std::optional<Payee> {
        if (const std::optional<SqlRow> row = connection.fetchOne(kPayeeByKey, {key}))
            return Payee::fromRow(*row);
        return std::nullopt;
    });
}

} // namespace ledra
