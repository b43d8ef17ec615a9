/*
 * Checks which SQLite storage classes ColumnReader accepts for each kind of value and how it
 * refuses the rest. Most tests pass a SELECT of literals to withRow, which steps an in-memory
 * statement to its single row and hands a reader to the check; the column indexes in the check
 * follow the order of those literals. Refusals go through expectRefused, which wants a
 * DatabaseError carrying the reader's own failure text. The last two tests read many rows through
 * one TextTable and look at which strings share their storage.
 */
#include "Persistence/ColumnReader.h"
#include "Models/Investments/InvestmentAction.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace ledra;

namespace {

// Every reader here is built with this text, so finding it in an error shows that the reader
// refused the value and not that SQLite failed for another reason.
constexpr const char* kFailure = "A stored row could not be read.";

// Runs one SELECT of literal values and hands its single row to the check.
void withRow(const char* sql, const std::function<void(const ColumnReader&, const Statement&)>& check) {
    // Each call gets a database of its own, so no row or cached statement carries over from one
    // check to the next.
    Connection c = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    Statement statement = c.prepareUncached(QString::fromUtf8(sql));
    // Column values exist only while the statement stands on a row, so the reader is built after
    // this step. If the step fails, the ASSERT leaves this helper and the check does not run.
    ASSERT_TRUE(statement.step());
    const ColumnReader in(statement, kFailure);
    check(in, statement);
}

// A read that returns normally is reported as a failure. An exception of another type is not
// caught here and fails the test by itself.
void expectRefused(const std::function<void()>& read) {
    try {
        read();
        FAIL() << "read accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), QString::fromUtf8(kFailure));
    }
}

TEST(ColumnReaderTest, TextComesFromTextAndBlobColumnsAlikeWithItsUnicodeIntact) {
    // Columns 0 to 4 are TEXT, BLOB, an empty TEXT, NULL and an INTEGER; the checks below address
    // them by these numbers.
    withRow("SELECT 'Café Zürich ☕', CAST('plain' AS BLOB), '', NULL, 7, 'x'",
            [](const ColumnReader& in, const Statement& s) {
                EXPECT_EQ(in.text(0), QStringLiteral("Café Zürich ☕"));
                EXPECT_EQ(in.text(0), s.columnText(0));
                EXPECT_EQ(in.text(1), QStringLiteral("plain"));
                // An empty text is a value and NULL is none: the first gives an optional holding
                // an empty string, the second gives nullopt.
                EXPECT_EQ(in.optionalText(2), QString());
                EXPECT_EQ(in.optionalText(3), std::nullopt);
                expectRefused([&] { (void)in.text(3); });
                // The optional form forgives NULL alone. A number is refused there too instead of
                // being converted to "7".
                expectRefused([&] { (void)in.optionalText(4); });
                // The size is in bytes, not characters: é and ü take two bytes each and the cup
                // three, which makes 17 bytes for 13 characters.
                EXPECT_EQ(s.columnUtf8(0)->size(), QByteArray("Café Zürich ☕").size());
                EXPECT_EQ(s.columnUtf8(3), std::nullopt);
                EXPECT_EQ(s.columnUtf8(4), std::nullopt);
                // Only TEXT counts as text: a blob, NULL and a number do not.
                EXPECT_TRUE(s.columnIsText(0));
                // An empty text still has the storage class TEXT, so the check looks at the type
                // and not at the length.
                EXPECT_TRUE(s.columnIsText(2));
                EXPECT_FALSE(s.columnIsText(1));
                EXPECT_FALSE(s.columnIsText(3));
                EXPECT_FALSE(s.columnIsText(4));
            });
}

TEST(ColumnReaderTest, BoundValuesReadBackAsTheyWereBoundOnEveryRow) {
    Connection c = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    Statement statement = c.prepareUncached(QStringLiteral("SELECT ?1, ?2, ?3, ?4 FROM (VALUES (1), (2), (3))"));
    // Parameters count from 1 and columns from 0, so parameter 1 is read back as column 0, and so
    // on.
    statement.bind(1, QStringLiteral("acct-\u00e9"));
    statement.bind(2, std::int64_t{-42});
    statement.bind(3, SqlValue());
    statement.bind(4, QByteArray("raw"));
    int rows = 0;
    // Bindings stay in force while the statement steps. The three-row VALUES list serves to read
    // them again on each row.
    while (statement.step()) {
        const ColumnReader in(statement, kFailure);
        EXPECT_EQ(in.text(0), QStringLiteral("acct-\u00e9"));
        EXPECT_EQ(in.integer(1), -42);
        EXPECT_EQ(in.optionalText(2), std::nullopt);
        EXPECT_EQ(in.optionalInteger(2), std::nullopt);
        EXPECT_EQ(in.text(3), QStringLiteral("raw"));
        // The refusals sit inside the loop so that a thrown error is also shown to leave the
        // statement able to step to its next row.
        expectRefused([&] { (void)in.integer(0); });
        expectRefused([&] { (void)in.optionalText(1); });
        ++rows;
    }
    EXPECT_EQ(rows, 3);
}

TEST(ColumnReaderTest, IntegersComeOnlyFromIntegerColumns) {
    // SQLite keeps 7.0 as a REAL and '7' as TEXT. Both look like whole numbers and both are
    // refused, so a column of the wrong type does not pass unnoticed.
    withRow("SELECT 7, -9223372036854775808, NULL, '7', 7.0, CAST('7' AS BLOB), 0",
            [](const ColumnReader& in, const Statement&) {
                EXPECT_EQ(in.integer(0), 7);
                // The smallest 64-bit value has no positive counterpart, so reading it shows that
                // the sign and the full range survive.
                EXPECT_EQ(in.optionalInteger(1), std::numeric_limits<std::int64_t>::min());
                EXPECT_EQ(in.optionalInteger(2), std::nullopt);
                EXPECT_EQ(in.optionalMoney(2), std::nullopt);
                // A stored 0 is an amount of zero, whereas the NULL in column 2 is no amount at
                // all; the two must stay apart.
                EXPECT_EQ(in.optionalMoney(6), MoneyAmount::zero());
                expectRefused([&] { (void)in.integer(2); });
                for (int textRealOrBlob : {3, 4, 5}) {
                    SCOPED_TRACE(textRealOrBlob);
                    expectRefused([&] { (void)in.optionalInteger(textRealOrBlob); });
                }
            });
}

TEST(ColumnReaderTest, DatesInstantsAndCaseNamesParseFromTheStoredBytes) {
    withRow("SELECT '2024-02-29', '2024-2-9', NULL, 20240229, '2025-03-01 12:34:56.789', '2025-03-01T00:00:00', "
            "'2025-13-01 00:00:00', 'reinvestDividend', 'Buy', 'büy', CAST('2023-07-04' AS BLOB), '2024-01-01é'",
            [](const ColumnReader& in, const Statement&) {
                // 29 February exists in 2024, a leap year, so this also shows that a valid leap
                // day is accepted.
                EXPECT_EQ(in.date(0), LocalDate(2024, 2, 29));
                // The expectation is whatever LocalDate makes of the unpadded text, so the
                // reader's own parsing has to agree with it.
                EXPECT_EQ(in.optionalDate(1), LocalDate::fromIsoString(u"2024-2-9"));
                EXPECT_EQ(in.optionalDate(2), std::nullopt);
                EXPECT_EQ(in.date(10), LocalDate(2023, 7, 4));
                // Text beyond ASCII goes the decoded way and gets LocalDate's own answer.
                if (const auto expected = LocalDate::fromIsoString(u"2024-01-01é"))
                    EXPECT_EQ(in.date(11), *expected);
                else
                    expectRefused([&] { (void)in.date(11); });
                expectRefused([&] { (void)in.date(2); });
                // An integer is refused even though its digits, 20240229, spell a date.
                expectRefused([&] { (void)in.date(3); });
                // Both separators are read, a space and a T. The fraction may be absent, and the
                // result is in UTC.
                EXPECT_EQ(in.timestamp(4), QDateTime(QDate(2025, 3, 1), QTime(12, 34, 56, 789), Qt::UTC));
                EXPECT_EQ(in.timestamp(5), QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC));
                expectRefused([&] { (void)in.timestamp(6); });
                expectRefused([&] { (void)in.timestamp(2); });
                EXPECT_EQ(in.enumeration(7, &parseInvestmentAction), InvestmentAction::reinvestDividend);
                // Case names match exactly, so "Buy" is refused for its capital letter. The text
                // with ü is refused as well, which covers names outside ASCII.
                expectRefused([&] { (void)in.enumeration(8, &parseInvestmentAction); });
                expectRefused([&] { (void)in.enumeration(9, &parseInvestmentAction); });
                expectRefused([&] { (void)in.enumeration(2, &parseInvestmentAction); });
            });
}

TEST(ColumnReaderTest, RealsComeFromRealAndIntegerColumnsAndOnlyFiniteOnes) {
    // The literal 1e999 exceeds the range of a double and SQLite stores it as infinity. Columns 4
    // and 5 are therefore REAL yet refused, while the integer 37 is converted to 37.0.
    withRow("SELECT 22.5, 37, NULL, '22.5', 1e999, -1e999, CAST('1' AS BLOB)",
            [](const ColumnReader& in, const Statement&) {
                EXPECT_EQ(in.real(0), 22.5);
                EXPECT_EQ(in.real(1), 37.0);
                for (const int refused : {2, 3, 4, 5, 6})
                    expectRefused([&] { (void)in.real(refused); });
            });
}

TEST(ColumnReaderTest, ATextTableHandsOutOneSharedStringPerDistinctText) {
    Connection c = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    Statement statement =
        c.prepareUncached(QStringLiteral("SELECT column1 FROM (VALUES ('acct-1'), ('acct-2'), ('acct-1'), (NULL), "
                                         "('acct-é'), ('acct-é'), ('acct-2'))"));
    // The table has to outlive the loop: a new reader is built for every row, and sharing across
    // rows comes from the table alone.
    TextTable table;
    std::vector<std::optional<QString>> read;
    while (statement.step())
        read.push_back(ColumnReader(statement, kFailure).optionalText(0, table));
    ASSERT_EQ(read.size(), 7U);
    const std::vector<std::optional<QString>> expected{
        QStringLiteral("acct-1"), QStringLiteral("acct-2"), QStringLiteral("acct-1"), std::nullopt,
        QStringLiteral("acct-é"), QStringLiteral("acct-é"), QStringLiteral("acct-2")};
    EXPECT_EQ(read, expected);
    // Equal contents would not prove anything here; isSharedWith asks whether both strings use the
    // same storage. Rows 0 and 2 are both 'acct-1', rows 1 and 6 both 'acct-2'.
    EXPECT_TRUE(read[0]->isSharedWith(*read[2]));
    EXPECT_TRUE(read[1]->isSharedWith(*read[6]));
    EXPECT_TRUE(read[4]->isSharedWith(*read[5]));
    EXPECT_FALSE(read[0]->isSharedWith(*read[1]));
    // Sorted before comparing, so the test does not depend on the order in which the table lists
    // its texts. The NULL row adds no entry: seven rows leave three texts.
    std::vector<QString> distinct = table.texts();
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(distinct,
              (std::vector<QString>{QStringLiteral("acct-1"), QStringLiteral("acct-2"), QStringLiteral("acct-é")}));
}

TEST(ColumnReaderTest, ATextTableWithALimitSharesOnlyTheTextsItKept) {
    Connection c = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
    Statement statement = c.prepareUncached(
        QStringLiteral("SELECT column1 FROM (VALUES ('a'), ('b'), ('c'), ('a'), ('c'), ('b'), ('c'))"));
    // Room for two texts. The rows arrive as a, b, c, so the table is full when c first appears.
    TextTable table(2);
    std::vector<QString> read;
    while (statement.step())
        read.push_back(ColumnReader(statement, kFailure).text(0, table));
    // The limit affects sharing and not values: all seven rows read correctly, including those
    // whose text was not kept.
    EXPECT_EQ(read, (std::vector<QString>{"a", "b", "c", "a", "c", "b", "c"}));
    struct Pair {
        std::size_t first;
        std::size_t second;
        bool shared;
    };
    // 'a' and 'b' were kept; 'c', met past the limit, is decoded afresh every time.
    for (const Pair& pair : {Pair{0, 3, true}, Pair{1, 5, true}, Pair{2, 4, false}, Pair{4, 6, false}})
        EXPECT_EQ(read[pair.first].isSharedWith(read[pair.second]), pair.shared) << pair.first << " " << pair.second;
}

} // namespace
