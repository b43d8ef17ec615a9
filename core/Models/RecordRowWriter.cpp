/*
 * Stores typed values in a row under their column names, in the forms RecordRowReader reads back:
 * money through rawValue() and fromRaw(), timestamps through formatTimestamp() and
 * parseTimestamp().
 */
#include "Models/RecordRowWriter.h"

#include "Models/RecordSupport.h"

namespace ledra {

void RecordRowWriter::text(const char* column, const QString& value) {
    m_row.set(QString::fromLatin1(column), value);
}

void RecordRowWriter::text(const char* column, const std::optional<QString>& value) {
    // Unlike the JSON writer, which leaves the key out, this sets the column even for an absent
    // value.
    m_row.set(QString::fromLatin1(column), value ? SqlValue(*value) : SqlValue());
}

void RecordRowWriter::integer(const char* column, std::int64_t value) {
    m_row.set(QString::fromLatin1(column), value);
}

void RecordRowWriter::integer(const char* column, const std::optional<std::int64_t>& value) {
    m_row.set(QString::fromLatin1(column), value ? SqlValue(*value) : SqlValue());
}

void RecordRowWriter::boolean(const char* column, bool value) {
    // The value must be a std::int64_t, because RecordRowReader reads Booleans as integers and
    // accepts that type alone.
    m_row.set(QString::fromLatin1(column), std::int64_t{value ? 1 : 0});
}

void RecordRowWriter::real(const char* column, double value) {
    m_row.set(QString::fromLatin1(column), value);
}

void RecordRowWriter::money(const char* column, MoneyAmount value) {
    m_row.set(QString::fromLatin1(column), value.rawValue());
}

void RecordRowWriter::date(const char* column, const LocalDate& value) {
    m_row.set(QString::fromLatin1(column), value.isoString());
}

void RecordRowWriter::timestamp(const char* column, const QDateTime& value) {
    m_row.set(QString::fromLatin1(column), formatTimestamp(value));
}

} // namespace ledra
