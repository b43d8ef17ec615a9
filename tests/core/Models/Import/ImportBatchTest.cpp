/*
 * Checks that an import batch survives the trip to a row, to JSON and through its table, and that
 * its source format is stored by exact case name. All tests start from one fixed batch in which
 * only the format varies.
 */
#include "Models/Import/ImportBatch.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

constexpr const char* kUnreadable = "A stored import batch could not be read.";

constexpr const char* kCreateTable = R"(
CREATE TABLE import_batches (
    id TEXT NOT NULL PRIMARY KEY,
    account_id TEXT NOT NULL,
    source_format TEXT NOT NULL,
    file_name TEXT NOT NULL,
    imported_at DATETIME NOT NULL,
    total_count INTEGER NOT NULL DEFAULT 0,
    skipped_duplicate_count INTEGER NOT NULL DEFAULT 0))";

// The 5 milliseconds in the timestamp would be lost by storage that keeps whole seconds.
ImportBatch batch(StatementFormat format) {
    return ImportBatch{QStringLiteral("3D2C1B0A-9F8E-4D7C-8B6A-5F4E3D2C1B0A"),
                       QStringLiteral("11111111-2222-4333-8444-555555555555"),
                       format,
                       QStringLiteral("Checking March 2024.qfx"),
                       QDateTime(QDate(2024, 4, 1), QTime(9, 30, 0, 5), Qt::UTC),
                       42,
                       3};
}

} // namespace

TEST(ImportBatch, RowAndJsonMapping) {
    // Every value is required, so the full and the minimal record are one.
    const std::set<std::string> required(ImportBatch::Columns::all.begin(), ImportBatch::Columns::all.end());
    recordchecks::expectRowMapping(batch(StatementFormat::qfx), batch(StatementFormat::qfx), required,
                                   kUnreadable);
    recordchecks::expectJsonMapping(batch(StatementFormat::qfx), batch(StatementFormat::qfx), required);
}

TEST(ImportBatch, EveryFormatIsStoredByItsCaseName) {
    // Walking the full list means a format added to it later is covered without touching this
    // test.
    for (const StatementFormat format : allStatementFormats()) {
        SCOPED_TRACE(caseName(format).toStdString());
        EXPECT_EQ(batch(format).toRow().text(u"source_format"), caseName(format));
        EXPECT_EQ(recordchecks::storedAndReadBack(batch(format), kCreateTable), batch(format));
    }
    // Reading must not fall back to a default format: wrong case, an unknown name and an empty
    // text all throw.
    for (const char* stored : {"OFX", "ofx2", ""}) {
        SCOPED_TRACE(stored);
        // Starts from a readable row and replaces one column, so the format alone can cause the
        // exception.
        SqlRow row = batch(StatementFormat::ofx).toRow();
        row.set(QStringLiteral("source_format"), QString::fromLatin1(stored));
        EXPECT_THROW((void)ImportBatch::fromRow(row), DatabaseError);
    }
}
