/*
 * Exercises the cash and market value calculations of InvestmentService against a database made
 * for each test. The tests insert securities, prices and transaction rows through the fixture's
 * writer, then read one figure back through the same writer and compare it in raw units. Two
 * tables of cases cover the ordinary rules: one checks the cash effect of a single row, the other
 * replays several rows into lots and values what is left. The remaining tests cover what does not
 * fit a table: lots named by id, separation between accounts, overflow and unreadable rows. Rows
 * built by trade() carry a placeholder security that must be replaced before they are inserted.
 */
#include "Services/Investments/InvestmentService.h"

#include "AccountTestRows.h"
#include "Persistence/DatabaseError.h"
#include "Services/Ledger/AccountService.h"
#include "TestVault.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace ledra;
using ledra::testing::insertInvestment;
using ledra::testing::insertPrice;
using ledra::testing::insertSecurity;
using ledra::testing::InvestmentRow;
using ledra::testing::investmentRow;

namespace {

// Shares carry eight decimals and money four, so raw shares times raw price has to be divided by
// kShare to give raw money: 1,000,000,000 x 123,456 / 100,000,000 = 1,234,560, which is 123.456.
constexpr std::int64_t kShare = 100'000'000; // one share, raw
constexpr std::int64_t kUnit = 10'000;       // 1.00, raw

class InvestmentServiceTest : public ::testing::Test {
protected:
    // Every account gets the same name, so tests tell accounts apart only by the returned id. A
    // test can call this as often as it needs an account with no rows yet.
    QString newAccount(AccountType type = AccountType::investment) {
        return m_accounts
            .createAccount(QStringLiteral("Brokerage"), type, QStringLiteral("USD"), std::nullopt, std::nullopt,
                           MoneyAmount(), LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
            .id;
    }
    MoneyAmount cashDelta(const QString& accountId) {
        return m_writer->read([&](Connection& c) { return InvestmentService::investmentCashDelta(accountId, c); });
    }
    // The default date is fixed because the case tables are built around it: a price of 2024-06-30
    // still counts, while a price of 2024-07-01 or a buy of 2024-09-01 does not. Moving it changes
    // expected values.
    MoneyAmount marketValue(const QString& accountId, LocalDate asOf = LocalDate(2024, 6, 30)) {
        return m_writer->read(
            [&](Connection& c) { return InvestmentService::buildSnapshot(accountId, asOf, c).totalMarketValue; });
    }

    // Must stay declared before m_accounts: members are initialised in declaration order, and
    // m_accounts is built from *m_writer. Destruction runs in reverse, so the service goes before
    // the writer it was given.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    AccountService m_accounts{*m_writer};
};

// One row and the cash change it alone must cause. The sign is part of the expectation: money
// coming in is positive, money going out negative.
struct CashCase {
    const char* name;
    InvestmentRow row;
    std::int64_t expectedRaw;
};

TEST_F(InvestmentServiceTest, CashDeltaFollowsEachAction) {
    const QString security = insertSecurity(*m_writer, QStringLiteral("ACME"));
    // Price and commission are set after the helper has built the row, because the helper is given
    // only shares and total. Arguments are raw values in the order shares, price, commission,
    // total.
    auto row = [&](const char* action, std::int64_t shares, std::int64_t price, std::int64_t commission,
                   std::int64_t total) {
        InvestmentRow r = investmentRow(QString::fromLatin1(action), security, shares, total);
        r.pricePerShare = price;
        r.commission = commission;
        return r;
    };
    // A stored total other than zero decides the cash of a buy or sale. The buy's 1,005.00 already
    // holds its 5.00 commission, and the sale brings 900.00 although 10 x 100.00 is 1,000.00. With
    // a total of zero the amount is worked out: 10 x 20.00 - 5.00 = 195.00 for a sale. If the
    // commission exceeds the proceeds, as in 10.00 - 15.00, the result is held at zero. The
    // reinvestment and share transfers carry totals too, yet must give zero.
    const CashCase cases[] = {
        {"dividend adds its total", row("dividend", 0, 0, 0, 125'000), 125'000},
        {"interest", row("interest", 0, 0, 0, 20'000), 20'000},
        {"short-term gain", row("capGainShort", 0, 0, 0, 30'000), 30'000},
        {"long-term gain", row("capGainLong", 0, 0, 0, 40'000), 40'000},
        {"return of capital", row("returnOfCapital", 0, 0, 0, 50'000), 50'000},
        {"deposit", row("cashIn", 0, 0, 0, 5'000'000), 5'000'000},
        {"withdrawal subtracts", row("cashOut", 0, 0, 0, 300'000), -300'000},
        {"fee subtracts", row("fee", 0, 0, 0, 50'000), -50'000},
        {"buy costs its total", row("buy", 10 * kShare, 100 * kUnit, 5 * kUnit, 10'050'000), -10'050'000},
        // 10 x 12.3456 + 4.95 = 128.406
        {"buy without total costs shares x price + commission", row("buy", 10 * kShare, 123'456, 49'500, 0),
         -1'284'060},
        {"sale brings its total", row("sell", 10 * kShare, 100 * kUnit, 0, 9'000'000), 9'000'000},
        {"sale without total brings shares x price - commission", row("sell", 10 * kShare, 20 * kUnit, 5 * kUnit, 0),
         1'950'000},
        {"sale proceeds never below zero", row("sell", 10 * kShare, 1 * kUnit, 15 * kUnit, 0), 0},
        {"reinvested dividend moves no cash", row("reinvestDividend", 2 * kShare, 50 * kUnit, 0, 100 * kUnit), 0},
        {"split moves no cash", row("stockSplit", 2 * kShare, 0, 0, 0), 0},
        {"shares in move no cash", row("addShares", 5 * kShare, 10 * kUnit, 0, 50 * kUnit), 0},
        {"shares out move no cash", row("removeShares", 5 * kShare, 10 * kUnit, 0, 50 * kUnit), 0},
    };
    for (const CashCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account for each case keeps the deltas from adding up, so the one security can be
        // shared by all of them.
        const QString account = newAccount();
        insertInvestment(*m_writer, account, c.row);
        EXPECT_EQ(cashDelta(account), MoneyAmount::fromRaw(c.expectedRaw));
    }
    // An account without any rows gives zero, not an error.
    EXPECT_EQ(cashDelta(newAccount()), MoneyAmount());
}

// A history to replay and the market value expected on the fixture's default date. With prices
// left empty the expected value is the remaining cost, which shows which lots a sale took.
struct HoldingCase {
    const char* name;
    std::vector<InvestmentRow> rows;
    std::vector<std::pair<QString, std::int64_t>> prices; // date, raw price
    std::int64_t expectedRaw;
};

// Each case gets its own account and security; rows name the security through this placeholder.
const QString kTheSecurity = QStringLiteral("<security>");

// The default creation instant is the same for every row, so cases normally rely on differing
// dates for their order. A case with two rows on one day has to pass its own instants, since these
// decide which is replayed first.
InvestmentRow trade(const char* action, const char* date, std::int64_t shares, std::int64_t total,
                    const char* method = "fifo", const char* createdAt = "2024-01-02 09:00:00.000") {
    InvestmentRow r = investmentRow(QString::fromLatin1(action), kTheSecurity, shares, total);
    r.date = QString::fromLatin1(date);
    // The method on the sale's own row picks the lots: in the lifo and average cost cases the buys
    // keep the default "fifo" and the result still follows the sale.
    r.costBasisMethod = QString::fromLatin1(method);
    r.createdAt = QString::fromLatin1(createdAt);
    return r;
}

TEST_F(InvestmentServiceTest, MarketValueReplaysTheHoldingsAndPricesThemAsOfTheDate) {
    // Without a usable price the value is the cost of the shares left. Of lots costing 100.00 and
    // 130.00 a share, a fifo sale of 15 leaves 5 x 130.00 = 650.00 and a lifo sale 5 x 100.00 =
    // 500.00. For a split the shares field holds the ratio: 10 shares x 2 = 20, at 55.00 each
    // 1,100.00. Returned capital is spread by shares, so of 400.00 the lot of 100 bears 100.00 and
    // the lot of 300 bears 300.00.
    const HoldingCase cases[] = {
        {"latest price on or before the date",
         {trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit)},
         {{"2024-01-10", 110 * kUnit}, {"2024-06-30", 120 * kUnit}, {"2024-07-01", 999 * kUnit}},
         1200 * kUnit},
        {"without a price the holding is worth its average cost",
         {trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit), trade("buy", "2024-01-06", 10 * kShare, 1300 * kUnit)},
         {{"2024-07-01", 999 * kUnit}},
         2300 * kUnit},
        // 20 shares in two lots (1,000.00 and 1,300.00); 15 sold. The lots left decide the cost.
        {"fifo sells the older lot first",
         {trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit), trade("buy", "2024-01-06", 10 * kShare, 1300 * kUnit),
          trade("sell", "2024-02-01", 15 * kShare, 2000 * kUnit, "fifo")},
         {},
         650 * kUnit},
        {"lifo sells the newer lot first",
         {trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit), trade("buy", "2024-01-06", 10 * kShare, 1300 * kUnit),
          trade("sell", "2024-02-01", 15 * kShare, 2000 * kUnit, "lifo")},
         {},
         500 * kUnit},
        // The sale takes 15 x 2,300.00 / 20 = 1,725.00 of basis; exactly the rest, 575.00, stays.
        {"average cost leaves the holding's basis less the sale's",
         {trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit), trade("buy", "2024-01-06", 10 * kShare, 1300 * kUnit),
          trade("sell", "2024-02-01", 15 * kShare, 2000 * kUnit, "averageCost")},
         {},
         575 * kUnit},
        {"a sale beyond the shares held leaves nothing and no negative holding",
         {trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit), trade("sell", "2024-02-01", 25 * kShare, 0)},
         {{"2024-01-10", 110 * kUnit}},
         0},
        {"a sale entered before the buy on the same day finds no shares",
         {trade("sell", "2024-01-05", 10 * kShare, 0, "fifo", "2024-01-05 08:00:00.000"),
          trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit, "fifo", "2024-01-05 09:00:00.000")},
         {{"2024-01-10", 110 * kUnit}},
         1100 * kUnit},
        {"a two-for-one split doubles the shares",
         {trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit), trade("stockSplit", "2024-03-01", 2 * kShare, 0)},
         {{"2024-03-02", 55 * kUnit}},
         1100 * kUnit},
        {"reinvested dividends and shares moved in add; shares moved out subtract",
         {trade("reinvestDividend", "2024-01-05", 2 * kShare, 100 * kUnit),
          trade("addShares", "2024-01-06", 8 * kShare, 400 * kUnit),
          trade("removeShares", "2024-02-01", 3 * kShare, 0)},
         {{"2024-02-02", 10 * kUnit}},
         70 * kUnit},
        // Lots of 100 (500.00) and 300 (900.00) shares; 400.00 returned lowers them to 400.00 and 600.00.
        {"return of capital lowers the cost of an unpriced holding",
         {trade("buy", "2024-01-05", 100 * kShare, 500 * kUnit), trade("buy", "2024-01-06", 300 * kShare, 900 * kUnit),
          trade("returnOfCapital", "2024-02-01", 0, 400 * kUnit)},
         {},
         1000 * kUnit},
        {"a snapshot of a past day leaves out what was bought after it",
         {trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit), trade("buy", "2024-09-01", 10 * kShare, 1000 * kUnit)},
         {{"2024-01-10", 110 * kUnit}},
         1100 * kUnit},
    };
    for (const HoldingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString account = newAccount();
        // Prices belong to a security, not to an account, so each case needs its own or it would
        // see the prices of earlier cases. The case names differ within their first 30 characters,
        // which keeps the securities distinguishable.
        const QString security = insertSecurity(*m_writer, QString::fromLatin1(c.name).left(30));
        // Taken by value because the case table is const and the placeholder has to be overwritten
        // before the insert.
        for (InvestmentRow row : c.rows) {
            row.securityId = security;
            insertInvestment(*m_writer, account, row);
        }
        for (const auto& [date, price] : c.prices)
            insertPrice(*m_writer, security, date, MoneyAmount::fromRaw(price));
        EXPECT_EQ(marketValue(account), MoneyAmount::fromRaw(c.expectedRaw));
    }
}

// The result of 500.00 rules out fifo, which would leave 650.00, and average cost, which would
// leave 575.00. Lifo would also give 500.00; the next test, which names the oldest lot, tells the
// two apart.
TEST_F(InvestmentServiceTest, SpecificLotIsRelievedFirst) {
    const QString account = newAccount();
    const QString security = insertSecurity(*m_writer, QStringLiteral("ACME"));
    InvestmentRow first = trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit);
    InvestmentRow second = trade("buy", "2024-01-06", 10 * kShare, 1300 * kUnit);
    first.securityId = second.securityId = security;
    insertInvestment(*m_writer, account, first);
    // The id of the inserted buy is what identifies its lot, so the buy has to be stored before
    // the sale can refer to it.
    const QString secondLot = insertInvestment(*m_writer, account, second);
    InvestmentRow sale = trade("sell", "2024-02-01", 15 * kShare, 0, "specificId");
    sale.securityId = security;
    sale.specificLotId = secondLot;
    insertInvestment(*m_writer, account, sale);
    // The named lot goes entirely, then 5 of the first: 5 shares costing 500.00 remain.
    EXPECT_EQ(marketValue(account), MoneyAmount::fromRaw(500 * kUnit));
}

// Three lots are needed to see where the excess goes. Taking the last 5 shares from the newest lot
// would leave 1,300.00 + 800.00 = 2,100.00 instead of 2,250.00.
TEST_F(InvestmentServiceTest, ASpecificLotSoldBeyondItsSharesTakesTheRestOldestFirst) {
    const QString account = newAccount();
    const QString security = insertSecurity(*m_writer, QStringLiteral("ACME"));
    InvestmentRow first = trade("buy", "2024-01-05", 10 * kShare, 1000 * kUnit);
    InvestmentRow second = trade("buy", "2024-01-06", 10 * kShare, 1300 * kUnit);
    InvestmentRow third = trade("buy", "2024-01-07", 10 * kShare, 1600 * kUnit);
    first.securityId = second.securityId = third.securityId = security;
    const QString firstLot = insertInvestment(*m_writer, account, first);
    insertInvestment(*m_writer, account, second);
    insertInvestment(*m_writer, account, third);
    InvestmentRow sale = trade("sell", "2024-02-01", 15 * kShare, 0, "specificId");
    sale.securityId = security;
    sale.specificLotId = firstLot;
    insertInvestment(*m_writer, account, sale);
    // The named lot goes entirely, then 5 of the second: its other 5 (650.00) and the third's 10
    // (1,600.00) remain.
    EXPECT_EQ(marketValue(account), MoneyAmount::fromRaw(2250 * kUnit));
}

TEST_F(InvestmentServiceTest, OnlyTheAccountsOwnSecurityHoldingsCount) {
    const QString account = newAccount();
    const QString other = newAccount();
    const QString security = insertSecurity(*m_writer, QStringLiteral("ACME"));
    insertPrice(*m_writer, security, QStringLiteral("2024-01-01"), MoneyAmount::fromRaw(10 * kUnit));
    // The total of 1 raw unit makes the cost almost nothing, so a value of 30.00 can only come
    // from the price: 3 x 10.00. The other account's 7 shares would show as 70.00 more.
    insertInvestment(*m_writer, account, investmentRow(QStringLiteral("buy"), security, 3 * kShare, 1));
    insertInvestment(*m_writer, other, investmentRow(QStringLiteral("buy"), security, 7 * kShare, 1));
    // Cash entries without a security hold no shares.
    insertInvestment(*m_writer, account, investmentRow(QStringLiteral("cashIn"), std::nullopt, 0, 500 * kUnit));

    // The 500.00 paid in is cash and must not appear in the market value.
    EXPECT_EQ(marketValue(account), MoneyAmount::fromRaw(30 * kUnit));
    // An unknown account id is treated like an account without holdings: the value is zero and
    // nothing is thrown.
    EXPECT_EQ(marketValue(QStringLiteral("no such account")), MoneyAmount());
    // Without an account: every open investment-type account together.
    EXPECT_EQ(m_writer->read([](Connection& c) {
        return InvestmentService::buildSnapshot(std::nullopt, LocalDate(2024, 6, 30), c).totalMarketValue;
    }),
              MoneyAmount::fromRaw(100 * kUnit));
}

TEST_F(InvestmentServiceTest, AbsurdAmountsFailWithASentenceInsteadOfWrapping) {
    const QString account = newAccount();
    const QString security = insertSecurity(*m_writer, QStringLiteral("ACME"));
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // One such row still fits into 64 bits; only adding the second exceeds the range, so it is the
    // summing that has to notice the overflow.
    insertInvestment(*m_writer, account, investmentRow(QStringLiteral("dividend"), std::nullopt, 0, kMax));
    insertInvestment(*m_writer, account, investmentRow(QStringLiteral("interest"), std::nullopt, 0, kMax));
    EXPECT_THROW((void)cashDelta(account), std::overflow_error);

    // A second account keeps this half apart from the two huge cash rows. Here the product
    // overflows: the largest raw share count times the largest raw price, even after division by
    // kShare, is far beyond 64 bits.
    const QString holder = newAccount();
    insertInvestment(*m_writer, holder, investmentRow(QStringLiteral("buy"), security, kMax, 1));
    insertPrice(*m_writer, security, QStringLiteral("2024-01-01"), MoneyAmount::fromRaw(kMax));
    // Written as try and catch because the wording is checked as well as the type. An exception of
    // another type is not caught here and fails the test through the framework.
    try {
        (void)marketValue(holder);
        FAIL() << "an unrepresentable market value was returned";
    } catch (const std::overflow_error& error) {
        EXPECT_STREQ(error.what(), "The market value is too large to calculate with.");
    }
}

// A row the records cannot read (an action of another letter case) is left out of the cash, the
// value and the list, like every damaged row; the others still count.
TEST_F(InvestmentServiceTest, AnUnknownActionIsLeftOutOfTheCashAndTheValue) {
    const QString account = newAccount();
    const QString security = insertSecurity(*m_writer, QStringLiteral("ACME"));
    insertPrice(*m_writer, security, QStringLiteral("2024-01-01"), MoneyAmount::fromRaw(10 * kUnit));
    // Differs from the next row only in its capital letter and share count. Were it accepted, the
    // holding would be 8 shares worth 80.00 and the cash delta -2 raw.
    insertInvestment(*m_writer, account, investmentRow(QStringLiteral("Buy"), security, 5 * kShare, 1));
    insertInvestment(*m_writer, account, investmentRow(QStringLiteral("buy"), security, 3 * kShare, 1));
    EXPECT_EQ(marketValue(account), MoneyAmount::fromRaw(30 * kUnit));
    // Repeated for the current day, since the same rows must be left out whichever date is asked
    // for. The price of 2024-01-01 is still the latest one, so the value does not change.
    EXPECT_EQ(marketValue(account, LocalDate::today()), MoneyAmount::fromRaw(30 * kUnit));
    EXPECT_EQ(InvestmentService(*m_writer).fetchTransactions(account).size(), 1u);
    EXPECT_EQ(cashDelta(account), MoneyAmount::fromRaw(-1)); // the readable buy's stored total
}

// The snapshot reads only what its replay uses: a damaged memo or edit instant, which the row's
// own reading refuses, leaves its holdings as they are.
TEST_F(InvestmentServiceTest, TheSnapshotReadsPastAMemoTheRowCannotBeReadWith) {
    const QString account = newAccount();
    const QString security = insertSecurity(*m_writer, QStringLiteral("ACME"));
    insertPrice(*m_writer, security, QStringLiteral("2024-01-01"), MoneyAmount::fromRaw(10 * kUnit));
    const QString buy =
        insertInvestment(*m_writer, account, investmentRow(QStringLiteral("buy"), security, 3 * kShare, 1));
    // The damage is written with a direct UPDATE after a normal insert, so the row's action,
    // shares and security stay intact. Binding the id limits it to this one row.
    m_writer->write([&](Connection& c) {
        c.execute("UPDATE investment_transactions SET memo = 42, updated_at = 'not an instant' WHERE id = ?1", {buy});
    });

    // The 3 shares still count at 10.00 each, for a past date and for today alike, although the
    // list below comes back empty for the same row.
    EXPECT_EQ(marketValue(account), MoneyAmount::fromRaw(30 * kUnit));
    EXPECT_EQ(marketValue(account, LocalDate::today()), MoneyAmount::fromRaw(30 * kUnit));
    // The list leaves the row it cannot read out.
    EXPECT_TRUE(InvestmentService(*m_writer).fetchTransactions(account).empty());
}

} // namespace
