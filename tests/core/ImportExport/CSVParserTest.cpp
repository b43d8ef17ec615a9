/*
 * Pins down the stages of reading a CSV file one by one and then together: cutting text into a
 * grid, suggesting a template from the first row, reading a date, and parsing whole files into
 * transactions and warnings. Small builders supply a template or a grid, so that a test states
 * only what differs from the usual layout. Bad rows are expected to become warnings while the good
 * ones around them still come through; a file without any content is expected to throw.
 */
#include "ImportExport/CSVParser.h"

#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {

// Columns count from 0. Callers pass either one amount column or a debit and credit pair; what is
// left out stays nullopt, which tells the parser that the file has no such column.
CSVImportTemplate mapping(std::optional<std::int64_t> amount, std::optional<std::int64_t> debit = std::nullopt,
                          std::optional<std::int64_t> credit = std::nullopt) {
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

std::vector<QStringList> grid(const char* text, QChar delimiter = u',') {
    return CSVParser::parseGrid(QString::fromUtf8(text), delimiter);
}

// The id and the UTC time are fixed values, so that a test can check that they reach the template
// unchanged.
CSVImportTemplate suggested(std::vector<QStringList> rows) {
    return CSVParser::suggestTemplate(rows, QStringLiteral("Bank"), QStringLiteral(","), QStringLiteral("ID-1"),
                                      QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
}

} // namespace

// In the first case the doubled quote before Jr gives one quote mark; of the three after it, two
// give the second mark and the last closes the field. A CR LF inside quotes comes back as a single
// line feed. Rows whose cells are all empty vanish, as ",," does, but an empty cell beside a
// filled one stays: "a," gives two cells.
TEST(CSVParser, GridQuotingAndTrimming) {
    struct Case {
        const char* name;
        const char* text;
        QChar delimiter;
        std::vector<QStringList> expected;
    };
    for (const Case& c : {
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
        EXPECT_EQ(grid(c.text, c.delimiter), c.expected);
    }
}

// Exact header names win over partial ones: with "Value Date" in column 0 and "Date" in column 1,
// the date is column 1. A debit and credit pair leaves the amount column unset. Where no name is
// recognised, position decides and stays inside the row: two columns give date 0, payee 1, amount
// 1, and a single column serves as all three.
TEST(CSVParser, SuggestedTemplates) {
    struct Case {
        const char* name;
        QStringList header;
        bool hasHeaderRow;
        std::int64_t date, payee;
        std::optional<std::int64_t> memo, amount, debit, credit, number, category;
    };
    for (const Case& c : {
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
        // The second row is one cell that is neither a date nor an amount, so it gives no hint and
        // the result rests on the first row.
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
    // An empty grid is no error: it yields a usable default with a header row and the amount in
    // column 2, keeping the id, name and time passed in.
    const CSVImportTemplate empty = suggested({});
    EXPECT_EQ(empty.id, QStringLiteral("ID-1"));
    EXPECT_EQ(empty.name, QStringLiteral("Bank"));
    EXPECT_EQ(empty.dateFormat, QStringLiteral("auto"));
    EXPECT_EQ(empty.createdAt, QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
    EXPECT_EQ(empty.amountColumn, 2);
    EXPECT_TRUE(empty.hasHeaderRow);
}

// "auto" takes year-first and month-first dates, so 13/01/2024 fails for want of a month 13 and a
// day-first file needs its format named. A named format fixes the order of the parts but neither
// the separator nor the length of the year: 15-01-24 reads under dd/MM/yyyy. Two-digit years fall
// in either century, 24 as 2024 and 85 as 1985. A time of day after the date is ignored.
TEST(CSVParser, Dates) {
    struct Case {
        const char* text;
        const char* format;
        std::optional<LocalDate> expected;
    };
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
             Case{"T2024-01-15", "auto", std::nullopt},
             Case{"Jan 15 2024", "auto", std::nullopt},
             Case{"", "auto", std::nullopt},
             Case{"15/01/2024", "dd/MM/yyyy", LocalDate(2024, 1, 15)},
             Case{"15-01-24", "dd/MM/yyyy", LocalDate(2024, 1, 15)},
             Case{"05/03/24", "dd-MM-yyyy", LocalDate(2024, 3, 5)},
             Case{"2024-01-15", "dd/MM/yyyy", std::nullopt},
             Case{"01/15/2024", "dd/MM/yyyy", std::nullopt},
         }) {
        SCOPED_TRACE(std::string(c.text) + " " + c.format);
        EXPECT_EQ(CSVParser::parseDate(QString::fromUtf8(c.text), QString::fromUtf8(c.format)), c.expected);
    }
}

// An empty payee is filled from the memo, as in the interest line, and if that is empty too, with
// "CSV Transaction". Amounts may carry thousands commas, and parentheses mean a negative: (250.00)
// is -250.
TEST(CSVParser, BankExportWithQuotingAndAmountColumn) {
    CSVImportTemplate t = mapping(3);
    t.memoColumn = 2;
    t.numberColumn = 4;
    t.categoryColumn = 5;
    // The literal is broken after the byte-order mark because a hex escape takes as many hex
    // digits as follow, and the D and a of "Date" would count as such.
    const QByteArray file = "\xEF\xBB\xBF"
                            "Date,Description,Memo,Amount,Check,Category\r\n"
                            "01/05/2024,\"AMAZON.COM, INC\",\"Order \"\"42\"\"\",\"-1,234.56\",,Shopping\r\n"
                            "01/06/2024,,Interest paid,0.42,,\r\n"
                            "01/07/2024,Check,,(250.00),1042,Bills : Rent\r\n"
                            "01/08/2024,,,-5.00,,\r\n";
    const ParsedStatement s = CSVParser::parse(file, t);
    ImportedTransaction amazon = line(LocalDate(2024, 1, 5), "-1234.56", "AMAZON.COM, INC", "Order \"42\"");
    amazon.categoryName = QStringLiteral("Shopping");
    ImportedTransaction rent = line(LocalDate(2024, 1, 7), "-250", "Check", nullptr, "1042");
    rent.categoryName = QStringLiteral("Bills : Rent");
    // Comparing the whole statement also proves that the four optional fields after the format
    // stay empty and that no row raised a warning.
    EXPECT_EQ(s, (ParsedStatement{StatementFormat::csv,
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  {amazon, line(LocalDate(2024, 1, 6), "0.42", "Interest paid", "Interest paid"), rent,
                                   line(LocalDate(2024, 1, 8), "-5", "CSV Transaction")},
                                  {}}));
    EXPECT_EQ(s.transactions[1].kind, TransactionKind::deposit);
}

// The amount is the size of the credit less the size of the debit, whatever sign the bank printed:
// 5 and 3 give -2, a debit of -25.00 is still -25.00, and a credit of -100 is 100.
TEST(CSVParser, DebitAndCreditColumns) {
    struct Case {
        const char* debit;
        const char* credit;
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
        const QByteArray file = "Date,Payee,Debit,Credit\n2024-02-01,Shop," + QByteArray(c.debit) + ',' + c.credit;
        const ParsedStatement s = CSVParser::parse(file, mapping(std::nullopt, 2, 3));
        // Two cells that are empty, zero or unreadable drop the row with a warning; no transaction
        // of zero is made. The header counts as row 1, hence row 2.
        if (!c.expected) {
            EXPECT_TRUE(s.transactions.empty());
            EXPECT_EQ(s.warnings, std::vector{QStringLiteral("Row 2: missing or invalid amount.")});
            continue;
        }
        // ASSERT leaves the test at once, so the index below never reaches into an empty list.
        ASSERT_EQ(s.transactions.size(), 1u);
        EXPECT_EQ(s.transactions[0].amount, money(*c.expected));
    }
}

// Row numbers count the rows of the grid, where blank lines are already gone. The line "no amount"
// is the fourth in the file but row 3, since the header is row 1 and the empty line counts for
// nothing.
TEST(CSVParser, BadRowsWarnWithTheirRowNumber) {
    CSVImportTemplate t = mapping(2);
    // Flips each sign for banks that list spending as positive: 10.00 is read as -10, and the
    // refund of -3.10 as 3.10.
    t.negateAmounts = true;
    // The "no amount" row ends before column 2, so a short row must be handled without reading
    // past its end. -922337203685477.5808 is the smallest 64-bit integer when counted in
    // ten-thousandths; its opposite is one step too large, so flipping the sign has to fail rather
    // than overflow.
    const QByteArray file = "Date,Payee,Amount\n"
                            "2024-02-01,ok,10.00\n"
                            "\n"
                            "2024-02-02,no amount\n"
                            "someday,bad date,1.00\n"
                            "2024-02-03,too large,99999999999999999999\n"
                            "2024-02-04,cannot negate,-922337203685477.5808\n"
                            "2024-02-05,refund,-3.10\n";
    const ParsedStatement s = CSVParser::parse(file, t);
    EXPECT_EQ(s.transactions,
              (std::vector{line(LocalDate(2024, 2, 1), "-10", "ok"), line(LocalDate(2024, 2, 5), "3.10", "refund")}));
    // The warnings keep the order of the file, and a row that fails yields one warning and no
    // transaction.
    EXPECT_EQ(s.warnings, (std::vector{QStringLiteral("Row 3: missing or invalid amount."),
                                       QStringLiteral("Row 4: could not parse date."),
                                       QStringLiteral("Row 5: missing or invalid amount."),
                                       QStringLiteral("Row 6: missing or invalid amount.")}));
}

TEST(CSVParser, DecodingHeaderOnlyAndEmptyFiles) {
    CSVImportTemplate t = mapping(2);
    t.hasHeaderRow = false;
    // Just the first character of the delimiter counts; the x after the semicolon must make no
    // difference.
    t.delimiter = QStringLiteral(";x");
    // The bytes E9 and 80 are not valid UTF-8 here, so the text is read as Windows-1252, where 80
    // is the euro sign. In Latin-1 proper it would be a control character.
    const ParsedStatement latin = CSVParser::parse("2024-03-01;Caf\xE9 \x80;-4,5", t);
    ASSERT_EQ(latin.transactions.size(), 1u);
    EXPECT_EQ(latin.transactions[0].payee, QString::fromUtf8("Café €"));
    // A comma before one or two final digits is this file's decimal separator.
    EXPECT_EQ(latin.transactions[0].amount, money("-4.50"));

    // The same word in valid UTF-8 must not fall into that single-byte reading, which would turn
    // its last letter into two.
    EXPECT_EQ(CSVParser::parse("2024-03-01;Caf\xC3\xA9;1", t).transactions.at(0).payee, QString::fromUtf8("Café"));
    // Excel's "Unicode text": UTF-16 little-endian after its byte-order mark, tab-separated.
    QString unicodeText = QString::fromUtf8("2024-03-01\tZ\u00fcrich \u20ac\t-1\r\n");
    QByteArray utf16("\xFF\xFE");
    // The length is given in bytes, two for each UTF-16 unit. The units are copied in the
    // machine's own byte order, which the FF FE mark describes on a little-endian machine.
    utf16.append(reinterpret_cast<const char*>(unicodeText.utf16()), unicodeText.size() * 2);
    t.delimiter = QStringLiteral("\t");
    EXPECT_EQ(CSVParser::parse(utf16, t).transactions.at(0).payee, QString::fromUtf8("Zürich €"));
    // A header with no rows below it is a valid, empty statement, without an error or a warning.
    EXPECT_EQ(CSVParser::parse("Date,Payee,Amount\r\n", mapping(2)),
              (ParsedStatement{StatementFormat::csv, {}, {}, {}, {}, {}, {}}));
    // Files with nothing but blank lines or empty cells leave an empty grid even before the header
    // is looked for, and that throws instead of giving an empty statement.
    for (const char* empty : {"", "\n\n", " , ,\r\n,"}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(thrownError([&] { (void)CSVParser::parse(empty, mapping(2)); }),
                  LedraError::importParsingFailed(QStringLiteral("CSV file is empty.")));
    }
}
