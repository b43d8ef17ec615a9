/*
 * Finds columns by a linear, case-sensitive scan in insertion order. The typed reads go through
 * value(), which gives a missing column the same NULL as a stored one; contains() tells the two
 * apart.
 */
#include "Persistence/SqlValue.h"

namespace ledra {

namespace {
// Needs static lifetime because value() returns a reference to it.
const SqlValue kNull{};
}

void SqlRow::set(const QString& column, SqlValue value) {
    for (auto& [name, v] : m_columns) {
        if (name == column) {
            v = std::move(value);
            return;
        }
    }
    m_columns.emplace_back(column, std::move(value));
}

bool SqlRow::contains(QStringView column) const {
    for (const auto& entry : m_columns)
        if (entry.first == column)
            return true;
    return false;
}

const SqlValue& SqlRow::value(QStringView column) const {
    for (const auto& [name, v] : m_columns)
        if (name == column)
            return v;
    return kNull;
}

std::optional<std::int64_t> SqlRow::integer(QStringView column) const {
    if (const auto* v = std::get_if<std::int64_t>(&value(column)))
        return *v;
    return std::nullopt;
}

std::optional<double> SqlRow::real(QStringView column) const {
    const SqlValue& v = value(column);
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    // A whole number may be stored as INTEGER, so 3 reads as 3.0; magnitudes above 2^53 can lose
    // precision.
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    return std::nullopt;
}

std::optional<QString> SqlRow::text(QStringView column) const {
    const SqlValue& v = value(column);
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    // Malformed UTF-8 does not give an empty optional: Qt substitutes replacement characters.
    if (const auto* b = std::get_if<QByteArray>(&v))
        return QString::fromUtf8(*b);
    return std::nullopt;
}

std::optional<QByteArray> SqlRow::blob(QStringView column) const {
    if (const auto* b = std::get_if<QByteArray>(&value(column)))
        return *b;
    return std::nullopt;
}

} // namespace ledra
