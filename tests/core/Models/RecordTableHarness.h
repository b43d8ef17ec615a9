#pragma once

#include "Persistence/Connection.h"
#include "Persistence/SqlValue.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace ledra::test {

// Writes `row` into a fresh in-memory table made by `createTable` and reads it back as SQLite
// returns it, so a record's mapping meets the real column affinities and its stored names.
inline SqlRow storeAndReadBack(const char* createTable, const char* table, const SqlRow& row) {
    Connection db = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    db.exec(createTable);
    QStringList names;
    QStringList parameters;
    std::vector<SqlValue> values;
    for (const auto& [name, value] : row.columns()) {
        names << name;
        parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
        values.push_back(value);
    }
    Statement insert =
        db.prepareUncached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QString::fromLatin1(table), names.join(u','), parameters.join(u',')));
    insert.bindAll(values);
    insert.run();
    Statement select = db.prepareUncached(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(table)));
    EXPECT_TRUE(select.step());
    return select.row();
}

} // namespace ledra::test
