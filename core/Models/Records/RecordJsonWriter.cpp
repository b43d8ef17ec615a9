/*
 * Turns each field into a JSON value and inserts it into the one m_object that object() returns.
 * An overload for an optional unwraps a present value and calls the plain overload of its type, so
 * a type's JSON form is settled in one place. QJsonObject::insert replaces the value of an
 * existing key, so the last put of a key wins, while an absent optional leaves an earlier value
 * standing.
 */
#include "Models/Records/RecordJsonWriter.h"

#include "Models/Records/RecordSupport.h"

namespace ledra {

void RecordJsonWriter::put(const char* key, const QString& text) {
    m_object.insert(QLatin1String(key), text);
}

void RecordJsonWriter::put(const char* key, const std::optional<QString>& text) {
    if (text) put(key, *text);
}

void RecordJsonWriter::put(const char* key, std::int64_t number) {
    // QJsonValue takes qint64, which on some platforms is a different type from std::int64_t; the
    // cast picks that constructor without ambiguity.
    m_object.insert(QLatin1String(key), static_cast<qint64>(number));
}

void RecordJsonWriter::put(const char* key, const std::optional<std::int64_t>& number) {
    if (number) put(key, *number);
}

void RecordJsonWriter::put(const char* key, bool flag) {
    m_object.insert(QLatin1String(key), flag);
}

void RecordJsonWriter::put(const char* key, MoneyAmount amount) {
    m_object.insert(QLatin1String(key), amount.toJson());
}

void RecordJsonWriter::put(const char* key, const std::optional<MoneyAmount>& amount) {
    if (amount) put(key, *amount);
}

void RecordJsonWriter::put(const char* key, ShareQuantity shares) { m_object.insert(QLatin1String(key), shares.toJson()); }

void RecordJsonWriter::put(const char* key, double number) {
    m_object.insert(QLatin1String(key), number);
}

void RecordJsonWriter::put(const char* key, const std::optional<double>& number) {
    if (number) put(key, *number);
}

void RecordJsonWriter::put(const char* key, const QJsonArray& array) {
    m_object.insert(QLatin1String(key), array);
}

void RecordJsonWriter::put(const char* key, const LocalDate& date) {
    m_object.insert(QLatin1String(key), date.toJson());
}

void RecordJsonWriter::put(const char* key, const std::optional<LocalDate>& date) {
    if (date) put(key, *date);
}

void RecordJsonWriter::put(const char* key, const QDateTime& instant) {
    // The formatted instant is a QString, so this goes on to the text overload.
    put(key, formatTimestamp(instant));
}

void RecordJsonWriter::put(const char* key, const std::optional<QDateTime>& instant) {
    if (instant) put(key, *instant);
}

} // namespace ledra
