#include "ImportExport/Statements/Csv/CSVParser.h"

#include "CSVReaderTestSupport.h"
#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {
using Lines = std::vector<std::tuple<LocalDate, MoneyAmount, QString>>;
} // namespace

// Rows inside the table that carry a date and a mark but give the opening balance, the turnover of
// each mark and the closing balance, in words the reader does not know, are no lines where the
// arithmetic says so to the cent (opening + credits - debits = closing, each turnover the sum of its
// lines); a summary after the table that gives the lines' figures (their balances and totals in known
// words, or each amount column's total) raises no warning, and nor does a row without a date above or
// below the lines that gives the balance their running balance starts from or ends with. Near-misses
// whose arithmetic does not hold stay as they are: lines, and warnings.
TEST(CSVStatedFigures, BalanceRowsInsideAndSummaryRowsAfterTheTableAreNoLines) {
    const Lines rimiSalaryPower = {{LocalDate(2024, 6, 3), money("-12.50"), QStringLiteral("Rimi Latvia")},
                                   {LocalDate(2024, 6, 5), money("2500.00"), QStringLiteral("Darba devejs SIA")},
                                   {LocalDate(2024, 6, 10), money("-45.30"), QStringLiteral("Latvenergo")}};
    const Lines employerGrocerBakery = payAndTwoPurchases();
    const QString balanceRows = QStringLiteral("Skipped 2 rows giving the opening or closing balance.");
    const QString turnoverRows = QStringLiteral("Skipped 2 rows giving the totals of money out and in.");
    struct Case {
        const char* name;
        QByteArray file;
        Lines lines;
        std::vector<QString> warnings;
    };
    // 1000.00 + 2500.00 - 12.50 - 45.30 = 3442.20; money out 57.80, money in 2500.00.
    const QByteArray latvian = "Qa;Qb;Qc;Qd;Qe;Qf\n"
                               "LV12HABA0551000000001;10;01.06.2024;Sakuma atlikums;1000,00;K\n"
                               "LV12HABA0551000000001;20;03.06.2024;Rimi Latvia;12,50;D\n"
                               "LV12HABA0551000000001;20;05.06.2024;Darba devejs SIA;2500,00;K\n"
                               "LV12HABA0551000000001;20;10.06.2024;Latvenergo;45,30;D\n"
                               "LV12HABA0551000000001;82;30.06.2024;Apgrozijums;57,80;D\n"
                               "LV12HABA0551000000001;82;30.06.2024;Apgrozijums;2500,00;K\n"
                               "LV12HABA0551000000001;86;30.06.2024;Beigu atlikums;3442,20;K\n";
    QByteArray latvianOff = latvian;
    latvianOff.replace("57,80;D", "58,80;D");
    for (const Case& c : {
             Case{"D/K marks: opening, turnovers of each mark, closing", latvian, rimiSalaryPower,
                  {balanceRows, turnoverRows}},
             Case{"Dr/Cr marks, the closing before the turnovers",
                  "Qa,Qb,Qc,Qd\n2024-06-01,Sakuma atlikums,1000.00,Cr\n2024-06-03,Rimi Latvia,12.50,Dr\n"
                  "2024-06-05,Darba devejs SIA,2500.00,Cr\n2024-06-10,Latvenergo,45.30,Dr\n"
                  "2024-06-30,Beigu atlikums,3442.20,Cr\n2024-06-30,Apgrozijums,57.80,Dr\n"
                  "2024-06-30,Apgrozijums,2500.00,Cr\n",
                  rimiSalaryPower, {balanceRows, turnoverRows}},
             Case{"balances in known words, turnovers in unknown ones",
                  "Date,Payee,Amount,Qd\n2024-06-01,Opening balance,1000.00,C\n2024-06-03,Rimi Latvia,12.50,D\n"
                  "2024-06-05,Darba devejs SIA,2500.00,C\n2024-06-10,Latvenergo,45.30,D\n"
                  "2024-06-30,Apgrozijums,57.80,D\n2024-06-30,Apgrozijums,2500.00,C\n"
                  "2024-06-30,Closing balance,3442.20,C\n",
                  rimiSalaryPower, {balanceRows, turnoverRows}},
             // The money out turnover is 1.00 more than the lines: every row is a line.
             Case{"a turnover the lines do not come to",
                  latvianOff,
                  {{LocalDate(2024, 6, 1), money("1000.00"), QStringLiteral("Sakuma atlikums")},
                   rimiSalaryPower[0], rimiSalaryPower[1], rimiSalaryPower[2],
                   {LocalDate(2024, 6, 30), money("-58.80"), QStringLiteral("Apgrozijums")},
                   {LocalDate(2024, 6, 30), money("2500.00"), QStringLiteral("Apgrozijums")},
                   {LocalDate(2024, 6, 30), money("3442.20"), QStringLiteral("Beigu atlikums")}},
                  {}},
             // Each column's total in a row of its own: 30.25 + 4.10 = 34.35 out, 2500.00 in.
             Case{"a row of each column's total",
                  "Qa,Qb,Qc,Qd\n2024-03-01,Employer,,2500.00\n2024-03-02,Grocer,30.25,\n2024-03-04,Bakery,4.10,\n"
                  "\xe5\x90\x88\xe8\xae\xa1,,34.35,2500.00\n",
                  employerGrocerBakery, {}},
             // 1000.00 opening + 2465.65 = 3465.65 closing, under a title and words over their figures.
             Case{"a summary of balances and totals under a title",
                  "Qa,Qb,Qc,Qd\n2024-03-01,Employer,,2500.00\n2024-03-02,Grocer,30.25,\n2024-03-04,Bakery,4.10,\n"
                  "STATEMENT SUMMARY :-,,,\nOpening Balance,Debits,Credits,Closing balance\n"
                  "1000.00,34.35,2500.00,3465.65\n",
                  employerGrocerBakery, {}},
             Case{"a row of totals off by a cent",
                  "Qa,Qb,Qc,Qd\n2024-03-01,Employer,,2500.00\n2024-03-02,Grocer,30.25,\n2024-03-04,Bakery,4.10,\n"
                  "\xe5\x90\x88\xe8\xae\xa1,,34.36,2500.00\n",
                  employerGrocerBakery, {QStringLiteral("Row 5: could not parse date.")}},
             Case{"a summary whose money in the lines do not come to",
                  "Qa,Qb,Qc,Qd\n2024-03-01,Employer,,2500.00\n2024-03-02,Grocer,30.25,\n2024-03-04,Bakery,4.10,\n"
                  "Summary,Debits,Credits,\n,34.35,2499.00,\n",
                  employerGrocerBakery,
                  {QStringLiteral("Row 5: could not parse date."), QStringLiteral("Row 6: could not parse date.")}},
             // 1000.00 above the header + 2465.65 = 3465.65 after the lines, in the date column.
             Case{"a closing balance after the lines, the opening one in the account facts",
                  "Qx,Qy\nOpening Balance,1000.00\nQa,Qb,Qc\n2024-03-01,Employer,2500.00\n2024-03-02,Grocer,-30.25\n"
                  "2024-03-04,Bakery,-4.10\nClosing Balance,3465.65\n",
                  employerGrocerBakery, {}},
             Case{"a closing balance the opening one in the account facts does not come to",
                  "Qx,Qy\nOpening Balance,1000.00\nQa,Qb,Qc\n2024-03-01,Employer,2500.00\n2024-03-02,Grocer,-30.25\n"
                  "2024-03-04,Bakery,-4.10\nClosing Balance,3456.65\n",
                  employerGrocerBakery, {QStringLiteral("Row 7: could not parse date.")}},
             // 1000.00 + 2500.00 = 3500.00, the first line's balance, and 3465.65 the last line's: the
             // opening and closing balance in the balance column, undated, in words no reader knows.
             Case{"an opening balance under the header and a closing one after the lines",
                  "Qa;Qb;Qc;Qd;Qe\n;Qz;;;1.000,00\n01.03.2024;Employer;;2.500,00;3.500,00\n"
                  "02.03.2024;Grocer;30,25;;3.469,75\n04.03.2024;Bakery;4,10;;3.465,65\n;Qy;;;3.465,65\n",
                  employerGrocerBakery, {}},
             Case{"the same newest line first",
                  "Qa;Qb;Qc;Qd;Qe\n;Qy;;;3.465,65\n04.03.2024;Bakery;4,10;;3.465,65\n"
                  "02.03.2024;Grocer;30,25;;3.469,75\n01.03.2024;Employer;;2.500,00;3.500,00\n;Qz;;;1.000,00\n",
                  Lines(employerGrocerBakery.rbegin(), employerGrocerBakery.rend()), {}},
             // 1100.00 + 2500.00 is not 3500.00, and 3465.00 is not the last balance.
             Case{"balances above and below the lines that they do not run from or to",
                  "Qa;Qb;Qc;Qd;Qe\n;Qz;;;1.100,00\n01.03.2024;Employer;;2.500,00;3.500,00\n"
                  "02.03.2024;Grocer;30,25;;3.469,75\n04.03.2024;Bakery;4,10;;3.465,65\n;Qy;;;3.465,00\n",
                  employerGrocerBakery,
                  {QStringLiteral("Row 2: could not parse date."), QStringLiteral("Row 6: could not parse date.")}},
         }) {
        SCOPED_TRACE(c.name);
        const ParsedStatement s = readAsBankFile(c.file);
        EXPECT_EQ(linesOf(s), c.lines);
        EXPECT_EQ(s.warnings, c.warnings);
    }
}
