/*
 * Checks the exact CSV text made from a register, then feeds that text back through CSVParser. The
 * account and the six-entry register come from the shared fixture, so a change there shifts the
 * expected strings here as well as the read-back values. Single entries built on the spot cover
 * formula guards and line breaks.
 */
#include "ImportExport/Exports/CSVExporter.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExportTestSupport.h"
#include "RegisterFixture.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

TEST(CSVExporter, WritesEveryEntryOldestFirstWithQuoting) {
    // The void row is listed but leaves the balance at 1107.50. Amounts get at least two decimals
    // and keep more when needed, as in -0.0125. The number " A12 " keeps its spaces, and quotes
    // inside a quoted cell are doubled.
    const QString expected = QStringLiteral(
        "Date,Number,Payee,Category,Classification,Memo,Status,Amount,Running Balance\n"
        "2024-03-01,,Transfer to Savings,Transfer,,,Cleared,-100.00,1150.00\n"
        "2024-03-02,,\"Corner, Market\",Split,,\"Said \"\"hi\"\"\nthen left\",Unreconciled,-42.50,1107.50\n"
        "2024-03-03,,Streaming,Uncategorized,,,Void,-9.99,1107.50\n"
        "2024-03-04, A12 ,Fee,Uncategorized,,bank fee,Unreconciled,-0.0125,1107.4875\n"
        "2024-03-05,,ACME & Sons,Income : Salary,,,Cleared,1500.00,2607.4875\n"
        "2024-03-05,1042,O'Neil <Rentals>,Housing : Rent,Home,,Reconciled,-250.00,2357.4875\n");
    EXPECT_EQ(CSVExporter::exportRegister(checkingAccount(), sampleRegister()), expected);
    EXPECT_EQ(CSVExporter::exportRegister(checkingAccount(), {}),
              QStringLiteral("Date,Number,Payee,Category,Classification,Memo,Status,Amount,Running Balance\n"));
}

// Payees, categories, memos and numbers are text and are guarded against being run as formulas;
// amounts and balances are numbers and are written as they are.
TEST(CSVExporter, TextCellsThatLookLikeFormulasAreGuardedAndAmountsAreNot) {
    // The guard is a leading apostrophe. The same "-5" becomes '-5 as a category but -5.00 as an
    // amount, so the guard depends on the column and not on the text.
    RegisterEntry e = registerEntry("T", LocalDate(2024, 1, 1), "-5", "=1+1", TransactionStatus::cleared, "-5", "-5");
    e.transaction.memo = QStringLiteral("@SUM(A1:A9)");
    e.transaction.number = QStringLiteral("+1");
    e.classificationLabel = QStringLiteral("\tHome");
    EXPECT_EQ(CSVExporter::exportRegister(checkingAccount(), {e}),
              QStringLiteral("Date,Number,Payee,Category,Classification,Memo,Status,Amount,Running Balance\n"
                             "2024-01-01,'+1,'=1+1,'-5,'\tHome,'@SUM(A1:A9),Cleared,-5.00,-5.00\n"));
}

TEST(CSVExporter, EveryLineBreakIsQuoted) {
    for (const char16_t breakCharacter : {u'\n', u'\r', u'\v', u'\f', u'\x85', u'\x2028', u'\x2029'}) {
        SCOPED_TRACE(int(breakCharacter));
        RegisterEntry e = registerEntry("T", LocalDate(2024, 1, 1), "-1", "a", TransactionStatus::cleared, "c", "0");
        e.transaction.payeeName = QStringLiteral("one") + QChar(breakCharacter) + QStringLiteral("two");
        const QString csv = CSVExporter::exportRegister(checkingAccount(), {e});
        EXPECT_TRUE(csv.contains(QStringLiteral("\"one") + QChar(breakCharacter) + QStringLiteral("two\"")));
    }
}

TEST(CSVExporter, ReadsBackThroughTheCSVParser) {
    CSVImportTemplate t;
    t.hasHeaderRow = true;
    t.delimiter = QStringLiteral(",");
    t.dateFormat = QStringLiteral("auto");
    // Column indexes count from zero; Classification (4), Status (6) and Running Balance (8) stay
    // unmapped.
    t.dateColumn = 0;
    t.numberColumn = 1;
    t.payeeColumn = 2;
    t.categoryColumn = 3;
    t.memoColumn = 5;
    t.amountColumn = 7;
    const ParsedStatement s =
        CSVParser::parse(CSVExporter::exportRegister(checkingAccount(), sampleRegister()).toUtf8(), t);
    EXPECT_TRUE(s.warnings.empty());
    // Stops the test before the indexing below. The count includes the void entry, which sits at
    // index 2.
    ASSERT_EQ(s.transactions.size(), 6u);
    ImportedTransaction market = line(LocalDate(2024, 3, 2), "-42.50", "Corner, Market", "Said \"hi\"\nthen left");
    market.categoryName = QStringLiteral("Split");
    EXPECT_EQ(s.transactions[1], market);
    // The parser drops the spaces that the exporter kept around A12.
    ImportedTransaction fee = line(LocalDate(2024, 3, 4), "-0.0125", "Fee", "bank fee", "A12");
    fee.categoryName = QStringLiteral("Uncategorized");
    EXPECT_EQ(s.transactions[3], fee);
    EXPECT_EQ(s.transactions[5].payee, QStringLiteral("O'Neil <Rentals>"));
}
