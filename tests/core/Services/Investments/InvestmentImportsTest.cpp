/*
 * Runs the two investment imports, price CSV text and a list of statement holdings, through the
 * service and reads the results back through its fetch calls. Each is checked on two sides: the
 * counts an import returns, and the prices, lots, watchlist entries and cash stored afterwards.
 * The two can differ, since a repeated day counts twice but leaves one price. Both imports are
 * also made to fail on an id that names no record.
 */
#include "InvestmentFixture.h"

#include "Persistence/DatabaseError.h"

using namespace ledra;
using ledra::testing::InvestmentFixture;

namespace {

class InvestmentImports : public InvestmentFixture {
protected:
    // Price, value and cost are optional so that a test can leave out one source of a lot's total
    // and see which the import falls back to. The name is padded with spaces to show later that it
    // is trimmed.
    ParsedHoldingRow row(const char* symbol, std::int64_t shareCount, std::optional<MoneyAmount> price = {},
                         std::optional<MoneyAmount> value = {}, std::optional<MoneyAmount> cost = {}) {
        return ParsedHoldingRow{.id = newRecordId(),
                                .symbol = QString::fromLatin1(symbol),
                                .name = QStringLiteral(" %1 Corp ").arg(QString::fromLatin1(symbol)),
                                .securityType = SecurityType::etf,
                                .assetClass = AssetClass::intlEquity,
                                .shares = shares(shareCount),
                                .marketPrice = price,
                                .marketValue = value,
                                .costBasisTotal = cost};
    }
    // The result is dereferenced unchecked, so the SQL must yield a row. SELECT COUNT(*) does,
    // even on an empty table.
    std::int64_t count(const char* sql) {
        return writer().read([&](Connection& c) { return *c.fetchInt(sql); });
    }
};

} // namespace

TEST_F(InvestmentImports, QuotesCSVFindsItsColumnsAndSkipsWhatCannotBeRead) {
    const Security acme = newSecurity(QStringLiteral("ACME"));
    const Security fund = newSecurity(QStringLiteral("FUND"));
    // The cases share one vault, and their prices add up for the checks after the loop. FUND ends
    // with 2 + 1 = 3; ACME's three counted rows fall on two days, so it keeps 2.
    const struct {
        const char* name;
        const char* text;
        std::optional<QString> defaultSecurity;
        int stored;
    } cases[] = {
        {"date and close for the default security", "Date,Close\n2024-01-02,10\n01/03/2024,\"1,011.50\"\n", fund.id, 2},
        {"no default, no symbol: nothing", "Date,Close\n2024-01-02,10\n", std::nullopt, 0},
        {"no header: symbol, date, price by position", "Ticker,Day,Value\nacme ,2024-01-04,10\n", std::nullopt, 1},
        {"one field cannot be both date and price", "Symbol,Price\nACME,10\n", fund.id, 0},
        {"a day that does not exist, a zero and a negative price",
         "Symbol,Date,Close\nACME,2024-02-31,10\n"
         "ACME,2024-02-05,0\nACME,2024-02-06,-3\n",
         std::nullopt, 0},
        {"an unknown symbol takes the default", "Symbol,Date,Close\nNOPE,2024-03-01,7\n", fund.id, 1},
        {"the same day twice: stored once, counted twice", "Symbol,Date,Close\nACME,2024-04-01,7\nACME,2024-04-01,8\n",
         std::nullopt, 2},
        {"an empty file", "", fund.id, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(investments().importQuotesCSV(QString::fromLatin1(c.text), c.defaultSecurity), c.stored);
    }
    const auto fundPrices = investments().fetchPrices(fund.id);
    // Three days also show that 01/03/2024 was read month first. As 1 March it would share its day
    // with the 2024-03-01 price, and only two would be left.
    ASSERT_EQ(fundPrices.size(), 3U);
    // Newest first, so index 1 is 3 January. An amount holds 10,000 raw to the unit: 1,011.50 is
    // 10,115,000.
    EXPECT_EQ(fundPrices[1].price, MoneyAmount::fromRaw(10'115'000));
    EXPECT_EQ(fundPrices[0].source, QStringLiteral("csv"));
    const auto acmePrices = investments().fetchPrices(acme.id);
    ASSERT_EQ(acmePrices.size(), 2U);
    EXPECT_EQ(acmePrices[0].price, units(8));

    // A default that names no security fails the first insert, and the whole import rolls back.
    EXPECT_THROW((void)investments().importQuotesCSV(QStringLiteral("Date,Close\n2024-05-01,1\n"), QStringLiteral("x")),
                 DatabaseError);
}

TEST_F(InvestmentImports, HoldingsSnapshotWritesSecuritiesLotsPricesAndTheCashDeposit) {
    const QString account = newAccount();
    const Security stored = newSecurity(QStringLiteral("OLD"));
    // Each row takes another path to its total: the first has a cost (400), the second only a
    // value (120), the third a price times shares (5 x 20 = 100). The fourth has no shares and the
    // fifth a blank symbol, so neither gives a lot or a security.
    const std::vector<ParsedHoldingRow> rows = {row("zzz", 10, units(50), units(500), units(400)),
                                                row("ZZZ", 2, std::nullopt, units(120)), row("OLD", 5, units(20)),
                                                row("NONE", 0, units(10)), row("  ", 3, units(10))};
    const HoldingsImportResult result =
        investments().importHoldingsSnapshot(account, rows, LocalDate(2024, 12, 31), true, QStringLiteral("gone"),
                                             HoldingsImportMode::addShares, units(250));
    // Only a stated price is recorded, 50 for ZZZ and 20 for OLD; the second row's 120 for 2
    // shares is not turned into one.
    EXPECT_EQ(
        result,
        (HoldingsImportResult{
            .securitiesCreated = 1, .holdingsImported = 3, .pricesRecorded = 2, .cashDepositRecorded = units(250)}));

    const auto securities = investments().fetchAllSecurities();
    ASSERT_EQ(securities.size(), 2U);
    EXPECT_EQ(securities[1].symbol, QStringLiteral("ZZZ"));
    EXPECT_EQ(securities[1].name, QStringLiteral("zzz Corp"));
    EXPECT_EQ(securities[1].assetClass, AssetClass::intlEquity);
    EXPECT_TRUE(securities[0].isWatchlist); // the stored one is only flagged and linked
    EXPECT_EQ(securities[0].name, stored.name);
    const auto lists = investments().fetchWatchlistsWithEntries();
    // The unknown list id neither stops the import nor adds a list: both securities are in the
    // only one there is.
    ASSERT_EQ(lists.size(), 1U);
    EXPECT_EQ(lists[0].entries.size(), 2U);

    auto transactions = investments().fetchTransactions(account);
    // Three lots and no fourth row: the 250 deposit shows up in the cash balance, not here.
    ASSERT_EQ(transactions.size(), 3U);
    // The lots share one date, so the distinct share counts 10, 5 and 2 are what gives a fixed
    // order to check.
    std::sort(transactions.begin(), transactions.end(),
              [](const auto& a, const auto& b) { return a.shares > b.shares; });
    EXPECT_EQ(transactions[0].action, InvestmentAction::addShares);
    EXPECT_EQ(transactions[0].totalAmount, units(400));
    EXPECT_EQ(transactions[0].pricePerShare, units(40));
    EXPECT_EQ(transactions[0].memo, QStringLiteral("Imported holding snapshot (ZZZ)"));
    EXPECT_EQ(transactions[0].date, LocalDate(2024, 12, 31));
    EXPECT_EQ(transactions[1].totalAmount, units(100)); // 5 shares at the 20.00 market price
    EXPECT_EQ(transactions[2].totalAmount, units(120));

    const PortfolioSnapshot snapshot = investments().fetchPortfolioSnapshot(account, LocalDate::today());
    EXPECT_EQ(snapshot.totalCashBalance, units(250)); // the deposit; opening lots move no cash
    EXPECT_EQ(investments().fetchPrices(securities[1].id)[0].source, QStringLiteral("statement"));
}

TEST_F(InvestmentImports, BuyingFromCashWritesNoDepositAndAFailureWritesNothing) {
    const QString account = newAccount();
    const std::int64_t watchlistsBefore = count("SELECT COUNT(*) FROM watchlists");
    const HoldingsImportResult bought =
        investments().importHoldingsSnapshot(account, {row("ACME", 4, units(25))}, LocalDate(2024, 6, 1), false,
                                             std::nullopt, HoldingsImportMode::buy, units(999));
    // The 999 passed as cash is ignored in this mode, because the purchase itself moves cash: 4 x
    // 25 leaves the account at -100.
    EXPECT_EQ(bought.cashDepositRecorded, std::nullopt);
    const auto written = investments().fetchTransactions(account);
    ASSERT_EQ(written.size(), 1U);
    EXPECT_EQ(written[0].action, InvestmentAction::buy);
    EXPECT_EQ(written[0].memo, QStringLiteral("Imported purchase (ACME)"));
    EXPECT_EQ(investments().fetchPortfolioSnapshot(account, LocalDate::today()).totalCashBalance, units(-100));

    // An empty snapshot is accepted, and zero cash is reported as no deposit, not as a deposit of
    // zero.
    const HoldingsImportResult zeroCash = investments().importHoldingsSnapshot(
        account, {}, LocalDate(2024, 6, 1), false, std::nullopt, HoldingsImportMode::addShares, MoneyAmount());
    EXPECT_EQ(zeroCash.cashDepositRecorded, std::nullopt);

    EXPECT_THROW((void)investments().importHoldingsSnapshot(QStringLiteral("no account"), {row("NEWCO", 1, units(5))},
                                                            LocalDate(2024, 6, 1), true, std::nullopt,
                                                            HoldingsImportMode::addShares, units(10)),
                 DatabaseError);
    // The one security is ACME from the purchase above; NEWCO went with the failed import.
    EXPECT_EQ(count("SELECT COUNT(*) FROM securities"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM watchlists"), watchlistsBefore);
    EXPECT_EQ(count("SELECT COUNT(*) FROM watchlist_items"), 0);
}
