/*
 * Checks how QIF text becomes a ParsedStatement, from single date strings up to files that hold
 * several accounts. The tests hand QIF text to the parser and compare what comes back with
 * transactions built by qif() or ImportedTransaction::make(), so an extra field shows up as well
 * as a wrong one. Date order and number form belong to a whole file, not to a record, which is why
 * some cases need several records to show one rule. Trouble is reported in two ways: as a warning
 * on a statement that is still returned, or as a thrown LedraError when there is no statement to
 * give back. Both are compared word for word, so new wording in the parser has to be carried over
 * here.
 */
#include "ImportExport/Statements/QIFParser.h"

#include "BankStatementFixtures.h"
#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {

// Builds the expected form of a plain record: date, amount and payee, uncleared unless asked for.
// Number, memo, category and splits are set on the returned copy by the tests that need them.
ImportedTransaction qif(LocalDate date, const char* amount, const char* payee, bool cleared = false) {
    ImportedTransaction t = line(date, amount, payee);
    t.isCleared = cleared;
    return t;
}

// Leaves the date order and the account open, so the parser works the order out from the text and,
// when there are several accounts, reads the first one.
ParsedStatement parse(const QByteArray& text) { return QIFParser::parse(text); }

} // namespace

TEST(QIFParser, ExportedRegisterWithSplitsTransfersAndSections) {
    // As Quicken writes it: an account list first, CR LF line ends, a bank section, then an
    // investment section whose records are not ours to read.
    const QByteArray file = "!Option:AutoSwitch\r\n!Account\r\nNChecking\r\nTBank\r\n^\r\n!Clear:AutoSwitch\r\n"
                            "!Type:Bank\r\n"
                            "D1/15'24\r\nT-1,234.56\r\nU-1,234.56\r\nN1042\r\nPLandlord LLC\r\nMJanuary rent\r\n"
                            "CX\r\nLHousing:Rent/Home\r\n^\r\n"
                            "D01/20/2024\r\nT-50.00\r\nPCorner Market\r\nC*\r\nSGroceries\r\n$-40.00\r\n"
                            "SHousehold\r\nESoap\r\n$-10.00\r\n^\r\n"
                            "D2024-01-25\r\nT500.00\r\nPFrom savings\r\nL[Savings]\r\n^\r\n"
                            "D12/31' 5\r\nT12.00\r\nMInterest\r\nLInterest Inc\r\n"
                            "!Type:Invst\r\nD1/2/24\r\nNBuy\r\nYACME\r\nT-100.00\r\n^\r\n";
    // The "!Account" block must give neither a transaction nor a warning. Its N and T lines are
    // the account's name and type, although the same letters mean a number and an amount in a bank
    // record.
    const ParsedStatement s = parse(file);

    // The comma in "-1,234.56" groups thousands, the U line repeats the T amount and adds nothing,
    // and "CX" counts as cleared.
    ImportedTransaction rent = qif(LocalDate(2024, 1, 15), "-1234.56", "Landlord LLC", true);
    rent.number = QStringLiteral("1042");
    rent.memo = QStringLiteral("January rent");
    // "Housing:Rent/Home" loses the class after the slash, and the colon between category and
    // subcategory comes back with a space on either side.
    rent.categoryName = QStringLiteral("Housing : Rent");
    ImportedTransaction market = qif(LocalDate(2024, 1, 20), "-50", "Corner Market", true);
    // An S line opens a split, and the E and $ lines after it belong to that split. Only Household
    // has an E line, so Groceries has no memo. The parts, -40 and -10, come to the total of -50.
    market.splits = {ImportedSplit{QStringLiteral("Groceries"), std::nullopt, money("-40")},
                     ImportedSplit{QStringLiteral("Household"), QStringLiteral("Soap"), money("-10")}};
    // "L[Savings]" names an account and not a category, so the expected value goes through make(),
    // which takes the account name as its ninth argument.
    ImportedTransaction transfer = ImportedTransaction::make(
        LocalDate(2024, 1, 25), std::nullopt, QStringLiteral("From savings"), std::nullopt, money("500"), std::nullopt,
        std::nullopt, std::nullopt, QStringLiteral("Savings"), false, {});
    // Not closed by "^" before the next header: still finished.
    ImportedTransaction interest = qif(LocalDate(2005, 12, 31), "12", "Interest");
    // The record has no P line, so its memo stands in as the payee and is still kept as the memo.
    interest.memo = QStringLiteral("Interest");
    interest.categoryName = QStringLiteral("Interest Inc");

    // The investment record is counted and named, not dropped without a word.
    EXPECT_EQ(s, (ParsedStatement{StatementFormat::qif,
                                  {},
                                  {},
                                  {},
                                  {},
                                  {rent, market, transfer, interest},
                                  {QStringLiteral("1 investment transaction in this file is not imported into a bank "
                                                  "or card account.")}}));
    // No line of the file states a kind. The account in brackets makes this one a transfer, and
    // the positive amount without one makes the next a deposit.
    EXPECT_EQ(s.transactions[2].kind, TransactionKind::transfer);
    EXPECT_EQ(s.transactions[3].kind, TransactionKind::deposit);
}

// Calls parseQIFDate() without an order, which means month first unless the year leads.
TEST(QIFParser, Dates) {
    struct Case {
        const char* text;
        std::optional<LocalDate> expected;
    };
    // Two-digit years fall into two centuries: '24 is 2024 and ' 5 is 2005, while 98 is 1998 and
    // 70 is 1970. The year bounds are tested close to their edges, with 1899 refused and 2200
    // accepted. A space inside a part is dropped, so "1 5" is day 15, and full stops are refused
    // in this order.
    for (const Case& c : {
             Case{"1/15'24", LocalDate(2024, 1, 15)},
             Case{"12/31' 5", LocalDate(2005, 12, 31)},
             Case{"2024-01-15", LocalDate(2024, 1, 15)},
             Case{"01/15/1999", LocalDate(1999, 1, 15)},
             Case{"6/ 1/98", LocalDate(1998, 6, 1)},
             Case{" 1-2-70 ", LocalDate(1970, 1, 2)},
             Case{"32/01/2024", std::nullopt},
             // Years no statement holds.
             Case{"0000-01-15", std::nullopt},
             Case{"1/15/99999", std::nullopt},
             Case{"1/15/1899", std::nullopt},
             Case{"12/31/2200", LocalDate(2200, 12, 31)},
             Case{"1/15", std::nullopt},
             Case{"a/b/c", std::nullopt},
             // Empty parts are passed over, a fourth part is no date, and spaces never separate.
             Case{"1//15/24/", LocalDate(2024, 1, 15)},
             Case{"1/15/24/5", std::nullopt},
             Case{"1/1 5/24", LocalDate(2024, 1, 15)},
             Case{"1.15.24", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QIFParser::parseQIFDate(QString::fromLatin1(c.text)), c.expected);
    }
}

// Each case differs from a plain record by one rule, and the whole transaction is compared, so a
// rule that also touches another field fails too.
TEST(QIFParser, FieldRules) {
    struct Case {
        const char* name;
        const char* record;
        ImportedTransaction expected;
    };
    const LocalDate day(2024, 3, 1);
    ImportedTransaction food = qif(day, "-1", "P");
    food.categoryName = QStringLiteral("Food");
    // The category from the earlier L line is gone once a later one names an account, and the
    // blanks inside the brackets are trimmed, so "[ Cash Box ]" becomes "Cash Box".
    ImportedTransaction bothWays =
        ImportedTransaction::make(day, std::nullopt, QStringLiteral("P"), std::nullopt, money("-1"), std::nullopt,
                                  std::nullopt, std::nullopt, QStringLiteral("Cash Box"), false, {});
    // The $ line comes before any S line and still makes a split, with neither category nor memo.
    // The S and E lines after it have no amount of their own, so they leave no second split.
    ImportedTransaction unsplit = qif(day, "-1", "P");
    unsplit.splits = {ImportedSplit{std::nullopt, std::nullopt, money("-1")}};
    // With no P line and only blanks in the memo, the payee falls back to the fixed text "QIF
    // Transaction".
    ImportedTransaction blankMemo = qif(day, "-1", "QIF Transaction");
    // In the amount case "Tx" cannot be read and is passed over, "T-1" is taken, and "U-9" comes
    // too late to replace it. The cleared mark works the other way round: "C?" comes last and
    // takes back the "C*" before it.
    for (const Case& c : {
             Case{"the class after a slash is dropped", "T-1\nLFood/Business\nPP\n", food},
             Case{"a class alone names no category", "T-1\nL/Business\nPP\n", qif(day, "-1", "P")},
             Case{"transfer wins over an earlier category", "T-1\nLFood\nL[ Cash Box ]\nPP\n", bothWays},
             Case{"reconciled counts as cleared", "T-1\nCR\nPP\n", qif(day, "-1", "P", true)},
             Case{"the last cleared mark wins", "T-1\nC*\nC?\nPP\n", qif(day, "-1", "P")},
             Case{"first readable amount wins", "Tx\nT-1\nU-9\nPP\n", qif(day, "-1", "P")},
             Case{"split amount without a category; S without $ adds nothing", "T-1\nPP\n$-1\nSLost\nELost\n", unsplit},
             Case{"blank memo is no payee", "T-1\nM  \n", blankMemo},
             Case{"empty brackets name no account", "T-1\nL[]\nPP\n", qif(day, "-1", "P")},
         }) {
        SCOPED_TRACE(c.name);
        // The header, the date and the closing "^" are added here, so a case lists just the fields
        // it is about, and each of its lines must end in a line feed.
        const ParsedStatement s = parse("!Type:Bank\nD3/1/24\n" + QByteArray(c.record) + "^\n");
        EXPECT_EQ(s.transactions, std::vector{c.expected});
        EXPECT_TRUE(s.warnings.empty());
    }
}

TEST(QIFParser, HeadersInAnyLetterCaseAndFailures) {
    // Both the keyword and the section name are matched without regard to letter case; "CCARD" is
    // the credit card section.
    const ParsedStatement card = parse("!type:CCARD\nD3/1/24\nT-9.99\nPStream\n^\n");
    EXPECT_EQ(card.transactions, std::vector{qif(LocalDate(2024, 3, 1), "-9.99", "Stream")});

    // A record that lacks its amount warns in an accepted section and vanishes in any other.
    const std::vector incomplete{QStringLiteral("Skipped incomplete QIF record (missing date or amount).")};
    // The section is accepted, so parse() returns a statement with no transactions and a warning
    // instead of throwing.
    EXPECT_EQ(parse("!Type:Oth A\nPNo date\n^\n").warnings, incomplete);
    // An amount out of range is no amount, never a wrapped one.
    EXPECT_EQ(parse("!Type:Oth L\nD3/1/24\nT-99999999999999999999\n^\n").warnings, incomplete);
    // Nor is a year no statement holds a date: the record is skipped, the rest read.
    const ParsedStatement years = parse("!Type:Bank\nD1/15/99999\nT-1\n^\nD0000-01-15\nT-2\n^\nD3/1/24\nT-3\nPKept\n^\n");
    EXPECT_EQ(years.transactions, std::vector{qif(LocalDate(2024, 3, 1), "-3", "Kept")});
    // One warning is given per skipped record, even when the text is the same. The round brackets
    // matter: they pick the constructor that takes a count and a value.
    EXPECT_EQ(years.warnings, std::vector(2, incomplete.front()));
    // The bank header alone makes this a valid, empty statement. The record after "!Account" lies
    // outside the bank section, so its missing amount is not worth a warning.
    EXPECT_EQ(parse("!TYPE:BANK\n!Account\nPNo date\n^\n"),
              (ParsedStatement{StatementFormat::qif, {}, {}, {}, {}, {}, {}}));
    // A header with nothing after it is an account without activity, not a failed import.
    EXPECT_EQ(parse("!tYpE:bAnK\r\n"), (ParsedStatement{StatementFormat::qif, {}, {}, {}, {}, {}, {}}));

    // Without any header the file reads as a bank section.
    EXPECT_EQ(parse("D3/2/24\nT5\n^").transactions, std::vector{qif(LocalDate(2024, 3, 2), "5", "QIF Transaction")});
    const LedraError none = LedraError::importParsingFailed(QStringLiteral("No valid QIF transactions found in file."));
    // None of these has an accepted header, and none yields a readable record: empty text, text
    // that is not QIF, an account list alone, and a bare record whose month would be 32. With a
    // bank header the last one would be a warning, as above.
    for (const char* text : {"", "hello\nworld\n", "!Account\nNChecking\n^\n", "D32/01/2024\nT1\n^\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(thrownError([&] { (void)parse(text); }), none);
    }
}

TEST(QIFParser, WindowsCodePageFile) {
    // The bytes E9, 93 and 94 are not valid UTF-8 here, but in Windows-1252 they are é and the two
    // curly quotes. Latin-1 would turn 93 and 94 into control characters. When editing the
    // literal, keep a character that is not a hex digit after each escape, since the escape takes
    // in all the hex digits that follow.
    const ParsedStatement s = parse("!Type:Cash\nD3/1/24\nT-2.50\nPCaf\xE9\nM\x93quoted\x94\n^\n");
    ASSERT_EQ(s.transactions.size(), 1u);
    EXPECT_EQ(s.transactions[0].payee, QString::fromUtf8("Café"));
    EXPECT_EQ(s.transactions[0].memo, QString::fromUtf8("“quoted”"));
}

TEST(QIFParser, DayFirstFilesAreReadDayFirstThroughout) {
    using Order = QIFParser::DateOrder;
    // The order can be asked for without parsing the records, and parse() below must come to the
    // same answer by itself.
    EXPECT_EQ(QIFParser::detectDateOrder(fixtures::kDayFirstQif), Order::dayFirst);
    const ParsedStatement s = QIFParser::parse(fixtures::kDayFirstQif);
    // The first record could be either; the file decides, so it is 3 February, not 2 March.
    EXPECT_EQ(s.transactions, (std::vector{qif(LocalDate(2024, 2, 3), "-12.50", "Bakery"),
                                           qif(LocalDate(2024, 2, 15), "-80", "Pharmacy"),
                                           qif(LocalDate(2024, 2, 28), "2500", "Salary")}));
    EXPECT_TRUE(s.warnings.empty());

    // Read month first on request, the day-first dates fail and say so.
    const ParsedStatement forced = QIFParser::parse(fixtures::kDayFirstQif, Order::monthFirst);
    // Only the first date survives this order, and with another meaning: 3 February turns into 2
    // March. The other two would need months 15 and 28, hence the two warnings.
    EXPECT_EQ(forced.transactions, std::vector{qif(LocalDate(2024, 3, 2), "-12.50", "Bakery")});
    EXPECT_EQ(forced.warnings.size(), 2U);

    struct Case {
        const char* name;
        const char* file;
        Order expected;
    };
    // A date decides something only if one of its first two numbers is above 12. "03/02" and
    // "04/05" leave the default standing, and so do "25/01" and "01/25" together, because they
    // contradict each other. In the last case the date that starts with its year is passed over,
    // so "13.01.24" alone settles it.
    for (const Case& c : {
             Case{"ambiguous stays month first", "!Type:Bank\nD03/02/2024\nT-1\n^\nD04/05/2024\nT-1\n^\n",
                  Order::monthFirst},
             Case{"month first only", "!Type:Bank\nD01/25/2024\nT-1\n^\n", Order::monthFirst},
             Case{"contradicting dates stay month first", "!Type:Bank\nD25/01/2024\nT-1\n^\nD01/25/2024\nT-1\n^\n",
                  Order::monthFirst},
             Case{"four-digit years first decide nothing", "!Type:Bank\nD2024-01-25\nT-1\n^\nD13.01.24\nT-1\n^\n",
                  Order::dayFirst},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QIFParser::detectDateOrder(c.file), c.expected);
    }
    // The right order is not enough, the day must exist in its month: April has 30 days and
    // February never has 30.
    EXPECT_EQ(QIFParser::parseQIFDate(u"31/04/2024", Order::dayFirst), std::nullopt);
    EXPECT_EQ(QIFParser::parseQIFDate(u"2/30'24"), std::nullopt);
}

// The file's number form is decided over all its amounts, totals and splits together.
TEST(QIFParser, DecimalCommasAndThousandsCommasByTheWholeFile) {
    // The amounts are kept as text in plain decimal form. The outer list of splits needs one entry
    // per transaction, empty where there are none, because it is indexed along with the totals.
    struct Case {
        const char* name;
        const char* records;
        std::vector<const char*> totals;
        std::vector<std::vector<const char*>> splits;
    };
    // In the first case "2.500" could be two and a half, but "-87,45" shows that commas are
    // decimal, so it is 2500. In the fourth, "-10,50" looks like a decimal comma, yet "-1,150"
    // equals "-1,000" plus "-150.00" only if commas group, so the first amount becomes -1050. In
    // the last, points as decimals would give -1.15 against -151, while points as grouping give
    // -1150 on both sides.
    for (const Case& c : {
             Case{"decimal commas, a split",
                  "D3/1/24\nT-1.150,00\nPRent\n^\nD3/2/24\nT-87,45\nPGrocer\nSFood\n$-80,00\nSHome\n$-7,45\n^\n"
                  "D3/3/24\nU2.500\nPSalary\n^\n",
                  {"-1150.00", "-87.45", "2500"},
                  {{}, {"-80.00", "-7.45"}, {}}},
             Case{"decimal points, thousands commas",
                  "D3/1/24\nT-1,150.00\nPRent\n^\nD3/2/24\nT-1,087.45\nPGrocer\nSFood\n$-1,080.00\nSHome\n$-7.45\n^\n",
                  {"-1150.00", "-1087.45"},
                  {{}, {"-1080.00", "-7.45"}}},
             Case{"thousands commas without cents", "D3/1/24\nT-1,150\nPRent\n^\nD3/2/24\nT-87\nPGrocer\n^\n",
                  {"-1150", "-87"},
                  {{}, {}}},
             // Read with a decimal comma the splits would not come to the total.
             Case{"a decimal point in one split",
                  "D3/1/24\nT-10,50\nPA\n^\nD3/2/24\nT-1,150\nPB\nSX\n$-1,000\nSY\n$-150.00\n^\n",
                  {"-1050", "-1150"},
                  {{}, {"-1000", "-150"}}},
             // No amount ends in a decimal comma; the splits add up only with points grouping.
             Case{"points grouping, decided by the splits",
                  "D3/1/24\nT-1.150\nPB\nSX\n$-1.000\nSY\n$-150\n^\n", {"-1150"}, {{"-1000", "-150"}}},
         }) {
        SCOPED_TRACE(c.name);
        const ParsedStatement s = parse("!Type:Bank\n" + QByteArray(c.records));
        // Has to stop the test on a mismatch, since the loop below uses the same index for the
        // parsed transactions and the expected totals.
        ASSERT_EQ(s.transactions.size(), c.totals.size());
        for (std::size_t i = 0; i < c.totals.size(); ++i) {
            EXPECT_EQ(s.transactions[i].amount, money(c.totals[i]));
            std::vector<MoneyAmount> splits;
            for (const ImportedSplit& split : s.transactions[i].splits)
                splits.push_back(split.amount);
            std::vector<MoneyAmount> expected;
            for (const char* amount : c.splits[i])
                expected.push_back(money(amount));
            // Only the amounts are compared, in file order; the categories of the splits are not
            // what these cases are about.
            EXPECT_EQ(splits, expected);
        }
        EXPECT_TRUE(s.warnings.empty());
    }
}

TEST(QIFParser, SplitMarkersTransferSplitsAndDatesInsideSplits) {
    const QByteArray file = "; exported by Money Sunset\n# comment line\n!Type:Bank\n"
                            // --Split-- marks the split; a D line among the splits leaves the date alone.
                            "D01/10/2024\nT-100.00\nPHardware\nL--Split--\nSHome:Repairs\n$-60.00\nD01/31/2024\n"
                            "S[Savings]\nEset aside\n$-40.00\n^\n"
                            // Splits that all go to one account are that transfer.
                            "D01/11/2024\nT-25.00\nPTo savings\nS[Savings]\n$-25.00\n^\n";
    const ParsedStatement s = QIFParser::parse(file);
    // A count of two also shows that the lines starting with ";" and "#" in front of the header
    // were not taken for a record.
    ASSERT_EQ(s.transactions.size(), 2U);
    EXPECT_TRUE(s.warnings.empty()) << "comment lines are no records";
    const ImportedTransaction& hardware = s.transactions[0];
    // Stays on the 10th although "D01/31/2024" appears later in the same record, between its two
    // splits.
    EXPECT_EQ(hardware.date, LocalDate(2024, 1, 10));
    // "--Split--" stands where a category would and must not be imported as one.
    EXPECT_EQ(hardware.categoryName, std::nullopt);
    // One split goes to Savings, but the other goes to a category, so the record as a whole stays
    // a withdrawal.
    EXPECT_EQ(hardware.kind, TransactionKind::withdrawal);
    // A bracketed S value fills the account of the split and leaves its category empty, just as a
    // bracketed L value does for a whole record.
    EXPECT_EQ(hardware.splits,
              (std::vector{ImportedSplit{QStringLiteral("Home : Repairs"), std::nullopt, money("-60")},
                           ImportedSplit{std::nullopt, QStringLiteral("set aside"), money("-40"),
                                         QStringLiteral("Savings")}}));
    const ImportedTransaction& transfer = s.transactions[1];
    // The single split is lifted to the transaction: its account becomes the transfer account and
    // the list of splits is emptied, so the -25 is not held twice.
    EXPECT_EQ(transfer.kind, TransactionKind::transfer);
    EXPECT_EQ(transfer.transferAccountName, QStringLiteral("Savings"));
    EXPECT_TRUE(transfer.splits.empty());

    // The transfer split keeps its account through the queue item's JSON.
    const auto json = hardware.splits[1].toJson();
    EXPECT_EQ(json.value(QStringLiteral("transferAccountName")).toString(), QStringLiteral("Savings"));
    EXPECT_EQ(ImportedSplit::fromJson(json), hardware.splits[1]);
    // A split without an account leaves the key out altogether and does not write an empty or null
    // value.
    EXPECT_FALSE(hardware.splits[0].toJson().contains(QStringLiteral("transferAccountName")));
}

TEST(QIFParser, SeveralAccountsAndInvestmentRecords) {
    const QByteArray file = "!Account\nNEveryday Checking\nTBank\n^\n!Type:Bank\nD01/02/2024\nT-5.00\nPCafe\n^\n"
                            "!Account\nNBrokerage\nTInvst\n^\n!Type:Invst\nD01/03/2024\nNBuy\nYACME\nT-100.00\n^\n"
                            "D01/04/2024\nNDiv\nYACME\nT2.00\n^\n"
                            "!Account\nNSavings 5678\nTBank\n^\n!Type:Bank\nD01/05/2024\nT100.00\nPDeposit\n^\n";
    const QString investments =
        QStringLiteral("2 investment transactions in this file are not imported into a bank or card account.");
    // Names come in file order. Brokerage is left out, as it holds nothing but investment records.
    EXPECT_EQ(QIFParser::accountNames(file),
              (std::vector{QStringLiteral("Everyday Checking"), QStringLiteral("Savings 5678")}));

    // Without an account name the first one is read. The warning counts 2 accounts, not 3, since
    // Brokerage has nothing that could be read.
    const ParsedStatement first = QIFParser::parse(file);
    EXPECT_EQ(first.transactions, std::vector{qif(LocalDate(2024, 1, 2), "-5", "Cafe")});
    EXPECT_EQ(first.warnings,
              (std::vector{QStringLiteral("This file holds transactions of 2 accounts; only those of account "
                                          "Everyday Checking were read."),
                           investments}));
    // Asking for an account by name removes the warning about the others, as the choice is now the
    // caller's. The investment warning stays, because it concerns the whole file.
    const ParsedStatement savings = QIFParser::parse(file, std::nullopt, QStringLiteral("Savings 5678"));
    EXPECT_EQ(savings.transactions, std::vector{qif(LocalDate(2024, 1, 5), "100", "Deposit")});
    EXPECT_EQ(savings.warnings, std::vector{investments});
    // Brokerage does appear in the file, but without a bank transaction it is refused like a name
    // that is not there.
    EXPECT_EQ(thrownError([&] { (void)QIFParser::parse(file, std::nullopt, QStringLiteral("Brokerage")); }),
              LedraError::importParsingFailed(QStringLiteral("File does not contain transactions for account "
                                                             "Brokerage.")));

    // Nothing but investment records is refused with its reason, never an empty statement.
    EXPECT_EQ(thrownError([&] { (void)QIFParser::parse("!Type:Invst\nD01/03/2024\nNBuy\nT-100.00\n^\n"); }),
              LedraError::importParsingFailed(QStringLiteral(
                  "This file holds only investment activity (1 transaction), which is not imported into a bank or "
                  "card account.")));
}

TEST(QIFParser, EveryAccountOfAFileIsReadWithTheFilesOwnDateOrder) {
    // Day-first dates with full stops, which a month-first reading cannot read at all.
    EXPECT_EQ(QIFParser::accountNames(fixtures::kTwoAccountQif),
              (std::vector{QStringLiteral("Girokonto"), QStringLiteral("Bargeld")}));
    // Returns the accounts in the order accountNames() lists them, each with a complete statement
    // of its own.
    const std::vector<QIFParser::AccountStatement> accounts = QIFParser::parseAccounts(fixtures::kTwoAccountQif);
    ASSERT_EQ(accounts.size(), 2U);
    EXPECT_EQ(accounts[0].account, QStringLiteral("Girokonto"));
    EXPECT_EQ(accounts[0].statement.transactions,
              (std::vector{qif(LocalDate(2024, 1, 15), "-45", "Stadtwerke"), qif(LocalDate(2024, 1, 28), "2500", "Gehalt")}));
    EXPECT_EQ(accounts[1].account, QStringLiteral("Bargeld"));
    EXPECT_EQ(accounts[1].statement.transactions, std::vector{qif(LocalDate(2024, 1, 20), "-12.50", "Markt")});
    for (const auto& account : accounts) {
        EXPECT_TRUE(account.statement.warnings.empty());
        // Reading all accounts at once and reading one by name must agree in full, so the date
        // order has to come out the same on both paths.
        EXPECT_EQ(account.statement, QIFParser::parse(fixtures::kTwoAccountQif, std::nullopt, account.account));
    }

    // An account whose records are all unreadable is still one of the file's, with its warning.
    const QByteArray broken = "!Account\nNChecking\nTBank\n^\n!Type:Bank\nD01/02/2024\nT-5.00\nPCafe\n^\n"
                              "!Account\nNCash\nTCash\n^\n!Type:Cash\nDsoon\nT-1.00\n^\n";
    // "Dsoon" is no date, so Cash ends up without a transaction. It must still be listed, or its
    // warning would be lost along with it.
    const std::vector<QIFParser::AccountStatement> withBroken = QIFParser::parseAccounts(broken);
    ASSERT_EQ(withBroken.size(), 2U);
    EXPECT_EQ(withBroken[1].statement.warnings,
              std::vector{QStringLiteral("Skipped incomplete QIF record (missing date or amount).")});
}
