#include "Models/Records/RecordRowWriter.h"

#include "Models/Records/RecordSupport.h"

#include <unordered_map>

namespace ledra {

namespace {

// The column's name as a shared string: a record writes the same few literals on every row, and
// converting each again would allocate a string per column per row. One table per thread, so no
// lock.
QString columnName(const char* column) {
    thread_local std::unordered_map<const char*, QString> names;
    // Looked up by address, and checked by its text, for a name held in a buffer of its own.
    QString& name = names[column];
    if (name != QLatin1StringView(column))
        name = QString::fromLatin1(column);
    return name;
}

} // namespace

void RecordRowWriter::put(const char* column, const QString& text) {
    m_row.set(columnName(column), text);
}

void RecordRowWriter::put(const char* column, const std::optional<QString>& text) {
    m_row.set(columnName(column), text ? SqlValue(*text) : SqlValue());
}

void RecordRowWriter::put(const char* column, std::int64_t number) {
    m_row.set(columnName(column), number);
}

void RecordRowWriter::put(const char* column, const std::optional<std::int64_t>& number) {
    m_row.set(columnName(column), number ? SqlValue(*number) : SqlValue());
}

void RecordRowWriter::put(const char* column, bool flag) {
    m_row.set(columnName(column), std::int64_t{flag ? 1 : 0});
}

void RecordRowWriter::put(const char* column, MoneyAmount amount) {
    put(column, amount.rawValue());
}

void RecordRowWriter::put(const char* column, const std::optional<MoneyAmount>& amount) {
    m_row.set(columnName(column), amount ? SqlValue(amount->rawValue()) : SqlValue());
}

void RecordRowWriter::put(const char* column, ShareQuantity shares) { put(column, shares.rawValue()); }

void RecordRowWriter::put(const char* column, double number) {
    m_row.set(columnName(column), number);
}

void RecordRowWriter::put(const char* column, const std::optional<double>& number) {
    m_row.set(columnName(column), number ? SqlValue(*number) : SqlValue());
}

void RecordRowWriter::put(const char* column, const LocalDate& date) {
    put(column, date.isoString());
}

void RecordRowWriter::put(const char* column, const std::optional<LocalDate>& date) {
    m_row.set(columnName(column), date ? SqlValue(date->isoString()) : SqlValue());
}

void RecordRowWriter::put(const char* column, const QDateTime& instant) {
    put(column, formatTimestamp(instant));
}

void RecordRowWriter::put(const char* column, const std::optional<QDateTime>& instant) {
    m_row.set(columnName(column), instant ? SqlValue(formatTimestamp(*instant)) : SqlValue());
}

} // namespace ledra
