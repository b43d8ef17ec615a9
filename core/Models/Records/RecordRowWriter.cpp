#include "Models/Records/RecordRowWriter.h"

#include "Models/Records/RecordSupport.h"

namespace ledra {

void RecordRowWriter::put(const char* column, const QString& text) {
    m_row.set(QString::fromLatin1(column), text);
}

void RecordRowWriter::put(const char* column, const std::optional<QString>& text) {
    m_row.set(QString::fromLatin1(column), text ? SqlValue(*text) : SqlValue());
}

void RecordRowWriter::put(const char* column, std::int64_t number) {
    m_row.set(QString::fromLatin1(column), number);
}

void RecordRowWriter::put(const char* column, const std::optional<std::int64_t>& number) {
    m_row.set(QString::fromLatin1(column), number ? SqlValue(*number) : SqlValue());
}

void RecordRowWriter::put(const char* column, bool flag) {
    m_row.set(QString::fromLatin1(column), std::int64_t{flag ? 1 : 0});
}

void RecordRowWriter::put(const char* column, MoneyAmount amount) {
    put(column, amount.rawValue());
}

void RecordRowWriter::put(const char* column, const std::optional<MoneyAmount>& amount) {
    m_row.set(QString::fromLatin1(column), amount ? SqlValue(amount->rawValue()) : SqlValue());
}

void RecordRowWriter::put(const char* column, ShareQuantity shares) { put(column, shares.rawValue()); }

void RecordRowWriter::put(const char* column, double number) {
    m_row.set(QString::fromLatin1(column), number);
}

void RecordRowWriter::put(const char* column, const std::optional<double>& number) {
    m_row.set(QString::fromLatin1(column), number ? SqlValue(*number) : SqlValue());
}

void RecordRowWriter::put(const char* column, const LocalDate& date) {
    put(column, date.isoString());
}

void RecordRowWriter::put(const char* column, const std::optional<LocalDate>& date) {
    m_row.set(QString::fromLatin1(column), date ? SqlValue(date->isoString()) : SqlValue());
}

void RecordRowWriter::put(const char* column, const QDateTime& instant) {
    put(column, formatTimestamp(instant));
}

void RecordRowWriter::put(const char* column, const std::optional<QDateTime>& instant) {
    m_row.set(QString::fromLatin1(column), instant ? SqlValue(formatTimestamp(*instant)) : SqlValue());
}

} // namespace ledra
