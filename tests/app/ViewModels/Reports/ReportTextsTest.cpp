/*
 * Checks how report figures become the words, tints and sizes that the report screens show: table
 * rows, summary tiles, a chart height and the capital gains estimate. The tests pass small literal
 * inputs to the formatting functions and compare the returned values. Comparing a whole Cell, Tile
 * or Row covers its tint as well as its wording, while a comparison of a single text, value or
 * tint leaves the rest of it open. The tests share no state beyond two helpers that build money
 * amounts, so they can run in any order.
 */
#include "ViewModels/Reports/ReportTexts.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillfen;
using namespace quillfen::reporttexts;
using ledra::MoneyAmount;

namespace {

MoneyAmount usd(std::int64_t dollars) { return MoneyAmount::dollars(dollars); }
MoneyAmount cents(std::int64_t value) { return MoneyAmount::cents(value); }

TEST(ReportTextsTest, TableRowsWriteSharesWithOneDecimalAndCountsAsTx) {
    struct Case {
        const char* name;
        double share;
        std::int64_t count;
        const char* shareText;
        const char* countText;
    };
    for (const Case& c : {Case{"rounds to one place", 12.345, 3, "12.3%", "3 tx"}, Case{"zero", 0.0, 1, "0.0%", "1 tx"},
                          Case{"whole", 100.0, 12, "100.0%", "12 tx"}}) {
        SCOPED_TRACE(c.name);
        // The share is handed over already in percent, so 12.345 becomes "12.3%" without being
        // multiplied by 100. Cells come back as name, count, share, amount, and the indexes
        // checked below depend on that order.
        const Row category = categoryRow({QStringLiteral("id"), QStringLiteral("Food : Groceries"),
                                          QStringLiteral("Food"), cents(123456), c.share, c.count});
        ASSERT_EQ(category.size(), 4u);
        EXPECT_EQ(category[0].text, QStringLiteral("Food : Groceries"));
        EXPECT_EQ(category[1], (Cell{QString::fromUtf8(c.countText), SemanticColor::secondary}));
        EXPECT_EQ(category[2], (Cell{QString::fromUtf8(c.shareText), SemanticColor::secondary}));
        EXPECT_EQ(category[3].text, QStringLiteral("$1,234.56"));
        const Row payee = payeeRow({QStringLiteral("Acme"), cents(5), c.share, c.count});
        EXPECT_EQ(payee[2].text, QString::fromUtf8(c.shareText));
        EXPECT_EQ(payee[3].text, QStringLiteral("$0.05"));
    }
}

TEST(ReportTextsTest, PayeeChartGrowsTwentyEightPointsABarBetween180And280) {
    // The height is 28 times the bar count, held between 180 and 280. Six bars would need 168 and
    // are raised to 180, seven give 196, ten reach exactly 280, and fifteen would need 420 but
    // stay at 280.
    for (const auto& [count, height] : std::vector<std::pair<std::size_t, int>>{
             {0, 180}, {1, 180}, {3, 180}, {6, 180}, {7, 196}, {8, 224}, {10, 280}, {15, 280}}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(payeeChartHeight(count), height);
    }
}

TEST(ReportTextsTest, CashFlowNetIsGreenUnlessNegativeAndCarriesAPlusOnlyAboveZero) {
    const std::vector<ledra::MonthlyCashFlowRow> rows{
        {2025, 1, usd(100), usd(100)}, {2025, 2, usd(50), usd(80)}, {2025, 3, usd(200), usd(10)}};
    const Row even = cashFlowRow(rows[0]);
    // Zero is its own case: income of 100 less spending of 100 is green like a gain, but has no
    // plus sign.
    EXPECT_EQ(even[3], (Cell{QStringLiteral("$0.00"), SemanticColor::green}));
    EXPECT_EQ(cashFlowRow(rows[1])[3], (Cell{QStringLiteral("-$30.00"), SemanticColor::red}));
    EXPECT_EQ(cashFlowRow(rows[2])[3], (Cell{QStringLiteral("+$190.00"), SemanticColor::green}));
    EXPECT_EQ(cashFlowRow(rows[2])[1].tint, SemanticColor::green);
    EXPECT_EQ(cashFlowRow(rows[2])[2].tint, SemanticColor::orange);

    // The tiles add up all three months: income 100 + 50 + 200 = 350, spending 100 + 80 + 10 =
    // 190, and the net is 350 - 190 = 160.
    const std::vector<Tile> tiles = cashFlowTiles(rows);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0], (Tile{QStringLiteral("Total Income"), QStringLiteral("$350.00"), SemanticColor::green}));
    EXPECT_EQ(tiles[1], (Tile{QStringLiteral("Total Spending"), QStringLiteral("$190.00"), SemanticColor::orange}));
    EXPECT_EQ(tiles[2], (Tile{QStringLiteral("Net Cash Flow"), QStringLiteral("+$160.00"), SemanticColor::green}));
    EXPECT_EQ(cashFlowTiles({rows[0]})[2].value, QStringLiteral("$0.00"));
    EXPECT_EQ(cashFlowTiles({rows[1]})[2].tint, SemanticColor::red);
}

TEST(ReportTextsTest, TotalsThatLeaveTheRangeOfMoneyFailRatherThanWrap) {
    // One below the largest 64-bit value: a single such amount is valid, but adding a second
    // leaves the range. A wrapped sum would show up as a plausible negative total, so an exception
    // is expected instead.
    const MoneyAmount huge = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max() - 1);
    const std::vector<ledra::CategorySpendingRow> categories{{std::nullopt, QStringLiteral("A"), {}, huge, 50, 1},
                                                             {std::nullopt, QStringLiteral("B"), {}, huge, 50, 1}};
    EXPECT_THROW((void)categoryTotal(categories), std::overflow_error);
    EXPECT_THROW((void)cashFlowTiles({{2025, 1, huge, {}}, {2025, 2, huge, {}}}), std::overflow_error);
    // A lone huge row still totals to itself, which shows that the failure comes from the addition
    // and not from the size of one amount.
    EXPECT_EQ(categoryTotal({categories[0]}), huge);
}

TEST(ReportTextsTest, NetWorthTilesFollowTheLatestPoint) {
    // With no history there is no latest point to describe, so no tiles are returned at all,
    // rather than three tiles of zero.
    EXPECT_TRUE(netWorthTiles({}).empty());
    // The points run from oldest to newest, and the tiles read the last one: 10 of assets less 15
    // of liabilities gives -5, where the first point would have given +5.
    const std::vector<ledra::NetWorthHistoryRow> falling{{ledra::LocalDate(2025, 1, 31), usd(10), usd(5), usd(5)},
                                                         {ledra::LocalDate(2025, 2, 28), usd(10), usd(15), usd(-5)}};
    const std::vector<Tile> tiles = netWorthTiles(falling);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[1], (Tile{QStringLiteral("Total Liabilities"), QStringLiteral("$15.00"), SemanticColor::orange}));
    EXPECT_EQ(tiles[2], (Tile{QStringLiteral("Current Net Worth"), QStringLiteral("-$5.00"), SemanticColor::red}));
    // A net worth of exactly zero gets the neutral tint, unlike a net cash flow of zero, which is
    // green.
    EXPECT_EQ(netWorthTiles({{ledra::LocalDate(2025, 1, 31), {}, {}, {}}})[2].tint, SemanticColor::primary);
    const Row row = netWorthRow(falling[0]);
    EXPECT_EQ(row[0].text, QStringLiteral("1/31/2025"));
    EXPECT_EQ(row[1], (Cell{QStringLiteral("Assets $10.00"), SemanticColor::secondary}));
    EXPECT_EQ(row[2], (Cell{QStringLiteral("Liabilities $5.00"), SemanticColor::orange}));
}

TEST(ReportTextsTest, CapitalGainsEstimateTaxesOnlyAGainAtTheRateAsTyped) {
    struct Case {
        const char* name;
        MoneyAmount gains;
        double rate;
        MoneyAmount expected;
    };
    // The rate is in percent as typed, so 24 on 1,000 gives 240. Zero gains, losses and rates that
    // are not finite all come out as zero tax. Half a percent of one cent is 0.005 of a cent,
    // which rounds down to nothing.
    for (const Case& c :
         {Case{"short term at 24", usd(1000), 24, usd(240)}, Case{"long term at 15", usd(500), 15, usd(75)},
          Case{"long term at 20", usd(500), 20, usd(100)},
          Case{"a fraction of a cent rounds half to even", cents(1), 0.5, MoneyAmount::fromRaw(0)},
          Case{"no gain", {}, 24, {}}, Case{"a loss", usd(-200), 24, {}},
          Case{"a rate that is not a number", usd(500), std::nan(""), {}},
          Case{"an infinite rate", usd(500), std::numeric_limits<double>::infinity(), {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(capitalGainsEstimate(c.gains, c.rate), c.expected);
    }
    ledra::TaxReportSummary summary;
    summary.shortTermCapitalGains = usd(1000);
    summary.longTermCapitalGains = usd(500);
    // Each gain is taxed at its own rate, 24% of 1,000 = 240 and 20% of 500 = 100, and the total
    // is the sum of both.
    EXPECT_EQ(estimatorTexts(summary, 24, 20),
              (EstimatorTexts{QStringLiteral("$240.00"), QStringLiteral("$100.00"), QStringLiteral("$340.00")}));
    // A rate so large that the tax cannot be represented says so instead of showing a figure.
    const EstimatorTexts overflowing = estimatorTexts(summary, 1e30, 15);
    // The short-term tax alone is out of range here, as the 15% long-term rate is ordinary. One
    // such part is enough to replace the total with a message.
    EXPECT_EQ(overflowing.shortTerm, QStringLiteral("\u2014"));
    EXPECT_TRUE(overflowing.total.contains(QStringLiteral("too large")));
}

TEST(ReportTextsTest, TaxSummaryTilesKeepFixedTintsAndSignTheGains) {
    ledra::TaxReportSummary summary;
    summary.incomeLines = {{QStringLiteral("W-2"), ledra::CategoryKind::income, usd(900), 2}};
    summary.deductionLines = {{QStringLiteral("Schedule A"), ledra::CategoryKind::expense, usd(120), 3}};
    summary.shortTermCapitalGains = usd(500);
    summary.longTermCapitalGains = usd(-200);
    const std::vector<Tile> tiles = taxSummaryTiles(summary);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].value, QStringLiteral("$900.00"));
    EXPECT_EQ(tiles[1],
              (Tile{QStringLiteral("Tax-Related Deductions"), QStringLiteral("$120.00"), SemanticColor::blue}));
    EXPECT_EQ(tiles[2],
              (Tile{QStringLiteral("Short-Term Cap Gains"), QStringLiteral("+$500.00"), SemanticColor::orange}));
    // The tint belongs to the tile and not to the sign: a long-term loss stays green, where a
    // negative net cash flow turns red.
    EXPECT_EQ(tiles[3],
              (Tile{QStringLiteral("Long-Term Cap Gains"), QStringLiteral("-$200.00"), SemanticColor::green}));
    EXPECT_EQ(taxLineRow(summary.deductionLines[0]), (Row{{QStringLiteral("Schedule A")},
                                                          {QStringLiteral("3 tx"), SemanticColor::secondary},
                                                          {QStringLiteral("$120.00")}}));
}

} // namespace
