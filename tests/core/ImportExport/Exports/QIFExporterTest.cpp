/*
 * Checks the QIF text made from a register, the section header for each listed account type, and
 * the reading of that text by QIFParser. QIF is line based: the first character of a line names
 * the field and ^ ends a record, so a stray line break in a value would change the meaning of what
 * follows. The sample register is used both for the exact text and for the read-back, and the two
 * expectations must be kept in step.
 */
#include "ImportExport/Exports/QIFExporter.h"

#include "ImportExport/Statements/QIFParser.h"
#include "ImportExportTestSupport.h"
#include "RegisterFixture.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

TEST(QIFExporter, WritesTheRegisterWithoutVoidEntries) {
    // Cleared gives C*, reconciled gives CX, and unreconciled writes no C line. A transfer names
    // the other account in brackets, and the uncategorized fee has no L line. The split amounts
    // add up to the total: -30.00 - 10.00 - 2.50 = -42.50. The last part has no category but keeps
    // an empty S line, since S starts each part.
    const QString expected = QStringLiteral("!Type:Bank\n"
                                            "D03/01/2024\nT-100.00\nPTransfer to Savings\nC*\nL[Savings]\n^\n"
                                            "D03/02/2024\nT-42.50\nPCorner, Market\nMSaid \"hi\" then left\n"
                                            "SFood:Groceries\n$-30.00\nSHousehold\nESoap\n$-10.00\nS\n$-2.50\n^\n"
                                            "D03/04/2024\nT-0.0125\nNA12\nPFee\nMbank fee\n^\n"
                                            "D03/05/2024\nT1500.00\nPACME & Sons\nC*\nLIncome:Salary\n^\n"
                                            "D03/05/2024\nT-250.00\nN1042\nPO'Neil <Rentals>\nCX\nLHousing:Rent\n^\n");
    EXPECT_EQ(QIFExporter::exportRegister(checkingAccount(), sampleRegister(), categoryLabels()), expected);
}

TEST(QIFExporter, SectionFollowsTheAccountType) {
    struct Case {
        AccountType type;
        const char* header;
    };
    for (const Case& c : {Case{AccountType::checking, "!Type:Bank\n"}, Case{AccountType::savings, "!Type:Bank\n"},
                          Case{AccountType::investment, "!Type:Bank\n"}, Case{AccountType::retirement, "!Type:Bank\n"},
                          Case{AccountType::education, "!Type:Bank\n"}, Case{AccountType::cash, "!Type:Cash\n"},
                          Case{AccountType::creditCard, "!Type:CCard\n"},
                          Case{AccountType::lineOfCredit, "!Type:CCard\n"}, Case{AccountType::asset, "!Type:Oth A\n"},
                          Case{AccountType::liability, "!Type:Oth L\n"}, Case{AccountType::loan, "!Type:Oth L\n"}}) {
        SCOPED_TRACE(c.header);
        Account account = checkingAccount();
        account.type = c.type;
        // An empty register gives the header alone, without a closing ^.
        EXPECT_EQ(QIFExporter::exportRegister(account, {}, {}), QString::fromLatin1(c.header));
    }
}

TEST(QIFExporter, NoTextCanBreakOutOfItsField) {
    // Each run of line breaks becomes one space, so the ^ and the date stay inside the payee line,
    // where they are plain text. In the category the spaces around the colon go too, leaving
    // Food:Snacks.
    RegisterEntry e = registerEntry("T", LocalDate(2024, 1, 1), "-1", "Shop\r\n^\r\nD01/01/1999",
                                    TransactionStatus::cleared, "Food\n: Snacks", "0");
    e.transaction.memo = QStringLiteral("a\nT-1000000\u2028b");
    e.transaction.number = QStringLiteral("7\r8");
    EXPECT_EQ(QIFExporter::exportRegister(checkingAccount(), {e}, {}),
              QStringLiteral("!Type:Bank\nD01/01/2024\nT-1.00\nN7 8\nPShop ^ D01/01/1999\nMa T-1000000 b\nC*\n"
                             "LFood:Snacks\n^\n"));
}

TEST(QIFExporter, ReadsBackThroughTheQIFParser) {
    const ParsedStatement s =
        QIFParser::parse(QIFExporter::exportRegister(checkingAccount(), sampleRegister(), categoryLabels()).toUtf8());
    EXPECT_TRUE(s.warnings.empty());

    // Built with make() because line() has no parameter for the transfer account. The brackets are
    // gone from Savings, and no category is set.
    ImportedTransaction transfer = ImportedTransaction::make(
        LocalDate(2024, 3, 1), std::nullopt, QStringLiteral("Transfer to Savings"), std::nullopt, money("-100"),
        std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Savings"), true, {});
    ImportedTransaction market = line(LocalDate(2024, 3, 2), "-42.50", "Corner, Market", "Said \"hi\" then left");
    // No C line was written for this entry, so it must not come back as cleared, which is what
    // line() sets.
    market.isCleared = false;
    // The parser puts the spaces around the colon back, and the empty S line returns as a missing
    // category.
    market.splits = {ImportedSplit{QStringLiteral("Food : Groceries"), std::nullopt, money("-30")},
                     ImportedSplit{QStringLiteral("Household"), QStringLiteral("Soap"), money("-10")},
                     ImportedSplit{std::nullopt, std::nullopt, money("-2.50")}};
    ImportedTransaction fee = line(LocalDate(2024, 3, 4), "-0.0125", "Fee", "bank fee", "A12");
    fee.isCleared = false;
    ImportedTransaction payroll = line(LocalDate(2024, 3, 5), "1500", "ACME & Sons");
    payroll.categoryName = QStringLiteral("Income : Salary");
    // Stays cleared as line() made it, so the CX of a reconciled entry reads back as cleared too.
    ImportedTransaction rent = line(LocalDate(2024, 3, 5), "-250", "O'Neil <Rentals>", nullptr, "1042");
    rent.categoryName = QStringLiteral("Housing : Rent");
    EXPECT_EQ(s.transactions, (std::vector{transfer, market, fee, payroll, rent}));
}
