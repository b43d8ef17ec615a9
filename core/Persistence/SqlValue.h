#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace ledra {

// One column value as SQLite stores it: NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

[[nodiscard]] inline bool isNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }

// A row of named column values, in column order. Records map to and from this form; the
// persistence layer binds and reads it without knowing the record.
class SqlRow {
public:
    SqlRow() = default;
    SqlRow(std::initializer_list<std::pair<QString, SqlValue>> columns) : m_columns(columns) {}
    // Columns of distinct names, in order.
    explicit SqlRow(std::vector<std::pair<QString, SqlValue>> columns) : m_columns(std::move(columns)) {}

    // Replaces the value of an existing column or appends a new one.
    void set(const QString& column, SqlValue value);
    [[nodiscard]] bool contains(QStringView column) const;
    // NULL for a column the row lacks.
    [[nodiscard]] const SqlValue& value(QStringView column) const;

    // Typed reads: none for NULL, a missing column or a value of another storage class.
    [[nodiscard]] std::optional<std::int64_t> integer(QStringView column) const;
    [[nodiscard]] std::optional<double> real(QStringView column) const;
    // TEXT, or a BLOB holding UTF-8 text.
    [[nodiscard]] std::optional<QString> text(QStringView column) const;
    [[nodiscard]] std::optional<QByteArray> blob(QStringView column) const;

    [[nodiscard]] const std::vector<std::pair<QString, SqlValue>>& columns() const { return m_columns; }
    [[nodiscard]] std::size_t size() const { return m_columns.size(); }

    bool operator==(const SqlRow&) const = default;

private:
    std::vector<std::pair<QString, SqlValue>> m_columns;
};

// A record's values in its table's column order (`Record::Columns::all`), for binding to an
// INSERT or UPDATE written with ?1, ?2, ... in that order.
template <typename Record> [[nodiscard]] std::vector<SqlValue> columnValues(const Record& record) {
    const SqlRow row = record.toRow();
    std::vector<SqlValue> values;
    values.reserve(Record::Columns::all.size());
    for (const char* column : Record::Columns::all)
        values.push_back(row.value(QString::fromLatin1(column)));
    return values;
}

} // namespace ledra
