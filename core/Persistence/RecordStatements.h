#pragma once

#include "Persistence/SqlValue.h"

#include <QString>

#include <string>
#include <vector>

namespace ledra {

// The statements of a record written whole, in the order of Record::Columns::all (the first column
// is the id), bound with columnValues (beside SqlRow). The texts are built from the fixed column
// names only; every value is bound.

// INSERT INTO table (c1, c2, ...) VALUES (?1, ?2, ...)
template <typename Record> [[nodiscard]] std::string insertStatementOf() {
    std::string columns;
    std::string places;
    int index = 1;
    for (const char* column : Record::Columns::all) {
        if (index > 1) {
            columns.append(", ");
            places.append(", ");
        }
        columns.append(column);
        places.append("?").append(std::to_string(index++));
    }
    std::string sql("INSERT INTO ");
    sql.append(Record::kTableName).append(" (").append(columns).append(") VALUES (").append(places).append(")");
    return sql;
}

// SELECT c1, c2, ... FROM table: the columns by name in the record's order, for readers that
// decode rows by position.
template <typename Record> [[nodiscard]] std::string selectStatementOf() {
    std::string sql("SELECT ");
    bool first = true;
    for (const char* column : Record::Columns::all) {
        if (!first)
            sql.append(", ");
        sql.append(column);
        first = false;
    }
    sql.append(" FROM ").append(Record::kTableName);
    return sql;
}

// UPDATE table SET c2 = ?2, ... WHERE c1 = ?1
template <typename Record> [[nodiscard]] std::string updateStatementOf() {
    std::string sql("UPDATE ");
    sql.append(Record::kTableName).append(" SET ");
    int index = 1;
    for (const char* column : Record::Columns::all) {
        if (index > 2)
            sql.append(", ");
        if (index > 1)
            sql.append(column).append(" = ?").append(std::to_string(index));
        ++index;
    }
    sql.append(" WHERE ").append(Record::Columns::all.front()).append(" = ?1");
    return sql;
}

} // namespace ledra
