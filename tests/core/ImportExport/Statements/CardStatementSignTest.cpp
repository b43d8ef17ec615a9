/*
 * Checks how a card statement's sign convention is recognised and which CSV column counts as its
 * running balance. The first test builds transactions and balances straight from small tables and
 * asks isInIssuerSign for a yes or no. The second starts from CSV text, parses it both as raw
 * cells and as transactions, and compares what runningBalances picks out. Both results are about
 * the same evidence: the first test passes in a list of balances of the type the second gets back.
 */
#include "ImportExport/Statements/CardStatementSign.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {

// One statement line as literals. A null category, balance or memo means the line has none. The
// optional fields are positional, so a line with only a memo must write nullptr for the category
// and the balance before it.
struct Line {
    const char* amount;
    const char* payee;
    const char* category = nullptr;
    const char* balance = nullptr;
    const char* memo = nullptr;
};

// Keeps the order of the table and dates the lines from 1 March onwards, one day each, so a table
// can hold 31 lines at most. The dates rise even in the case listed newest line first; there only
// the balances show the direction.
std::vector<ImportedTransaction> linesOf(const std::vector<Line>& lines) {
    std::vector<ImportedTransaction> out;
    int day = 1;
    for (const Line& l : lines) {
        ImportedTransaction t = line(LocalDate(2024, 3, day++), l.amount, l.payee);
        t.categoryName = text(l.category);
        t.memo = text(l.memo);
        out.push_back(t);
    }
    return out;
}

// Lines without a balance are skipped, not filled with a placeholder. The result therefore matches
// the lines one to one only if each line gives a balance or none does, and the cases below keep to
// that.
std::vector<MoneyAmount> balancesOf(const std::vector<Line>& lines) {
    std::vector<MoneyAmount> out;
    for (const Line& l : lines)
        if (l.balance)
            out.push_back(money(l.balance));
    return out;
}

} // namespace

// A card file in the issuer's sign writes charges positive and payments, credits and returns
// negative; the register of the card reads them the other way round.
TEST(CardStatementSign, TheIssuersSignByTheWordsOrByTheRunningBalance) {
    struct Case {
        const char* name;
        AccountType target;
        std::vector<Line> lines;
        // True where the file is expected to be in the issuer's sign, so that its amounts read the
        // other way round in the register.
        bool inverted;
    };
    // Shared by the first three cases, which differ only in the account type; a different answer
    // can then come from nothing but the target.
    const std::vector<Line> issuer = {{"54.20", "WHOLE FOODS MARKET #10234"},
                                      {"38.00", "SHELL OIL 57442"},
                                      {"-500.00", "AUTOPAY PAYMENT - THANK YOU"},
                                      {"-23.99", "AMAZON MARKETPLACE RETURN"},
                                      {"12.99", "NETFLIX.COM"}};
    // The balance cases can be followed by hand. Rising by the charges: 154.20 + 38.00 = 192.20,
    // then 192.20 - 100.00 = 92.20. Newest first, the same sums run from the bottom up. Falling by
    // the positive lines: 1000.00 + 20.00 = 1020.00, then 1020.00 - 38.00 = 982.00, so each amount
    // is subtracted, although the negative RETURN beside positive charges would suggest the
    // issuer's sign. In the last case -500.00 leaves 5000.00 unmoved and 38.00 goes with a drop of
    // 100.00, so the column fits neither way.
    for (const Case& c : std::vector<Case>{
             {"issuer's sign, the negative lines a payment and a return", AccountType::creditCard, issuer, true},
             {"a line that is no card's: the file is untouched", AccountType::checking, issuer, false},
             {"a line of credit is no card either", AccountType::lineOfCredit, issuer, false},
             {"already the bank's sign: the charges negative, the payment positive",
              AccountType::creditCard,
              {{"-54.20", "WHOLE FOODS MARKET #10234"},
               {"-38.00", "SHELL OIL 57442"},
               {"500.00", "AUTOPAY PAYMENT - THANK YOU"},
               {"23.99", "AMAZON MARKETPLACE RETURN"}},
              false},
             {"a negative charge among the payments",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET"}, {"-38.00", "SHELL OIL 57442"}, {"-500.00", "ONLINE PAYMENT"}},
              false},
             {"a positive payment among the charges",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET"}, {"500.00", "PAYMENT RECEIVED"}, {"-20.00", "REFUND"}},
              false},
             {"nothing but money in is for the user to judge",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET"}, {"38.00", "SHELL OIL"}},
              false},
             {"nothing but payments and credits",
              AccountType::creditCard,
              {{"-500.00", "PAYMENT THANK YOU"}, {"-20.00", "STATEMENT CREDIT"}},
              false},
             {"only whole words count",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET"}, {"-9.99", "CREDITKARMA PREMIUM"}},
              false},
             {"the category names a payment or credit",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET", "Supermarkets"},
               {"-500.00", "DIRECTPAY FULL BALANCE", "Payments and Credits"},
               {"-23.99", "AMAZON.COM", "Payments and Credits"}},
              true},
             {"the memo names the payment",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET"},
               {"-500.00", "ACH 0042178", nullptr, nullptr, "PAYMENT - THANK YOU"},
               {"12.99", "NETFLIX.COM"}},
              true},
             {"other languages' words for a credit",
              AccountType::creditCard,
              {{"54.20", "REWE Markt"}, {"-19.90", "Gutschrift Zalando"}, {"-40.00", "Remboursement FNAC"}},
              true},
             {"a balance rising by the charges settles it, whatever the words",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET", nullptr, "154.20"},
               {"38.00", "SHELL OIL", nullptr, "192.20"},
               {"-100.00", "ONLINE TRANSFER FROM CHK", nullptr, "92.20"}},
              true},
             {"the same, newest line first",
              AccountType::creditCard,
              {{"-100.00", "ONLINE TRANSFER FROM CHK", nullptr, "92.20"},
               {"38.00", "SHELL OIL", nullptr, "192.20"},
               {"54.20", "WHOLE FOODS MARKET", nullptr, "154.20"}},
              true},
             {"a balance owed written below zero moves with the bank's sign",
              AccountType::creditCard,
              {{"-54.20", "WHOLE FOODS MARKET", nullptr, "-154.20"},
               {"-38.00", "SHELL OIL", nullptr, "-192.20"},
               {"100.00", "PAYMENT THANK YOU", nullptr, "-92.20"}},
              false},
             {"a balance falling by the positive lines says the bank's sign, whatever the words",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET", nullptr, "1000.00"},
               {"-20.00", "MERCHANDISE RETURN", nullptr, "1020.00"},
               {"38.00", "SHELL OIL", nullptr, "982.00"}},
              false},
             {"a column that does not move by the amounts settles nothing: the words decide",
              AccountType::creditCard,
              {{"54.20", "WHOLE FOODS MARKET", nullptr, "5000.00"},
               {"-500.00", "AUTOPAY PAYMENT", nullptr, "5000.00"},
               {"38.00", "SHELL OIL", nullptr, "4900.00"}},
              true},
         }) {
        SCOPED_TRACE(c.name);
        // The two lists are built separately from one table, and the balances are passed beside
        // the transactions.
        EXPECT_EQ(CardStatementSign::isInIssuerSign(c.target, linesOf(c.lines), balancesOf(c.lines)), c.inverted);
    }
}

// The running balance is the column the amounts add up to, whatever its header says; a column of
// credit still available moves the other way and is none.
TEST(CardStatementSign, TheRunningBalanceIsTheColumnTheAmountsMove) {
    // Names the date, payee and amount columns but no balance column, and leaves out column 2, the
    // reference numbers. The balance has to be found from the figures.
    CSVImportTemplate t;
    t.hasHeaderRow = true;
    t.delimiter = QStringLiteral(",");
    t.dateColumn = 0;
    t.dateFormat = QStringLiteral("yyyy-MM-dd");
    t.payeeColumn = 1;
    t.amountColumn = 3;
    struct Case {
        const char* name;
        QByteArray file;
        // Expected in file order; empty where no column qualifies.
        std::vector<MoneyAmount> balances;
    };
    // In the first file 154.20 + 38.00 = 192.20 and 192.20 - 100.00 = 92.20, while the references
    // go up by 1 whatever the amount. In the second, a charge of 38.00 takes 845.80 down to 807.80
    // and the payment lifts it to 907.80, against the sign of the amounts.
    for (const Case& c : {
             Case{"a balance beside a reference number",
                  "Date,Description,Reference,Amount,Owed\n2024-03-01,GROCER,88123,54.20,154.20\n"
                  "2024-03-02,FUEL,88124,38.00,192.20\n2024-03-05,PAYMENT,88125,-100.00,92.20\n",
                  {money("154.20"), money("192.20"), money("92.20")}},
             Case{"available credit is no balance",
                  "Date,Description,Reference,Amount,Available Credit\n2024-03-01,GROCER,88123,54.20,845.80\n"
                  "2024-03-02,FUEL,88124,38.00,807.80\n2024-03-05,PAYMENT,88125,-100.00,907.80\n",
                  {}},
             Case{"no balance",
                  "Date,Description,Reference,Amount\n2024-03-01,GROCER,88123,54.20\n"
                  "2024-03-02,FUEL,88124,38.00\n",
                  {}},
         }) {
        SCOPED_TRACE(c.name);
        // The comma here must stay the same as the template's delimiter, or the grid and the
        // parsed transactions would split the file differently. The grid is made without the
        // template, from the whole text, header included.
        const std::vector<QStringList> grid = CSVParser::parseGrid(QString::fromUtf8(c.file), u',');
        const ParsedStatement read = CSVParser::parse(c.file, t);
        EXPECT_EQ(CardStatementSign::runningBalances(c.file, t, grid, read.transactions), c.balances);
    }
}
