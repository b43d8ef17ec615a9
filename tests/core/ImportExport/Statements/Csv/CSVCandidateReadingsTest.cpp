#include "ImportExport/Statements/Csv/CSVCandidateReadings.h"
#include "ImportExport/Statements/Csv/CSVLayoutGuess.h"
#include "ImportExport/Statements/Csv/CSVParser.h"

#include "CSVReaderTestSupport.h"
#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {
using Lines = std::vector<std::tuple<LocalDate, MoneyAmount, QString>>;
} // namespace

// Header words that decide nothing ("Qa", "Qb"…): of the readings the cells allow, the one the file's
// running balance follows is read, whatever the cells would have proposed. Two unsigned columns of
// money out and in either way (a totals row after the lines filling both), a fee the balance shows
// charged on top of the amount, a count of the rows and long references beside whole amounts, and
// D/K marks beside unsigned amounts; and a count of the rows that is no amount without any figure.
TEST(CSVCandidateReadings, TheReadingTheBalanceFollowsIsChosen) {
    const Lines employerGrocerBakery = payAndTwoPurchases();
    const Lines wholeAmounts = {{LocalDate(2024, 6, 3), money("2500000"), QStringLiteral("Employer")},
                                {LocalDate(2024, 6, 4), money("-30000"), QStringLiteral("Grocer")},
                                {LocalDate(2024, 6, 5), money("-4000"), QStringLiteral("Bakery")},
                                {LocalDate(2024, 6, 6), money("-3000"), QStringLiteral("Cafe")}};
    const Lines atm = {{LocalDate(2024, 3, 2), money("-23.87"), QStringLiteral("Lidl")},
                       {LocalDate(2024, 3, 4), money("500.00"), QStringLiteral("Top-up")},
                       {LocalDate(2024, 3, 8), money("-202.00"), QStringLiteral("Cash at Stadtbank ATM")},
                       {LocalDate(2024, 3, 10), money("-45.00"), QStringLiteral("To Lena Wolf")}};
    struct Case {
        const char* name;
        QByteArray file;
        Lines lines;
    };
    for (const Case& c : {
             // The totals row fills money out and in on one row: the cells alone took the first column
             // for a signed amount and left the lines of the other out.
             Case{"money out before money in, a totals row after the lines",
                  "Qa;Qb;Qc;Qd;Qe\n01.03.2024;Employer;;2.500,00;3.500,00\n02.03.2024;Grocer;30,25;;3.469,75\n"
                  "04.03.2024;Bakery;4,10;;3.465,65\nRulaj;;34,35;2.500,00;\n",
                  employerGrocerBakery},
             Case{"money in before money out, a totals row after the lines",
                  "Qa,Qb,Qc,Qd,Qe\n2024-03-01,Employer,2500.00,,3500.00\n2024-03-02,Grocer,,30.25,3469.75\n"
                  "2024-03-04,Bakery,,4.10,3465.65\n\xe5\x90\x88\xe8\xae\xa1,,2500.00,34.35,\n",
                  employerGrocerBakery},
             // 1976.13 - 200.00 - 2.00 = 1774.13
             Case{"a fee charged on top of the amount",
                  "Qa,Qb,Qc,Qd,Qe,Qf\nCARD_PAYMENT,2024-03-02,Lidl,-23.87,0.00,1476.13\n"
                  "TOPUP,2024-03-04,Top-up,500.00,0.00,1976.13\nATM,2024-03-08,Cash at Stadtbank ATM,-200.00,2.00,1774.13\n"
                  "TRANSFER,2024-03-10,To Lena Wolf,-45.00,0.00,1729.13\n",
                  atm},
             Case{"a fee the balance shows inside the amount",
                  "Qa,Qb,Qc,Qd,Qe,Qf\nCARD_PAYMENT,2024-03-02,Lidl,-23.87,0.00,1476.13\n"
                  "TOPUP,2024-03-04,Top-up,500.00,0.00,1976.13\nATM,2024-03-08,Cash at Stadtbank ATM,-202.00,2.00,1774.13\n"
                  "TRANSFER,2024-03-10,To Lena Wolf,-45.00,0.00,1729.13\n",
                  atm},
             // The references are whole numbers before the amount: the cells alone took them for it.
             Case{"a count of the rows, references beside whole amounts, D/K marks",
                  "Qa;Qb;Qc;Qd;Qe;Qf;Qg\n1;03.06.2024;Employer;48213904;2500000;K;3500000\n"
                  "2;04.06.2024;Grocer;48213977;30000;D;3470000\n3;05.06.2024;Bakery;48214012;4000;D;3466000\n"
                  "4;06.06.2024;Cafe;48214100;3000;D;3463000\n",
                  wholeAmounts},
             Case{"the same newest line first",
                  "Qa;Qb;Qc;Qd;Qe;Qf;Qg\n4;06.06.2024;Cafe;48214100;3000;D;3463000\n"
                  "3;05.06.2024;Bakery;48214012;4000;D;3466000\n2;04.06.2024;Grocer;48213977;30000;D;3470000\n"
                  "1;03.06.2024;Employer;48213904;2500000;K;3500000\n",
                  Lines(wholeAmounts.rbegin(), wholeAmounts.rend())},
             // No figure here: the cells alone say a count of the rows is no amount, wherever it stands.
             Case{"a count of the rows after the date, D/K marks, no balance",
                  "Qa;Qb;Qc;Qd;Qe\n03.06.2024;1;Employer;2500000;K\n04.06.2024;2;Grocer;30000;D\n"
                  "05.06.2024;3;Bakery;4000;D\n06.06.2024;4;Cafe;3000;D\n",
                  wholeAmounts},
             Case{"D/K marks beside unsigned amounts",
                  "Qa;Qb;Qc;Qd;Qe\n01.03.2024;Employer;2.500,00;K;3.500,00\n02.03.2024;Grocer;30,25;D;3.469,75\n"
                  "04.03.2024;Bakery;4,10;D;3.465,65\n",
                  employerGrocerBakery},
             // "D" and "C" the other way round from the words: the balance says which is money in.
             Case{"marks whose words the balance contradicts",
                  "Qa;Qb;Qc;Qd;Qe\n01.03.2024;Employer;2.500,00;D;3.500,00\n02.03.2024;Grocer;30,25;C;3.469,75\n"
                  "04.03.2024;Bakery;4,10;C;3.465,65\n",
                  employerGrocerBakery},
         }) {
        SCOPED_TRACE(c.name);
        const ParsedStatement s = readAsBankFile(c.file);
        EXPECT_EQ(linesOf(s), c.lines);
        EXPECT_EQ(s.warnings, std::vector<QString>());
    }
}

// The rows that may be the header, tried where the figures do not confirm the reading under the rules'
// row. A row whose reading the running balance contradicts loses to one whose reading it follows: the
// bank's name, which the rules take for the header where the opening balance stands in a row of its
// own between a header of unknown words and the first line, or took where the header has two rows.
// Where the figures tell the rows apart not at all (a header of two rows, either row given: the other
// is its second row or the account fact above it) or not enough (a header written again after a page
// break, whose reading leaves the first page out), the rules' row stands. At most
// kMaxCandidateHeaderRows rows are tried, the nearest the lines first.
TEST(CSVCandidateReadings, TheHeaderRowTheFiguresConfirmIsChosen) {
    {
        // 1000.00 + 2500.00 = 3500.00, the first line's balance.
        CSVImportTemplate guessed;
        const ParsedStatement s = readAsBankFile("Qx,,,,,\nQy:,Qz,,,,\nQa,Qb,Qc,Qd,Qe,Qf\n,,Qg,,,\"1.000,00\"\n"
                                                 "01.03.2024,01.03.2024,Employer,,\"2.500,00\",\"3.500,00\"\n"
                                                 "02.03.2024,02.03.2024,Grocer,\"30,25\",,\"3.469,75\"\n"
                                                 "04.03.2024,04.03.2024,Bakery,\"4,10\",,\"3.465,65\"\n",
                                                 &guessed);
        EXPECT_EQ(guessed.skipRows, 2);
        EXPECT_EQ(linesOf(s), payAndTwoPurchases());
        EXPECT_EQ(s.warnings, std::vector<QString>());
    }
    const auto rowsOf = [](const char* file) {
        return CSVParser::parseGrid(QString::fromUtf8(file), CSVParser::detectDelimiter(QString::fromUtf8(file)));
    };
    const auto chosen = [](const std::vector<QStringList>& rows, std::size_t rulesRow) {
        return CSVParser::chooseHeaderRow(rows, rulesRow,
                                          [&](std::size_t row) { return CSVParser::readingWithHeaderAt(rows, row); });
    };
    const char* twoRows = "Qx\nQy;Qz\nQa;Qb;Qc;;Qe\n;;Qf;Qg;\n01.03.2024;Employer;;2.500,00;3.500,00\n"
                          "02.03.2024;Grocer;30,25;;3.469,75\n04.03.2024;Bakery;4,10;;3.465,65\n";
    // 3500.00 - 30.25 is 3469.75, and 3469.75 - 4.10 is 3465.65, not 3460.00: one step off.
    const char* pageBreak = "Qa,Qb,Qc,Qd\n2024-03-01,Employer,2500.00,3500.00\n2024-03-02,Grocer,-30.25,3469.75\n"
                            "Qh 1/2,,,\nQa,Qb,Qc,Qd\n2024-03-04,Bakery,-4.10,3460.00\n2024-03-05,Cafe,-3.00,3457.00\n";
    struct Case {
        const char* name;
        const char* file;
        std::size_t rulesRow;
        std::int64_t skipRows;
        std::size_t lines;
    };
    for (const Case& c : {
             Case{"the bank's name given, the header's first row chosen", twoRows, 0, 2, 3},
             Case{"the header's first row given", twoRows, 2, 2, 3},
             Case{"the header's second row given", twoRows, 3, 3, 3},
             Case{"a header written again after a page break", pageBreak, 0, 0, 4},
         }) {
        SCOPED_TRACE(c.name);
        const std::vector<QStringList> rows = rowsOf(c.file);
        CSVImportTemplate t = chosen(rows, c.rulesRow);
        EXPECT_EQ(t.skipRows, c.skipRows);
        t.delimiter = CSVParser::detectDelimiter(QString::fromUtf8(c.file));
        const ParsedStatement s = CSVParser::parse(QByteArray(c.file), t);
        EXPECT_EQ(s.transactions.size(), c.lines);
    }
    // The rows tried: no more than three, the nearest the lines first, none without lines.
    const std::vector<QStringList> widening = rowsOf("Qa;Qb\nQa;Qb;Qc\nQa;Qb;Qc;Qd\nQa;Qb;Qc;Qd;Qe\nQa;Qb;Qc;Qd;Qe;Qf\n"
                                                     "01.03.2024;Employer;Qg;;2.500,00;3.500,00\n"
                                                     "02.03.2024;Grocer;Qg;30,25;;3.469,75\n");
    EXPECT_EQ(CSVParser::candidateHeaderRows(widening, 4), (std::vector<std::size_t>{3, 2, 1}));
    EXPECT_EQ(CSVParser::candidateHeaderRows(rowsOf("Qa;Qb;Qc\nQd;Qe;Qf\n"), 0), std::vector<std::size_t>());
}
