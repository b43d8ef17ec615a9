#include "ImportExport/Statements/Csv/CSVMoneyCell.h"

#include "CSVReaderTestSupport.h"
#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

// Money cells as banks write them, in a file with a decimal point and in one with a decimal comma,
// and the near-misses that are no money in either.
TEST(CSVMoneyCell, EveryFormOfAMoneyCellAndTheNearMisses) {
    struct Case {
        const char* text;
        const char* withPoint; // nullptr: no money
        const char* withComma;
    };
    for (const Case& c : {
             Case{"-18.500,00 TL", nullptr, "-18500.00"},
             Case{"1 145,00 z\u0142", nullptr, "1145.00"},
             Case{"K\u010d 350", "350", "350"},
             Case{"R 1 234.56", "1234.56", nullptr},
             Case{"\u20b91,25,000.00", "125000.00", nullptr},
             Case{"12.00 EUR", "12.00", nullptr},
             Case{"EUR -12,50", nullptr, "-12.50"},
             Case{"kr 450", "450", "450"},
             Case{"-\u20ac4.50", "-4.50", nullptr},
             Case{"\u20ac-4,50", nullptr, "-4.50"},
             Case{"$1,234.56", "1234.56", nullptr},
             Case{"35.50\u5143", "35.50", nullptr},
             // The side after the figure: out (an overdrawn balance too) or in.
             Case{"412.87 Dr", "-412.87", nullptr},
             Case{"645.57 DR", "-645.57", nullptr},
             Case{"24 850.00 Cr", "24850.00", nullptr},
             Case{"8 412.30 CR", "8412.30", nullptr},
             Case{"100.00 D", "-100.00", nullptr},
             Case{"100,00 C", nullptr, "100.00"},
             Case{"-12.00 Cr", "12.00", nullptr},
             Case{"100.00-", "-100.00", nullptr},
             Case{"1.234,56-", nullptr, "-1234.56"},
             Case{"(1,234.56)", "-1234.56", nullptr},
             Case{"(12,50)", nullptr, "-12.50"},
             // The minus sign and the en dash are minus signs too, before or after the figure.
             Case{"\u22124\u00a0250,00", nullptr, "-4250.00"},
             Case{"\u22124\u202f250,00", nullptr, "-4250.00"},
             Case{"\u20134 250,00", nullptr, "-4250.00"},
             Case{"\u2212 12.50", "-12.50", nullptr},
             Case{"\u2212\u20ac4,50", nullptr, "-4.50"},
             Case{"1 250,00\u2212", nullptr, "-1250.00"},
             Case{"kr \u2013450", "-450", "-450"},
             Case{"\u2212", nullptr, nullptr},
             Case{"1\u20135", nullptr, nullptr},
             // Grouping by space, no-break space, narrow no-break space, apostrophe, dot or comma.
             Case{"1\u00a0234,56", nullptr, "1234.56"},
             Case{"1\u202f234.56", "1234.56", nullptr},
             Case{"11'373.94", "11373.94", nullptr},
             Case{"11\u2019373,94", nullptr, "11373.94"},
             Case{"1.234.567,89", nullptr, "1234567.89"},
             Case{"1,234,567.89", "1234567.89", nullptr},
             Case{"1.234", "1.234", "1234"},
             Case{"3000000", "3000000", "3000000"},
             Case{"0.50", "0.50", nullptr},
             Case{"0", "0", "0"},
             // Near-misses: a date, a time of day, an IBAN, a reference, a card number, words.
             Case{"12.05.2024", nullptr, nullptr},
             Case{"2024-05-12", nullptr, nullptr},
             Case{"12/05/2024", nullptr, nullptr},
             Case{"12:05:36", nullptr, nullptr},
             Case{"DE89 3704 0044 0532 0130 00", nullptr, nullptr},
             Case{"DE89370400440532013000", nullptr, nullptr},
             Case{"2024-0041", nullptr, nullptr},
             Case{"0041", nullptr, nullptr},
             Case{"4417123456789113", nullptr, nullptr},
             Case{"4417 1234 5678 9113", nullptr, nullptr},
             Case{"+++090/9337/55493+++", nullptr, nullptr},
             Case{"12 34", nullptr, nullptr},
             Case{"1,2,3", nullptr, nullptr},
             Case{"--12", nullptr, nullptr},
             Case{"Tax 12", nullptr, nullptr},
             Case{"Dr", nullptr, nullptr},
             Case{"EUR", nullptr, nullptr},
             Case{"", nullptr, nullptr},
         }) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const auto expected = [](const char* value) { return value ? std::optional(money(value)) : std::nullopt; };
        EXPECT_EQ(CSVParser::readAmount(text, CSVParser::NumberStyle{false}), expected(c.withPoint));
        EXPECT_EQ(CSVParser::readAmount(text, CSVParser::NumberStyle{true}), expected(c.withComma));
        EXPECT_EQ(CSVParser::isMoneyCell(text), c.withPoint || c.withComma);
    }
}

// Amounts in a currency without decimals, grouped by full stops as đồng are written: whole amounts
// where every amount has three digits after each full stop and the file says so (an amount with two
// full stops, or a balance that follows them read whole and not read with a decimal point); the
// near-misses, where the decimals are meant or nothing tells, read with a decimal point.
TEST(CSVMoneyCell, WholeAmountsGroupedByFullStopsWhereTheFileSaysSo) {
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<const char*> amounts;
    };
    for (const Case& c : {
             Case{"an amount with two full stops",
                  "Qa;Qb;Qc\n2024-06-03;Luong;15.000.000\n2024-06-04;Cafe;-45.000\n2024-06-05;Phi;-1.264\n",
                  {"15000000", "-45000", "-1264"}},
             // 4.500.000 - 45.000 = 4.455.000; - 1.264 = 4.453.736; - 450.000 = 4.003.736
             Case{"a balance grouped by full stops beside them",
                  "Qa;Qb;Qc;Qd\n2024-06-03;Cafe;-45.000;4.455.000\n2024-06-04;Phi;-1.264;4.453.736\n"
                  "2024-06-05;Sieu thi;-450.000;4.003.736\n",
                  {"-45000", "-1264", "-450000"}},
             // 1250.000 - 45.000 = 1205.000; - 1.264 = 1203.736: three decimals, as dinars have.
             Case{"a balance with three decimals",
                  "Qa;Qb;Qc;Qd\n2024-06-03;Cafe;-45.000;1250.000\n2024-06-04;Phi;-1.264;1248.736\n"
                  "2024-06-05;Souq;-450.000;798.736\n",
                  {"-45.000", "-1.264", "-450.000"}},
             Case{"an amount with cents among them",
                  "Qa;Qb;Qc\n2024-06-03;Cafe;-45.000\n2024-06-04;Phi;-12.50\n", {"-45.00", "-12.50"}},
             Case{"nothing to tell", "Qa;Qb;Qc\n2024-06-03;Cafe;-45.000\n2024-06-04;Phi;-1.264\n", {"-45.000", "-1.264"}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<MoneyAmount> amounts;
        for (const ImportedTransaction& line : readAsBankFile(c.file).transactions)
            amounts.push_back(line.amount);
        std::vector<MoneyAmount> expected;
        for (const char* amount : c.amounts)
            expected.push_back(money(amount));
        EXPECT_EQ(amounts, expected);
    }
}
