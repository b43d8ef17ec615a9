#pragma once

// Checks every stored record's row and JSON forms the same way: both round trips, which columns
// are required, that absent optionals are NULL or left out, and that a damaged value fails the
// read with the record's plain sentence instead of becoming an invented value. A record's test
// gives a fully filled sample, a sample with every optional absent, the list of its required
// columns and its sentence.

#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/SqlValue.h"
#include "RecordRows.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ledra::recordchecks {

// A value of another storage class than the one the column holds.
inline SqlValue wrongKindOf(const SqlValue& value) {
    if (std::holds_alternative<QString>(value)) return 0.5;
    return QStringLiteral("not a number");
}

inline QJsonValue wrongKindOf(const QJsonValue& value) {
    if (value.isString()) return 5;
    return QStringLiteral("wrong kind");
}

// Reading `row` must fail with exactly the record's sentence, the text the user is shown.
template <typename Record> void expectRowRefused(const SqlRow& row, const char* unreadableSentence) {
    try {
        (void)Record::fromRow(row);
        ADD_FAILURE() << "the row was read";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description().toStdString(), unreadableSentence);
    }
}

// The columns of the record's row that hold a value; for a sample without optionals, the
// required columns.
template <typename Record> std::set<std::string> filledColumns(const Record& record) {
    std::set<std::string> columns;
    const SqlRow row = record.toRow();
    for (const auto& [name, value] : row.columns())
        if (!isNull(value)) columns.insert(name.toStdString());
    return columns;
}

inline std::set<std::string> keysOf(const QJsonObject& json) {
    std::set<std::string> keys;
    for (const QString& key : json.keys())
        keys.insert(key.toStdString());
    return keys;
}

// `full` has every optional present, `minimal` none.
template <typename Record>
void expectRowMapping(const Record& full, const Record& minimal, const std::set<std::string>& required,
                      const char* unreadableSentence) {
    const SqlRow fullRow = full.toRow();
    ASSERT_EQ(fullRow.size(), Record::Columns::all.size());
    for (std::size_t i = 0; i < fullRow.size(); ++i)
        EXPECT_EQ(fullRow.columns()[i].first.toStdString(), Record::Columns::all[i]) << "column order";

    EXPECT_EQ(Record::fromRow(fullRow), full);
    const SqlRow minimalRow = minimal.toRow();
    EXPECT_EQ(Record::fromRow(minimalRow), minimal);
    for (const auto& [name, value] : minimalRow.columns())
        EXPECT_EQ(isNull(value), required.count(name.toStdString()) == 0) << name.toStdString();

    for (const auto& [name, value] : fullRow.columns()) {
        const std::string column = name.toStdString();
        SCOPED_TRACE(column);
        SqlRow nulled = fullRow;
        nulled.set(name, SqlValue());
        if (required.count(column)) {
            expectRowRefused<Record>(nulled, unreadableSentence);
            SqlRow missing;
            for (const auto& [other, otherValue] : fullRow.columns())
                if (other != name) missing.set(other, otherValue);
            expectRowRefused<Record>(missing, unreadableSentence);
        } else {
            EXPECT_NO_THROW((void)Record::fromRow(nulled));
        }
        SqlRow damaged = fullRow;
        damaged.set(name, wrongKindOf(value));
        expectRowRefused<Record>(damaged, unreadableSentence);
    }
}

template <typename Record>
void expectJsonMapping(const Record& full, const Record& minimal, const std::set<std::string>& required) {
    const QJsonObject fullJson = full.toJson();
    EXPECT_EQ(Record::fromJson(fullJson), full);
    EXPECT_EQ(keysOf(fullJson), filledColumns(full)) << "keys are the column names";
    const QJsonObject minimalJson = minimal.toJson();
    EXPECT_EQ(Record::fromJson(minimalJson), minimal);
    EXPECT_EQ(keysOf(minimalJson), required) << "absent optionals are left out";

    // A key holding null reads as an absent optional.
    QJsonObject withNulls = minimalJson;
    const SqlRow minimalRow = minimal.toRow();
    for (const auto& [name, value] : minimalRow.columns())
        if (isNull(value)) withNulls.insert(name, QJsonValue::Null);
    EXPECT_EQ(Record::fromJson(withNulls), minimal);

    for (auto it = fullJson.begin(); it != fullJson.end(); ++it) {
        const std::string key = it.key().toStdString();
        SCOPED_TRACE(key);
        QJsonObject without = fullJson;
        without.remove(it.key());
        EXPECT_EQ(Record::fromJson(without).has_value(), required.count(key) == 0);
        // Every key, optional ones included, refuses a value of the wrong kind.
        for (const QJsonValue& wrong : {wrongKindOf(it.value()), QJsonValue(QJsonArray{1})}) {
            QJsonObject damaged = fullJson;
            damaged.insert(it.key(), wrong);
            EXPECT_EQ(Record::fromJson(damaged), std::nullopt);
        }
    }
}

// Writes the record's row into a real table (the test's own copy of the vault's definition, so
// SQLite's column affinities apply), adds `extraColumns` the record does not map, and reads the
// row back with every column of the table, as SQLite returns it.
template <typename Record>
Record storedAndReadBack(const Record& record, const char* createTable,
                         const std::vector<std::pair<QString, SqlValue>>& extraColumns = {}) {
    Connection db = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    db.exec(createTable);
    SqlRow row = record.toRow();
    for (const auto& [name, value] : extraColumns)
        row.set(name, value);
    ledra::testsupport::insertRecordRow(db, Record::kTableName, row);
    Statement select =
        db.prepareUncached(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(Record::kTableName)));
    if (!select.step()) throw DatabaseError(0, QStringLiteral("The inserted row was not found."));
    return Record::fromRow(select.row());
}

// An instant in UTC, to the millisecond, as the records store them.
inline QDateTime at(int year, int month, int day, int hour, int minute, int second, int ms) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// A value that a column must refuse, with the reason for the trace.
struct BadValue {
    const char* column;
    SqlValue value;
    const char* why;
};

// Each value of the right storage class that still cannot be read, put into an otherwise good
// row, fails the read with the record's plain sentence.
template <typename Record>
void expectBadValuesRefused(const Record& good, const std::vector<BadValue>& badValues, const char* sentence) {
    const SqlRow goodRow = good.toRow();
    for (const BadValue& bad : badValues) {
        SCOPED_TRACE(std::string(bad.column) + ": " + bad.why);
        SqlRow row = goodRow;
        row.set(QString::fromLatin1(bad.column), bad.value);
        expectRowRefused<Record>(row, sentence);
    }
}

// Every sample comes back unchanged from a real table of the vault's definition.
template <typename Record> void expectTableRoundTrips(const std::vector<Record>& samples, const char* createTable) {
    for (const Record& record : samples) {
        SCOPED_TRACE(::testing::PrintToString(record));
        EXPECT_EQ(storedAndReadBack(record, createTable), record);
    }
}

} // namespace ledra::recordchecks
