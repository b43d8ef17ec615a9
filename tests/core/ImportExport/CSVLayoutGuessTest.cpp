/*
 * Reads four made-up bank exports with no mapping given, and checks both the mapping that gets
 * guessed and the lines it reads to. The bytes are decoded, a delimiter is detected, the grid cut
 * with it is turned into a template, and that template then parses the same bytes. A column
 * guessed wrongly therefore shows up as a wrong payee, sign or memo in the compared lines. The
 * files themselves come from the fixtures header.
 */
#include "ImportExport/CSVParser.h"

#include "CSVLayoutFixtures.h"
#include "ImportExport/StatementText.h"
#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {

// A bank's file read as the import sheet reads it: its delimiter detected, the mapping guessed.
ParsedStatement readGuessed(const QByteArray& bytes, CSVImportTemplate* guessed = nullptr) {
    // This text serves only the guessing. parse at the end is handed the raw bytes again, so the
    // guessed column positions fit only if both readings come to the same text.
    const QString text = StatementText::decode(bytes);
    const QChar delimiter = CSVParser::detectDelimiter(text);
    // The delimiter is used twice: to cut the grid here, and as text inside the template, which is
    // the one place parse can learn it from.
    const CSVImportTemplate t = CSVParser::suggestTemplate(CSVParser::parseGrid(text, delimiter), QStringLiteral("Bank"),
                                                           QString(delimiter), QStringLiteral("ID"), QDateTime());
    if (guessed)
        *guessed = t;
    return CSVParser::parse(bytes, t);
}

} // namespace

// Layouts read from what their cells hold: the currency after each amount, Dr and Cr after the
// figures below five lines of account facts, money in before money out beside a time of day, and
// the account holder standing in one of two name columns.
TEST(CSVLayoutGuess, StatementsOfFourCountriesReadLineByLine) {
    // skipRows counts the rows ahead of the header: 5 for the South African file with its lines of
    // account facts, 0 where the header comes first.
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
         }) {
        SCOPED_TRACE(c.name);
        CSVImportTemplate t;
        const ParsedStatement s = readGuessed(c.file, &t);
        // Checking the guess ahead of the lines tells a header found in the wrong place from a
        // column misread.
        EXPECT_EQ(t.skipRows, c.skipRows);
        EXPECT_TRUE(t.hasHeaderRow);
        EXPECT_EQ(s.transactions, c.lines);
        // A row wrongly taken for a booking, having no usable date or amount, would leave a
        // warning here.
        EXPECT_EQ(s.warnings, std::vector<QString>());
    }
}
