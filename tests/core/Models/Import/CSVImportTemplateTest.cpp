/*
 * Checks that a CSV import template survives the trip to a database row, to JSON and through its
 * table. Two records drive the checks: one with the optional columns absent and one built from it
 * with them filled. The shared record checks receive both, along with the set of columns that must
 * be present.
 */
#include "Models/Import/CSVImportTemplate.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

constexpr const char* kUnreadable = "A stored CSV import template could not be read.";

constexpr const char* kCreateTable = R"(
CREATE TABLE csv_import_templates (
    id TEXT NOT NULL PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    has_header_row BOOLEAN NOT NULL DEFAULT 1,
    delimiter TEXT NOT NULL DEFAULT ',',
    date_column INTEGER NOT NULL DEFAULT 0,
    date_format TEXT NOT NULL DEFAULT 'auto',
    payee_column INTEGER NOT NULL DEFAULT 1,
    memo_column INTEGER,
    amount_column INTEGER,
    debit_column INTEGER,
    credit_column INTEGER,
    number_column INTEGER,
    category_column INTEGER,
    negate_amounts BOOLEAN NOT NULL DEFAULT 0,
    created_at DATETIME NOT NULL,
    skip_rows INTEGER,
    sign_column INTEGER,
    fee_column INTEGER))";

// The values differ from the defaults in kCreateTable on purpose of the check: no header row
// against 1, ";" against ",", date column 2 against 0, payee column 0 against 1. A column left out
// when storing would be filled with its default and show up as a difference.
CSVImportTemplate minimalTemplate() {
    return CSVImportTemplate{QStringLiteral("5A4B3C2D-1E0F-4A9B-8C7D-6E5F4A3B2C1D"),
                             QStringLiteral("Credit union"),
                             false,
                             QStringLiteral(";"),
                             2,
                             QStringLiteral("dd/MM/yyyy"),
                             0,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             true,
                             QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)};
}

CSVImportTemplate fullTemplate() {
    CSVImportTemplate t = minimalTemplate();
    t.hasHeaderRow = true;
    t.negateAmounts = false;
    t.memoColumn = 3;
    t.amountColumn = 4;
    t.debitColumn = 5;
    t.creditColumn = 6;
    t.numberColumn = 0;
    // Too large for 32 bits, so a column number narrowed on the way would not compare equal.
    t.categoryColumn = 9'000'000'000;
    t.skipRows = 11;
    t.signColumn = 7;
    t.feeColumn = 8;
    return t;
}

// These nine are the NOT NULL columns of the table; the other nine may be null.
const std::set<std::string> kRequired{"id",           "name",           "has_header_row",
                                      "delimiter",    "date_column",    "date_format",
                                      "payee_column", "negate_amounts", "created_at"};

} // namespace

TEST(CSVImportTemplate, RowAndJsonMapping) {
    recordchecks::expectRowMapping(fullTemplate(), minimalTemplate(), kRequired, kUnreadable);
    recordchecks::expectJsonMapping(fullTemplate(), minimalTemplate(), kRequired);
    EXPECT_EQ(recordchecks::storedAndReadBack(fullTemplate(), kCreateTable), fullTemplate());
    EXPECT_EQ(recordchecks::storedAndReadBack(minimalTemplate(), kCreateTable), minimalTemplate());
    // Booleans are stored as 0 and 1, and a column number of 0 is a column, not an absent one.
    EXPECT_EQ(minimalTemplate().toRow().integer(u"has_header_row"), 0);
    EXPECT_EQ(fullTemplate().toRow().integer(u"has_header_row"), 1);
    // An optional tested by its value instead of its presence would lose this 0.
    EXPECT_EQ(fullTemplate().toRow().integer(u"number_column"), 0);
}
