#pragma once

// Writes a record's row straight into its table, for records whose writing service is not part of
// the layer under test and for rows a damaged vault could hold. The statement is built from the
// row's own column names, so it follows the record's mapping without a hand-kept column list.

#include "Persistence/Connection.h"
#include "Persistence/SqlValue.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ledra::testsupport {

// Its own namespace: opening ledra::testing here would make `testing::` ambiguous in tests that
// use namespace ledra and name GoogleTest's `testing::Test`.
// `table` is always a fixed table name from the caller, never data.
inline void insertRecordRow(Connection& connection, const char* table, const SqlRow& row) {
    QStringList names;
    QStringList placeholders;
    std::vector<SqlValue> values;
    for (const auto& [name, value] : row.columns()) {
        names << name;
        placeholders << QStringLiteral("?%1").arg(placeholders.size() + 1);
        values.push_back(value);
    }
    Statement insert =
        connection.prepareUncached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(QString::fromLatin1(table), names.join(u','), placeholders.join(u',')));
    insert.bindAll(values);
    insert.run();
}

} // namespace ledra::testsupport
