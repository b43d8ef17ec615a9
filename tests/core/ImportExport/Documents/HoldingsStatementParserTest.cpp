/*
 * Checks that brokerage exports and statement text become the right holdings, cash balance, date
 * and warnings. The first test pins small rules on their own: tickers, numbers, names, dates and
 * cost fallbacks. The others pass inline text to parseCSV or parsePDFText and inspect the one
 * statement that comes back, looking rows up by symbol where symbols are unique and by index where
 * they may repeat. Money and share counts are compared as exact fixed-point values, with no
 * tolerance. The tests share constants and pure helpers but no mutable state, so they can run in
 * any order.
 */
#include "ImportExport/Documents/HoldingsStatementParser.h"
#include "Models/Investments/HoldingsImportMode.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::HoldingsStatementParser;

namespace {

// Raw units in one share, which gives quantities eight decimal places: 100.5 shares is
// 10'050'000'000 raw.
constexpr std::int64_t kShare = 100'000'000;
// Raw units in one unit of money, which gives amounts four decimal places: 1,005.00 is 10'050'000
// raw.
constexpr std::int64_t kUnit = 10'000;

// Both helpers take whole numbers only, so an expectation with a fraction has to be written with
// fromRaw, as for 250.25, which is 2'502'500 raw.
MoneyAmount units(std::int64_t n) { return MoneyAmount::fromRaw(n * kUnit); }
ShareQuantity shares(std::int64_t n) { return ShareQuantity::fromRaw(n * kShare); }

// Returns the first row with this symbol, or nullptr. The pointer refers into s.holdings, so the
// statement must outlive it and must not be changed while it is in use. Where a symbol can occur
// more than once, as in a trade history, later rows are out of reach here and the test indexes
// holdings directly.
const ParsedHoldingRow* holding(const ParsedHoldingsStatement& s, const char* symbol) {
    for (const ParsedHoldingRow& row : s.holdings)
        if (row.symbol == QLatin1String(symbol))
            return &row;
    return nullptr;
}

} // namespace

TEST(HoldingsSharedRules, TickersNumbersNamesTypesAndDates) {
    // The second argument changes the verdict on the same text: CASH passes with false and is
    // refused with true. Lower-case text and the word TOTAL are refused, which keeps ordinary
    // words and summary lines from passing as symbols.
    EXPECT_TRUE(isPlausibleTicker(QStringLiteral("ABC.B"), true));
    EXPECT_FALSE(isPlausibleTicker(QStringLiteral("ABCDE.F"), false));
    EXPECT_FALSE(isPlausibleTicker(QStringLiteral("TOTAL"), false));
    EXPECT_TRUE(isPlausibleTicker(QStringLiteral("CASH"), false));
    EXPECT_FALSE(isPlausibleTicker(QStringLiteral("CASH"), true));
    EXPECT_FALSE(isPlausibleTicker(QStringLiteral("acme"), false));

    // Four numbers are in the text but three tokens come back: the bare 2024 looks like a year and
    // is dropped. The percentage is kept but flagged, and a minus sign after the dollar sign still
    // makes the value negative.
    const auto tokens = extractNumbersWithCurrencyFlag(QStringLiteral("Price $1,234.50 up 2.5% in 2024, $-12.50"));
    ASSERT_EQ(tokens.size(), 3U);
    EXPECT_DOUBLE_EQ(tokens[0].value, 1234.5);
    EXPECT_TRUE(tokens[0].hasDollar);
    EXPECT_TRUE(tokens[1].isPercent);
    EXPECT_DOUBLE_EQ(tokens[2].value, -12.5);
    // A dollar sign and decimals protect a year-sized amount. $2,024.00 is kept, while the plain
    // 2024 after it is dropped.
    EXPECT_EQ(extractAllNumbers(QStringLiteral("$2,024.00 2024")), std::vector<double>{2024.0});

    // The word Fund does not settle the type: "Real Estate Index Fund" under REI is an ETF, while
    // "Growth Fund" under the five-letter ABCDX is a mutual fund. The asset class follows words in
    // the name, such as Bond or Real Estate.
    EXPECT_EQ(inferTypeAndClass(QStringLiteral("TBM"), QStringLiteral("TOTAL BOND MARKET INDEX")),
              std::make_pair(SecurityType::etf, AssetClass::fixedIncome));
    EXPECT_EQ(inferTypeAndClass(QStringLiteral("REI"), QStringLiteral("Real Estate Index Fund")),
              std::make_pair(SecurityType::etf, AssetClass::realEstate));
    EXPECT_EQ(inferTypeAndClass(QStringLiteral("ABCDX"), QStringLiteral("Growth Fund")),
              std::make_pair(SecurityType::mutualFund, AssetClass::usEquity));
    // Runs of spaces collapse to one and a trailing dash goes, but the full stop that belongs to
    // the name stays.
    EXPECT_EQ(cleanSecurityName(QStringLiteral("  Acme   Corp. - ")), QStringLiteral("Acme Corp."));
    // Names are cut at 72 characters, so 100 come back as 72.
    EXPECT_EQ(cleanSecurityName(QString(100, u'x')).size(), 72);

    EXPECT_EQ(detectStatementDate(QStringLiteral("Positions as of 12/31/2024")), LocalDate(2024, 12, 31));
    EXPECT_EQ(detectStatementDate(QStringLiteral("Statement date: December 31, 2024")), LocalDate(2024, 12, 31));
    // The year-first form is not read after "as of" here, although the mortgage parser accepts it
    // after a label.
    EXPECT_EQ(detectStatementDate(QStringLiteral("as of 2024-12-31")), std::nullopt);
    // A date that cannot exist, with 31 as its month, does not end the search. The later "period
    // ending" date is used instead.
    EXPECT_EQ(detectStatementDate(QStringLiteral("as of 31/12/2024, period ending Jan 5 2025")), LocalDate(2025, 1, 5));

    // With no cost basis, the effective cost falls back on the market figures: 150 per share and
    // 1,500 in total for 10 shares.
    const ParsedHoldingRow row{.shares = shares(10), .marketPrice = units(150), .marketValue = units(1500)};
    EXPECT_EQ(row.effectiveCostPerShare(), units(150));
    EXPECT_EQ(row.effectiveTotalCostBasis(), units(1500));
    // A known total is divided by the shares at raw precision: 1'000'000 raw over 3 gives 333'333
    // raw, or 33.3333.
    EXPECT_EQ((ParsedHoldingRow{.shares = shares(3), .costBasisTotal = units(100)}).effectiveCostPerShare(),
              MoneyAmount::fromRaw(333'333));
    // An empty row has zero shares, so this case must give the default amount and not divide by
    // zero.
    EXPECT_EQ(ParsedHoldingRow{}.effectiveCostPerShare(), MoneyAmount());
    EXPECT_EQ(parseHoldingsImportMode(u"buy"), HoldingsImportMode::buy);
    EXPECT_EQ(displayName(HoldingsImportMode::addShares), QStringLiteral("Opening Lots (Add Shares)"));
}

TEST(HoldingsPositionsCSV, APositionsFileWithAccountLinesTotalsAndASweep) {
    // The real header is the third line, below two lines of preamble. The rows then cover a money
    // market sweep with a starred symbol, a normal holding, a missing quantity, a negative
    // quantity, pending activity, an account total and a closing disclaimer.
    const ParsedHoldingsStatement s = parseCSV(QStringLiteral(
        "Brokerage Positions,Exported on 01/15/2025\n"
        "Account X1234,Individual\n"
        "Account Number,Account Name,Symbol,Description,Quantity,Last Price,Last Price Change,Current Value,"
        "Cost Basis Total\n"
        "X1234,Individual,SPAXX**,HELD IN MONEY MARKET,,,,\"$2,500.00\",\n"
        "X1234,Individual,ACME,ACME CORP,10,$150.00,+$1.00,\"$1,500.00\",\"$1,200.00\"\n"
        "X1234,Individual,VXUS,VANGUARD TOTAL INTL STOCK INDEX ETF,,$60.00,-$0.10,$600.00,\n"
        "X1234,Individual,BADX,Bad Row,-5,$10.00,,$50.00,\n"
        "X1234,Individual,Pending Activity,,,,,-50.00,\n"
        "X1234,Individual,Account Total,,,,,\"$4,550.00\",\n"
        "\"The data and information in this spreadsheet is provided to you solely for your use\"\n"));
    EXPECT_EQ(s.sourceFormat, QStringLiteral("CSV"));
    // Only ACME and VXUS remain. SPAXX** goes to cash, BADX is refused, and the pending, total and
    // disclaimer lines are no holdings.
    ASSERT_EQ(s.holdings.size(), 2U);
    const ParsedHoldingRow* acme = holding(s, "ACME");
    ASSERT_TRUE(acme);
    EXPECT_EQ(acme->name, QStringLiteral("ACME CORP"));
    EXPECT_EQ(acme->shares, shares(10));
    EXPECT_EQ(acme->marketPrice, units(150)); // not the "Last Price Change" column
    EXPECT_EQ(acme->marketValue, units(1500));
    EXPECT_EQ(acme->costBasisTotal, units(1200));
    EXPECT_EQ(acme->securityType, SecurityType::stock);
    const ParsedHoldingRow* vxus = holding(s, "VXUS");
    ASSERT_TRUE(vxus);
    EXPECT_EQ(vxus->shares, shares(10)); // 600.00 / 60.00
    EXPECT_EQ(vxus->securityType, SecurityType::etf);
    EXPECT_EQ(vxus->assetClass, AssetClass::intlEquity);
    // An empty cost cell stays unset and is not stored as zero, so a caller can tell an unknown
    // cost from a free position.
    EXPECT_EQ(vxus->costBasisTotal, std::nullopt);
    // The pending -50.00 has nothing positive to offset, so only the sweep counts.
    EXPECT_EQ(s.detectedCashBalance, units(2500));
    // The date comes from the "Exported on" text in the preamble, above the header row.
    EXPECT_EQ(s.asOfDate, LocalDate(2025, 1, 15));
    ASSERT_EQ(s.warnings.size(), 1U);
    // The row number counts from one at the top of the file, preamble and header included: BADX is
    // the fourth data row but Row 7.
    EXPECT_EQ(s.warnings[0], QStringLiteral("Row 7: BADX has a negative quantity and was skipped."));
}

TEST(HoldingsPositionsCSV, ACombinedSymbolCellWithGainAndPerShareCost) {
    // One Symbol cell carries both ticker and name in three shapes: "Name (TICKER)", "TICKER -
    // Name" and "TICKER Name". The cost arrives per share or has to be worked out from the gain.
    const ParsedHoldingsStatement s =
        parseCSV(QStringLiteral("Symbol,Quantity,Price,Market Value,Cost Basis Per Share,Total Gain/Loss Dollar\n"
                                "Acme Corp (ACME),10,120.00,\"1,200.00\",100.00,\n"
                                "XYZ - Xyz Industries,,,\"1,500.00\",,+$300.00\n"
                                "ABCD Total Stock Index,5,20.00,100.00,,--\n"
                                "Cash Balance,,,100.00,,\n"
                                "Pending Activity,,,-50.00,,\n"
                                "Account Total,,,\"2,800.00\",,\n"));
    ASSERT_EQ(s.holdings.size(), 2U); // XYZ has no quantity and no price to divide by
    const ParsedHoldingRow* acme = holding(s, "ACME");
    ASSERT_TRUE(acme);
    EXPECT_EQ(acme->name, QStringLiteral("Acme Corp"));
    // The file gives cost per share, so the total is 100.00 x 10 = 1,000.
    EXPECT_EQ(acme->costBasisTotal, units(1000));
    const ParsedHoldingRow* abcd = holding(s, "ABCD");
    ASSERT_TRUE(abcd);
    EXPECT_EQ(abcd->name, QStringLiteral("Total Stock Index"));
    EXPECT_EQ(abcd->costBasisTotal, std::nullopt); // a gain of "--" gives no cost
    // Pending activity is netted against positive cash: 100 - 50 = 50. The 2,800 on the Account
    // Total line is not added.
    EXPECT_EQ(s.detectedCashBalance, units(50));
    // A row dropped for lack of a quantity, as XYZ is here, leaves no warning, unlike one with a
    // negative quantity.
    EXPECT_TRUE(s.warnings.isEmpty());

    const ParsedHoldingsStatement gain = parseCSV(QStringLiteral(
        "Symbol,Quantity,Price,Market Value,Total Gain/Loss Dollar\nXYZ - Xyz Industries,10,150.00,\"1,500.00\","
        "+$300.00 (25%)\n"));
    ASSERT_EQ(gain.holdings.size(), 1U);
    EXPECT_EQ(gain.holdings[0].symbol, QStringLiteral("XYZ"));
    EXPECT_EQ(gain.holdings[0].name, QStringLiteral("Xyz Industries"));
    // With no cost column, the cost is market value less gain: 1,500 - 300 = 1,200. The "(25%)"
    // after the gain must not disturb the number before it.
    EXPECT_EQ(gain.holdings[0].costBasisTotal, units(1200));
}

TEST(HoldingsPositionsCSV, ATradeHistoryOfPurchasesSkipsSalesWithAWarning) {
    // The date and amount columns mark this file as trades, not positions. Purchases carry
    // negative amounts because money leaves the account, so the sign has to be dropped before the
    // amount becomes a value or a cost.
    const ParsedHoldingsStatement s = parseCSV(
        QStringLiteral("Trade Date,Settlement Date,Symbol,Description,Quantity,Price,Amount\n"
                       "12/02/2024,12/04/2024,ABCD,Bought TOTAL STOCK MARKET ETF executed 100%,4,200.00,-800.00\n"
                       "12/03/2024,12/05/2024,ABCD,Bought TOTAL STOCK MARKET ETF,1,210.00,-210.00\n"
                       "12/10/2024,12/12/2024,ABCD,Sold TOTAL STOCK MARKET ETF,2,220.00,440.00\n"
                       "Total,,,,,,\"5,000.00\"\n"));
    EXPECT_EQ(s.sourceFormat, QStringLiteral("Trades CSV"));
    ASSERT_EQ(s.holdings.size(), 2U); // rows are never merged
    const ParsedHoldingRow& first = s.holdings[0];
    EXPECT_EQ(first.shares, shares(4));
    EXPECT_EQ(first.marketPrice, units(200));
    EXPECT_EQ(first.marketValue, units(800));
    EXPECT_EQ(first.costBasisTotal, units(800));
    // Trade Date is preferred to Settlement Date when both columns are present.
    EXPECT_EQ(first.acquiredDate, LocalDate(2024, 12, 2));
    // The leading "Bought" and the trailing "executed 100%" describe the trade, so they are
    // stripped from the security's name.
    EXPECT_EQ(first.name, QStringLiteral("TOTAL STOCK MARKET ETF"));
    EXPECT_EQ(first.securityType, SecurityType::etf);
    // In this trades file the Total row supplies the cash balance, whereas the Account Total rows
    // of the positions files are left out of cash.
    EXPECT_EQ(s.detectedCashBalance, units(5000));
    // The latest purchase sets the date. The skipped sale of 12/10 and the settlement dates have
    // no say.
    EXPECT_EQ(s.asOfDate, LocalDate(2024, 12, 3));
    ASSERT_EQ(s.warnings.size(), 1U);
    EXPECT_TRUE(s.warnings[0].contains(QStringLiteral("sale of ABCD")));

    // With no Trade Date column, the settlement date stands in as the acquisition date, and a
    // warning tells the user so.
    const ParsedHoldingsStatement settled =
        parseCSV(QStringLiteral("Settlement Date,Symbol,Quantity,Price,Amount\n12/04/2024,ABCD,4,200.00,-800.00\n"));
    ASSERT_EQ(settled.holdings.size(), 1U);
    EXPECT_EQ(settled.holdings[0].acquiredDate, LocalDate(2024, 12, 4));
    ASSERT_EQ(settled.warnings.size(), 1U);
    EXPECT_TRUE(settled.warnings[0].startsWith(QStringLiteral("This CSV only lists Settlement Date")));
}

// The header words and sweep lines of other brokers' exports: a fund company's "Investment Name,
// Shares, Share Price, Total Value", and a brokerage's quoted columns with a "--" filler, a
// "Cash & Cash Investments" line and its "Account Total".
TEST(HoldingsPositionsCSV, OtherBrokersHeadersAndSweepLines) {
    // The blank line and second header imitate an export that appends a transaction table. That
    // header must not turn into a holding.
    const ParsedHoldingsStatement fund =
        parseCSV(QStringLiteral("Account Number,Investment Name,Symbol,Shares,Share Price,Total Value\n"
                                "12345678,VANGUARD TOTAL BOND MARKET INDEX ADMIRAL,VBTLX,100.5,10.00,1005.00\n"
                                "12345678,VANGUARD FEDERAL MONEY MARKET,VMFXX,250.25,1.00,250.25\n"
                                "\n"
                                "Account Number,Trade Date,Settlement Date,Transaction Type\n"));
    ASSERT_EQ(fund.holdings.size(), 1U);
    const ParsedHoldingRow& bond = fund.holdings[0];
    EXPECT_EQ(bond.symbol, QStringLiteral("VBTLX"));
    EXPECT_EQ(bond.name, QStringLiteral("VANGUARD TOTAL BOND MARKET INDEX ADMIRAL"));
    EXPECT_EQ(bond.shares, ShareQuantity::fromRaw(10'050'000'000));
    EXPECT_EQ(bond.marketPrice, units(10));
    EXPECT_EQ(bond.marketValue, MoneyAmount::fromRaw(10'050'000));
    EXPECT_EQ(bond.securityType, SecurityType::mutualFund);
    EXPECT_EQ(bond.assetClass, AssetClass::fixedIncome);
    // The money market fund's 250.25 goes to cash instead of becoming a second holding.
    EXPECT_EQ(fund.detectedCashBalance, MoneyAmount::fromRaw(2'502'500));

    // "--" fills cells that have no value and must read as absent. "Price Change %" sits beside
    // "Price" and must not be mistaken for it.
    const ParsedHoldingsStatement brokerage = parseCSV(QStringLiteral(
        "\"Positions for account Individual ...123 as of 01/15/2025 09:30 AM ET\"\n"
        "\n"
        "\"Symbol\",\"Description\",\"Quantity\",\"Price\",\"Price Change %\",\"Market Value\",\"Cost Basis\","
        "\"Gain/Loss $\"\n"
        "\"VTI\",\"VANGUARD TOTAL STOCK MARKET ETF\",\"20\",\"$250.00\",\"1.2%\",\"$5,000.00\",\"$4,000.00\","
        "\"$1,000.00\"\n"
        "\"Cash & Cash Investments\",\"--\",\"--\",\"--\",\"--\",\"$1,234.56\",\"--\",\"--\"\n"
        "\"Account Total\",\"--\",\"--\",\"--\",\"--\",\"$6,234.56\",\"$4,000.00\",\"$1,000.00\"\n"));
    ASSERT_EQ(brokerage.holdings.size(), 1U);
    const ParsedHoldingRow& vti = brokerage.holdings[0];
    EXPECT_EQ(vti.symbol, QStringLiteral("VTI"));
    EXPECT_EQ(vti.shares, shares(20));
    EXPECT_EQ(vti.marketPrice, units(250));
    EXPECT_EQ(vti.marketValue, units(5000));
    EXPECT_EQ(vti.costBasisTotal, units(4000)); // the cost column, not value less gain
    EXPECT_EQ(vti.securityType, SecurityType::etf);
    EXPECT_EQ(vti.assetClass, AssetClass::usEquity);
    // Cash is 1,234.56 alone. Adding the Account Total of 6,234.56 would count the VTI position
    // and the cash a second time.
    EXPECT_EQ(brokerage.detectedCashBalance, MoneyAmount::fromRaw(12'345'600));
    EXPECT_EQ(brokerage.asOfDate, LocalDate(2025, 1, 15));
    EXPECT_TRUE(brokerage.warnings.isEmpty());
}

TEST(HoldingsPositionsCSV, FilesWithoutAHeaderOrRows) {
    EXPECT_EQ(parseCSV(QString()).warnings, QStringList{QStringLiteral("The CSV file was empty.")});
    QString late;
    // Fifteen note lines push the header to row 16, too far down to be found, so even the valid
    // ACME row below it is not read.
    for (int i = 0; i < 15; ++i)
        late += QStringLiteral("note %1\n").arg(i);
    late += QStringLiteral("Symbol,Quantity\nACME,1\n");
    const ParsedHoldingsStatement s = parseCSV(late);
    EXPECT_TRUE(s.holdings.empty());
    EXPECT_TRUE(s.warnings[0].startsWith(QStringLiteral("Could not find a Symbol + Quantity/Shares header row")));
    // Here the header is found but its only row is a total, so the message differs from the one
    // for a missing header.
    EXPECT_EQ(parseCSV(QStringLiteral("Symbol,Quantity\nTotal,5\n")).warnings,
              QStringList{QStringLiteral("No stock, ETF, or mutual fund holdings were found in this CSV.")});
}

TEST(HoldingsStatementText, LinesOfABrokerageStatement) {
    // The lines mix line endings, tabs, names before and after the symbol, and numbers wrapped
    // onto the next line. Among them are lines that look like holdings but are not: a sweep fund,
    // three lines opening with Total, CASH, and an account labelled IRA.
    const ParsedHoldingsStatement s =
        parsePDFText(QStringLiteral("Account Summary as of December 31, 2024\r\n"
                                    "ACME CORP (ACME) 10 $150.00 $1,500.00 $1,200.00\r\n"
                                    "WIDG\tWidget Co\t10\t150.00\t1,500.00\n"
                                    "BROAD STOCK MARKET INDEX (ABCDX)\n25.5 $120.00 $3,060.00\n"
                                    "STOCK 500 INDEX FUND (EFGHX)\n25 $500.00 $12,500.00\n"
                                    "XYZ (XYZ) 100 45.10\n"
                                    "Government Money Market Fund (SPAXX) 2,500.00 2,500.00\n"
                                    "Core Account 3,000.00\n"
                                    "Total Portfolio Value incl. money market 99,999.00\n"
                                    "Total Equities 10,000.00\n"
                                    "TOTAL STOCK MARKET INDEX (TSMX) 10 $50.00 $500.00\n"
                                    "(CASH) 5 $1.00 $5.00\n"
                                    "RETIREMENT ACCOUNT (IRA) 401 20 15\n"
                                    "SHRT (SHRT) -10 $5.00 $-50.00\n"
                                    "ACME CORP (ACME) 12 $150.00 $1,800.00\n"
                                    "ACME CORP (ACME) 8 $150.00 $1,200.00\n"
                                    "PCT (PCT) 2024 12.5% 10 $20.00 $200.00\n"));
    EXPECT_EQ(s.sourceFormat, QStringLiteral("PDF"));
    std::vector<QString> symbols;
    for (const auto& row : s.holdings)
        symbols.push_back(row.symbol);
    // Symbols keep the order of their first appearance: ACME stays in front although a later line
    // replaced its figures.
    EXPECT_EQ(symbols, (std::vector<QString>{QStringLiteral("ACME"), QStringLiteral("WIDG"), QStringLiteral("ABCDX"),
                                             QStringLiteral("EFGHX"), QStringLiteral("XYZ"), QStringLiteral("PCT")}));
    const ParsedHoldingRow* acme = holding(s, "ACME");
    // The showings are 10, 12 and 8 shares. The 8 comes last but is smaller, so 12 stands.
    EXPECT_EQ(acme->shares, shares(12)); // a later, larger showing replaces the first
    EXPECT_EQ(acme->name, QStringLiteral("ACME CORP"));
    const ParsedHoldingRow* widg = holding(s, "WIDG");
    EXPECT_EQ(widg->name, QStringLiteral("Widget Co"));
    EXPECT_EQ(widg->marketValue, units(1500));
    // Three numbers fill shares, price and value. Only a fourth, as on the first ACME line, would
    // be a cost.
    EXPECT_EQ(widg->costBasisTotal, std::nullopt);
    EXPECT_EQ(holding(s, "ABCDX")->shares, ShareQuantity::fromRaw(2'550'000'000));
    // The 500 in the fund's name is no share count.
    EXPECT_EQ(holding(s, "EFGHX")->shares, shares(25));
    EXPECT_EQ(holding(s, "EFGHX")->marketPrice, units(500));
    // Two numbers are read as shares and price, and the value is worked out: 100 x 45.10 = 4,510.
    EXPECT_EQ(holding(s, "XYZ")->marketValue, units(4510));
    // The year and the percentage are passed over, leaving 10 x 20.00 = 200.00.
    EXPECT_EQ(holding(s, "PCT")->shares, shares(10));
    // The sweep's 2,500 and the core account's 3,000 are not added together, and the portfolio
    // total that mentions "money market" is not cash either.
    EXPECT_EQ(s.detectedCashBalance, units(3000));
    EXPECT_EQ(s.asOfDate, LocalDate(2024, 12, 31));
    ASSERT_EQ(s.warnings.size(), 1U);
    EXPECT_TRUE(s.warnings[0].contains(QStringLiteral("SHRT shows a negative quantity")));

    // The second number is read as the total here, not the price, so the price is 4,510 / 100 =
    // 45.10.
    const ParsedHoldingsStatement dollars = parsePDFText(QStringLiteral("XYZ (XYZ) 100 $4,510.00"));
    EXPECT_EQ(dollars.holdings[0].marketPrice, MoneyAmount::fromRaw(451'000));

    const ParsedHoldingsStatement none = parsePDFText(QStringLiteral("Money Market 1,234.56\nas of 01/31/2025"));
    EXPECT_TRUE(none.holdings.empty());
    EXPECT_TRUE(none.warnings[0].startsWith(QStringLiteral("No ticker positions were automatically detected")));
    // Cash and date are still filled in when no position is found.
    EXPECT_EQ(none.detectedCashBalance, MoneyAmount::fromRaw(12'345'600));
    EXPECT_EQ(none.asOfDate, LocalDate(2025, 1, 31));
}

TEST(HoldingsStatementText, ALongLineOfNumbersStaysCheap) {
    QString line = QStringLiteral("LONG (LONG)");
    // Adds 400 decimals, starting 7.1, 8.2, 9.3. Trying every set of three would mean over ten
    // million combinations, so the parser has to bound its search.
    for (int i = 0; i < 400; ++i)
        line += QStringLiteral(" %1.%2").arg(7 + i % 13).arg(i % 97 + 1);
    const ParsedHoldingsStatement s = parsePDFText(line);
    ASSERT_EQ(s.holdings.size(), 1U); // falls back to the first two numbers
    EXPECT_EQ(s.holdings[0].symbol, QStringLiteral("LONG"));
}
