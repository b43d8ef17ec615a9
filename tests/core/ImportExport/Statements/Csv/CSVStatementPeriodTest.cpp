#include "ImportExport/Statements/Csv/CSVStatementPeriod.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/StatementText.h"
#include "ImportExportTestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {

// A file read as the import sheet reads it on 1 March 2025: its delimiter detected, the mapping guessed.
ParsedStatement readOnFirstOfMarch2025(const char* file, CSVImportTemplate& t) {
    const QByteArray bytes(file);
    const QString text = StatementText::decode(bytes);
    const QChar delimiter = CSVParser::detectDelimiter(text);
    t = CSVParser::suggestTemplate(CSVParser::parseGrid(text, delimiter), QStringLiteral("Bank"), QString(delimiter),
                                   QStringLiteral("ID"), QDateTime(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::systemTimeZone()));
    return CSVParser::parse(bytes, t);
}

} // namespace

// Dates a cell does not give alone: the account facts' period gives a day and a month their year,
// and a Taiwanese bank's three-digit years are of the Republic of China (1911 below the common
// era's). Where the rest of the file does not say so, it reads as its cells alone say.
TEST(CSVStatementPeriod, DatesTheRestOfTheFileTellsHowToRead) {
    struct Case {
        const char* name;
        const char* file;
        const char* format;
        std::vector<LocalDate> dates;
        std::vector<QString> warnings;
    };
    for (const Case& c : {
             Case{"day and month, the year in the period",
                  "Account,12345678\nPeriod,01/06/2024 - 30/06/2024\nDate,Description,Amount\n"
                  "03/06,Grocer,-20.00\n15/06,Salary,2500.00\n28/06,Power,-80.00\n",
                  "dd/MM",
                  {LocalDate(2024, 6, 3), LocalDate(2024, 6, 15), LocalDate(2024, 6, 28)},
                  {}},
             // 12/01 is 12 January: as 1 December it would fall before the period, and 18/12 has
             // no month 18.
             Case{"a period across a new year",
                  "Statement period: 15.12.2023 - 14.01.2024\nDate;Description;Amount\n"
                  "18.12.;Grocer;-20,00\n28.12.;Salary;2500,00\n03.01.;Power;-80,00\n12.01.;Cafe;-4,50\n",
                  "dd/MM",
                  {LocalDate(2023, 12, 18), LocalDate(2023, 12, 28), LocalDate(2024, 1, 3), LocalDate(2024, 1, 12)},
                  {}},
             Case{"a spreadsheet's apostrophe before the day",
                  "Account,12345678\nPeriod,01/06/2024 - 30/06/2024\nDate,Description,Amount\n"
                  "'03/06,Grocer,-20.00\n'15/06,Salary,2500.00\n",
                  "dd/MM",
                  {LocalDate(2024, 6, 3), LocalDate(2024, 6, 15)},
                  {}},
             Case{"a spreadsheet's apostrophe before a whole date", "Date,Description,Amount\n'2024-06-03,Grocer,-20.00\n",
                  "auto", {LocalDate(2024, 6, 3)}, {}},
             // A card's period written month first, from and to in cells of their own.
             Case{"month and day, the period in two cells",
                  "Statement from:,06/01/2024,to:,06/30/2024\nTrans Date,Description,Amount\n"
                  "06/03,Grocer,-20.00\n06/15,Hardware Store,-45.10\n06/28,Payment,300.00\n",
                  "MM/dd",
                  {LocalDate(2024, 6, 3), LocalDate(2024, 6, 15), LocalDate(2024, 6, 28)},
                  {}},
             Case{"Republic of China years",
                  "Account,012-345678\nPeriod,113/06/01~113/06/30\nDate,Description,Withdrawal,Deposit,Balance\n"
                  "113/06/03,ATM,1000,,52340\n113/06/15,Salary,,45000,97340\n113/06/28,Power,820,,96520\n",
                  "yyy/MM/dd",
                  {LocalDate(2024, 6, 3), LocalDate(2024, 6, 15), LocalDate(2024, 6, 28)},
                  {}},
             Case{"month and day under a period of Republic of China years",
                  "Account,012-345678\nPeriod,113/06/01~113/06/30\nDate,Description,Amount\n"
                  "06/03,ATM,-1000\n06/15,Salary,45000\n",
                  "MM/dd",
                  {LocalDate(2024, 6, 3), LocalDate(2024, 6, 15)},
                  {}},
             // A reference written like a date of the Republic of China, before the lines' dates.
             Case{"a three-digit reference",
                  "105/06/07,2024-06-03,Grocer,-20.00\n106/01/02,2024-06-15,Salary,2500.00\n",
                  "auto",
                  {LocalDate(2024, 6, 3), LocalDate(2024, 6, 15)},
                  {}},
             Case{"a year 113 among dates of the common era",
                  "Date,Description,Amount\n2024/06/03,Grocer,-20.00\n113/06/05,Bakery,-4.00\n2024/06/07,Salary,2500.00\n",
                  "auto",
                  {LocalDate(2024, 6, 3), LocalDate(2024, 6, 7)},
                  {QStringLiteral("Row 3: could not parse date.")}},
             // 1911 + 50 is 1961, more than 30 years before 2025.
             Case{"a year of the Republic of China too long ago",
                  "Date,Description,Amount\n050/06/03,Grocer,-20.00\n050/06/05,Bakery,-4.00\n", "auto", {},
                  {QStringLiteral("Row 2: could not parse date."), QStringLiteral("Row 3: could not parse date.")}},
             Case{"day and month without a period",
                  "Date,Description,Amount\n03/06,Grocer,-20.00\n15/06,Salary,2500.00\n", "auto", {},
                  {QStringLiteral("Row 2: could not parse date."), QStringLiteral("Row 3: could not parse date.")}},
             // The balance stays at 980.00 beside the word: the line is not booked yet.
             Case{"a pending line, oldest line first",
                  "Date,Description,Amount,Balance\n2024-06-01,Salary,1000.00,1000.00\n2024-06-03,Grocer,-20.00,980.00\n"
                  "PEND,Coffee,-4.50,980.00\n",
                  "auto",
                  {LocalDate(2024, 6, 1), LocalDate(2024, 6, 3)},
                  {QStringLiteral("Skipped 1 row not booked yet (\"PEND\" in place of a date).")}},
             Case{"a pending line, newest line first",
                  "Date,Description,Amount,Balance\nPEND,Coffee,-4.50,980.00\n2024-06-03,Grocer,-20.00,980.00\n"
                  "2024-06-01,Salary,1000.00,1000.00\n",
                  "auto",
                  {LocalDate(2024, 6, 3), LocalDate(2024, 6, 1)},
                  {QStringLiteral("Skipped 1 row not booked yet (\"PEND\" in place of a date).")}},
             // 980.00 - 4.50 is 975.50: the balance moved, so the line is no pending one.
             Case{"a word where the date goes, the balance moved",
                  "Date,Description,Amount,Balance\n2024-06-01,Salary,1000.00,1000.00\n2024-06-03,Grocer,-20.00,980.00\n"
                  "PEND,Coffee,-4.50,975.50\n",
                  "auto",
                  {LocalDate(2024, 6, 1), LocalDate(2024, 6, 3)},
                  {QStringLiteral("Row 4: could not parse date.")}},
         }) {
        SCOPED_TRACE(c.name);
        CSVImportTemplate t;
        const ParsedStatement s = readOnFirstOfMarch2025(c.file, t);
        EXPECT_EQ(t.dateFormat, QString::fromLatin1(c.format));
        std::vector<LocalDate> dates;
        for (const ImportedTransaction& line : s.transactions)
            dates.push_back(line.date);
        EXPECT_EQ(dates, c.dates);
        EXPECT_EQ(s.warnings, c.warnings);
    }
}
