/*
 * Collects typed values into one JSON object under the given keys. The optional overloads add no
 * key for an empty value and hand a present one to the plain overload. Writing a key twice keeps
 * the last value.
 */
#include "Models/RecordJsonWriter.h"

#include "Models/RecordSupport.h"

namespace ledra {

void RecordJsonWriter::text(const char* key, const QString& value) {
    m_object.insert(QLatin1String(key), value);
}

void RecordJsonWriter::text(const char* key, const std::optional<QString>& value) {
    if (value) text(key, *value);
}

void RecordJsonWriter::integer(const char* key, std::int64_t value) {
    // std::int64_t may be a different type from qint64 even at the same width; the cast picks the
    // 64-bit integer form of QJsonValue without ambiguity.
    m_object.insert(QLatin1String(key), static_cast<qint64>(value));
}

void RecordJsonWriter::integer(const char* key, const std::optional<std::int64_t>& value) {
    if (value) integer(key, *value);
}

void RecordJsonWriter::boolean(const char* key, bool value) {
    m_object.insert(QLatin1String(key), value);
}

void RecordJsonWriter::real(const char* key, double value) {
    m_object.insert(QLatin1String(key), value);
}

void RecordJsonWriter::money(const char* key, MoneyAmount value) {
    m_object.insert(QLatin1String(key), value.toJson());
}

void RecordJsonWriter::date(const char* key, const LocalDate& value) {
    m_object.insert(QLatin1String(key), value.toJson());
}

void RecordJsonWriter::timestamp(const char* key, const QDateTime& value) {
    m_object.insert(QLatin1String(key), formatTimestamp(value));
}

void RecordJsonWriter::array(const char* key, const QJsonArray& value) {
    m_object.insert(QLatin1String(key), value);
}

} // namespace ledra
