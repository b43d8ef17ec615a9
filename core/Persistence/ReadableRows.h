#pragma once

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/RecordStatements.h"
#include "Persistence/SqlValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ledra {

// Reading stored rows into records so that one damaged row never hides the others: a row its
// record cannot decode (DatabaseError::isUnreadableRow) is left out of every list, summary and
// snapshot built from it, and the vault check counts such rows per table (unreadableRowCount).
// Failures of the database itself still pass.

// The records of the rows that can be decoded, in the rows' order.
template <typename Record> [[nodiscard]] std::vector<Record> readableRecords(const std::vector<SqlRow>& rows) {
    std::vector<Record> records;
    records.reserve(rows.size());
    for (const SqlRow& row : rows)
        if (std::optional<Record> record = readableOrNone([&] { return Record::fromRow(row); }))
            records.push_back(*std::move(record));
    return records;
}

// How many rows of the record's table its record cannot decode.
template <typename Record> [[nodiscard]] std::int64_t unreadableRowCount(Connection& connection) {
    std::int64_t count = 0;
    Statement statement = connection.prepareUncached(QString::fromStdString(selectStatementOf<Record>()));
    while (statement.step()) {
        SqlRow row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row.set(QString::fromLatin1(Record::Columns::all[static_cast<std::size_t>(i)]), statement.column(i));
        if (!readableOrNone([&] { return Record::fromRow(row); }))
            ++count;
    }
    return count;
}

// True when the record, written as it is, would read back: a record that its own reader would
// refuse is never stored, since it would then be left out of every list.
template <typename Record> [[nodiscard]] bool readsBack(const Record& record) {
    return readableOrNone([&] { return Record::fromRow(record.toRow()); }).has_value();
}

// The creation time a save of the record stores: its own when it has one; else, for a record already
// stored, the time its row holds, when that reads; else the time of the save. Written unset, the
// time would be text its reader refuses, and the record would be left out of every list.
template <typename Record> [[nodiscard]] QDateTime creationTimeToStore(Connection& connection, const Record& record) {
    if (record.createdAt.isValid())
        return record.createdAt;
    static const std::string sql = [] {
        std::string text("SELECT created_at FROM ");
        text.append(Record::kTableName).append(" WHERE id = ?1");
        return text;
    }();
    if (const std::optional<SqlRow> row = connection.fetchOne(sql.c_str(), {record.id}))
        if (const std::optional<QString> text = row->text(u"created_at"))
            if (std::optional<QDateTime> stored = parseTimestamp(*text))
                return *std::move(stored);
    return currentTimestamp();
}

} // namespace ledra
