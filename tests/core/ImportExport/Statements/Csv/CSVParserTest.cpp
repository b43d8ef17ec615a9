/*
 * Checks the CSV statement reader from raw bytes to imported transactions, first stage by stage
 * and then as a whole. Single stages (splitting text into a grid, finding the delimiter, reading
 * dates, suggesting a template) get their input straight from grid() and suggested(). Parsing
 * tests pair bytes with a template, either written by hand with mapping() or filled in by
 * readAsBankFile() through its pointer argument, so that one test can check both the columns
 * chosen and the amounts read. Many tests are tables of cases run in one loop, with SCOPED_TRACE
 * naming the case that failed. Where payees, amounts, warnings and balance matter together,
 * outcomeOf() reduces a statement to strings that compare and print easily.
 */
#include "ImportExport/Statements/Csv/CSVParser.h"

#include "BankStatementFixtures.h"
#include "ImportExport/Statements/OFXParser.h"
#include "ImportExport/Statements/QIFParser.h"
#include "ImportExport/Statements/StatementText.h"
#include "CSVReaderTestSupport.h"
#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {

// Builds a template by hand, so that a parse test does not depend on what suggestTemplate would
// choose. Columns count from zero: date in 0, payee in 1, and the caller says where the money
// stands, either as one signed column, mapping(2), or as a debit and credit pair,
// mapping(std::nullopt, 2, 3).
CSVImportTemplate mapping(std::optional<std::int64_t> amount, std::optional<std::int64_t> debit = std::nullopt,
                          std::optional<std::int64_t> credit = std::nullopt) {
    // Fields not set below keep their defaults, and tests rely on that. With the sign column left
    // unset, parse() looks for one itself, whereas -1 tells it there is none; the test of German
    // layouts checks both. Setting more fields here would change what those tests prove.
    CSVImportTemplate t;
    t.hasHeaderRow = true;
    t.delimiter = QStringLiteral(",");
    t.dateColumn = 0;
    t.dateFormat = QStringLiteral("auto");
    t.payeeColumn = 1;
    t.amountColumn = amount;
    t.debitColumn = debit;
    t.creditColumn = credit;
    return t;
}

// Splits text that is UTF-8 already, with no detection of encoding or delimiter, so a failure
// points at parseGrid or at the function given the grid. The text ends at its first zero byte, as
// C strings do, which rules out UTF-16 input here.
std::vector<QStringList> grid(const char* text, QChar delimiter = u',') {
    return CSVParser::parseGrid(QString::fromUtf8(text), delimiter);
}

// Suggests a template with a fixed name, id and creation time, so results do not vary between
// runs. The delimiter is passed as a comma even if the rows were split at something else; the
// tests using this helper check columns, date format and the passed-in values, not the delimiter.
CSVImportTemplate suggested(std::vector<QStringList> rows) {
    return CSVParser::suggestTemplate(rows, QStringLiteral("Bank"), QStringLiteral(","), QStringLiteral("ID-1"),
                                      QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
}

} // namespace

// Pins the rules of the splitter on which the later stages rest: quoting, line ends, trimming and
// which rows survive. Column indexes and row numbers elsewhere count what is left after these
// rules, so a change here moves both.
TEST(CSVParser, GridQuotingAndTrimming) {
    struct Case {
        const char* name;
        const char* text;
        // Passed per case because a tab is both a delimiter and white space that is trimmed. In
        // the tab case "x\ty\t z" has to be split at the tabs before trimming, or its fields would
        // run together.
        QChar delimiter;
        std::vector<QStringList> expected;
    };
    for (const Case& c : {
             // Within quotes a doubled quote stands for one: "Smith, ""Jr""" opens, keeps the
             // comma as text, turns each inner pair into a single quote and closes, giving Smith,
             // "Jr". A quote may also open in mid-field, so ab"c,d"e is the one field abc,de. If
             // it never closes, the rest of the text, delimiters and line ends included, belongs
             // to that field.
             Case{
                 "quoted comma and doubled quotes", "a,\"Smith, \"\"Jr\"\"\",c\n", u',', {{"a", "Smith, \"Jr\"", "c"}}},
             Case{"quoted field spans lines, CR LF ends rows",
                  "1,\"two\r\nlines\"\r\n3,4",
                  u',',
                  {{"1", "two\nlines"}, {"3", "4"}}},
             Case{"spaces and tabs trimmed even inside quotes", " a ,\" b\t\"", u',', {{"a", "b"}}},
             Case{"tab delimiter", "x\ty\t z", u'\t', {{"x", "y", "z"}}},
             Case{"blank lines and bare delimiters vanish, rows keep their lengths",
                  "\n,,\na\n\n b,c,d\n",
                  u',',
                  {{"a"}, {"b", "c", "d"}}},
             Case{"quote in the middle of a field", "ab\"c,d\"e,f", u',', {{"abc,de", "f"}}},
             Case{"unterminated quote runs to the end", "a,\"b,c\nd", u',', {{"a", "b,c\nd"}}},
             Case{"byte-order mark and lone CR",
                  "\xEF\xBB\xBF"
                  "a\rb",
                  u',',
                  {{"a"}, {"b"}}},
             Case{"empty trailing field kept", "a,", u',', {{"a", ""}}},
         }) {
        SCOPED_TRACE(c.name);
        // Whole grids are compared, so a row too many, a lost empty field at the end ("a," is two
        // fields) or a row padded to the width of its neighbours fails as surely as a wrong text.
        EXPECT_EQ(grid(c.text, c.delimiter), c.expected);
    }
}

// Checks the columns chosen from header words alone, and the positions used when no word helps.
// Those positions are date 0, payee 1 and amount 2, held to the last column there is: with two
// columns the amount falls on 1, with one column all three fall on 0.
TEST(CSVParser, SuggestedTemplates) {
    struct Case {
        const char* name;
        QStringList header;
        // False only where the first row is itself a line of the statement: "01/15/2024",
        // "Coffee", "-3.50" holds a date and an amount, so treating it as a header would lose a
        // transaction.
        bool hasHeaderRow;
        std::int64_t date, payee;
        // An empty optional means that the suggestion must leave the column unset, not that the
        // case does not care. An amount column and a debit and credit pair exclude each other in
        // these cases: whichever is found, the other stays empty.
        std::optional<std::int64_t> memo, amount, debit, credit, number, category;
    };
    for (const Case& c : {
             // A header equal to a known word wins over an earlier one that merely contains it.
             // With "Value Date", "Date", "Name", "Net" the date is column 1, although column 0
             // has the word too. With "Posted Date" and no plain "Date", the containing header is
             // taken.
             Case{"plain", {"Date", "Description", "Amount"}, true, 0, 1, {}, 2, {}, {}, {}, {}},
             Case{"no header row", {"01/15/2024", "Coffee", "-3.50"}, false, 0, 1, {}, 2, {}, {}, {}, {}},
             Case{"substring pass finds the date; Details is the memo",
                  {"Posted Date", "Payee", "Details", "Amount"},
                  true,
                  0,
                  1,
                  2,
                  3,
                  {},
                  {},
                  {},
                  {}},
             Case{"debit and credit columns",
                  {"Date", "Description", "Debit", "Credit", "Check Number", "Type"},
                  true,
                  0,
                  1,
                  {},
                  {},
                  2,
                  3,
                  4,
                  5},
             Case{"Debit Amount and Credit Amount are a debit and a credit column",
                  {"Date", "Description", "Debit Amount", "Credit Amount"},
                  true,
                  0,
                  1,
                  {},
                  {},
                  2,
                  3,
                  {},
                  {}},
             Case{"exact synonym beats an earlier substring column",
                  {"Value Date", "Date", "Name", "Net"},
                  true,
                  1,
                  2,
                  {},
                  3,
                  {},
                  {},
                  {},
                  {}},
             Case{"nothing recognised, two columns", {"x", "y"}, true, 0, 1, {}, 1, {}, {}, {}, {}},
             Case{"single column", {"x"}, true, 0, 0, {}, 0, {}, {}, {}, {}},
         }) {
        SCOPED_TRACE(c.name);
        // The second row is a single word, neither date nor number and shorter than the header, so
        // the contents give no hint and the header decides. A realistic row here would let the
        // choice by contents hide a header word that is no longer known.
        const CSVImportTemplate t = suggested({c.header, {"ignored"}});
        EXPECT_EQ(t.hasHeaderRow, c.hasHeaderRow);
        EXPECT_EQ(t.dateColumn, c.date);
        EXPECT_EQ(t.payeeColumn, c.payee);
        EXPECT_EQ(t.memoColumn, c.memo);
        EXPECT_EQ(t.amountColumn, c.amount);
        EXPECT_EQ(t.debitColumn, c.debit);
        EXPECT_EQ(t.creditColumn, c.credit);
        EXPECT_EQ(t.numberColumn, c.number);
        EXPECT_EQ(t.categoryColumn, c.category);
    }
    // With no rows at all the suggestion still returns a usable template instead of failing: the
    // default positions, here not cut down to any width, a header row and the "auto" date format.
    // Id, name and time must come back exactly as passed in.
    const CSVImportTemplate empty = suggested({});
    EXPECT_EQ(empty.id, QStringLiteral("ID-1"));
    EXPECT_EQ(empty.name, QStringLiteral("Bank"));
    EXPECT_EQ(empty.dateFormat, QStringLiteral("auto"));
    EXPECT_EQ(empty.createdAt, QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
    EXPECT_EQ(empty.amountColumn, 2);
    EXPECT_TRUE(empty.hasHeaderRow);
}

// Pins the limits of parseDate for one text and one format. "auto" takes ISO order or month first
// and drops a time of day after the date; it does not fall back to day first, so 13/01/2024 is no
// date. A named format is just as strict the other way: dd/MM/yyyy refuses both 2024-01-15 and
// 01/15/2024.
TEST(CSVParser, Dates) {
    struct Case {
        const char* text;
        const char* format;
        // Empty means that the text is refused. Refusing matters as much as reading, since the
        // date format suggested for a file is found by which formats its rows fit: a format that
        // bent 13/01/2024 into some date would seem to fit files it misreads.
        std::optional<LocalDate> expected;
    };
    // The era has to be converted before the day is checked. 29/02/2567 becomes 29 February 2024,
    // a leap day, though 2567 itself is not divisible by four; 29/02/2566 becomes 2023, which has
    // no such day. The upper limit is set on the written year: 2700 gives 2157, while 2701 is
    // refused even though 2158 would lie within the common-era range. Two-digit years are never
    // shifted by 543.
    for (const Case& c : {
             Case{"2024-01-15", "auto", LocalDate(2024, 1, 15)},
             Case{"2024/01/15", "auto", LocalDate(2024, 1, 15)},
             Case{"2024-01-15T10:30:00", "auto", LocalDate(2024, 1, 15)},
             Case{" 01/15/2024 10:30 AM", "auto", LocalDate(2024, 1, 15)},
             Case{"1/15/24", "auto", LocalDate(2024, 1, 15)},
             Case{"12/31/85", "auto", LocalDate(1985, 12, 31)},
             // Month first, never year 3: the ISO reading needs a four-digit year.
             Case{"03/05/24", "auto", LocalDate(2024, 3, 5)},
             Case{"03-05-2024", "auto", LocalDate(2024, 3, 5)},
             Case{"13/01/2024", "auto", std::nullopt},
             Case{"2024-13-01", "auto", std::nullopt},
             // Years no statement holds are no dates either.
             Case{"0000-01-15", "auto", std::nullopt},
             Case{"1899-12-31", "auto", std::nullopt},
             Case{"1900-01-01", "auto", LocalDate(1900, 1, 1)},
             Case{"12/31/2200", "auto", LocalDate(2200, 12, 31)},
             Case{"01/01/2201", "auto", std::nullopt},
             Case{"01/15/99999", "auto", std::nullopt},
             Case{"15.01.99999", "dd/MM/yyyy", std::nullopt},
             Case{"T2024-01-15", "auto", std::nullopt},
             Case{"Jan 15 2024", "auto", std::nullopt},
             Case{"", "auto", std::nullopt},
             Case{"15/01/2024", "dd/MM/yyyy", LocalDate(2024, 1, 15)},
             Case{"15-01-24", "dd/MM/yyyy", LocalDate(2024, 1, 15)},
             Case{"05/03/24", "dd-MM-yyyy", LocalDate(2024, 3, 5)},
             Case{"2024-01-15", "dd/MM/yyyy", std::nullopt},
             Case{"01/15/2024", "dd/MM/yyyy", std::nullopt},
             // Years of the Buddhist era, 543 above the common era, in every form with a four-digit year.
             Case{"03/06/2567", "dd/MM/yyyy", LocalDate(2024, 6, 3)},
             Case{"06/03/2567", "MM/dd/yyyy", LocalDate(2024, 6, 3)},
             Case{"2567-06-03", "auto", LocalDate(2024, 6, 3)},
             Case{"25670603", "yyyyMMdd", LocalDate(2024, 6, 3)},
             Case{"3 Jun 2567", "dd-MMM-yyyy", LocalDate(2024, 6, 3)},
             Case{"29/02/2567", "dd/MM/yyyy", LocalDate(2024, 2, 29)},
             Case{"29/02/2566", "dd/MM/yyyy", std::nullopt},
             Case{"31/12/2700", "dd/MM/yyyy", LocalDate(2157, 12, 31)},
             Case{"01/01/2701", "dd/MM/yyyy", std::nullopt},
             // 2400 is 1857 of the common era, before any statement.
             Case{"01/01/2400", "dd/MM/yyyy", std::nullopt},
             Case{"01/01/2399", "dd/MM/yyyy", std::nullopt},
             Case{"03/06/67", "dd/MM/yy", LocalDate(2067, 6, 3)},
         }) {
        // The trace names text and format together, because the same text appears under several
        // formats with different results: 2024-01-15 is a date under "auto" and none under
        // dd/MM/yyyy.
        SCOPED_TRACE(std::string(c.text) + " " + c.format);
        EXPECT_EQ(CSVParser::parseDate(QString::fromUtf8(c.text), QString::fromUtf8(c.format)), c.expected);
    }
}

// Follows one ordinary export through parse(): byte-order mark, CR LF line ends, a quoted payee
// with a comma, grouped thousands and an amount in brackets, which reads as negative, (250.00)
// being -250.
TEST(CSVParser, BankExportWithQuotingAndAmountColumn) {
    // The memo, number and category columns are added by hand because mapping() covers just date,
    // payee and money. They follow the order of the header in the file below, counted from zero.
    CSVImportTemplate t = mapping(3);
    t.memoColumn = 2;
    t.numberColumn = 4;
    t.categoryColumn = 5;
    const QByteArray file = "\xEF\xBB\xBF"
                            "Date,Description,Memo,Amount,Check,Category\r\n"
                            "01/05/2024,\"AMAZON.COM, INC\",\"Order \"\"42\"\"\",\"-1,234.56\",,Shopping\r\n"
                            "01/06/2024,,Interest paid,0.42,,\r\n"
                            "01/07/2024,Check,,(250.00),1042,Bills : Rent\r\n"
                            "01/08/2024,,,-5.00,,\r\n";
    // The payee has two fallbacks, seen in the second and fourth lines. An empty description takes
    // the memo, so "Interest paid" appears as both payee and memo; with the memo empty too, the
    // payee becomes "CSV Transaction", so no line is left without a name.
    const ParsedStatement s = CSVParser::parse(file, t);
    ImportedTransaction amazon = line(LocalDate(2024, 1, 5), "-1234.56", "AMAZON.COM, INC", "Order \"42\"");
    amazon.categoryName = QStringLiteral("Shopping");
    ImportedTransaction rent = line(LocalDate(2024, 1, 7), "-250", "Check", nullptr, "1042");
    rent.categoryName = QStringLiteral("Bills : Rent");
    // The whole statement is compared rather than its lines alone, so a balance or date picked up
    // from nowhere, or a warning about the empty cells, fails the test too. The aggregate is
    // filled by position, so a field added to ParsedStatement in the middle has to be added here.
    EXPECT_EQ(s, (ParsedStatement{StatementFormat::csv,
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  {amazon, line(LocalDate(2024, 1, 6), "0.42", "Interest paid", "Interest paid"), rent,
                                   line(LocalDate(2024, 1, 8), "-5", "CSV Transaction")},
                                  {}}));
    // The template says nothing about kinds: 0.42 is positive, and the line comes out as a
    // deposit.
    EXPECT_EQ(s.transactions[1].kind, TransactionKind::deposit);
}

// The signs written in a debit and credit pair are ignored: the amount is the size of the credit
// less the size of the debit. So 25.00 and -25.00 under debit both give -25.00, a credit of -100
// gives 100, and 5 beside 3 gives 3 - 5 = -2.
TEST(CSVParser, DebitAndCreditColumns) {
    struct Case {
        const char* debit;
        const char* credit;
        // Empty means that the row yields no transaction. Two zeros count as no amount, just like
        // two empty cells or a word, because a line that moves no money is not worth importing.
        std::optional<const char*> expected;
    };
    for (const Case& c : {
             Case{"25.00", "", "-25.00"},
             Case{"-25.00", "", "-25.00"},
             Case{"0", "100", "100"},
             Case{"", "-100", "100"},
             Case{"5", "3", "-2"},
             Case{"", "", std::nullopt},
             Case{"0", "0.00", std::nullopt},
             Case{"abc", "", std::nullopt},
         }) {
        SCOPED_TRACE(std::string(c.debit) + " / " + c.credit);
        // The file ends without a line break, so each case also checks that the last row is read
        // when the text simply stops, even where its last field is empty.
        const QByteArray file = "Date,Payee,Debit,Credit\n2024-02-01,Shop," + QByteArray(c.debit) + ',' + c.credit;
        const ParsedStatement s = CSVParser::parse(file, mapping(std::nullopt, 2, 3));
        // A row without an amount does not fail the file. It is left out and reported, and the
        // number in the warning counts the header as row 1, which makes the first line of data row
        // 2.
        if (!c.expected) {
            EXPECT_TRUE(s.transactions.empty());
            EXPECT_EQ(s.warnings, std::vector{QStringLiteral("Row 2: missing or invalid amount.")});
            continue;
        }
        // Stops this test if the count is wrong, since the next line indexes the vector and would
        // read past its end.
        ASSERT_EQ(s.transactions.size(), 1u);
        EXPECT_EQ(s.transactions[0].amount, money(*c.expected));
    }
}

// Bad rows are skipped one at a time, each with a warning, while the good rows between them are
// imported. Row numbers count the rows of the grid, from 1 with the header, and blank lines are
// not among them: "no amount" stands on the fourth line of the text but is reported as row 3.
TEST(CSVParser, BadRowsWarnWithTheirRowNumber) {
    CSVImportTemplate t = mapping(2);
    // Flips every amount read: 10.00 becomes -10 and the refund of -3.10 becomes 3.10. It also
    // makes the smallest amount below a failure, since that one cannot be flipped.
    t.negateAmounts = true;
    // The amount -922337203685477.5808 is -2^63 ten-thousandths. A signed 64-bit integer holds
    // that value but not its positive counterpart, so negating it has to be caught and reported
    // like an amount that is too large. The wide rows are counted by commas: three fields and 997
    // more make exactly 1,000, which is read; three and 999,997 more make a million, which is
    // refused.
    const QByteArray file = "Date,Payee,Amount\n"
                            "2024-02-01,ok,10.00\n"
                            "\n"
                            "2024-02-02,no amount\n"
                            "someday,bad date,1.00\n"
                            "2024-02-03,too large,99999999999999999999\n"
                            "2024-02-04,cannot negate,-922337203685477.5808\n"
                            "2024-02-05,refund,-3.10\n"
                            "0000-02-06,year zero,1.00\n"
                            "02/07/99999,year 99999,1.00\n" +
                            // A row of a million fields, and one of a thousand (the most a row may have).
                            QByteArray("2024-02-08,too wide,1.00") + QByteArray(999997, ',') + "x\n" +
                            QByteArray("2024-02-09,wide,-4.00") + QByteArray(997, ',') + "\n";
    const ParsedStatement s = CSVParser::parse(file, t);
    // The last line shows that the limit on fields is inclusive and that 997 empty fields after
    // the amount do no harm: -4.00 in a row of exactly 1,000 fields is negated to 4 like the
    // others.
    EXPECT_EQ(s.transactions,
              (std::vector{line(LocalDate(2024, 2, 1), "-10", "ok"), line(LocalDate(2024, 2, 5), "3.10", "refund"),
                           line(LocalDate(2024, 2, 9), "4", "wide")}));
    // The warnings come in file order with one reason each. Dates that have the right shape but an
    // impossible year, 0000 or 99999, get the same words as "someday", and an amount that
    // overflows the same words as one that is absent.
    EXPECT_EQ(s.warnings, (std::vector{QStringLiteral("Row 3: missing or invalid amount."),
                                       QStringLiteral("Row 4: could not parse date."),
                                       QStringLiteral("Row 5: missing or invalid amount."),
                                       QStringLiteral("Row 6: missing or invalid amount."),
                                       QStringLiteral("Row 8: could not parse date."),
                                       QStringLiteral("Row 9: could not parse date."),
                                       QStringLiteral("Row 10: more than 1,000 fields, so the row is not read.")}));
    // The grid keeps the refused row's place without its fields, so the rows after it keep their numbers.
    const std::vector<QStringList> grid = CSVParser::parseGrid(QString::fromUtf8(file), u',');
    // Twelve lines of text less the blank one make eleven rows. The check stops the test on a
    // wrong count, because the lines below index rows 9 and 10. The local variable hides the
    // helper grid() for the rest of this test.
    ASSERT_EQ(grid.size(), 11u);
    EXPECT_TRUE(grid[9].isEmpty());
    EXPECT_EQ(grid[10].size(), 1000);
    // A row of nothing but empty fields is dropped like any blank row, however wide.
    EXPECT_EQ(CSVParser::parseGrid(QString(2000, u',') + "\na,b", u','), (std::vector{QStringList{"a", "b"}}));
}

// Covers the way from bytes to text, and the two files with no transactions: a header alone is a
// valid, empty statement, while a file without any row is an error.
TEST(CSVParser, DecodingHeaderOnlyAndEmptyFiles) {
    CSVImportTemplate t = mapping(2);
    t.hasHeaderRow = false;
    // A template's delimiter is a string, but only its first character splits the fields: with
    // ";x" the line below still falls into three at its semicolons.
    t.delimiter = QStringLiteral(";x");
    // The bytes E9 and 80 do not form valid UTF-8 here, so the text is read as Windows-1252, where
    // they are é and the euro sign. The euro sign tells that code page from ISO-8859-1, which has
    // a control character at 80.
    const ParsedStatement latin = CSVParser::parse("2024-03-01;Caf\xE9 \x80;-4,5", t);
    ASSERT_EQ(latin.transactions.size(), 1u);
    EXPECT_EQ(latin.transactions[0].payee, QString::fromUtf8("Café €"));
    // A comma before one or two final digits is this file's decimal separator.
    EXPECT_EQ(latin.transactions[0].amount, money("-4.50"));

    // The same word in valid UTF-8 has to stay UTF-8. Read as Windows-1252 its last two bytes
    // would turn into two wrong letters instead of é.
    EXPECT_EQ(CSVParser::parse("2024-03-01;Caf\xC3\xA9;1", t).transactions.at(0).payee, QString::fromUtf8("Café"));
    // Excel's "Unicode text": UTF-16 little-endian after its byte-order mark, tab-separated.
    QString unicodeText = QString::fromUtf8("2024-03-01\tZ\u00fcrich \u20ac\t-1\r\n");
    // FF FE is the mark of little-endian UTF-16. The next line copies the string's 16-bit units as
    // they lie in memory, two bytes each, so mark and text agree on a little-endian machine.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(unicodeText.utf16()), unicodeText.size() * 2);
    t.delimiter = QStringLiteral("\t");
    EXPECT_EQ(CSVParser::parse(utf16, t).transactions.at(0).payee, QString::fromUtf8("Zürich €"));
    // No lines and no warnings: an account without movements is nothing to complain about, and the
    // caller can tell it from a failed import because nothing is thrown.
    EXPECT_EQ(CSVParser::parse("Date,Payee,Amount\r\n", mapping(2)),
              (ParsedStatement{StatementFormat::csv, {}, {}, {}, {}, {}, {}}));
    // Each of these leaves an empty grid: no text, line breaks alone, and delimiters with nothing
    // but spaces between them. They take the error path although the template promises a header
    // row.
    for (const char* empty : {"", "\n\n", " , ,\r\n,"}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(thrownError([&] { (void)CSVParser::parse(empty, mapping(2)); }),
                  LedraError::importParsingFailed(QStringLiteral("CSV file is empty.")));
    }
}

// The right delimiter is the one that cuts the lines alike, not the most frequent character. In
// the semicolon case the second line has two commas, in "Cafe, Berlin" and "-4,50", but the header
// has none, while both lines have two semicolons.
TEST(CSVParser, DelimiterIsDetectedFromTheFirstLines) {
    struct Case {
        const char* name;
        const char* text;
        QChar expected;
    };
    // A title line without any delimiter must not spoil the choice: below "Account 1234" each line
    // has two semicolons. Commas inside quotes are text and do not count. With no candidate in
    // sight the answer is a comma, which makes the file a single column.
    for (const Case& c : {
             Case{"comma, with commas inside quotes", "Date,Payee,Amount\n01/02/2024,\"Cafe, Paris\",-4.50\n", u','},
             Case{"semicolon with decimal commas", "Datum;Text;Betrag\n15.01.2024;Cafe, Berlin;-4,50\n", u';'},
             Case{"tab", "Date\tPayee\tAmount\n2024-01-02\tCafe\t-4.50\n", u'\t'},
             Case{"pipe", "Date|Payee|Amount\n2024-01-02|Cafe|-4.50\n", u'|'},
             Case{"a title line above the table", "Account 1234\nDate;Payee;Amount\n1.2.24;A;1\n2.2.24;B;2\n", u';'},
             Case{"none of them: the fallback", "just one column\nand another line\n", u','},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSVParser::detectDelimiter(QString::fromUtf8(c.text)), c.expected);
    }
}

// A named format fixes the order of the parts, not how they are separated or padded: dd/MM/yyyy
// reads 15/01/2024, 15.01.2024 and 15-01-24 alike. Where the order starts with yyyy, the year
// needs its four digits, and the compact form needs all eight, so 2024011 is refused.
TEST(CSVParser, DateFormatsBanksUse) {
    struct Case {
        const char* format;
        const char* text;
        std::optional<LocalDate> expected;
    };
    const LocalDate jan15(2024, 1, 15);
    // Month names are read in any case, short or in full, but have to be a month: "January" is
    // one, while "Janitor" is refused although it begins with "Jan". A test of the first three
    // letters alone would let it through.
    for (const Case& c : {
             Case{"dd/MM/yyyy", "15/01/2024", jan15},         Case{"dd/MM/yyyy", "15.01.2024", jan15},
             Case{"dd/MM/yyyy", "15-01-24", jan15},           Case{"MM/dd/yyyy", "01.15.2024", jan15},
             Case{"MM/dd/yyyy", "1/15/24", jan15},            Case{"MM/dd/yyyy", "15/01/2024", std::nullopt},
             Case{"yyyy-MM-dd", "2024-01-15", jan15},         Case{"yyyy-MM-dd", "2024.01.15", jan15},
             Case{"yyyy-MM-dd", "15-01-2024", std::nullopt},  Case{"yyyyMMdd", "20240115", jan15},
             Case{"yyyyMMdd", "2024011", std::nullopt},       Case{"dd-MMM-yyyy", "15-Jan-24", jan15},
             Case{"dd-MMM-yyyy", "15 JAN 2024", jan15},       Case{"MMM d, yyyy", "Jan 15, 2024", jan15},
             Case{"MMM d, yyyy", "January 15 2024", jan15},   Case{"MMM d, yyyy", "Janitor 15, 2024", std::nullopt},
             // A day past the month's end is no date in any format, never the next month's.
             Case{"dd/MM/yyyy", "31.02.2024", std::nullopt}, Case{"auto", "02/30/2024", std::nullopt},
             Case{"auto", "2023-02-29", std::nullopt},        Case{"auto", "2024-02-29", LocalDate(2024, 2, 29)},
             // "auto" reads as it always has: no full stops.
             Case{"auto", "15.01.2024", std::nullopt},        Case{"auto", "01/15/2024", jan15},
         }) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        // The result for "auto" on 15.01.2024 is empty, so a file with full stops needs a named
        // format; it is suggestDateFormat that has to propose dd/MM for such files.
        EXPECT_EQ(CSVParser::parseDate(QString::fromLatin1(c.text), QString::fromLatin1(c.format)), c.expected);
    }
}

// A format is suggested only if it fits the whole column, so a single row can decide. 01/25/2024
// rules out day first and 25/02/2024 rules out month first, even in the third row. If 03/02/2024
// and 04/02/2024 are all there is, both orders fit: "auto" is taken and the other is named.
TEST(CSVParser, TheSuggestedDateFormatReadsEveryRowAndSaysWhenTwoFit) {
    struct Case {
        const char* name;
        const char* file;
        const char* format;
        // Set only where a second order reads every row as well. It marks a real doubt, so a file
        // with one possible reading must leave it empty; otherwise a user would be asked about
        // dates that are certain.
        std::optional<QString> alternative;
    };
    for (const Case& c : {
             Case{"US file with a day above 12", "Date,P,A\n01/05/2024,x,1\n01/25/2024,y,2\n", "auto", std::nullopt},
             Case{"day-first from the third row on", "Date,P,A\n03/02/2024,x,1\n04/02/2024,y,2\n25/02/2024,z,3\n",
                  "dd/MM/yyyy", std::nullopt},
             Case{"every day 12 or less", "Date,P,A\n03/02/2024,x,1\n04/02/2024,y,2\n", "auto",
                  QStringLiteral("dd/MM/yyyy")},
             Case{"ISO", "Date,P,A\n2024-02-03,x,1\n", "auto", std::nullopt},
             Case{"compact", "Date,P,A\n20240203,x,1\n", "yyyyMMdd", std::nullopt},
             Case{"month names", "Date,P,A\n23-Jan-2015,x,1\n", "dd-MMM-yyyy", std::nullopt},
             Case{"month names, two-digit year", "Date,P,A\n23-Jan-15,x,1\n", "dd-MMM-yy", std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        // The arguments are the date column and whether there is a header. Saying true keeps the
        // word "Date" out of the judgement; as a value it would fit no format.
        const CSVParser::DateFormatSuggestion suggestion = CSVParser::suggestDateFormat(grid(c.file), 0, true);
        EXPECT_EQ(suggestion.format, QString::fromLatin1(c.format));
        EXPECT_EQ(suggestion.alternative, c.alternative);
        // suggestTemplate has to reach the same format from the same rows after finding the date
        // column by itself, so the two ways to a format cannot drift apart.
        EXPECT_EQ(suggested(grid(c.file)).dateFormat, QString::fromLatin1(c.format));
    }
}

// Header words count as words, not as runs of letters: "Checking Account" holds the letters of
// "check" but is no check number, so the number stays unset.
TEST(CSVParser, HeadersAreMatchedAsWholeWords) {
    struct Case {
        const char* name;
        QStringList header;
        std::int64_t date, payee;
        std::optional<std::int64_t> memo, amount, debit, credit, number;
    };
    // A header used for one role is not in the running for another: "Value Date" gives the date,
    // which leaves "Value" to be the amount. A header naming both debit and credit is one signed
    // amount column, not half of a pair, and "Balance" beside withdrawals and deposits is left
    // alone.
    for (const Case& c : {
             Case{"no check number in Checking Account", {"Checking Account", "Date", "Payee", "Amount"}, 1, 2, {}, 3,
                  {}, {}, {}},
             Case{"withdrawals and deposits", {"Transaction Date", "Narrative", "Withdrawals", "Deposits", "Balance"},
                  0, 1, {}, {}, 2, 3, {}},
             Case{"created, total, reference", {"Created", "Description", "Total", "Reference"}, 0, 1, {}, 2, {}, {},
                  3},
             Case{"value beside a value date", {"Value Date", "Payee", "Value"}, 0, 1, {}, 2, {}, {}, {}},
             Case{"one signed Debit/Credit column", {"Date", "Payee", "Debit/Credit"}, 0, 1, {}, 2, {}, {}, {}},
         }) {
        SCOPED_TRACE(c.name);
        // As in the test of suggested templates, the row under the header holds nothing to judge
        // by, so these results come from the header's words alone.
        const CSVImportTemplate t = suggested({c.header, {"ignored"}});
        EXPECT_TRUE(t.hasHeaderRow);
        EXPECT_EQ(t.dateColumn, c.date);
        EXPECT_EQ(t.payeeColumn, c.payee);
        EXPECT_EQ(t.memoColumn, c.memo);
        EXPECT_EQ(t.amountColumn, c.amount);
        EXPECT_EQ(t.debitColumn, c.debit);
        EXPECT_EQ(t.creditColumn, c.credit);
        EXPECT_EQ(t.numberColumn, c.number);
    }
}

// Runs whole files from outside the United States through detection and reading, checking in turn
// the delimiter, the date order, the decimal sign and the encoding, each of which can spoil the
// result without any error.
TEST(CSVParser, BankFilesFromOutsideTheUnitedStates) {
    CSVImportTemplate t;
    const ParsedStatement german = readAsBankFile(fixtures::kSemicolonDecimalCommaCsv, &t);
    EXPECT_EQ(t.delimiter, QStringLiteral(";"));
    EXPECT_EQ(t.dateFormat, QStringLiteral("dd/MM/yyyy"));
    // The decimal sign is decided once for the file, from its grid and the template naming the
    // amount column. Deciding cell by cell would leave a lone "1,234" open to either reading.
    EXPECT_TRUE(CSVParser::usesDecimalComma(grid(fixtures::kSemicolonDecimalCommaCsv.constData(), u';'), t));
    EXPECT_EQ(german.transactions,
              (std::vector{line(LocalDate(2024, 1, 15), "-4.50", "B\u00e4ckerei M\u00fcller"),
                           line(LocalDate(2024, 1, 16), "-1234.56", "Miete Januar"),
                           line(LocalDate(2024, 1, 31), "2500", "Gehalt")}));
    EXPECT_TRUE(german.warnings.empty());

    // A decimal point anywhere keeps the file's commas as grouping.
    const QByteArray mixed = "Date,Payee,Amount\n2024-01-02,A,\"1,234\"\n2024-01-03,B,\"-2,000.50\"\n";
    // The -2,000.50 in the second row settles the matter for the first: with a point for the
    // decimals, the comma in 1,234 groups thousands, so the amount is 1234 and not 1.234.
    EXPECT_EQ(readAsBankFile(mixed).transactions.at(0).amount, money("1234"));

    const QByteArray korean = fixtures::kEucKrCsv;
    // The encoding is checked before the amounts because a wrong one would not fail the parse:
    // digits and delimiters are the same bytes in EUC-KR and Windows-1252, and only the payees
    // would come out as nonsense.
    EXPECT_EQ(StatementText::detectEncoding(korean), QStringLiteral("EUC-KR"));
    const ParsedStatement won = readAsBankFile(korean);
    ASSERT_EQ(won.transactions.size(), 3U);
    EXPECT_EQ(won.transactions[0].payee, QString::fromUtf8("스타벅스 강남점"));
    EXPECT_EQ(won.transactions[2].amount, money("3000000"));
    // A short Western file stays Windows-1252, the code page such files are written in, also with
    // accented letters that pair as GB18030 ("M\xfcller", "A\xe7\xe3o").
    EXPECT_EQ(StatementText::detectEncoding("Date,Payee,Amount\n01/02/2024,Caf\xe9 Cr\xe8me,-4.50\n"),
              QStringLiteral("windows-1252"));
    EXPECT_EQ(StatementText::detectEncoding("Datum;Text;Betrag\n01.02.2024;B\xe4" "ckerei M\xfcller;-4,50\n"
                                            "02.02.2024;A\xe7\xe3o Lda;-1,00\n"),
              QStringLiteral("windows-1252"));
    // A short Chinese one is read as GB18030, where the detector alone is not sure.
    EXPECT_EQ(StatementText::detectEncoding(fixtures::kGb18030Csv), QStringLiteral("GB18030"));
    // Checks that the detected encoding is really used for the text: naming GB18030 correctly but
    // decoding with another code page would pass the check above and fail on these payees.
    EXPECT_EQ(readAsBankFile(fixtures::kGb18030Csv).transactions,
              (std::vector{line(LocalDate(2024, 3, 1), "-32", "\u661f\u5df4\u514b"),
                           line(LocalDate(2024, 3, 2), "8000", "\u5de5\u8d44"),
                           line(LocalDate(2024, 3, 5), "-100", "\u5730\u94c1")}));
    // An encoding given by name is obeyed even where detection says otherwise: Korean bytes read
    // as Windows-1252 give wrong letters, but exactly those the name asks for. An unknown name
    // gives no text at all rather than a silent fallback.
    EXPECT_EQ(StatementText::decode(korean, QStringLiteral("windows-1252")),
              StatementText::decodeWindows1252(korean));
    EXPECT_EQ(StatementText::decode(korean, QStringLiteral("no-such-encoding")), std::nullopt);
}

// Some files write amounts without a sign and mark the side in another column. That column has to
// be found, applied to the amounts and kept out of the categories, while columns that merely look
// like it are left alone.
TEST(CSVParser, SignsFromAnIndicatorColumnAndHeaderlessFiles) {
    CSVImportTemplate t;
    const ParsedStatement indicated = readAsBankFile(fixtures::kDebitCreditIndicatorCsv, &t);
    // Columns count from zero, so this is the fourth. The function gets the template as well as
    // the grid because a column the template already uses for something else is not a candidate.
    EXPECT_EQ(CSVParser::signIndicatorColumn(grid(fixtures::kDebitCreditIndicatorCsv.constData()), t), 3);
    // The indicator is no category.
    EXPECT_EQ(t.categoryColumn, std::nullopt);
    EXPECT_EQ(indicated.transactions, (std::vector{line(LocalDate(2024, 1, 5), "-4.50", "Coffee Shop"),
                                                   line(LocalDate(2024, 1, 6), "10", "Refund"),
                                                   line(LocalDate(2024, 1, 7), "-25", "Hardware Store")}));
    // A column of lone C letters is a cleared flag, not a sign.
    EXPECT_EQ(CSVParser::signIndicatorColumn(grid("Date,P,A,Cleared\n2024-01-02,x,-1,C\n2024-01-03,y,-2,C\n"),
                                             mapping(2)),
              std::nullopt);
    // Nor is a word in a column the header names otherwise, or a lone sign without a header.
    CSVImportTemplate withNumber = mapping(2);
    // Column 3 now belongs to the reference number, so the "DR" in it is part of a reference. The
    // "CR" in column 4 stands under "Note", a header that names something else. Neither may turn
    // the sign of the amount.
    withNumber.numberColumn = 3;
    EXPECT_EQ(CSVParser::signIndicatorColumn(grid("Date,P,A,Ref,Note\n2024-01-02,x,-1,DR,CR\n"), withNumber),
              std::nullopt);
    CSVImportTemplate noHeader = mapping(2);
    noHeader.hasHeaderRow = false;
    // Without a header the contents are the only evidence, and both sides have to appear. "DR" on
    // every line could be a code of any kind and gives no column; "DR" and "CR" in the next check
    // do mark a sign, in column 3.
    EXPECT_EQ(CSVParser::signIndicatorColumn(grid("2024-01-02,x,1,DR\n2024-01-03,y,2,DR\n"), noHeader), std::nullopt);
    EXPECT_EQ(CSVParser::signIndicatorColumn(grid("2024-01-02,x,1,DR\n2024-01-03,y,2,CR\n"), noHeader), 3);

    // The payees here hold header words, "Date Night Restaurant" and "Amount Due Payment Name".
    // The first row is a transaction all the same, for it has a real date and an amount. Taking it
    // for a header would lose the first line without a warning.
    const ParsedStatement headerless = readAsBankFile(fixtures::kHeaderlessCsv, &t);
    EXPECT_FALSE(t.hasHeaderRow);
    EXPECT_EQ(t.dateColumn, 0);
    EXPECT_EQ(t.payeeColumn, 1);
    EXPECT_EQ(t.amountColumn, 2);
    EXPECT_EQ(headerless.transactions, (std::vector{line(LocalDate(2024, 1, 15), "-45", "Date Night Restaurant"),
                                                    line(LocalDate(2024, 1, 16), "-10", "Amount Due Payment Name")}));
}

// Tells apart three files that give no lines: text that is no statement and a file that is too
// large are errors, while a bare header is a statement with nothing in it.
TEST(CSVParser, AFileThatIsNoStatementIsRefused) {
    const LedraError refusal = LedraError::importParsingFailed(
        QStringLiteral("This file does not look like a bank statement: it has no rows with a date and an amount."));
    // Neither text has a row with both a date and an amount, nor a header naming a date. The first
    // even contains a comma, so having columns is not enough to pass.
    for (const char* text : {"Dear customer, thank you for banking with us.\n", "one\ntwo\nthree\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(thrownError([&] { (void)readAsBankFile(text); }), refusal);
    }
    // A header naming a date is a statement without lines, as before.
    EXPECT_TRUE(readAsBankFile("Date,Payee,Amount\n").transactions.empty());

    // A file larger than any statement is refused whole by every reader, before it is decoded.
    const LedraError tooLarge = LedraError::importParsingFailed(
        QStringLiteral("This file is larger than 64 MB, more than any statement holds, and is not read."));
    EXPECT_EQ(StatementText::fileTooLarge(QStringLiteral("May.csv")),
              "\"May.csv\" is larger than 64 MB, more than any statement holds, and is not read.");
    // Builds a valid statement of one line and fills it with line breaks up to the limit. Blank
    // lines yield no rows, so at exactly the limit the file still reads as one transaction; a
    // single further byte then turns the same content into an error, which shows that the size
    // alone decides.
    QByteArray large = "Date,Payee,Amount\n2024-01-02,x,-1\n";
    large.append(QByteArray(StatementText::kMaxStatementFileBytes - large.size(), '\n'));
    EXPECT_EQ(CSVParser::parse(large, mapping(2)).transactions.size(), 1u); // 64 MiB exactly is read
    large.append('\n');
    EXPECT_EQ(thrownError([&] { (void)CSVParser::parse(large, mapping(2)); }), tooLarge);
    // The limit is shared by the readers of the other formats. The content is CSV, which they
    // could not read as their own, so getting exactly this error shows that the size is checked
    // before the format.
    EXPECT_EQ(thrownError([&] { (void)OFXParser::parse(large, StatementFormat::ofx); }), tooLarge);
    EXPECT_EQ(thrownError([&] { (void)QIFParser::parse(large); }), tooLarge);
    // Listing accounts answers an oversized file with an empty list instead of throwing, unlike
    // parse() above, so a caller must not take the empty list to mean that the file can be read.
    EXPECT_TRUE(QIFParser::parseAccounts(large).empty());
}

// Where header words are foreign or absent, the columns are found by their values: which column
// holds dates, which numbers follow from which, which texts vary. The cases set up rivals for the
// same role, since a lone candidate would prove little.
TEST(CSVParser, ColumnsAreFoundByWhatTheyHoldWhereTheHeaderSaysNothing) {
    struct Case {
        const char* name;
        QByteArray file;
        bool hasHeaderRow;
        std::int64_t date, payee;
        // Empty again means that the column must stay unset. That matters most for a balance: no
        // field here names it, so a balance that is mistaken shows up as the wrong amount column.
        std::optional<std::int64_t> memo, amount, debit, credit, category;
    };
    // A balance gives itself away by arithmetic. In the Swedish rows the balance goes from -50,00
    // to 950,00 beside an amount of 1 000,00, then to 650,00 beside -300,00, so the fourth column
    // is the balance and the fifth the amount. Newest first, each balance is the one below it plus
    // its own row's amount, so both directions have to be tried.
    for (const Case& c : {
             // Counting columns look like amounts as well. 1, 2, 3 without a header is a plain
             // count; under "#" the values 1, 2 and 4 have a gap, so there the header has to rule
             // the column out. Among texts the payee is the one that varies: "Kaart" on three
             // lines loses to three different shops. Two unsigned columns of which each row fills
             // just one are a debit and credit pair.
             Case{"German words: booking date, counterparty, purpose, amount beside the balance",
                  fixtures::kGermanBankCsv, true, 0, 3, 4, 5, {}, {}, {}},
             Case{"French words: the date before the value date, debit and credit apart", fixtures::kFrenchBankCsv,
                  true, 0, 2, {}, {}, 3, 4, {}},
             Case{"no header: two descriptions, an unsigned amount, its sign, category and account",
                  fixtures::kHeaderlessIndicatorCsv, false, 0, 2, 1, 3, {}, {}, 5},
             Case{"unknown words: the balance is the column that follows from the amounts",
                  "Bokf\xC3\xB6ringsdag;Valutadag;Text;Beh\xC3\xA5llning;Belopp\n"
                  "2024-01-02;2024-01-03;ICA Maxi;-50,00;-250,00\n"
                  "2024-01-05;2024-01-05;L\xC3\xB6n;950,00;1 000,00\n"
                  "2024-01-09;2024-01-10;Hyra;650,00;-300,00\n",
                  true, 0, 2, {}, 4, {}, {}, {}},
             // Newest line first, each balance follows from the amount of its own row.
             Case{"unknown words, newest first: the balance is still the column that follows from the amounts",
                  "Bokf\xC3\xB6ringsdag;Text;Beh\xC3\xA5llning;Belopp\n"
                  "2024-01-09;Hyra;650,00;-300,00\n"
                  "2024-01-05;L\xC3\xB6n;950,00;1 000,00\n"
                  "2024-01-02;ICA Maxi;-50,00;-250,00\n",
                  true, 0, 1, {}, 3, {}, {}, {}},
             Case{"unknown words: two unsigned columns never filled together are debit and credit",
                  "P\xC3\xA4iv\xC3\xA4m\xC3\xA4\xC3\xA4r\xC3\xA4;Selitys;Veloitus;Hyvitys\n"
                  "02.01.2024;K-Market;12,30;\n03.01.2024;Palkka;;3 100,00\n04.01.2024;Vuokra;950,00;\n",
                  true, 0, 1, {}, {}, 2, 3, {}},
             Case{"a count of the rows first is no amount", "1;15.01.24;B\xC3\xA4" "ckerei;3,20\n2;16.01.24;Tankstelle;55,00\n"
                  "3;17.01.24;Apotheke;12,00\n",
                  false, 1, 2, {}, 3, {}, {}, {}},
             Case{"a column headed # is a count of the rows, not the amount",
                  "#,Kuup\xC3\xA4" "ev,Selgitus,Summa\n1,2024-01-02,Kohvik,3.50\n2,2024-01-03,Apteek,12.00\n"
                  "4,2024-01-05,Kino,7.25\n",
                  true, 1, 2, {}, 3, {}, {}, {}},
             // The times vary on every line, the merchants repeat: still the times are no payee.
             Case{"a time of day written with AM or PM is no payee",
                  "03/01/2024,10:42 AM,Coffee Corner,-4.50\n03/01/2024,1:15 PM,Coffee Corner,-3.75\n"
                  "03/02/2024,9:03 am,Grocer,-22.10\n03/03/2024,6:48 p.m.,Grocer,-8.00\n",
                  false, 0, 2, {}, 3, {}, {}, {}},
             // Every hour of two digits, the colon the third character.
             Case{"a time of day with two-digit hours is no payee",
                  "03/01/2024,10:42 AM,Coffee Corner,-4.50\n03/01/2024,11:15 AM,Coffee Corner,-3.75\n"
                  "03/02/2024,12:03 PM,Grocer,-22.10\n03/03/2024,10:48 PM,Grocer,-8.00\n",
                  false, 0, 2, {}, 3, {}, {}, {}},
             Case{"a program's joined-up names", "JournalDate,Memo,NetAmount,Ref\n2024-03-01,Corner Cafe,-4.50,1\n",
                  true, 0, 1, {}, 2, {}, {}, {}},
             Case{"the payee is the text with the most distinct values",
                  "Datum,Soort,Tekst,Waarde\n2024-03-01,Kaart,Albert Heijn,-12.50\n2024-03-02,Kaart,Jumbo,-8.10\n"
                  "2024-03-03,Kaart,HEMA,-3.00\n",
                  true, 0, 2, {}, 3, {}, {}, {}},
         }) {
        SCOPED_TRACE(c.name);
        // Goes through the stages by hand in the only order that works: bytes to text, text to
        // delimiter, both to a grid, grid to template. This checks the suggestion alone, so a
        // fault in reading amounts or dates afterwards cannot disturb the result.
        const QString text = StatementText::decode(c.file);
        const QChar delimiter = CSVParser::detectDelimiter(text);
        const CSVImportTemplate t =
            CSVParser::suggestTemplate(CSVParser::parseGrid(text, delimiter), QStringLiteral("Bank"), QString(delimiter),
                                       QStringLiteral("ID"), QDateTime());
        EXPECT_EQ(t.hasHeaderRow, c.hasHeaderRow);
        EXPECT_EQ(t.dateColumn, c.date);
        EXPECT_EQ(t.payeeColumn, c.payee);
        EXPECT_EQ(t.memoColumn, c.memo);
        EXPECT_EQ(t.amountColumn, c.amount);
        EXPECT_EQ(t.debitColumn, c.debit);
        EXPECT_EQ(t.creditColumn, c.credit);
        EXPECT_EQ(t.categoryColumn, c.category);
    }
}

// Takes the fixtures whose columns are checked in the test before and reads them to the end, so
// that the right columns also give the right signs and amounts.
TEST(CSVParser, StatementsFromOtherBanksReadAtTheirAmounts) {
    CSVImportTemplate t;
    const ParsedStatement german = readAsBankFile(fixtures::kGermanBankCsv, &t);
    EXPECT_EQ(t.dateFormat, QStringLiteral("dd/MM/yyyy"));
    // The counterparty is the payee and the purpose the memo. The bakery line below is expected
    // without a memo, so an empty purpose must not be filled from another column.
    ImportedTransaction power = line(LocalDate(2024, 1, 2), "-85.40", "Stadtwerke M\u00fcnchen", "Strom Januar");
    ImportedTransaction salary = line(LocalDate(2024, 1, 5), "2500", "Arbeitgeber GmbH", "Gehalt Januar");
    EXPECT_EQ(german.transactions,
              (std::vector{power, salary, line(LocalDate(2024, 1, 8), "-4.50", "B\u00e4ckerei M\u00fcller")}));
    EXPECT_TRUE(german.warnings.empty());

    const ParsedStatement french = readAsBankFile(fixtures::kFrenchBankCsv, &t);
    // The fixture has a debit and a credit column, so the signs come from where a figure stands:
    // rent and shopping under debit turn negative, and the salary under credit stays positive.
    EXPECT_EQ(french.transactions, (std::vector{line(LocalDate(2024, 1, 3), "-1250.40", "Migros Gen\u00e8ve"),
                                                line(LocalDate(2024, 1, 5), "6200", "Salaire janvier"),
                                                line(LocalDate(2024, 1, 10), "-2100", "Loyer")}));

    const ParsedStatement exported = readAsBankFile(fixtures::kHeaderlessIndicatorCsv, &t);
    // The amount is written without a sign in a file without a header, so the minus comes from the
    // indicator column found by its contents. The category is a further column and must not be
    // confused with the indicator.
    ImportedTransaction amazon = line(LocalDate(2024, 1, 3), "-24.99", "AMZN Mktp US*2K4", "Amazon");
    amazon.categoryName = QStringLiteral("Shopping");
    ASSERT_EQ(exported.transactions.size(), 4U);
    EXPECT_EQ(exported.transactions[0], amazon);
    EXPECT_EQ(exported.transactions[1].amount, money("2500"));
    EXPECT_EQ(exported.transactions[1].categoryName, QStringLiteral("Paycheck"));

    // Grouping marks are decided for the whole file, with a decimal point or a decimal comma.
    struct Case {
        const char* name;
        // Amounts are joined with a vertical bar, which none of them contains, and go into a file
        // split at semicolons. That way neither decimal commas nor grouping marks need quotes.
        QString amounts;
        std::vector<const char*> expected;
    };
    // One amount in each list shows which sign is the decimal one, and the rest have to follow it.
    // In the first, 7.10 and -2'000.05 have points, so the apostrophe is grouping and 11'373.94 is
    // 11373.94. The spaces used for grouping are the no-break kinds, which an ordinary test for a
    // blank would miss.
    for (const Case& c : {
             Case{"apostrophes, decimal point", QStringLiteral("11'373.94|-2'000.05|7.10"), {"11373.94", "-2000.05", "7.10"}},
             Case{"narrow spaces, decimal comma", QStringLiteral("1\u202f234,56|-12,00"), {"1234.56", "-12"}},
             Case{"no-break spaces, decimal point", QStringLiteral("1\u00a0234.56|-3.5"), {"1234.56", "-3.5"}},
             Case{"typographic apostrophes, decimal comma", QStringLiteral("1\u2019234,50|-0,99"), {"1234.50", "-0.99"}},
             Case{"minus signs and en dashes, no-break spaces, decimal comma",
                  QStringLiteral("\u22124\u00a0250,00|\u201312,50|\u2212987\u202f654,32|1\u00a0000,00"),
                  {"-4250.00", "-12.50", "-987654.32", "1000.00"}},
         }) {
        SCOPED_TRACE(c.name);
        QString file = QStringLiteral("Date;Payee;Amount\n");
        int day = 1;
        // Each amount gets a line of its own with the next day as its date. The pattern writes the
        // day as a zero and one digit, so a list may hold at most nine amounts before the dates
        // stop being valid.
        for (const QString& amount : c.amounts.split(u'|'))
            file += QStringLiteral("2024-02-0%1;Shop;%2\n").arg(day++).arg(amount);
        const ParsedStatement s = readAsBankFile(file.toUtf8());
        // Stops before the loop below if a line was dropped, for example because its amount was
        // not recognised; the loop indexes both vectors by the size of the expected one.
        ASSERT_EQ(s.transactions.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(s.transactions[i].amount, money(c.expected[i]));
    }
}

// With two digits for the year, one date may fit three orders, so the whole column is weighed:
// impossible days and months first, then whether the dates run in order, then the separator.
TEST(CSVParser, TwoDigitYearsInEachOrder) {
    struct Case {
        const char* name;
        const char* file;
        const char* format;
        std::optional<QString> alternative;
        std::vector<LocalDate> dates;
    };
    // Two cases differ in little but the separator. 03/02/19 with slashes is taken as 2 March and
    // 03.02.19 with full stops as 3 February, each with the other order named as the alternative.
    // A value above 12 ends the doubt, as 20 does in 2/20/19, which cannot be a month.
    for (const Case& c : {
             Case{"month, day, year", "Date,P,A\n2/20/19,x,1\n3/28/19,y,2\n", "MM/dd/yy", std::nullopt,
                  {LocalDate(2019, 2, 20), LocalDate(2019, 3, 28)}},
             Case{"day, month, year", "Date,P,A\n20.02.19,x,1\n28.03.19,y,2\n", "dd/MM/yy", std::nullopt,
                  {LocalDate(2019, 2, 20), LocalDate(2019, 3, 28)}},
             Case{"day, month name, year", "Date,P,A\n23-Jan-15,x,1\n02-Feb-15,y,2\n", "dd-MMM-yy", std::nullopt,
                  {LocalDate(2015, 1, 23), LocalDate(2015, 2, 2)}},
             // Day first would put these days out of order (2023, 2003, 2028): the year comes first.
             Case{"year, month, day", "Date,P,A\n15-01-23,x,1\n15-02-03,y,2\n15-02-28,z,3\n", "yy-MM-dd",
                  QStringLiteral("dd/MM/yy"), {LocalDate(2015, 1, 23), LocalDate(2015, 2, 3), LocalDate(2015, 2, 28)}},
             Case{"day and month both 12 or less", "Date,P,A\n03/02/19,x,1\n04/02/19,y,2\n", "MM/dd/yy",
                  QStringLiteral("dd/MM/yy"), {LocalDate(2019, 3, 2), LocalDate(2019, 4, 2)}},
             // Full stops between the parts are written day first, as German files write them.
             Case{"day and month both 12 or less, with full stops", "Datum,P,A\n03.02.19,x,1\n04.02.19,y,2\n",
                  "dd/MM/yy", QStringLiteral("MM/dd/yy"), {LocalDate(2019, 2, 3), LocalDate(2019, 2, 4)}},
             // Four-digit years keep the formats they always had.
             Case{"four digits", "Date,P,A\n02/20/2019,x,1\n", "auto", std::nullopt, {LocalDate(2019, 2, 20)}},
         }) {
        SCOPED_TRACE(c.name);
        const CSVParser::DateFormatSuggestion suggestion = CSVParser::suggestDateFormat(grid(c.file), 0, true);
        EXPECT_EQ(suggestion.format, QString::fromLatin1(c.format));
        EXPECT_EQ(suggestion.alternative, c.alternative);
        // A suggested format has to be in the list dateFormats() returns; otherwise the reader
        // could suggest a format that a choice made from that list cannot show or restore.
        EXPECT_TRUE(CSVParser::dateFormats().contains(QString::fromLatin1(c.format)));
        CSVImportTemplate t;
        // Reads the same file from its bytes as well, so the format is shown to give these dates
        // in practice and not just to fit the texts. The template must carry the same format as
        // the direct suggestion above.
        const ParsedStatement s = readAsBankFile(c.file, &t);
        EXPECT_EQ(t.dateFormat, QString::fromLatin1(c.format));
        std::vector<LocalDate> dates;
        for (const ImportedTransaction& transaction : s.transactions)
            dates.push_back(transaction.date);
        EXPECT_EQ(dates, c.dates);
    }
    // A two-digit-year form reads only two-digit years, as this century's.
    EXPECT_EQ(CSVParser::parseDate(u"12/31/85", u"MM/dd/yy"), LocalDate(2085, 12, 31));
    // The short forms refuse four-digit years, so forms with yy and yyyy never fit the same column
    // and cannot be offered as rivals. The century differs as well: 12/31/85 is 2085 in MM/dd/yy,
    // while "auto" reads it as 1985.
    EXPECT_EQ(CSVParser::parseDate(u"12/31/1985", u"MM/dd/yy"), std::nullopt);
    EXPECT_EQ(CSVParser::parseDate(u"2015-01-23", u"yy-MM-dd"), std::nullopt);
    EXPECT_EQ(CSVParser::parseDate(u"23-Jan-2015", u"dd-MMM-yy"), std::nullopt);
}

// A Thai export dates its lines in the Buddhist era; a reference of the same four digits beside
// them is neither the date nor the amount.
TEST(CSVParser, YearsOfTheBuddhistEraAreTheLinesDates) {
    CSVImportTemplate t;
    // The references 2400, 2567 and 2401 are chosen to look like years of the era, and one equals
    // the year of its own date. They are whole numbers too, so a search for amounts by content
    // would meet them before the real amount column.
    const ParsedStatement s = readAsBankFile("Date,Reference,Payee,Amount\n03/06/2567,2400,Coffee House,-65.00\n"
                                             "15/06/2567,2567,Salary,25000.00\n27/06/2567,2401,Power,-1250.50\n",
                                             &t);
    EXPECT_EQ(t.dateColumn, 0);
    // The days 15 and 27 cannot be months, so the order is day first. The year is then converted
    // on reading: 2567 less 543 is 2024.
    EXPECT_EQ(t.dateFormat, QStringLiteral("dd/MM/yyyy"));
    // Takes its transaction by value, so the changed copy is returned and the result of line() can
    // be passed straight in. Its parameter hides the template of the same name outside. Comparing
    // the number shows that the reference is kept as one and not thrown away.
    const auto numbered = [](ImportedTransaction t, const char* number) {
        t.number = QString::fromLatin1(number);
        return t;
    };
    EXPECT_EQ(s.transactions, (std::vector{numbered(line(LocalDate(2024, 6, 3), "-65.00", "Coffee House"), "2400"),
                                           numbered(line(LocalDate(2024, 6, 15), "25000.00", "Salary"), "2567"),
                                           numbered(line(LocalDate(2024, 6, 27), "-1250.50", "Power"), "2401")}));
    EXPECT_TRUE(s.warnings.empty());

    std::vector<LocalDate> thaiDates;
    // The second file brings the era together with a Thai code page, so its dates come out right
    // only if decoding and the choice of columns have worked first.
    for (const ImportedTransaction& thai : readAsBankFile(fixtures::kThaiWindows874Csv).transactions)
        thaiDates.push_back(thai.date);
    EXPECT_EQ(thaiDates, (std::vector{LocalDate(2024, 6, 3), LocalDate(2024, 6, 15), LocalDate(2024, 6, 27)}));
}

// Rows that are no mistake, such as lines still pending and a header written again in the middle
// of the file, are counted in one warning each. Warning row by row would suggest that the columns
// are mapped wrongly.
TEST(CSVParser, PendingLinesAndRepeatedHeadersAreCountedNotBlamed) {
    CSVImportTemplate t;
    const ParsedStatement s = readAsBankFile(fixtures::kPendingAndRepeatedHeaderCsv, &t);
    EXPECT_TRUE(t.hasHeaderRow);
    // The words standing in for dates must not count against a format: with "Pending" in the date
    // column no format would read every row, yet one still has to be found from the rows that are
    // booked.
    EXPECT_EQ(t.dateFormat, QStringLiteral("auto"));
    EXPECT_EQ(s.transactions, (std::vector{line(LocalDate(2024, 1, 5), "-82.13", "Grocery Store"),
                                           line(LocalDate(2024, 1, 6), "-12", "Pharmacy")}));
    EXPECT_EQ(s.warnings, (std::vector{QStringLiteral("Skipped 2 rows not booked yet (\"Pending\" in place of a date)."),
                                       QStringLiteral("Skipped 1 row repeating the header.")}));
    // Other words where a date goes are still the mapping's to explain, row by row.
    const ParsedStatement total = CSVParser::parse("Date,P,A\nVorgemerkt,x,-1\n2024-01-02,y,-2\nTotal,,-3\n", mapping(2));
    EXPECT_EQ(total.warnings,
              (std::vector{QStringLiteral("Skipped 1 row not booked yet (\"Vorgemerkt\" in place of a date)."),
                           QStringLiteral("Row 4: could not parse date.")}));
}

// Reads layouts where the sign is not in the amount itself, and checks how a template states its
// choice of sign column: an index is used as it stands, -1 means none, and an unset value lets the
// reader look for itself.
TEST(CSVParser, LayoutsOfGermanBanksAndJoinedFilesReadAtTheirSigns) {
    // Account facts before the header, an S/H column headed by a blank, balance lines.
    CSVImportTemplate t;
    const ParsedStatement cooperative = readAsBankFile(fixtures::kCooperativeBankCsv, &t);
    // Five rows of account facts stand above the header. Column indexes count from the left of the
    // table as usual, and hasHeaderRow refers to the first row after those skipped.
    EXPECT_EQ(t.skipRows, 5);
    EXPECT_TRUE(t.hasHeaderRow);
    EXPECT_EQ(t.dateColumn, 0);
    EXPECT_EQ(t.payeeColumn, 3) << "the account holder's name on every line is no payee";
    EXPECT_EQ(t.memoColumn, 8);
    EXPECT_EQ(t.amountColumn, 11);
    // Found by its S and H values, since a blank header offers no word to go by. Without it the
    // amounts would all come out positive, and -85.40 and -4.60 below would be wrong without any
    // warning.
    EXPECT_EQ(t.signColumn, 12);
    EXPECT_EQ(t.dateFormat, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(cooperative.transactions,
              (std::vector{line(LocalDate(2024, 3, 4), "-85.40", "Stadtwerke Musterstadt", "Lastschrift\nAbschlag M\u00e4rz"),
                           line(LocalDate(2024, 3, 15), "2500", "Arbeitgeber GmbH", "Gehalt\nM\u00e4rz 2024"),
                           line(LocalDate(2024, 3, 20), "-4.60", "B\u00e4ckerei M\u00fcller", "Kartenzahlung")}));
    // The balance rows have a date and an amount like any other, so they would pass as
    // transactions. They are left out and counted, and the closing one supplies the statement's
    // balance and date checked below; importing them would add the balance to the account as if it
    // were income.
    EXPECT_EQ(cooperative.warnings, std::vector{QStringLiteral("Skipped 2 rows giving the opening or closing balance.")});
    EXPECT_EQ(cooperative.statementBalance, money("3410"));
    EXPECT_EQ(cooperative.statementAsOfDate, LocalDate(2024, 3, 31));

    // A line not booked yet, said so in a status column.
    const ParsedStatement savings = readAsBankFile(fixtures::kSavingsBankCsv, &t);
    EXPECT_EQ(t.skipRows, 0);
    EXPECT_EQ(t.dateColumn, 1);
    EXPECT_EQ(t.payeeColumn, 5);
    // -1 is a finding, not an absent value: the suggestion looked for a sign column and there is
    // none, so the amounts carry their own signs. A later parse with this template then does not
    // look again.
    EXPECT_EQ(t.signColumn, -1);
    EXPECT_EQ(t.dateFormat, QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(savings.transactions,
              (std::vector{line(LocalDate(2024, 3, 27), "-850", "Hausverwaltung M\u00fcller", "Miete April"),
                           line(LocalDate(2024, 3, 25), "2400", "Arbeitgeber AG", "Gehalt M\u00e4rz"),
                           line(LocalDate(2024, 3, 13), "-61.20", "Aral Station", "Tankstelle")}));
    EXPECT_EQ(savings.warnings, std::vector{QStringLiteral("Skipped 1 row not booked yet (\"Umsatz vorgemerkt\").")});

    // The header written again does not hide the type column.
    const ParsedStatement joined = readAsBankFile(fixtures::kJoinedIndicatorCsv, &t);
    // The repeated header puts its own word into the type column, between the values for debit and
    // credit. Such a row has to be set aside before the column is judged, or one foreign value
    // would disqualify it.
    EXPECT_EQ(t.signColumn, 3);
    EXPECT_EQ(t.categoryColumn, std::nullopt);
    EXPECT_EQ(joined.transactions, (std::vector{line(LocalDate(2024, 1, 5), "-4.50", "Coffee Shop"),
                                                line(LocalDate(2024, 1, 6), "10", "Refund"),
                                                line(LocalDate(2024, 1, 7), "-25", "Hardware Store"),
                                                line(LocalDate(2024, 1, 8), "1200", "Paycheck")}));
    EXPECT_EQ(joined.warnings, std::vector{QStringLiteral("Skipped 1 row repeating the header.")});

    // The mapping's sign column stands, "S" and "H" read as debit and credit whatever the header.
    CSVImportTemplate signs = mapping(2);
    // The header "Kennung" gives no hint that the column holds signs, so the result rests on the
    // mapping: S for Soll makes 850 into -850, and H for Haben leaves 2000 positive.
    signs.delimiter = QStringLiteral(";");
    signs.signColumn = 3;
    EXPECT_EQ(CSVParser::parse("Datum;Text;Betrag;Kennung\n2024-03-01;Miete;850;S\n2024-03-02;Lohn;2000;H\n", signs)
                  .transactions,
              (std::vector{line(LocalDate(2024, 3, 1), "-850", "Miete"), line(LocalDate(2024, 3, 2), "2000", "Lohn")}));
    // None chosen is none: the reader then looks for no sign column of its own.
    CSVImportTemplate noSigns = mapping(2);
    // The same file is read twice with only this field changed. With -1 the first amount stays
    // 4.50 as written; with the field unset the indicator is found and it becomes -4.50. Templates
    // that treat the two alike would lose one of these meanings.
    noSigns.signColumn = -1;
    EXPECT_EQ(CSVParser::parse(fixtures::kDebitCreditIndicatorCsv, noSigns).transactions.at(0).amount, money("4.50"));
    EXPECT_EQ(CSVParser::parse(fixtures::kDebitCreditIndicatorCsv, mapping(2)).transactions.at(0).amount,
              money("-4.50"));
    // Balance lines in the other languages; only the closing one is the statement's balance.
    const ParsedStatement english = CSVParser::parse(
        "Date,Description,Amount\n2024-03-01,Opening balance,100.00\n2024-03-02,Shop,-5.00\n"
        "2024-03-31,Closing Balance,95.00\n",
        mapping(2));
    // The opening 100.00 and the closing 95.00 are no lines; only the -5.00 between them is. The
    // closing figure becomes the balance, and the French file below, which has just an opening
    // line, gets no balance at all.
    EXPECT_EQ(english.transactions, std::vector{line(LocalDate(2024, 3, 2), "-5", "Shop")});
    EXPECT_EQ(english.statementBalance, money("95"));
    const ParsedStatement french =
        CSVParser::parse("Date,Libell\xC3\xA9,Montant\n2024-03-01,Solde initial,10\n2024-03-02,Caf\xC3\xA9,-2\n", mapping(2));
    EXPECT_EQ(french.transactions.size(), 1U);
    EXPECT_EQ(french.statementBalance, std::nullopt);
}

// Files may start with lines about the account, and the table begins at the header or, without
// one, at the first line of data. skipRows counts the rows above that point, so it does not
// include the header.
TEST(CSVParser, TheHeaderIsFoundBelowTheLinesOfAccountFacts) {
    struct Case {
        const char* name;
        const char* file;
        std::int64_t skipRows;
        bool hasHeaderRow;
        std::vector<ImportedTransaction> transactions;
    };
    // The facts can have the table's delimiter as well: "Rekening:" and the account number make
    // two cells against three in the table. With unknown header words the width decides, being the
    // first row as wide as the statement's lines. Without a header the skipping still has to stop
    // before the first transaction, or that line would be lost.
    for (const Case& c : {
             Case{"known header words", "Rekening:;NL91ABNA0417164300\nDatum;Omschrijving;Bedrag\n2024-03-01;Huur;-900,00\n",
                  1, true, {line(LocalDate(2024, 3, 1), "-900", "Huur")}},
             Case{"unknown words, the first row as wide as the statement's",
                  "Tili\nFI2112345600000785\nP\xC3\xA4iv\xC3\xA4;Saaja;Summa\n2024-03-01;Vuokra;-900,00\n"
                  "2024-03-02;Kauppa;-12,50\n",
                  2, true,
                  {line(LocalDate(2024, 3, 1), "-900", "Vuokra"), line(LocalDate(2024, 3, 2), "-12.50", "Kauppa")}},
             Case{"no header after the facts", "Account 1234\n2024-03-01;Rent;-900.00\n2024-03-02;Shop;-12.50\n", 1,
                  false,
                  {line(LocalDate(2024, 3, 1), "-900", "Rent"), line(LocalDate(2024, 3, 2), "-12.50", "Shop")}},
             Case{"a header first skips nothing", "Date;Payee;Amount\n2024-03-01;Rent;-900.00\n", 0, true,
                  {line(LocalDate(2024, 3, 1), "-900", "Rent")}},
         }) {
        SCOPED_TRACE(c.name);
        CSVImportTemplate t;
        const ParsedStatement s = readAsBankFile(c.file, &t);
        EXPECT_EQ(t.skipRows, c.skipRows);
        EXPECT_EQ(t.hasHeaderRow, c.hasHeaderRow);
        EXPECT_EQ(s.transactions, c.transactions);
        // Rows skipped above the table are not reported: they are a normal part of the layout,
        // unlike a row inside the table that cannot be read.
        EXPECT_TRUE(s.warnings.empty());
    }
}

// Headers propose and contents confirm. A column with the right heading can still be passed over
// if its values cannot be payees or check numbers, and the cases show where that stops.
TEST(CSVParser, PayeeAndNumberColumnsAreChosenByWhatTheyHold) {
    struct Case {
        const char* name;
        const char* file;
        std::int64_t payee;
        std::optional<std::int64_t> number;
    };
    // Three shops and three categories are equally distinct, so the longer texts win. "Giro
    // Account" on each line under "Description" gives way to "Description 1", whose values differ.
    // "Hometown Mortgage" repeats just as much but keeps its place, since "Memo" is no heading for
    // a payee: repetition alone does not disqualify a column that has no rival.
    for (const Case& c : {
             Case{"a tie of distinct values goes to the longer texts",
                  "Datum,Sub,Tekst,Waarde\n2024-03-01,Food,Albert Heijn Amsterdam,-12.50\n"
                  "2024-03-02,Fuel,Shell Utrecht Centrum,-40.00\n2024-03-03,Home,IKEA Delft,-99.00\n",
                  2, {}},
             Case{"Desc is a description", "Date,Category,Desc,Amount\n2024-03-01,Food,Corner Shop,-3.00\n"
                  "2024-03-02,Transport,Bus,-2.00\n", 2, {}},
             Case{"one text on every line is no payee, whatever its header",
                  "Date,Description,Description 1,Amount\n2024-03-01,Giro Account,Bakery,-3.00\n"
                  "2024-03-02,Giro Account,Pharmacy,-8.00\n2024-03-03,Giro Account,Cinema,-12.00\n",
                  2, {}},
             Case{"one lender on every line stays the payee where no other header names one",
                  "Date,Payee,Memo,Amount\n2024-01-01,Hometown Mortgage,Payment 1,-900.00\n"
                  "2024-02-01,Hometown Mortgage,Payment 2,-900.00\n2024-03-01,Hometown Mortgage,Payment 3,-900.00\n",
                  1, {}},
             Case{"Num is the check number", "Date,Num,Payee,Amount\n2024-03-01,1001,Landlord,-900.00\n"
                  "2024-03-02,,Grocer,-30.00\n", 2, 1},
             Case{"IBANs under Number are no check numbers",
                  "Date,Payee,Number,Amount\n2024-03-01,Landlord,DE89370400440532013000,-900.00\n"
                  "2024-03-02,Grocer,DE02120300000000202051,-30.00\n", 1, {}},
         }) {
        SCOPED_TRACE(c.name);
        CSVImportTemplate t;
        (void)readAsBankFile(c.file, &t);
        EXPECT_EQ(t.payeeColumn, c.payee);
        // A number column may have gaps, as the second line under "Num" shows, but its values have
        // to look like check numbers: account numbers under "Number" leave it unset instead of
        // filling each transaction's number with an IBAN.
        EXPECT_EQ(t.numberColumn, c.number);
    }
}

namespace {

// What a statement file came to: its lines' payees and amounts, its warnings and its balance.
using Lines = std::vector<std::pair<QString, QString>>;

// Holds plain strings, so an expected result can be written in one expression and a failure shows
// readable values. Lines and warnings keep their order, and two outcomes are equal only if all
// three parts are.
struct Outcome {
    Lines lines;
    std::vector<QString> warnings;
    // Amount and date joined by a space, such as "1149.75 2024-04-02". Empty means that the file
    // stated no closing balance, which differs from a balance of zero.
    std::optional<QString> balance;
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this function by its name and the argument's type, so it has to stand in the
// same namespace as Outcome. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const Outcome& o, std::ostream* out) {
    for (const auto& [payee, amount] : o.lines)
        *out << payee.toStdString() << " " << amount.toStdString() << "; ";
    for (const QString& w : o.warnings)
        *out << "[" << w.toStdString() << "] ";
    *out << "balance " << o.balance.value_or(QStringLiteral("none")).toStdString();
}

// Reduces a statement to what these tests compare. Memo, number, category and the dates of single
// lines are dropped, so a mistake in one of those does not show here and needs a test that
// compares transactions.
Outcome outcomeOf(const ParsedStatement& s) {
    Outcome o;
    for (const ImportedTransaction& t : s.transactions)
        o.lines.emplace_back(t.payee, t.amount.plainEditString());
    o.warnings = s.warnings;
    // The balance's date is added only when there is a balance; if a balance came without one, a
    // default date is printed, which then fails against the expected text instead of being
    // overlooked.
    if (s.statementBalance)
        o.balance = s.statementBalance->plainEditString() + u' ' + s.statementAsOfDate.value_or(LocalDate()).isoString();
    return o;
}

} // namespace

// Balance lines in six languages' words, and in words the reader does not know where the arithmetic
// says so to the cent: the first line and every line between come to the last, or a line's amount is
// the running balance beside it that does not move from the next line.
TEST(CSVParser, BalanceLinesByTheirWordsAndByTheirArithmetic) {
    struct Case {
        const char* name;
        const char* file;
        Outcome expected;
    };
    // The exact wording, in the plural and the singular. The number tells how many lines were
    // taken as balances, so a case can see whether one end or both were recognised even where the
    // transactions left over look right.
    const QString two = QStringLiteral("Skipped 2 rows giving the opening or closing balance.");
    const QString one = QStringLiteral("Skipped 1 row giving the opening or closing balance.");
    // Shared by the cases built on one sum: 1000.00 - 50.25 + 200.00 = 1149.75. Cases that differ
    // only in the words of the balance lines have to give exactly this result.
    const Lines shopAndPay = {{QStringLiteral("Shop"), QStringLiteral("-50.25")},
                              {QStringLiteral("Pay"), QStringLiteral("200.00")}};
    // Unknown words at both ends rest on the sum: 1000.00 - 50.25 - 20.00 + 200.00 = 1129.75, so
    // "Primo" and "Ultimo" are balances; at 1129.74 they are ordinary lines, since there is no
    // tolerance. Four small payments in which 5.00 + 7.50 = 12.50 prove nothing, as the sum stands
    // in the middle, and 1.00, 2.00, 3.00 have just one line between the ends, where chance is too
    // likely.
    for (const Case& c : {
             // With a running balance one end is enough. "Ultimo" has the amount 1149.75 beside
             // the balance 1149.75, unchanged from the line before, so it moved no money. "Pay" of
             // 1149.75 is real, because the balance goes from 949.75 to 2099.50. For the overdrawn
             // accounts the sum confirms the sign column: 1000.00 - 50.25 - 2184.31 = -1234.56,
             // where the cell itself reads 1234.56.
             Case{"Portuguese, the closing word spaced out",
                  "Data;Hist\xC3\xB3rico;Valor\n2024-03-31;Saldo Anterior;1000.00\n2024-04-01;Shop;-50.25\n"
                  "2024-04-02;Pay;200.00\n2024-04-02;S A L D O;1149.75\n",
                  {shopAndPay, {two}, QStringLiteral("1149.75 2024-04-02")}},
             Case{"Spanish", "Fecha;Concepto;Importe\n2024-04-01;Saldo inicial;1000.00\n2024-04-01;Shop;-50.25\n"
                             "2024-04-02;Pay;200.00\n2024-04-02;Saldo final;1149.75\n",
                  {shopAndPay, {two}, QStringLiteral("1149.75 2024-04-02")}},
             Case{"German", "Datum;Text;Betrag\n2024-04-01;Alter Kontostand;1000.00\n2024-04-01;Shop;-50.25\n"
                            "2024-04-02;Pay;200.00\n2024-04-02;Neuer Kontostand;1149.75\n",
                  {shopAndPay, {two}, QStringLiteral("1149.75 2024-04-02")}},
             Case{"French", "Date;Libell\xC3\xA9;Montant\n2024-04-01;Solde initial;1000.00\n2024-04-01;Shop;-50.25\n"
                            "2024-04-02;Pay;200.00\n2024-04-02;Solde final;1149.75\n",
                  {shopAndPay, {two}, QStringLiteral("1149.75 2024-04-02")}},
             Case{"Italian", "Data;Descrizione;Importo\n2024-04-01;Saldo iniziale;1000.00\n2024-04-01;Shop;-50.25\n"
                             "2024-04-02;Pay;200.00\n2024-04-02;Saldo finale;1149.75\n",
                  {shopAndPay, {two}, QStringLiteral("1149.75 2024-04-02")}},
             Case{"Polish", "Data;Opis;Kwota\n2024-04-01;Saldo pocz\xC4\x85tkowe;1000.00\n2024-04-01;Shop;-50.25\n"
                            "2024-04-02;Pay;200.00\n2024-04-02;Saldo ko\xC5\x84" "cowe;1149.75\n",
                  {shopAndPay, {two}, QStringLiteral("1149.75 2024-04-02")}},
             // Words that start with "p" and "k": the closing line in words leaves no arithmetic to
             // fall back on, nor does a single line between.
             Case{"English, the previous balance", "Date,Description,Amount\n2024-04-01,Previous balance,1000.00\n"
                                                   "2024-04-01,Shop,-50.25\n2024-04-02,Pay,200.00\n"
                                                   "2024-04-02,Closing balance,1149.75\n",
                  {shopAndPay, {two}, QStringLiteral("1149.75 2024-04-02")}},
             Case{"Czech", "Datum;Popis;\xC4\x8C\xC3\xA1stka\n2024-04-01;Po\xC4\x8D\xC3\xA1te\xC4\x8Dn\xC3\xAD z\xC5\xAFstatek;1000.00\n"
                           "2024-04-01;Shop;-50.25\n2024-04-02;Kone\xC4\x8Dn\xC3\xBD z\xC5\xAFstatek;949.75\n",
                  {{{QStringLiteral("Shop"), QStringLiteral("-50.25")}}, {two}, QStringLiteral("949.75 2024-04-02")}},
             // "Saldo" alone opens before the first line and closes after it.
             Case{"bare words at both ends", "Data;Hist\xC3\xB3rico;Valor\n2024-04-01;Saldo;1000.00\n2024-04-01;Shop;-50.25\n"
                                             "2024-04-02;Pay;200.00\n2024-04-02;Saldo do dia;1149.75\n",
                  {shopAndPay, {two}, QStringLiteral("1149.75 2024-04-02")}},
             // The balance's sign stands in the sign column, as the lines' signs do: overdrawn.
             Case{"an overdrawn closing balance, its sign in its own column",
                  "Datum;Text;Betrag;Soll/Haben\n2024-04-01;Alter Kontostand;1.000,00;H\n2024-04-01;Shop;50,25;S\n"
                  "2024-04-02;Miete;2.184,31;S\n2024-04-02;Neuer Kontostand;1.234,56;S\n",
                  {{{QStringLiteral("Shop"), QStringLiteral("-50.25")}, {QStringLiteral("Miete"), QStringLiteral("-2184.31")}},
                   {two}, QStringLiteral("-1234.56 2024-04-02")}},
             Case{"an overdrawn closing balance marked DR",
                  "Date,Description,Amount,Type\n2024-04-01,Opening balance,1000.00,CR\n2024-04-01,Shop,50.25,DR\n"
                  "2024-04-02,Rent,2184.31,DR\n2024-04-02,Closing balance,1234.56,DR\n",
                  {{{QStringLiteral("Shop"), QStringLiteral("-50.25")}, {QStringLiteral("Rent"), QStringLiteral("-2184.31")}},
                   {two}, QStringLiteral("-1234.56 2024-04-02")}},
             Case{"a payee that starts like the word is a line",
                  "Date;Payee;Amount\n2024-04-01;Saldo Mobile Ltd;-9.99\n2024-04-02;Shop;-50.25\n",
                  {{{QStringLiteral("Saldo Mobile Ltd"), QStringLiteral("-9.99")}, {QStringLiteral("Shop"), QStringLiteral("-50.25")}},
                   {}, std::nullopt}},
             // Words the reader does not know.
             Case{"the arithmetic at both ends",
                  "Dato;Tekst;Bel\xC3\xB8" "b\n2024-03-31;Primo;1000.00\n2024-04-01;Shop;-50.25\n2024-04-02;Cafe;-20.00\n"
                  "2024-04-02;Pay;200.00\n2024-04-02;Ultimo;1129.75\n",
                  {{{QStringLiteral("Shop"), QStringLiteral("-50.25")}, {QStringLiteral("Cafe"), QStringLiteral("-20.00")},
                    {QStringLiteral("Pay"), QStringLiteral("200.00")}},
                   {two}, QStringLiteral("1129.75 2024-04-02")}},
             Case{"the arithmetic at both ends, newest line first",
                  "Dato;Tekst;Bel\xC3\xB8" "b\n2024-04-02;Ultimo;1129.75\n2024-04-02;Pay;200.00\n2024-04-02;Cafe;-20.00\n"
                  "2024-04-01;Shop;-50.25\n2024-03-31;Primo;1000.00\n",
                  {{{QStringLiteral("Pay"), QStringLiteral("200.00")}, {QStringLiteral("Cafe"), QStringLiteral("-20.00")},
                    {QStringLiteral("Shop"), QStringLiteral("-50.25")}},
                   {two}, QStringLiteral("1129.75 2024-04-02")}},
             Case{"a cent out is neither",
                  "Dato;Tekst;Bel\xC3\xB8" "b\n2024-03-31;Primo;1000.00\n2024-04-01;Shop;-50.25\n2024-04-02;Cafe;-20.00\n"
                  "2024-04-02;Pay;200.00\n2024-04-02;Ultimo;1129.74\n",
                  {{{QStringLiteral("Primo"), QStringLiteral("1000.00")}, {QStringLiteral("Shop"), QStringLiteral("-50.25")},
                    {QStringLiteral("Cafe"), QStringLiteral("-20.00")}, {QStringLiteral("Pay"), QStringLiteral("200.00")},
                    {QStringLiteral("Ultimo"), QStringLiteral("1129.74")}},
                   {}, std::nullopt}},
             Case{"the last line by the running balance",
                  "Dato;Tekst;Bel\xC3\xB8" "b;Saldo\n2024-04-01;Shop;-50.25;949.75\n2024-04-02;Pay;200.00;1149.75\n"
                  "2024-04-02;Ultimo;1149.75;1149.75\n",
                  {shopAndPay, {one}, QStringLiteral("1149.75 2024-04-02")}},
             Case{"the first line by the running balance, newest line first",
                  "Dato;Tekst;Bel\xC3\xB8" "b;Saldo\n2024-04-02;Ultimo;1149.75;1149.75\n2024-04-02;Pay;200.00;1149.75\n"
                  "2024-04-01;Shop;-50.25;949.75\n",
                  {{{QStringLiteral("Pay"), QStringLiteral("200.00")}, {QStringLiteral("Shop"), QStringLiteral("-50.25")}},
                   {one}, QStringLiteral("1149.75 2024-04-02")}},
             Case{"a real last line moves the balance",
                  "Dato;Tekst;Bel\xC3\xB8" "b;Saldo\n2024-04-01;Shop;-50.25;949.75\n2024-04-02;Pay;1149.75;2099.50\n",
                  {{{QStringLiteral("Shop"), QStringLiteral("-50.25")}, {QStringLiteral("Pay"), QStringLiteral("1149.75")}},
                   {}, std::nullopt}},
             // Only the first and the last line can be balances, and only with two lines between.
             Case{"a middle line that is the sum of the others is a line",
                  "Dato;Tekst;Bel\xC3\xB8" "b\n2024-04-01;A;5.00\n2024-04-02;B;12.50\n2024-04-03;C;7.50\n2024-04-04;D;3.00\n",
                  {{{QStringLiteral("A"), QStringLiteral("5.00")}, {QStringLiteral("B"), QStringLiteral("12.50")},
                    {QStringLiteral("C"), QStringLiteral("7.50")}, {QStringLiteral("D"), QStringLiteral("3.00")}},
                   {}, std::nullopt}},
             Case{"three lines, one the sum of two",
                  "Dato;Tekst;Bel\xC3\xB8" "b\n2024-04-01;A;1.00\n2024-04-02;B;2.00\n2024-04-03;C;3.00\n",
                  {{{QStringLiteral("A"), QStringLiteral("1.00")}, {QStringLiteral("B"), QStringLiteral("2.00")},
                    {QStringLiteral("C"), QStringLiteral("3.00")}},
                   {}, std::nullopt}},
             Case{"the sum holds but the first line is dated after the others",
                  "Dato;Tekst;Bel\xC3\xB8" "b\n2024-04-09;A;1000.00\n2024-04-01;Shop;-50.25\n2024-04-02;Pay;200.00\n"
                  "2024-04-09;D;1149.75\n",
                  {{{QStringLiteral("A"), QStringLiteral("1000.00")}, {QStringLiteral("Shop"), QStringLiteral("-50.25")},
                    {QStringLiteral("Pay"), QStringLiteral("200.00")}, {QStringLiteral("D"), QStringLiteral("1149.75")}},
                   {}, std::nullopt}},
         }) {
        SCOPED_TRACE(c.name);
        // The file is read with nothing given but its bytes, so columns, signs and balance lines
        // all have to be found together. Comparing the whole outcome catches a balance that is
        // both imported as a line and reported as the balance.
        EXPECT_EQ(outcomeOf(readAsBankFile(c.file)), c.expected);
    }
}

// A status column can say that a line was never booked, and such a line must not reach the
// account. The warning says "not booked yet" where the word means waiting and "not booked" where
// it means refused or undone; if both kinds occur, the one count uses "not booked". An empty
// status does not hold a line back.
TEST(CSVParser, LinesNeverBookedAreCountedWithTheWordFound) {
    struct Case {
        const char* status;
        // Quotes the word as the file spells it, so "DECLINED" stays in capitals and "storniert"
        // in small letters, although both are recognised whatever their case. A user can then
        // search the file for it.
        QString warning;
    };
    for (const Case& c : {
             Case{"Pending", QStringLiteral("Skipped 1 row not booked yet (\"Pending\").")},
             Case{"Reverted", QStringLiteral("Skipped 1 row not booked (\"Reverted\").")},
             Case{"DECLINED", QStringLiteral("Skipped 1 row not booked (\"DECLINED\").")},
             Case{"Failed", QStringLiteral("Skipped 1 row not booked (\"Failed\").")},
             Case{"Cancelled", QStringLiteral("Skipped 1 row not booked (\"Cancelled\").")},
             Case{"Canceled", QStringLiteral("Skipped 1 row not booked (\"Canceled\").")},
             Case{"storniert", QStringLiteral("Skipped 1 row not booked (\"storniert\").")},
             Case{"Abgelehnt", QStringLiteral("Skipped 1 row not booked (\"Abgelehnt\").")},
             Case{"annul\xC3\xA9", QStringLiteral("Skipped 1 row not booked (\"annul\u00e9\").")},
             Case{"Rechazado", QStringLiteral("Skipped 1 row not booked (\"Rechazado\").")},
             Case{"Estornado", QStringLiteral("Skipped 1 row not booked (\"Estornado\").")},
         }) {
        SCOPED_TRACE(c.status);
        // The line in question stands between two completed ones, so the test shows that it alone
        // is dropped. It has a valid date and amount, which leaves the status as the only reason
        // to skip it.
        const QByteArray file = QByteArray("Date,Description,Amount,Status\n2024-03-01,Grocer,-20.00,Completed\n"
                                           "2024-03-02,Card payment,-15.99,") +
                                c.status + "\n2024-03-03,Pharmacy,-8.00,Completed\n";
        EXPECT_EQ(outcomeOf(readAsBankFile(file)),
                  (Outcome{{{QStringLiteral("Grocer"), QStringLiteral("-20.00")}, {QStringLiteral("Pharmacy"), QStringLiteral("-8.00")}},
                           {c.warning},
                           std::nullopt}));
    }
    // Lines not booked yet and never booked share the one count, each word named once; a line
    // cancelled has no completion date, and is counted all the same.
    EXPECT_EQ(readAsBankFile("Date,Description,Amount,Status\n2024-03-01,Grocer,-20.00,Pending\n"
                             ",Card payment,-15.99,Reverted\n2024-03-03,Taxi,-8.00,Pending\n2024-03-04,Pharmacy,-8.00,\n")
                  .warnings,
              std::vector{QStringLiteral("Skipped 3 rows not booked (\"Pending\", \"Reverted\").")});
}

// A fee is money on top of the amount, so the line becomes the amount less the size of the fee:
// -200.00 with a fee of 2.00 is -202.00, and a refund of 10.00 with 0.50 is 9.50. Whether the fee
// is already included is judged from the running balance or from a header that says net.
TEST(CSVParser, AFeeColumnIsTakenOffTheAmountUnlessTheBalanceOrTheHeaderSaysItIsIn) {
    CSVImportTemplate t;
    const ParsedStatement mobile = readAsBankFile(fixtures::kMobileBankCsv, &t);
    EXPECT_EQ(t.feeColumn, 6);
    // The cash line has its fee of 2.00 added to the 200.00 withdrawn; without a fee column the
    // same line reads -200, as the end of this test shows. The reverted line is counted and its
    // fee does not matter.
    EXPECT_EQ(outcomeOf(mobile), (Outcome{{{QStringLiteral("Top-Up by *4417"), QStringLiteral("500.00")},
                                           {QStringLiteral("Lidl"), QStringLiteral("-23.40")},
                                           {QStringLiteral("Cash at Sparkasse"), QStringLiteral("-202.00")},
                                           {QStringLiteral("Uber"), QStringLiteral("-12.30")}},
                                          {QStringLiteral("Skipped 1 row not booked (\"REVERTED\").")},
                                          std::nullopt}));
    // The fee's sign does not matter, and it is taken off a debit and credit pair too.
    EXPECT_EQ(outcomeOf(readAsBankFile("Date,Description,Debit,Credit,Fee\n2024-03-01,ATM,200.00,,-2.00\n"
                                       "2024-03-02,Refund,,10.00,0.50\n")).lines,
              (Lines{{QStringLiteral("ATM"), QStringLiteral("-202.00")}, {QStringLiteral("Refund"), QStringLiteral("9.50")}}));
    // Where the balance moves by the amount alone, the fee is written for information only.
    CSVImportTemplate informational;
    // After the line before it the balance is 990.00, and 790.00 after the withdrawal: a step of
    // exactly 200.00. Had the 2.00 been charged, 788.00 would stand there, so taking it off would
    // make the import disagree with the bank.
    EXPECT_EQ(outcomeOf(readAsBankFile("Date,Description,Amount,Fee,Balance\n2024-03-01,Shop,-10.00,0.00,990.00\n"
                                       "2024-03-02,ATM,-200.00,2.00,790.00\n2024-03-03,Cafe,-4.00,0.00,786.00\n",
                                       &informational))
                  .lines,
              (Lines{{QStringLiteral("Shop"), QStringLiteral("-10.00")}, {QStringLiteral("ATM"), QStringLiteral("-200.00")},
                     {QStringLiteral("Cafe"), QStringLiteral("-4.00")}}));
    // The suggestion records its finding as -1, no fee column. Leaving the field unset would let a
    // later parse find the column by its header again and charge the fee after all.
    EXPECT_EQ(informational.feeColumn, -1);
    // A fee on the file's first line, where the balance shows no step either way (the line before
    // it is not in the file): the fee is charged, 1,000.00 less 200.00 and 2.00 leaving 798.00.
    CSVImportTemplate firstLine;
    EXPECT_EQ(outcomeOf(readAsBankFile("Date,Description,Amount,Fee,Balance\n2024-03-01,ATM,-200.00,2.00,798.00\n"
                                       "2024-03-02,Shop,-10.00,0.00,788.00\n2024-03-03,Cafe,-4.00,0.00,784.00\n",
                                       &firstLine))
                  .lines,
              (Lines{{QStringLiteral("ATM"), QStringLiteral("-202.00")}, {QStringLiteral("Shop"), QStringLiteral("-10.00")},
                     {QStringLiteral("Cafe"), QStringLiteral("-4.00")}}));
    // The later steps, 798.00 to 788.00 to 784.00, have no fee and so give no evidence either way.
    // Without evidence that the fee is included the column is used, which is the opposite of the
    // case above.
    EXPECT_EQ(firstLine.feeColumn, 3);
    // A net amount has the fee taken off already.
    CSVImportTemplate net;
    (void)readAsBankFile(fixtures::kPaymentServiceCsv, &net);
    // The file has its amount taken from the column after fees. Using its fee column as well would
    // subtract the fee twice, hence -1 in the next check.
    EXPECT_EQ(net.amountColumn, 8);
    EXPECT_EQ(net.feeColumn, -1);
    // The mapping's choice stands: none, or a fee column a template stored before found by its header.
    t.feeColumn = -1;
    EXPECT_EQ(CSVParser::parse(fixtures::kMobileBankCsv, t).transactions.at(2).amount, money("-200"));
    t.feeColumn = std::nullopt;
    EXPECT_EQ(CSVParser::parse(fixtures::kMobileBankCsv, t).transactions.at(2).amount, money("-202"));
}

// An account holds one currency, so of a mixed file it gets only its own lines; adding 20.00 EUR
// to a USD account as if it were dollars would falsify the balance. Lines left out are reported by
// currency.
TEST(CSVParser, AFileOfSeveralCurrenciesGivesTheAccountTheLinesInItsOwn) {
    CSVImportTemplate t;
    (void)readAsBankFile(fixtures::kPaymentServiceCsv, &t);
    EXPECT_EQ(CSVParser::currenciesOf(grid(fixtures::kPaymentServiceCsv.constData()), t),
              (QStringList{QStringLiteral("USD"), QStringLiteral("EUR")}));
    // The third argument is the account's currency. Three lines are in USD and two in EUR, so the
    // count in the warning and the lines imported add up to the five of the whole file.
    EXPECT_EQ(outcomeOf(CSVParser::parse(fixtures::kPaymentServiceCsv, t, QStringLiteral("USD"))),
              (Outcome{{{QStringLiteral("Coffee Co"), QStringLiteral("-12.50")},
                        {QStringLiteral("General Currency Conversion"), QStringLiteral("-21.96")},
                        {QStringLiteral("Jane Doe"), QStringLiteral("48.25")}},
                       {QStringLiteral("2 lines in EUR are not in this account's currency (USD) and are not imported.")},
                       std::nullopt}));
    // The currency is given in small letters and still matches the file's "EUR", and the warning
    // writes it in capitals. The two currency conversion lines show that a pair of equal payees is
    // split correctly between the accounts.
    EXPECT_EQ(outcomeOf(CSVParser::parse(fixtures::kPaymentServiceCsv, t, QStringLiteral("eur"))),
              (Outcome{{{QStringLiteral("Berliner Buchladen GmbH"), QStringLiteral("-20.00")},
                        {QStringLiteral("General Currency Conversion"), QStringLiteral("20.00")}},
                       {QStringLiteral("3 lines in USD are not in this account's currency (EUR) and are not imported.")},
                       std::nullopt}));
    // If no line is in the account's currency the result is empty with one warning for each
    // currency, not an error: the file was read correctly and simply has nothing for this account.
    const ParsedStatement gbp = CSVParser::parse(fixtures::kPaymentServiceCsv, t, QStringLiteral("GBP"));
    EXPECT_TRUE(gbp.transactions.empty());
    EXPECT_EQ(gbp.warnings,
              (std::vector{QStringLiteral("3 lines in USD are not in this account's currency (GBP) and are not imported."),
                           QStringLiteral("2 lines in EUR are not in this account's currency (GBP) and are not imported.")}));
    // Without an account every line is shown; a file of one currency is imported as it stands.
    EXPECT_EQ(CSVParser::parse(fixtures::kPaymentServiceCsv, t).transactions.size(), 5U);
    CSVImportTemplate mobile;
    (void)readAsBankFile(fixtures::kMobileBankCsv, &mobile);
    // The four lines are those the fee test expects of this file, so passing a currency takes
    // nothing away when there are no others to separate.
    EXPECT_EQ(CSVParser::parse(fixtures::kMobileBankCsv, mobile, QStringLiteral("USD")).transactions.size(), 4U);
    // One line in another currency is counted in the singular; a line with no name nor type keeps
    // the fallback.
    EXPECT_EQ(CSVParser::parse("Date,Name,Currency,Amount\n2024-03-01,A,USD,-1.00\n2024-03-02,,EUR,-2.00\n"
                               "2024-03-03,,USD,-3.00\n",
                               mapping(3), QStringLiteral("USD"))
                  .warnings,
              std::vector{QStringLiteral("1 line in EUR is not in this account's currency (USD) and is not imported.")});
    // A line without a name keeps the general fallback "CSV Transaction". Neither the currency
    // column nor anything else in the row may be used as its payee.
    EXPECT_EQ(CSVParser::parse("Date,Name,Currency,Amount\n2024-03-03,,USD,-3.00\n", mapping(3)).transactions.at(0).payee,
              QStringLiteral("CSV Transaction"));
}

// Each single-byte code page is read as itself where ICU takes it for Windows-1252 or another, by
// the letters its reading gives the words, and Western files stay Windows-1252.
TEST(CSVParser, EachSingleByteCodePageIsReadAsItsOwn) {
    // A single-byte page accepts nearly any byte, so a wrong choice gives wrong letters and no
    // error. Each case therefore checks the name of the encoding and, as proof that it was used,
    // the letters of one payee.
    struct Case {
        const char* name;
        // When adding bytes, end the literal after an escape if the next letter is one of a to f
        // or a digit, as in "\xB3" "ata". A hexadecimal escape takes in all such characters that
        // follow, so "\xB3ata" would be one oversized escape.
        QByteArray file;
        const char* encoding;
        // Written as UTF-16 with escapes, so the expected letters do not depend on the encoding
        // under test or on that of the source text.
        const char16_t* payee;
    };
    for (const Case& c : {
             // Neighbouring pages share many letters, so the cases include bytes that separate
             // them. In ISO-8859-2 the bytes B1 and B6 are ą and ś, as in "kartą środek"; in
             // Windows-1250 they are a plus-minus sign and a paragraph mark, which do not belong
             // in a word. The byte B3 is ł in both and would decide nothing.
             Case{"Windows-1250, Polish", fixtures::kPolishBankCsv, "windows-1250", u"\u017babka Polska"},
             Case{"Windows-1250, Czech",
                  "Datum;Popis;\xC8\xE1stka\n02.04.2024;V\xFD" "b\xECr z bankomatu \xC8" "esk\xE1 spo\xF8itelna;-2 000,00\n"
                  "05.04.2024;P\xF8\xED" "choz\xED platba;15 000,00\n08.04.2024;Poplatek za veden\xED \xFA\xE8tu;-99,00\n",
                  "windows-1250", u"V\u00fdb\u011br z bankomatu \u010cesk\u00e1 spo\u0159itelna"},
             // Read as Windows-1252 each letter is Italian ("Mìsíèní", "Odmìna"), but Italian writes no
             // accent inside a word.
             Case{"Windows-1250, Czech of Italian letters",
                  "Datum;Popis;Suma\n01.04.2024;M\xECs\xED\xE8n\xED poplatek;-99,00\n02.04.2024;Odm\xECna;5 000,00\n"
                  "03.04.2024;\xDArok;12,40\n",
                  "windows-1250", u"M\u011bs\u00ed\u010dn\u00ed poplatek"},
             Case{"ISO-8859-2, Polish",
                  "Data;Opis;Kwota\n02.04.2024;Op\xB3" "ata za kart\xEA;-5,00\n03.04.2024;Zakup kart\xB1 \xB6rodek;-12,00\n"
                  "04.04.2024;Wyp\xB3" "ata got\xF3wki;-100,00\n",
                  "ISO-8859-2", u"Op\u0142ata za kart\u0119"},
             Case{"Windows-1252, German",
                  "Datum;Text;Betrag\n01.02.2024;B\xE4" "ckerei M\xFCller Fr\xFChst\xFC" "ck;-4,50\n02.02.2024;Gro\xDF" "e Stra\xDF" "e;-1,00\n",
                  "windows-1252", u"B\u00e4ckerei M\u00fcller Fr\u00fchst\u00fcck"},
             Case{"Windows-1252, French",
                  "Date;Libell\xE9;Montant\n01.02.2024;Cr\xE9" "dit Agricole pr\xE9l\xE8vement;-4,50\n"
                  "02.02.2024;Soci\xE9t\xE9 G\xE9n\xE9rale;-1,00\n",
                  "windows-1252", u"Cr\u00e9dit Agricole pr\u00e9l\u00e8vement"},
             Case{"Windows-1252, Portuguese",
                  "Data;Descri\xE7\xE3o;Valor\n01.02.2024;A\xE7\xE3o Transfer\xEAncia;-4,50\n"
                  "02.02.2024;P\xE3o de A\xE7\xFA" "car;-1,00\n",
                  "windows-1252", u"A\u00e7\u00e3o Transfer\u00eancia"},
             Case{"Windows-1252, Spanish with an ordinal mark",
                  "Fecha;Concepto;Importe\n01.02.2024;Recibo N\xBA 4417 Luz;-45,10\n02.02.2024;Bizum Ana;-10,00\n",
                  "windows-1252", u"Recibo N\u00ba 4417 Luz"},
             // Read as Windows-1250 it is "ALIŢVERÝŢ", as Windows-1252 "ALIÞVERÝÞ" (every letter Icelandic,
             // but not those of "Açýklama").
             Case{"Windows-1254, Turkish", fixtures::kTurkishWindows1254Csv,
                  "windows-1254", u"ALI\u015eVER\u0130\u015e M\u0130GROS KADIK\u00d6Y"},
             // Read as Windows-1252 it is "SZÕLÕSKERT", each word Portuguese or Estonian but not the file.
             // ISO-8859-2 and Windows-1250 agree on every Hungarian letter, so the file reads the same in
             // either and the menu's first is named.
             Case{"ISO-8859-2, Hungarian", fixtures::kHungarianLatin2Csv,
                  "windows-1250", u"SZ\u0150L\u0150SKERT KFT"},
             // Italian accents stand on a word's last letter; read as Windows-1250 the payee would be
             // "Caffč Piů Cittŕ".
             Case{"Windows-1252, Italian",
                  "Data;Descrizione;Importo\n01.03.2024;Caff\xE8 Pi\xF9 Citt\xE0;-4,50\n"
                  "04.03.2024;Trattoria Luned\xEC;-32,00\n06.03.2024;Libreria Per\xF2;-18,90\n"
                  "07.03.2024;Gioved\xEC Gnocchi;-9,00\n",
                  "windows-1252", u"Caff\u00e8 Pi\u00f9 Citt\u00e0"},
             // Windows-1252's acute accent written for an apostrophe ends the word: read as ISO-8859-15
             // the byte is a "Ž" within it.
             Case{"Windows-1252, an apostrophe written as an accent",
                  "Date,Payee,Amount\n03/01/2024,Mc\xB4" "Donald's,-8.40\n03/02/2024,Caf\xE9 Br\xFC" "der,-12.00\n",
                  "windows-1252", u"Mc\u00b4Donald's"},
             // Read as Windows-1251 the capitals are Cyrillic without a vowel ("РЛЗСЩМЗ") and the
             // small letters hold capitals. 0xA2 is "Ά" in Windows-1253, a quotation mark in ISO-8859-7.
             Case{"Windows-1253, Greek",
                  "\xC7\xEC\xE5\xF1\xEF\xEC\xE7\xED\xDF\xE1;\xD0\xE5\xF1\xE9\xE3\xF1\xE1\xF6\xDE;\xD0\xEF\xF3\xFC\n"
                  "02.04.2024;\xA2\xF1\xF4\xEF\xE9 \xD0\xE1\xF0\xE1\xE4\xFC\xF0\xEF\xF5\xEB\xEF\xF2;-12,40\n"
                  "05.04.2024;\xCC\xC9\xD3\xC8\xCF\xC4\xCF\xD3\xC9\xC1 \xC1\xD0\xD1\xC9\xCB\xC9\xCF\xD5;1.250,00\n"
                  "08.04.2024;\xD0\xCB\xC7\xD1\xD9\xCC\xC7 \xC4\xC5\xC7;-87,45\n",
                  "windows-1253",
                  u"\u0386\u03c1\u03c4\u03bf\u03b9 \u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2"},
             Case{"ISO-8859-7, Greek",
                  "\xC7\xEC\xE5\xF1\xEF\xEC\xE7\xED\xDF\xE1;\xD0\xE5\xF1\xE9\xE3\xF1\xE1\xF6\xDE;\xD0\xEF\xF3\xFC\n"
                  "02.04.2024;\xB6\xF1\xF4\xEF\xE9 \xD0\xE1\xF0\xE1\xE4\xFC\xF0\xEF\xF5\xEB\xEF\xF2;-12,40\n"
                  "05.04.2024;\xCC\xC9\xD3\xC8\xCF\xC4\xCF\xD3\xC9\xC1 \xC1\xD0\xD1\xC9\xCB\xC9\xCF\xD5;1.250,00\n",
                  "ISO-8859-7",
                  u"\u0386\u03c1\u03c4\u03bf\u03b9 \u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2"},
             // Thai tone marks and vowels above and below a consonant are part of its word.
             Case{"Windows-874, Thai", fixtures::kThaiWindows874Csv, "windows-874",
                  u"\u0e23\u0e49\u0e32\u0e19\u0e01\u0e32\u0e41\u0e1f\u0e2d\u0e40\u0e21\u0e0b\u0e2d\u0e19"},
             Case{"Windows-1255, Hebrew",
                  "\xFA\xE0\xF8\xE9\xEA,\xFA\xE9\xE0\xE5\xF8,\xF1\xEB\xE5\xED\n"
                  "02/04/2024,\xF1\xE5\xF4\xF8 \xF4\xE0\xF8\xED \xFA\xEC \xE0\xE1\xE9\xE1,-45.90\n"
                  "05/04/2024,\xEE\xF9\xEB\xE5\xF8\xFA,8500.00\n08/04/2024,\xE7\xE1\xF8\xFA \xE4\xE7\xF9\xEE\xEC,-312.40\n",
                  "windows-1255", u"\u05e1\u05d5\u05e4\u05e8 \u05e4\u05d0\u05e8\u05dd \u05ea\u05dc \u05d0\u05d1\u05d9\u05d1"},
             Case{"Windows-1256, Arabic",
                  "\xC7\xE1\xCA\xC7\xD1\xED\xCE,\xC7\xE1\xE6\xD5\xDD,\xC7\xE1\xE3\xC8\xE1\xDB\n"
                  "02/04/2024,\xDF\xC7\xD1\xDD\xE6\xD1 \xC7\xE1\xD1\xED\xC7\xD6,-45.90\n"
                  "05/04/2024,\xD1\xC7\xCA\xC8 \xD4\xE5\xD1 \xC3\xC8\xD1\xED\xE1,8500.00\n"
                  "08/04/2024,\xDD\xC7\xCA\xE6\xD1\xC9 \xC7\xE1\xDF\xE5\xD1\xC8\xC7\xC1,-312.40\n",
                  "windows-1256", u"\u0643\u0627\u0631\u0641\u0648\u0631 \u0627\u0644\u0631\u064a\u0627\u0636"},
             // Read as Windows-1251 the case of every letter is turned ("нПЛЮРЮ").
             Case{"KOI8-R, Russian",
                  "\xE4\xC1\xD4\xC1;\xEF\xD0\xC9\xD3\xC1\xCE\xC9\xC5;\xF3\xD5\xCD\xCD\xC1\n"
                  "02.04.2024;\xEF\xD0\xCC\xC1\xD4\xC1 \xD7 \xCD\xC1\xC7\xC1\xDA\xC9\xCE\xC5 \xF0\xD1\xD4\xA3\xD2\xCF\xDE\xCB\xC1;-450,90\n"
                  "05.04.2024;\xFA\xC1\xD2\xD0\xCC\xC1\xD4\xC1 \xDA\xC1 \xC1\xD0\xD2\xC5\xCC\xD8;85 000,00\n",
                  "KOI8-R",
                  u"\u041e\u043f\u043b\u0430\u0442\u0430 \u0432 \u043c\u0430\u0433\u0430\u0437\u0438\u043d\u0435 \u041f\u044f\u0442\u0451\u0440\u043e\u0447\u043a\u0430"},
             Case{"Windows-1251, Russian in capitals",
                  "\xC4\xC0\xD2\xC0;\xCE\xCF\xC8\xD1\xC0\xCD\xC8\xC5;\xD1\xD3\xCC\xCC\xC0\n"
                  "02.04.2024;\xCE\xCF\xCB\xC0\xD2\xC0 \xCF\xDF\xD2\xA8\xD0\xCE\xD7\xCA\xC0;-450,90\n"
                  "05.04.2024;\xC7\xC0\xD0\xCF\xCB\xC0\xD2\xC0;85 000,00\n08.04.2024;\xCF\xC5\xD0\xC5\xC2\xCE\xC4 \xD1\xC1\xCF;-3 000,00\n",
                  "windows-1251",
                  u"\u041e\u041f\u041b\u0410\u0422\u0410 \u041f\u042f\u0422\u0401\u0420\u041e\u0427\u041a\u0410"},
             Case{"ISO-8859-5, Russian",
                  "\xB4\xD0\xE2\xD0;\xBE\xDF\xD8\xE1\xD0\xDD\xD8\xD5;\xC1\xE3\xDC\xDC\xD0\n"
                  "02.04.2024;\xBE\xDF\xDB\xD0\xE2\xD0 \xD2 \xDC\xD0\xD3\xD0\xD7\xD8\xDD\xD5 \xBF\xEF\xE2\xF1\xE0\xDE\xE7\xDA\xD0;-450,90\n"
                  "05.04.2024;\xB7\xD0\xE0\xDF\xDB\xD0\xE2\xD0 \xD7\xD0 \xD0\xDF\xE0\xD5\xDB\xEC;85 000,00\n",
                  "ISO-8859-5",
                  u"\u041e\u043f\u043b\u0430\u0442\u0430 \u0432 \u043c\u0430\u0433\u0430\u0437\u0438\u043d\u0435 \u041f\u044f\u0442\u0451\u0440\u043e\u0447\u043a\u0430"},
             // Read as Windows-1252: "Mokëjimas uþ elektrà", French, Icelandic and Catalan by turns.
             Case{"Windows-1257, Lithuanian",
                  "Data;Apra\xF0ymas;Suma\n2024-04-02;Mok\xEBjimas u\xFE elektr\xE0;-45,90\n"
                  "2024-04-05;Darbo u\xFEmokestis;1 250,00\n",
                  "windows-1257", u"Mok\u0117jimas u\u017e elektr\u0105"},
             // Windows-1258 writes a tone as a combining mark after its vowel (0xEA 0xF2 is "ệ"); read as
             // Windows-1252 the words mix letters of no one language ("ðiêòn", "Lýõng").
             Case{"Windows-1258, Vietnamese",
                  "Ng\xE0y;Di\xEA\xDEn gia\xD2i;S\xF4\xEC ti\xEA\xCCn\n"
                  "02/04/2024;Thanh to\xE1n h\xF3" "a \xF0\xF5n \xF0i\xEA\xF2n;-450.000\n"
                  "05/04/2024;L\xFD\xF5ng th\xE1ng t\xFD;15.000.000\n"
                  "08/04/2024;Chuy\xEA\xD2n khoa\xD2n Nguy\xEA\xDEn V\xE3n An;-2.000.000\n",
                  "windows-1258", u"Thanh to\u00e1n h\u00f3a \u0111\u01a1n \u0111i\u00ea\u0323n"},
             Case{"Windows-1252, Danish and Swedish",
                  "Dato;Tekst;Bel\xF8" "b\n02.01.2024;Netto N\xF8rrebro;-245,50\n"
                  "05.01.2024;Bl\xE5" "b\xE6rhuset \xC5rhus;-39,95\n09.01.2024;R\xE4ksm\xF6rg\xE5s Malm\xF6;-89,00\n",
                  "windows-1252", u"Netto N\u00f8rrebro"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatementText::detectEncoding(c.file), QString::fromLatin1(c.encoding));
        // Reads the same bytes through the whole import, so the detected encoding has to be the
        // one actually used, and the header in that language has to lead to the right payee
        // column.
        const ParsedStatement s = readAsBankFile(c.file);
        // The payee compared is that of the first transaction, so a new case needs its telling
        // letters in the first line of data. The check stops the case if there is none, before the
        // vector is indexed.
        ASSERT_FALSE(s.transactions.empty());
        EXPECT_EQ(s.transactions[0].payee, QString::fromUtf16(c.payee));
    }
    // Every encoding the import screen offers is one the machine's converters know.
    for (const QString& name : StatementText::offeredEncodings())
        EXPECT_TRUE(StatementText::decode("Caf\xE9", name).has_value()) << name.toStdString();
}

// Where a file names the other party and also describes the payment, the party is the payee and
// the description the memo, whichever column comes first. In the German and English cases the
// description stands on the left and would win by position.
TEST(CSVParser, TheCounterpartyIsThePayeeAndTheTitleOrDetailsTheMemo) {
    struct Case {
        const char* name;
        QByteArray file;
        std::int64_t payee;
        // Empty where no column may serve as the memo. A column of IBANs passed over as the payee
        // must not come back as the memo, and a "Reference" beside a beneficiary is not taken for
        // one either.
        std::optional<std::int64_t> memo;
    };
    // In the IBAN cases the plain word, "Counterparty" or "Beneficiary", matches better than the
    // longer header next to it, so header words alone would choose column 1. Its values are
    // account numbers, which moves the payee to column 2.
    for (const Case& c : {
             Case{"Polish", fixtures::kPolishBankCsv, 6, 7},
             Case{"Belgian", fixtures::kBelgianBankCsv, 8, 10},
             Case{"German, transliterated",
                  "Buchungstag;Verwendungszweck;Beguenstigter/Zahlungspflichtiger;Betrag\n"
                  "01.03.2024;Miete Maerz;Hausverwaltung Kraus;-850,00\n02.03.2024;Rechnung 4711;Stadtwerke;-60,00\n",
                  2, 1},
             Case{"English", "Date,Details,Counterparty,Amount\n2024-03-01,Invoice 12 of March,Acme Ltd,-80.00\n"
                             "2024-03-02,Invoice 13 of March,Widget Co,-20.00\n",
                  2, 1},
             Case{"English, a beneficiary", "Date,Reference,Beneficiary,Amount\n2024-03-01,Rent March 2024 flat 3,Landlord,-800.00\n"
                                            "2024-03-02,Gas bill 77,Gas Co,-40.00\n",
                  2, std::nullopt},
             // The earlier header word heads the account numbers; the name stands under the later one.
             Case{"English, the counterparty's IBAN before its name",
                  "Date,Counterparty,Counterparty name,Amount\n2024-03-01,DE89370400440532013000,Acme Ltd,-80.00\n"
                  "2024-03-02,GB29NWBK60161331926819,Widget Co,-20.00\n",
                  2, std::nullopt},
             Case{"English, the beneficiary's IBAN before its name",
                  "Date,Beneficiary,Beneficiary name,Amount\n2024-03-01,FR1420041010050500013M02606,Landlord,-800.00\n"
                  "2024-03-02,NL91ABNA0417164300,Gas Co,-40.00\n",
                  2, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        CSVImportTemplate t;
        (void)readAsBankFile(c.file, &t);
        // Only the template is checked, as the aim is the choice of columns. The values are
        // distinct on each line, so neither column can lose its role for repeating one text.
        EXPECT_EQ(t.payeeColumn, c.payee);
        EXPECT_EQ(t.memoColumn, c.memo);
    }
}

// A first row of two cells (the account's IBAN) above a header in words the reader does not know:
// the file is read from that header on, never with the first row as its header.
TEST(CSVParser, APreambleOfTwoCellsAboveAnUnknownHeaderIsSkipped) {
    CSVImportTemplate t;
    const ParsedStatement s = readAsBankFile(fixtures::kDanishBankCsv, &t);
    // Taking the first row for the header would still give a file that reads, but with the true
    // header as a bad row and the columns named by the account's IBAN. Skipping one row and
    // finding a header after it rules that out.
    EXPECT_EQ(t.skipRows, 1);
    EXPECT_TRUE(t.hasHeaderRow);
    // The three roles are found although the header's words are unknown, so the contents decide:
    // dates in the first column, varying texts in the second and signed figures in the third.
    EXPECT_EQ(t.dateColumn, 0);
    EXPECT_EQ(t.payeeColumn, 1);
    EXPECT_EQ(t.amountColumn, 2);
    EXPECT_EQ(s.transactions, (std::vector{line(LocalDate(2024, 1, 2), "-245.50", "Netto N\u00f8rrebro"),
                                           line(LocalDate(2024, 1, 5), "28500", "L\u00f8n januar"),
                                           line(LocalDate(2024, 1, 9), "-1020.75", "F\u00f8tex Vesterbro")}));
    // Neither the skipped row nor the unknown header may leave a warning, which would show that
    // one of them was tried as a transaction.
    EXPECT_TRUE(s.warnings.empty());
}
