#include "ImportExport/Statements/Csv/CSVParser.h"

#include "BankStatementFixtures.h"
#include "CSVLayoutFixtures.h"
#include "CSVReaderTestSupport.h"
#include "ImportExportTestSupport.h"
#include "InventedHeaderWords.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

// Layouts read from what their cells hold: the currency after each amount, Dr and Cr after the
// figures below five lines of account facts, money in before money out beside a time of day, the
// account holder standing in one of two name columns, and a Korean bank's words.
TEST(CSVLayoutGuess, StatementsOfFiveCountriesReadLineByLine) {
    struct Case {
        const char* name;
        QByteArray file;
        std::int64_t skipRows;
        std::vector<ImportedTransaction> lines;
    };
    for (const Case& c : {
             Case{"Turkish", fixtures::kTurkishBankCsv, 0,
                  {line(LocalDate(2024, 4, 2), "-1245.90", "M\u0130GROS KADIK\u00d6Y"),
                   line(LocalDate(2024, 4, 5), "-18500.00", "K\u0130RA N\u0130SAN"),
                   line(LocalDate(2024, 4, 10), "42000.00", "MAA\u015e \u00d6DEMES\u0130"),
                   line(LocalDate(2024, 4, 12), "-389.99", "TURKCELL FATURA")}},
             Case{"South African", fixtures::kSouthAfricanBankCsv, 5,
                  {line(LocalDate(2024, 3, 1), "-1145.00", "WOOLWORTHS SANDTON"),
                   line(LocalDate(2024, 3, 5), "24850.00", "SALARY ACME (PTY) LTD"),
                   line(LocalDate(2024, 3, 8), "-2310.45", "CITY OF JOBURG RATES"),
                   line(LocalDate(2024, 3, 15), "-875.20", "ENGEN GARAGE"),
                   line(LocalDate(2024, 3, 20), "-29576.22", "BOND PAYMENT")}},
             Case{"Chinese", fixtures::kChineseBankCsv, 0,
                  {line(LocalDate(2024, 3, 1), "-35.50", "\u661f\u5df4\u514b\u5496\u5561", "\u6d88\u8d39"),
                   line(LocalDate(2024, 3, 3), "-268.00", "\u6c38\u8f89\u8d85\u5e02", "\u6d88\u8d39"),
                   line(LocalDate(2024, 3, 5), "15000.00",
                        "\u4e0a\u6d77\u660e\u8fdc\u79d1\u6280\u6709\u9650\u516c\u53f8", "\u4ee3\u53d1\u5de5\u8d44"),
                   line(LocalDate(2024, 3, 8), "-4500.00", "\u5f20\u4f1f", "\u8f6c\u8d26"),
                   line(LocalDate(2024, 3, 12), "-126.80", "\u4e2d\u56fd\u79fb\u52a8", "\u7f34\u8d39"),
                   line(LocalDate(2024, 3, 15), "200.00", "\u674e\u5a1c", "\u8f6c\u8d26"),
                   line(LocalDate(2024, 3, 20), "-89.90", "\u4eac\u4e1c\u5546\u57ce", "\u6d88\u8d39")}},
             Case{"German, ordering party and recipient", fixtures::kGermanTwoNameCsv, 3,
                  {line(LocalDate(2024, 4, 2), "-92.00", "Stadtwerke K\u00f6ln", "Abschlag April Vertragskonto 4711"),
                   line(LocalDate(2024, 4, 5), "3150.00", "Arbeitgeber GmbH", "Gehalt April Personalnummer 0815"),
                   line(LocalDate(2024, 4, 9), "-54.37", "REWE Markt", "Kartenzahlung girocard 09.04. 18:22"),
                   line(LocalDate(2024, 4, 15), "400.00", "Max Mustermann", "Anteil Miete April Wohnung 3")}},
             Case{"Korean", fixtures::kKoreanBankCsv, 0,
                  {line(LocalDate(2024, 3, 4), "-4500", "GS25 \uc5ed\uc0bc\uc810", "\uccb4\ud06c\uce74\ub4dc"),
                   line(LocalDate(2024, 3, 5), "3000000", "\uc8fc\uc2dd\ud68c\uc0ac \ud55c\ube5b", "\uae09\uc5ec"),
                   line(LocalDate(2024, 3, 7), "-32000", "\uc774\ub9c8\ud2b8 \uc131\uc218\uc810",
                        "\uccb4\ud06c\uce74\ub4dc")}},
         }) {
        SCOPED_TRACE(c.name);
        CSVImportTemplate t;
        const ParsedStatement s = readAsBankFile(c.file, &t);
        EXPECT_EQ(t.skipRows, c.skipRows);
        EXPECT_TRUE(t.hasHeaderRow);
        EXPECT_EQ(s.transactions, c.lines);
        EXPECT_EQ(s.warnings, std::vector<QString>());
    }
}

// What the cells decide: each layout of the tests, its header words replaced by words the reader
// cannot know, reads to the lines it reads to with them, but where the cells alone cannot say.
TEST(CSVLayoutGuess, LayoutsReadTheSameWithoutTheirHeaderWords) {
    struct Case {
        const char* name;
        QByteArray file;
        // Empty where the cells decide; else why they cannot.
        const char* whyNot = "";
    };
    for (const Case& c : {
             Case{"German, decimal commas", fixtures::kSemicolonDecimalCommaCsv},
             Case{"Korean, EUC-KR", fixtures::kEucKrCsv},
             Case{"DR/CR column", fixtures::kDebitCreditIndicatorCsv},
             Case{"German bank, balance beside the amount", fixtures::kGermanBankCsv},
             Case{"Swiss, debit and credit apart", fixtures::kFrenchBankCsv},
             Case{"Pending lines, header written again", fixtures::kPendingAndRepeatedHeaderCsv},
             Case{"German cooperative bank", fixtures::kCooperativeBankCsv},
             Case{"German savings bank", fixtures::kSavingsBankCsv},
             Case{"Joined downloads, DR/CR column", fixtures::kJoinedIndicatorCsv},
             Case{"GB18030 under English words", fixtures::kGb18030Csv},
             Case{"Unsigned card", fixtures::kUnsignedCardCsv},
             Case{"Brazilian", fixtures::kBrazilianBankCsv},
             Case{"Mobile bank, a fee charged on top, as the balance shows", fixtures::kMobileBankCsv},
             Case{"Payment service, gross and net, the balance moved by the net", fixtures::kPaymentServiceCsv},
             Case{"Polish", fixtures::kPolishBankCsv},
             Case{"Belgian", fixtures::kBelgianBankCsv},
             Case{"Danish", fixtures::kDanishBankCsv},
             Case{"Turkish", fixtures::kTurkishBankCsv},
             Case{"South African", fixtures::kSouthAfricanBankCsv},
             Case{"Chinese", fixtures::kChineseBankCsv},
             Case{"German, ordering party and recipient", fixtures::kGermanTwoNameCsv},
             Case{"Swedish, the balance before the amount",
                  "Bokf\xC3\xB6ringsdag;Valutadag;Text;Beh\xC3\xA5llning;Belopp\n2024-01-02;2024-01-03;ICA Maxi;-50,00;-250,00\n"
                  "2024-01-05;2024-01-05;L\xC3\xB6n;950,00;1 000,00\n2024-01-09;2024-01-10;Hyra;650,00;-300,00\n"},
             Case{"Finnish, money out before money in",
                  "P\xC3\xA4iv\xC3\xA4m\xC3\xA4\xC3\xA4r\xC3\xA4;Selitys;Veloitus;Hyvitys\n"
                  "02.01.2024;K-Market;12,30;\n03.01.2024;Palkka;;3 100,00\n04.01.2024;Vuokra;950,00;\n"},
             Case{"Finnish, account facts above the header",
                  "Tili\nFI2112345600000785\nP\xC3\xA4iv\xC3\xA4;Saaja;Summa\n2024-03-01;Vuokra;-900,00\n"
                  "2024-03-02;Kauppa;-12,50\n"},
             Case{"Dutch, a kind of line beside the name",
                  "Datum,Soort,Tekst,Waarde\n2024-03-01,Kaart,Albert Heijn,-12.50\n2024-03-02,Kaart,Jumbo,-8.10\n"
                  "2024-03-03,Kaart,HEMA,-3.00\n"},
             Case{"Dutch, a category beside the name",
                  "Datum,Sub,Tekst,Waarde\n2024-03-01,Food,Albert Heijn Amsterdam,-12.50\n"
                  "2024-03-02,Fuel,Shell Utrecht Centrum,-40.00\n2024-03-03,Home,IKEA Delft,-99.00\n"},
             Case{"Estonian, a count of the rows first",
                  "#,Kuup\xC3\xA4" "ev,Selgitus,Summa\n1,2024-01-02,Kohvik,3.50\n2,2024-01-03,Apteek,12.00\n"
                  "4,2024-01-05,Kino,7.25\n"},
             Case{"IBANs beside the name",
                  "Date,Payee,Number,Amount\n2024-03-01,Landlord,DE89370400440532013000,-900.00\n"
                  "2024-03-02,Grocer,DE02120300000000202051,-30.00\n"},
             Case{"a receipt number before the amount",
                  "Date,Receipt,Payee,Amount\n2024-03-01,48213,Landlord,-900.00\n2024-03-02,48214,Grocer,-30.25\n"
                  "2024-03-04,48215,Bakery,-4.10\n"},
             Case{"words of a summary after the lines",
                  "Date,Payee,Amount\n2024-03-01,Landlord,-900.00\n2024-03-02,Grocer,-30.25\n"
                  "Summary,Total,Balance\n"},
             Case{"Korean", fixtures::kKoreanBankCsv},
             Case{"masked card numbers beside the payee",
                  "Date,Card,Payee,Amount\n2024-03-01,4417 XXXX XXXX 1234,Grocer,-30.25\n"
                  "2024-03-02,5500 XXXX XXXX 9876,Grocer,-4.10\n2024-03-03,4012 XXXX XXXX 8888,Cinema,-12.00\n"},
             Case{"money out written with minus signs beside money in",
                  "Date,Payee,Money out,Money in\n2024-03-01,Grocer,-30.25,\n2024-03-02,Employer,,2500.00\n"
                  "2024-03-04,Bakery,-4.10,\n"},
             Case{"money in before money out, no balance",
                  "Date,Payee,Paid in,Paid out\n2024-03-01,Employer,2500.00,\n2024-03-02,Grocer,,30.25\n"
                  "2024-03-04,Bakery,,4.10\n",
                  "two unsigned money columns with no balance: the cells cannot say which is money in"},
         }) {
        SCOPED_TRACE(c.name);
        const QByteArray unknown = fixtures::withInventedHeaderWords(c.file).value_or(c.file);
        SCOPED_TRACE(unknown.toStdString());
        const ParsedStatement withWords = readAsBankFile(c.file);
        const ParsedStatement withoutWords = readAsBankFile(unknown);
        if (*c.whyNot == '\0')
            EXPECT_EQ(linesOf(withoutWords), linesOf(withWords));
        else
            EXPECT_NE(linesOf(withoutWords), linesOf(withWords)) << c.whyNot;
    }
}

// Where the words of the header say nothing, or say it wrong, the figures the file gives itself
// decide: the reading kept is the one whose amounts carry the running balance from line to line.
// And where there are no figures, the cells: a column of "+" and "-" signs the amounts beside it,
// and whole receipt numbers beside amounts with cents are no amount, whichever decimal mark the
// cents have.
TEST(CSVLayoutGuess, TheRunningBalanceSettlesTheReading) {
    using Lines = std::vector<std::tuple<LocalDate, MoneyAmount, QString>>;
    const Lines employerGrocerBakery = payAndTwoPurchases();
    const Lines newestFirst(employerGrocerBakery.rbegin(), employerGrocerBakery.rend());
    struct Case {
        const char* name;
        QByteArray file;
        Lines lines;
    };
    for (const Case& c : {
             Case{"money in before money out",
                  "Qa,Qb,Qc,Qd,Qe\n2024-03-01,Employer,2500.00,,3500.00\n2024-03-02,Grocer,,30.25,3469.75\n"
                  "2024-03-04,Bakery,,4.10,3465.65\n",
                  employerGrocerBakery},
             Case{"money in before money out, newest line first",
                  "Qa,Qb,Qc,Qd,Qe\n2024-03-04,Bakery,,4.10,3465.65\n2024-03-02,Grocer,,30.25,3469.75\n"
                  "2024-03-01,Employer,2500.00,,3500.00\n",
                  newestFirst},
             Case{"only money out named, newest line first",
                  "Date,Payee,Qc,Withdrawal,Balance\n2024-03-04,Bakery,,4.10,3465.65\n"
                  "2024-03-02,Grocer,,30.25,3469.75\n2024-03-01,Employer,2500.00,,3500.00\n",
                  newestFirst},
             Case{"money in headed as the bank's debit",
                  "Date,Payee,Debit,Credit,Balance\n2024-03-01,Employer,2500.00,,3500.00\n"
                  "2024-03-02,Grocer,,30.25,3469.75\n2024-03-04,Bakery,,4.10,3465.65\n",
                  employerGrocerBakery},
             Case{"a column of two sign marks no word names",
                  "Qa;Qb;Qc;Qd;Qe\n01.03.2024;Employer;2.500,00;\xce\xa0;3.500,00\n"
                  "02.03.2024;Grocer;30,25;\xce\xa7;3.469,75\n04.03.2024;Bakery;4,10;\xce\xa7;3.465,65\n",
                  employerGrocerBakery},
             Case{"the same marks the other way round",
                  "Qa;Qb;Qc;Qd;Qe\n01.03.2024;Employer;2.500,00;\xce\xa7;3.500,00\n"
                  "02.03.2024;Grocer;30,25;\xce\xa0;3.469,75\n04.03.2024;Bakery;4,10;\xce\xa0;3.465,65\n",
                  employerGrocerBakery},
             Case{"a header among account facts with a date and a figure",
                  "Statement\nAccount;DE12 3456;As of;29.02.2024;1.000,00\nQa;Qb;Qc;Qd\n"
                  "01.03.2024;Employer;2.500,00;3.500,00\n02.03.2024;Grocer;-30,25;3.469,75\n"
                  "04.03.2024;Bakery;-4,10;3.465,65\n",
                  employerGrocerBakery},
             Case{"a rule of marks under the header",
                  "Qa,Qb,Qc,Qd,Qe\n********,********,********,********,********\n2024-03-01,Employer,2500.00,,3500.00\n"
                  "2024-03-02,Grocer,,30.25,3469.75\n2024-03-04,Bakery,,4.10,3465.65\n",
                  employerGrocerBakery},
             Case{"unsigned amounts beside a column of plus and minus signs",
                  "Qa,Qb,Qc,Qd\n2024-03-01,Employer,2500.00,+\n2024-03-02,Grocer,30.25,-\n"
                  "2024-03-04,Bakery,4.10,-\n",
                  employerGrocerBakery},
             Case{"receipt numbers beside decimal-comma amounts, no header",
                  "02.01.2024;48213;B\xc3\xa4" "ckerei Meyer;45,90\n03.01.2024;48214;Apotheke;12,35\n"
                  "05.01.2024;48215;Tankstelle;61,00\n",
                  {{LocalDate(2024, 1, 2), money("45.90"), QStringLiteral("B\u00e4ckerei Meyer")},
                   {LocalDate(2024, 1, 3), money("12.35"), QStringLiteral("Apotheke")},
                   {LocalDate(2024, 1, 5), money("61.00"), QStringLiteral("Tankstelle")}}},
         }) {
        SCOPED_TRACE(c.name);
        const ParsedStatement s = readAsBankFile(c.file);
        EXPECT_EQ(linesOf(s), c.lines);
        EXPECT_EQ(s.warnings, std::vector<QString>());
    }
}

// Without a running balance, the balance the file opens and closes with, or the totals of money out
// and in a summary after the lines gives, settle which column is money out and which mark is: the
// reading kept is the one whose amounts come to those figures to the cent. Figures no reading comes
// to leave the words' and the cells' reading (money out first) as it is.
TEST(CSVLayoutGuess, TheStatedBalancesAndTotalsSettleTheReading) {
    using Lines = std::vector<std::tuple<LocalDate, MoneyAmount, QString>>;
    const Lines employerGrocerBakery = payAndTwoPurchases();
    const QString balanceLines = QStringLiteral("Skipped 2 rows giving the opening or closing balance.");
    struct Case {
        const char* name;
        QByteArray file;
        Lines lines;
        std::vector<QString> warnings;
    };
    for (const Case& c : {
             // 1000.00 + 2500.00 - 30.25 - 4.10 = 3465.65
             Case{"money in before money out, between balance lines",
                  "Col A;Col B;Col C;Col D\n29.02.2024;Opening balance;1.000,00;\n01.03.2024;Employer;2.500,00;\n"
                  "02.03.2024;Grocer;;30,25\n04.03.2024;Bakery;;4,10\n04.03.2024;Closing balance;3.465,65;\n",
                  employerGrocerBakery, {balanceLines}},
             Case{"money out before money in, headed the other way round",
                  "Date;Payee;Credit;Debit\n29.02.2024;Anfangssaldo;;1.000,00\n01.03.2024;Employer;;2.500,00\n"
                  "02.03.2024;Grocer;30,25;\n04.03.2024;Bakery;4,10;\n04.03.2024;Endsaldo;;3.465,65\n",
                  employerGrocerBakery, {balanceLines}},
             Case{"balances among the account facts above the header",
                  "Account,DE12 3456\nOpening balance,1000.00\nClosing balance,3465.65\n\n"
                  "Col A,Col B,Col C,Col D\n2024-03-01,Employer,2500.00,\n2024-03-02,Grocer,,30.25\n"
                  "2024-03-04,Bakery,,4.10\n",
                  employerGrocerBakery, {}},
             Case{"a column of two sign marks no word names",
                  "Col A;Col B;Col C;Col D\n29.02.2024;Saldo anterior;1.000,00;\n"
                  "01.03.2024;Employer;2.500,00;\xce\xa0\n02.03.2024;Grocer;30,25;\xce\xa7\n"
                  "04.03.2024;Bakery;4,10;\xce\xa7\n04.03.2024;Saldo final;3.465,65;\n",
                  employerGrocerBakery, {balanceLines}},
             // The same word at both ends: the first is the opening balance, the last the closing one.
             Case{"money in before money out, between two rows of one balance word",
                  "Col A;Col B;Col C;Col D\n29.02.2024;Saldo;1.000,00;\n01.03.2024;Employer;2.500,00;\n"
                  "02.03.2024;Grocer;;30,25\n04.03.2024;Bakery;;4,10\n04.03.2024;Saldo;3.465,65;\n",
                  employerGrocerBakery, {balanceLines}},
             // Out 30.25 + 4.10 = 34.35, in 2500.00.
             Case{"money in before money out, totalled after the lines",
                  "Col A,Col B,Col C,Col D\n2024-03-01,Employer,2500.00,\n2024-03-02,Grocer,,30.25\n"
                  "2024-03-04,Bakery,,4.10\nTotal debits,34.35\nTotal credits,2500.00\n",
                  employerGrocerBakery, {}},
             // Money out totalled as the bank writes it, with a minus: still 34.35 out.
             Case{"money in before money out, the total of money out written with a minus",
                  "Col A,Col B,Col C,Col D\n2024-03-01,Employer,2500.00,\n2024-03-02,Grocer,,30.25\n"
                  "2024-03-04,Bakery,,4.10\nTotal debits,-34.35\nTotal credits,2500.00\n",
                  employerGrocerBakery, {}},
             Case{"money in before money out, a summary's words over its figures after the lines",
                  "Col A,Col B,Col C,Col D\n2024-03-01,Employer,2500.00,\n2024-03-02,Grocer,,30.25\n"
                  "2024-03-04,Bakery,,4.10\nSummary,Debits,Credits\n,34.35,2500.00\n",
                  employerGrocerBakery, {}},
             // 1000.00 + 2465.65 is 3465.65, not 3456.65: neither reading, so money out first.
             Case{"balances no reading comes to",
                  "Col A;Col B;Col C;Col D\n29.02.2024;Opening balance;1.000,00;\n01.03.2024;Employer;2.500,00;\n"
                  "02.03.2024;Grocer;;30,25\n04.03.2024;Bakery;;4,10\n04.03.2024;Closing balance;3.456,65;\n",
                  {{LocalDate(2024, 3, 1), money("-2500.00"), QStringLiteral("Employer")},
                   {LocalDate(2024, 3, 2), money("30.25"), QStringLiteral("Grocer")},
                   {LocalDate(2024, 3, 4), money("4.10"), QStringLiteral("Bakery")}},
                  {balanceLines}},
         }) {
        SCOPED_TRACE(c.name);
        const ParsedStatement s = readAsBankFile(c.file);
        EXPECT_EQ(linesOf(s), c.lines);
        EXPECT_EQ(s.warnings, c.warnings);
    }
}

// Of a day the card was used (or the order given) and the day the bank booked it, the line's date is
// the booking date, whichever column stands first; a value date beside a booking date is none either.
TEST(CSVLayoutGuess, TheBookingDateIsTheLinesDateWhicheverStandsFirst) {
    const std::vector<LocalDate> booked = {LocalDate(2024, 3, 4), LocalDate(2024, 3, 5)};
    for (const QByteArray& file : {
             QByteArray("Transaktionsdag;Bokf\xc3\xb6ringsdag;Text;Belopp\n2024-03-01;2024-03-04;ICA;-50,00\n"
                        "2024-03-02;2024-03-05;Hyra;-300,00\n"),
             QByteArray("Bokf\xc3\xb6ringsdag;Transaktionsdag;Text;Belopp\n2024-03-04;2024-03-01;ICA;-50,00\n"
                        "2024-03-05;2024-03-02;Hyra;-300,00\n"),
             QByteArray("Valuta;Buchungstag;Buchungstext;Betrag\n01.03.2024;04.03.2024;REWE;-50,00\n"
                        "02.03.2024;05.03.2024;Miete;-300,00\n"),
             QByteArray("Trans. Date,Post Date,Description,Amount\n03/01/2024,03/04/2024,ICA,-50.00\n"
                        "03/02/2024,03/05/2024,Rent,-300.00\n"),
         }) {
        SCOPED_TRACE(file.toStdString());
        std::vector<LocalDate> dates;
        for (const ImportedTransaction& t : readAsBankFile(file).transactions)
            dates.push_back(t.date);
        EXPECT_EQ(dates, booked);
    }
}

// Where the header stands when its words decide nothing ("Qa", "Qb"…): a header of two rows (the parts
// of a heading written over two columns, the units, "Dr" and "Cr", the columns numbered) is one header,
// its second row no line and no warning, also when a page break writes both again; an opening balance
// and its date above the header is an account fact, not the first line. The header written again
// after the first line of a download joined to another stays a header written again.
TEST(CSVLayoutGuess, AHeaderOfTwoRowsAndTheHeaderBelowADatedBalance) {
    const std::vector<ImportedTransaction> lines = {line(LocalDate(2024, 3, 1), "2500.00", "Employer"),
                                                    line(LocalDate(2024, 3, 2), "-30.25", "Grocer"),
                                                    line(LocalDate(2024, 3, 4), "-4.10", "Bakery")};
    const QByteArray outAndIn = "01.03.2024;Employer;;2.500,00;3.500,00\n02.03.2024;Grocer;30,25;;3.469,75\n"
                                "04.03.2024;Bakery;4,10;;3.465,65\n";
    struct Case {
        const char* name;
        QByteArray file;
        std::int64_t skipRows;
        std::vector<QString> warnings = {};
    };
    for (const Case& c : {
             Case{"the parts of a heading written over two columns", "Qa;Qb;Qc;;Qe\n;;Qf;Qg;\n" + outAndIn, 0},
             Case{"the same below account facts", "Qx\nQy;Qz\nQa;Qb;Qc;;Qe\n;;Qf;Qg;\n" + outAndIn, 2},
             Case{"the units under the header",
                  "Qa;Qb;Qc;Qd\n;;EUR;EUR\n01.03.2024;Employer;2.500,00;3.500,00\n02.03.2024;Grocer;-30,25;3.469,75\n"
                  "04.03.2024;Bakery;-4,10;3.465,65\n",
                  0},
             Case{"Dr and Cr under Amount",
                  "Date,Narration,Amount,,Balance\n,,Dr,Cr,\n2024-03-01,Employer,,2500.00,3500.00\n"
                  "2024-03-02,Grocer,30.25,,3469.75\n2024-03-04,Bakery,4.10,,3465.65\n",
                  0},
             Case{"the columns numbered", "Qa;Qb;Qc;Qd;Qe\n1;2;3;4;5\n" + outAndIn, 0},
             Case{"a page's foot and both rows written again",
                  "Qa;Qb;Qc;;Qe\n;;Qf;Qg;\n01.03.2024;Employer;;2.500,00;3.500,00\n02.03.2024;Grocer;30,25;;3.469,75\n"
                  "Qh 1/2;;;;\nQa;Qb;Qc;;Qe\n;;Qf;Qg;\n04.03.2024;Bakery;4,10;;3.465,65\n",
                  0,
                  {QStringLiteral("Skipped 1 row repeating the header.")}},
             // No balance beside the lines: the rows alone place the header.
             Case{"an opening balance and its date above the header",
                  "Qx\nQy;29.02.2024;1.000,00\nQa;Qb;Qc;Qd;Qe\n1;01.03.2024;;2.500,00;Employer\n"
                  "2;02.03.2024;30,25;;Grocer\n3;04.03.2024;4,10;;Bakery\n",
                  2},
             Case{"the header written again after a first download's one line",
                  "Qa;Qb;Qc\n01.03.2024;Employer;2.500,00\nQa;Qb;Qc\n02.03.2024;Grocer;-30,25\n"
                  "04.03.2024;Bakery;-4,10\n",
                  0,
                  {QStringLiteral("Skipped 1 row repeating the header.")}},
         }) {
        SCOPED_TRACE(c.name);
        CSVImportTemplate t;
        const ParsedStatement s = readAsBankFile(c.file, &t);
        EXPECT_EQ(t.skipRows, c.skipRows);
        EXPECT_TRUE(t.hasHeaderRow);
        EXPECT_EQ(s.transactions, lines);
        EXPECT_EQ(s.warnings, c.warnings);
    }
}
