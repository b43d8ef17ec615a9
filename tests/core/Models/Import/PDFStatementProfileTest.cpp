/*
 * Checks that a PDF statement profile survives storage in a table row, in JSON and in a real
 * table, and that its two text-coded parts are read strictly or leniently as intended. A profile
 * with all fields changed and one with default values go through the shared mapping checks
 * together. Account styles must match their stored text exactly, or reading the row throws. The
 * ignore patterns stay one comma-separated text in storage and are split and cleaned when they are
 * asked for.
 */
#include "Models/Import/PDFStatementProfile.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

// The mapping check gets this text as the error expected from an unreadable row, so it must match
// the model's message word for word.
constexpr const char* kUnreadable = "A stored PDF statement profile could not be read.";

// default_account_id is the one column that may be NULL, which agrees with the set of required
// columns in the mapping test.
constexpr const char* kCreateTable = R"(
CREATE TABLE pdf_statement_profiles (
    id TEXT NOT NULL PRIMARY KEY,
    name TEXT NOT NULL,
    institution_keyword TEXT NOT NULL DEFAULT '',
    account_style TEXT NOT NULL DEFAULT 'auto',
    invert_signs BOOLEAN NOT NULL DEFAULT 0,
    has_running_balance_column BOOLEAN NOT NULL DEFAULT 1,
    ignore_patterns_csv TEXT NOT NULL DEFAULT '',
    default_account_id TEXT,
    created_at DATETIME NOT NULL))";

// The remaining fields repeat the table's own defaults: empty keyword, "auto" style, signs not
// inverted, running balance present. The time includes 6 milliseconds, so a store that cut times
// to whole seconds would fail the read-back comparison.
PDFStatementProfile profile(QString ignorePatternsCsv) {
    return PDFStatementProfile{QStringLiteral("7E6D5C4B-3A29-4180-9F7E-6D5C4B3A2918"),
                               QStringLiteral("River Bank"),
                               QString(),
                               StatementAccountStyle::automatic,
                               false,
                               true,
                               std::move(ignorePatternsCsv),
                               std::nullopt,
                               QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC)};
}

// Converts to std::string because GoogleTest prints that as readable text when a comparison fails.
std::vector<std::string> toStd(const std::vector<QString>& texts) {
    std::vector<std::string> result;
    for (const QString& text : texts)
        result.push_back(text.toStdString());
    return result;
}

} // namespace

TEST(PDFStatementProfile, RowAndJsonMapping) {
    // The spaces around the comma must come back unchanged: trimming belongs to ignorePatterns(),
    // not to storage. The lines below move the other settings off their defaults, so a column that
    // was dropped or mixed up cannot pass by luck.
    PDFStatementProfile full = profile(QStringLiteral("Page , Continued"));
    full.institutionKeyword = QStringLiteral("river");
    full.accountStyle = StatementAccountStyle::creditCard;
    full.invertSigns = true;
    full.hasRunningBalanceColumn = false;
    full.defaultAccountId = QStringLiteral("11111111-2222-4333-8444-555555555555");
    const PDFStatementProfile minimal = profile(QString());
    // The columns a row must have. Those with a default in the table are required here too, so a
    // missing one is an error and not silently filled in.
    const std::set<std::string> required{"id",
                                         "name",
                                         "institution_keyword",
                                         "account_style",
                                         "invert_signs",
                                         "has_running_balance_column",
                                         "ignore_patterns_csv",
                                         "created_at"};
    recordchecks::expectRowMapping(full, minimal, required, kUnreadable);
    recordchecks::expectJsonMapping(full, minimal, required);
    EXPECT_EQ(recordchecks::storedAndReadBack(full, kCreateTable), full);
    EXPECT_EQ(recordchecks::storedAndReadBack(minimal, kCreateTable), minimal);
}

// The stored word for automatic is "auto", which differs from the enumerator's name, so renaming
// an enumerator must not change the text kept in existing rows.
TEST(PDFStatementProfile, AccountStylesAreStoredByCaseName) {
    const std::vector<std::tuple<StatementAccountStyle, std::string, std::string>> expected{
        {StatementAccountStyle::automatic, "auto", "Auto-Detect"},
        {StatementAccountStyle::checkingOrSavings, "checkingOrSavings", "Checking / Savings"},
        {StatementAccountStyle::creditCard, "creditCard", "Credit Card"}};
    // Stops the test when the counts differ, since the loop indexes both lists with the same i.
    ASSERT_EQ(allStatementAccountStyles().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [style, stored, label] = expected[i];
        EXPECT_EQ(allStatementAccountStyles()[i], style);
        EXPECT_EQ(caseName(style).toStdString(), stored);
        EXPECT_EQ(displayName(style).toStdString(), label);
        EXPECT_EQ(parseStatementAccountStyle(caseName(style)), style);
    }
    // These are near misses: the enumerator's name, a capital letter and a missing one. Matching
    // is exact, and an unknown style throws instead of falling back to automatic detection.
    for (const char* stored : {"automatic", "Auto", "creditcard"}) {
        SCOPED_TRACE(stored);
        // Starts from a valid row and replaces one column, so the exception can come from the
        // style alone.
        SqlRow row = profile(QString()).toRow();
        row.set(QStringLiteral("account_style"), QString::fromLatin1(stored));
        EXPECT_THROW((void)PDFStatementProfile::fromRow(row), DatabaseError);
    }
}

TEST(PDFStatementProfile, IgnorePatternsAreTrimmedNonEmptyPieces) {
    struct Case {
        const char* csv;
        std::vector<std::string> expected;
    };
    // The first text splits at its four commas into five pieces, of which three are empty or
    // blank, leaving two. Repeats and differences in case are kept, so "Total" appears twice.
    // Trimming also removes the no-break space and the ideographic space, not just ASCII blanks.
    for (const Case& c : {
             Case{"  Page 1 of , Continued on next page ,, ,", {"Page 1 of", "Continued on next page"}},
             Case{"", {}},
             Case{" , ,, \t,\n", {}},
             Case{",Total,total,Total,", {"Total", "total", "Total"}},
             Case{"\u00A0Balance forward\u3000", {"Balance forward"}},
         }) {
        SCOPED_TRACE(c.csv);
        EXPECT_EQ(toStd(profile(QString::fromUtf8(c.csv)).ignorePatterns()), c.expected);
    }
}
