/*
 * Checks ESPPService in two ways: the vault tests save plans, log paychecks, record purchases and
 * read back what was stored, and the summary tests call buildSummary on rows made by hand. In the
 * vault tests a plan has to be saved before contributions or purchases can refer to its id, and a
 * purchase then changes the plan, its security and the price history together. Failures are
 * compared as whole sentences through sentenceOf, followed by counts that show nothing was left
 * behind. FetchSummaryReadsPlansPricesAndPurchases joins both ways by running the summary over
 * stored data.
 */
#include "Services/Equity/ESPPService.h"

#include "InvestmentFixture.h"
#include "Persistence/Connection.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace ledra;
using ledra::testing::InvestmentFixture;

namespace {

constexpr std::int64_t kShare = 100'000'000;
// Money is held as an integer with four decimals, so one dollar is 10,000 raw and 76.50 is
// 765,000.
constexpr std::int64_t kUnit = 10'000;

MoneyAmount usd(std::int64_t units) { return MoneyAmount::fromRaw(units * kUnit); }

// A valid plan with a fresh id, so two calls with one symbol give two plans. The blanks around the
// employer name are there to be trimmed, and the dates from 1 March to 31 August are the ones the
// purchase test advances from.
ESPPPlan planRow(const QString& symbol) {
    ESPPPlan p;
    p.id = newRecordId();
    p.symbol = symbol;
    p.employerName = QStringLiteral(" Acme Inc ");
    p.discountPct = 15;
    p.offeringPeriodMonths = 6;
    p.currentOfferingStart = LocalDate(2025, 3, 1);
    p.nextPurchaseDate = LocalDate(2025, 8, 31);
    p.createdAt = p.updatedAt = currentTimestamp();
    return p;
}

class ESPPServiceTest : public InvestmentFixture {
protected:
    ESPPService& espp() { return m_vault->espp(); }
    // Yields -1 when the query gives no value, which matches none of the expected counts.
    std::int64_t count(const char* sql) {
        return writer().read([&](Connection& c) { return c.fetchInt(sql).value_or(-1); });
    }
    // Reads through the service's own list. An id that is not listed gives a default plan, so the
    // comparison in the test fails instead of crashing.
    ESPPPlan stored(const QString& id) {
        for (const ESPPPlan& plan : espp().fetchPlans())
            if (plan.id == id)
                return plan;
        return {};
    }
};

// Out-of-range fields are corrected rather than refused: a discount of 80 is cut to 50, 40 months
// to 27, 0 paychecks raised to 1, a negative annual limit replaced by the default one, and cash of
// -20 stored as 20.
TEST_F(ESPPServiceTest, SavePlanStoresTheRecordsNormalisation) {
    ESPPPlan p = planRow(QStringLiteral("  acme "));
    p.discountPct = 80;
    p.offeringPeriodMonths = 40;
    p.paychecksPerYear = 0;
    p.annualFMVLimit = usd(-5);
    p.accumulatedCash = usd(-20);
    const ESPPPlan saved = espp().savePlan(p, true);
    EXPECT_EQ(saved.symbol, QStringLiteral("ACME"));
    EXPECT_EQ(saved.name, QStringLiteral("ACME ESPP"));
    EXPECT_EQ(saved.discountPct, 50);
    EXPECT_EQ(saved.offeringPeriodMonths, 27);
    EXPECT_EQ(saved.paychecksPerYear, 1);
    EXPECT_EQ(saved.annualFMVLimit, ESPPPlan::kIrsAnnualFMVLimit);
    EXPECT_EQ(saved.accumulatedCash, usd(20));
    // Compares the whole record, so the plan that savePlan returns must be exactly the one that is
    // read back.
    EXPECT_EQ(stored(p.id), saved);
    // Passing true to savePlan creates the security at once, named after the trimmed employer and
    // put on the watchlist.
    const std::vector<Security> securities = investments().fetchAllSecurities();
    ASSERT_EQ(securities.size(), 1u);
    EXPECT_EQ(securities[0].name, QStringLiteral("Acme Inc"));
    EXPECT_TRUE(securities[0].isWatchlist);

    // Saving again updates the row and finds the security.
    ESPPPlan again = saved;
    again.name = QStringLiteral("Renamed");
    espp().savePlan(again, true);
    EXPECT_EQ(investments().fetchAllSecurities().size(), 1u);
    EXPECT_EQ(stored(p.id).name, QStringLiteral("Renamed"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM espp_plans"), 1);
}

// NaN and infinity are refused while a finite 80 is cut to the limit in the test above. The counts
// at the end show that a refused plan leaves neither a plan nor a security.
TEST_F(ESPPServiceTest, SavePlanRefusals) {
    EXPECT_EQ(sentenceOf([&] { espp().savePlan(planRow(QStringLiteral(" \n")), true); }),
              "Invalid investment transaction: ESPP stock symbol cannot be empty.");
    for (double discount : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        ESPPPlan p = planRow(QStringLiteral("ACME"));
        p.discountPct = discount;
        EXPECT_EQ(sentenceOf([&] { espp().savePlan(p, true); }),
                  "Invalid investment transaction: ESPP discount must be a finite percentage.");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM espp_plans"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM securities"), 0);
    // Deleting an unknown id does nothing; an exception here would fail the test.
    espp().deletePlan(QStringLiteral("missing"));
}

// The inactive plan has the earliest date, 2020, and still comes last, so activity ranks before
// the date. Of the active ones C, due in August 2025, comes before B, due in 2026.
TEST_F(ESPPServiceTest, PlansListActiveFirstThenByPurchaseDate) {
    ESPPPlan inactive = planRow(QStringLiteral("A"));
    inactive.isActive = false;
    inactive.nextPurchaseDate = LocalDate(2020, 1, 1);
    ESPPPlan later = planRow(QStringLiteral("B"));
    later.nextPurchaseDate = LocalDate(2026, 1, 1);
    ESPPPlan sooner = planRow(QStringLiteral("C"));
    for (const ESPPPlan& p : {inactive, later, sooner})
        espp().savePlan(p, false);
    const auto plans = espp().fetchPlans();
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[0].symbol, QStringLiteral("C"));
    EXPECT_EQ(plans[1].symbol, QStringLiteral("B"));
    EXPECT_EQ(plans[2].symbol, QStringLiteral("A"));
}

// Without an amount the plan's own 200 per paycheck is added; the -50 then counts as 50, giving
// 250.
TEST_F(ESPPServiceTest, PaychecksAddTheirMagnitude) {
    ESPPPlan p = planRow(QStringLiteral("ACME"));
    p.contributionPerPaycheck = usd(200);
    espp().savePlan(p, false);
    espp().logPaycheckContribution(p.id, std::nullopt);
    EXPECT_EQ(espp().logPaycheckContribution(p.id, usd(-50)).accumulatedCash, usd(250));
    EXPECT_EQ(sentenceOf([&] { espp().logPaycheckContribution(QStringLiteral("x"), std::nullopt); }),
              "Invalid investment transaction: ESPP plan not found.");
    // A cash total beyond the range raises the overflow error and keeps the stored cash.
    EXPECT_THROW(espp().logPaycheckContribution(p.id, MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max())),
                 std::overflow_error);
    EXPECT_EQ(stored(p.id).accumulatedCash, usd(250));
}

// Each row saves a new plan for the same symbol, buys ten shares and checks the transaction, the
// advanced plan and the recorded price.
TEST_F(ESPPServiceTest, PurchaseMemoPriceCashAndAdvance) {
    const QString account = newAccount();
    struct Case {
        const char* name;
        double discount;
        std::int64_t fmvUnits;
        std::int64_t cash;
        std::optional<MoneyAmount> rollover;
        std::int64_t cashPaidPerShare; // 10 shares at this price
        MoneyAmount expectedCash;
        const char* discountText;
    };
    // Cash: 2000 - 10 x 85 leaves 1150; 10 x 250 exceeds 2000 and leaves 0, not -500. A rollover
    // is used in place of that sum, and -12.34 is stored as 12.34. The last row has 12.25, which
    // binary holds exactly, so the tie goes to the even digit and prints 12.2.
    const std::vector<Case> cases = {
        {"cash left after the purchase", 15, 100, 2000, std::nullopt, 85, usd(1150), "15.0"},
        {"paid more than collected", 15, 100, 2000, std::nullopt, 250, usd(0), "15.0"},
        {"rollover replaces the cash; a negative FMV counts as its magnitude", 15, -100, 2000,
         MoneyAmount::fromRaw(-123'400), 85, MoneyAmount::fromRaw(123'400), "15.0"},
        {"a discount whose first decimal is a tie rounds as printf does", 12.25, 100, 0, std::nullopt, 85, usd(0),
         "12.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ESPPPlan p = planRow(QStringLiteral("ACME"));
        p.discountPct = c.discount;
        p.accumulatedCash = usd(c.cash);
        espp().savePlan(p, false); // the security comes with the first purchase
        // The two empty values are the offering date and offering FMV, which then come from the
        // plan or the purchase. A memo of blanks counts as none, so the service writes its own.
        const InvestmentTransaction t = espp().recordPurchase(
            p.id, LocalDate(2025, 8, 31), ShareQuantity::wholeShares(10), usd(c.cashPaidPerShare), usd(c.fmvUnits),
            std::nullopt, std::nullopt, account, true, c.rollover, QStringLiteral("  "));
        const MoneyAmount fmv = usd(c.fmvUnits).magnitude();
        // The FMV is 100 in magnitude in all rows, hence the fixed 10 x 100. At a price of 250 the
        // difference is -1500, and the memo shows zero.
        const MoneyAmount saved = usd(10 * 100) - usd(10 * c.cashPaidPerShare);
        EXPECT_EQ(*t.memo,
                  QStringLiteral("ESPP Purchase (%1% plan) \u2022 FMV %2 \u2022 Saved %3")
                      .arg(QString::fromLatin1(c.discountText), fmv.formatted(QStringLiteral("USD"), false, true),
                           (saved.isNegative() ? MoneyAmount::zero() : saved).formatted(QStringLiteral("USD"))));
        EXPECT_EQ(t.totalAmount, usd(10 * c.cashPaidPerShare));
        EXPECT_EQ(t.esppPurchaseFMV, fmv);
        EXPECT_EQ(t.esppOfferingFMV, fmv); // no offering FMV anywhere: the purchase FMV
        // With no offering date given, the plan's current offering start is used.
        EXPECT_EQ(t.esppOfferingDate, LocalDate(2025, 3, 1));
        EXPECT_TRUE(t.isESPP);
        const ESPPPlan after = stored(p.id);
        EXPECT_EQ(after.accumulatedCash, c.expectedCash);
        // The purchase day opens the next offering, and six months on from 31 August is clamped to
        // the last day of February. The purchase FMV becomes the new offering's FMV.
        EXPECT_EQ(after.currentOfferingStart, LocalDate(2025, 8, 31));
        EXPECT_EQ(after.nextPurchaseDate, LocalDate(2026, 2, 28));
        EXPECT_EQ(after.currentOfferingFMV, fmv);
        EXPECT_EQ(after.destinationAccountId, account);
        // The plan was saved without a security, so the purchase must have found or created it and
        // stored its id on the plan.
        ASSERT_TRUE(after.securityId);
        const auto prices = investments().fetchPrices(*after.securityId);
        ASSERT_FALSE(prices.empty());
        // The FMV is also filed as a price of the security, marked espp, and not the discounted
        // price that was paid.
        EXPECT_EQ(prices[0].price, fmv);
        EXPECT_EQ(prices[0].source, QStringLiteral("espp"));
    }
    // Four plans and purchases for one symbol share a single security.
    EXPECT_EQ(investments().fetchAllSecurities().size(), 1u);
}

// A purchase writes a transaction, a price and the plan, so a failure at any point has to undo all
// of them.
TEST_F(ESPPServiceTest, PurchaseRefusalsAndOverflowRollBack) {
    const QString account = newAccount();
    ESPPPlan p = planRow(QStringLiteral("ACME"));
    p.accumulatedCash = usd(100);
    espp().savePlan(p, true);
    const auto buy = [&](ShareQuantity shares, MoneyAmount price, MoneyAmount fmv) {
        return espp().recordPurchase(p.id, LocalDate(2025, 8, 31), shares, price, fmv, std::nullopt, std::nullopt,
                                     account, true, std::nullopt, std::nullopt);
    };
    EXPECT_EQ(sentenceOf([&] { buy(ShareQuantity::zero(), usd(1), usd(1)); }),
              "Invalid investment transaction: ESPP purchase shares must be greater than zero.");
    EXPECT_EQ(sentenceOf([&] { buy(ShareQuantity::wholeShares(1), usd(0), usd(1)); }),
              "Invalid investment transaction: Discounted purchase price must be greater than zero.");
    // The largest raw share count times a million dollars does not fit the money range.
    EXPECT_THROW(buy(ShareQuantity::fromRaw(std::numeric_limits<std::int64_t>::max()), usd(1'000'000), usd(1)),
                 std::overflow_error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM investment_transactions"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM security_prices"), 0);
    // Cash and purchase date are as they were saved, so the plan was not advanced by the failed
    // purchase.
    EXPECT_EQ(stored(p.id).accumulatedCash, usd(100));
    EXPECT_EQ(stored(p.id).nextPurchaseDate, LocalDate(2025, 8, 31));
}

// --- Summary, pure over the rows and a snapshot ---

struct SummaryCase {
    const char* name;
    bool lookback;
    // Whole dollars; no value means the security has no recorded price.
    std::optional<std::int64_t> latest;
    std::optional<std::int64_t> offeringFMV;
    std::int64_t current;
    // Raw, since 85 % of 90 is 76.50 and not a whole dollar.
    std::int64_t projectedRaw;
    double effectiveDiscount;
    double instantReturn;
};

// With lookback the discount applies to the lower of offering and current price: 85 % of 100 is
// 85, which is 35 below 120 and so 29.17 % off and a 41.18 % return. Without it, 85 % of 120 is
// 102. When both prices are missing, the price and return are 0 and the plan's own 15 % stands as
// the effective discount, so nothing is divided by zero.
TEST(ESPPSummaryTest, ProjectionUnderLookback) {
    const std::vector<SummaryCase> cases = {
        {"lookback from the offering FMV", true, 120, 100, 120, 85 * kUnit, 35.0 / 120 * 100, 35.0 / 85 * 100},
        {"no lookback", false, 120, 100, 120, 102 * kUnit, 15, 18.0 / 102 * 100},
        {"lookback when the price fell", true, 90, 100, 90, 765'000, 15, 15.0 / 85 * 100},
        {"no price and no offering FMV", true, std::nullopt, std::nullopt, 0, 0, 15, 0},
        {"offering FMV stands in for the price", true, std::nullopt, 100, 100, 85 * kUnit, 15, 15.0 / 85 * 100},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ESPPService::SummaryRows rows;
        ESPPPlan p = planRow(QStringLiteral("ACME"));
        // The price map is keyed by security id, so the plan needs one to find its price.
        p.securityId = QStringLiteral("S");
        p.hasLookback = c.lookback;
        if (c.offeringFMV)
            p.currentOfferingFMV = usd(*c.offeringFMV);
        rows.plans.push_back(p);
        if (c.latest)
            rows.latestPrice.insert(QStringLiteral("S"), usd(*c.latest));
        const auto summary = ESPPService::buildSummary(rows, {}, LocalDate(2025, 6, 1));
        const ESPPPlanSummary& s = summary.plans.at(0);
        EXPECT_EQ(s.currentMarketPrice, usd(c.current));
        EXPECT_EQ(s.projectedPurchasePrice.rawValue(), c.projectedRaw);
        EXPECT_NEAR(s.projectedEffectiveDiscountPct, c.effectiveDiscount, 1e-9);
        EXPECT_NEAR(s.projectedInstantReturnPct, c.instantReturn, 1e-9);
    }
}

// A buy at 85 with a purchase FMV of 100, so each share saves 15. The offering FMV is the
// parameter because it is what counts toward the annual limit.
InvestmentTransaction esppBuy(std::optional<QString> planId, std::optional<QString> securityId, LocalDate day,
                              std::int64_t wholeShares, std::int64_t offeringFMV) {
    InvestmentTransaction t;
    t.id = newRecordId();
    t.esppPlanId = std::move(planId);
    t.securityId = std::move(securityId);
    t.date = day;
    t.isESPP = true;
    t.shares = ShareQuantity::wholeShares(wholeShares);
    t.pricePerShare = usd(85);
    t.totalAmount = usd(85 * wholeShares);
    t.esppOfferingFMV = usd(offeringFMV);
    t.esppPurchaseFMV = usd(100);
    return t;
}

// Both plans hold the same security, so the buy without a plan id belongs to each of them.
TEST(ESPPSummaryTest, CashDaysAnnualLimitAndLots) {
    ESPPService::SummaryRows rows;
    ESPPPlan active = planRow(QStringLiteral("ACME"));
    active.securityId = QStringLiteral("S");
    active.hasLookback = false;
    active.accumulatedCash = usd(2125);
    active.currentOfferingStart = LocalDate(2025, 1, 1);
    active.nextPurchaseDate = LocalDate(2025, 1, 11);
    ESPPPlan inactive = planRow(QStringLiteral("ACME"));
    inactive.securityId = QStringLiteral("S");
    inactive.isActive = false;
    inactive.accumulatedCash = usd(500);
    inactive.annualFMVLimit = usd(1000);
    rows.plans = {active, inactive};
    rows.latestPrice.insert(QStringLiteral("S"), usd(100));
    // December of the as-of year counts, the year before does not; a buy without a plan id counts for
    // every plan of its security.
    rows.esppBuys = {esppBuy(inactive.id, QStringLiteral("S"), LocalDate(2025, 12, 15), 10, 90),
                     esppBuy(std::nullopt, QStringLiteral("S"), LocalDate(2025, 2, 1), 2, 50),
                     esppBuy(inactive.id, QStringLiteral("S"), LocalDate(2024, 6, 1), 100, 100)};

    // The unflagged lot of 7 must be left out. The other two add up to 13, of which 10 is
    // qualifying and 3 is not.
    PortfolioSnapshot snapshot;
    snapshot.openLots = {OpenTaxLot{.marketValue = usd(10), .isESPP = true, .esppIsQualifying = true},
                         OpenTaxLot{.marketValue = usd(7)}, OpenTaxLot{.marketValue = usd(3), .isESPP = true}};
    snapshot.totalESPPDiscountSavings = usd(42);
    const auto summary = ESPPService::buildSummary(rows, snapshot, LocalDate(2025, 6, 1));

    const ESPPPlanSummary& a = summary.plans.at(0);
    EXPECT_EQ(a.projectedPurchasePrice, usd(85));
    // 2125 of cash at 85 a share buys 25 shares, and 25 x 15 is the 375 saved.
    EXPECT_EQ(a.projectedSharesAtPurchase, ShareQuantity::wholeShares(25));
    EXPECT_EQ(a.projectedInstantSavings, usd(375));
    // The purchase date lies months before the as-of day: the days stop at 0 and the progress at
    // 100.
    EXPECT_EQ(a.daysUntilPurchase, 0);
    EXPECT_EQ(a.offeringProgressPct, 100);
    EXPECT_EQ(a.purchaseCount, 1);
    // Two shares at the offering FMV of 50, not at the purchase FMV of 100. The savings use the
    // purchase FMV: 2 x 15 = 30.
    EXPECT_EQ(a.ytdFMVUsed, usd(100));
    EXPECT_EQ(a.lifetimeDiscountSavings, usd(30));

    const ESPPPlanSummary& i = summary.plans.at(1);
    // The count covers all years, while the annual use takes 2025 alone: 10 x 90 + 2 x 50 = 1000.
    // That equals the limit, so usage is 100 % and does not yet count as exceeding.
    EXPECT_EQ(i.purchaseCount, 3);
    EXPECT_EQ(i.ytdFMVUsed, usd(1000));
    EXPECT_EQ(i.remainingAnnualFMVHeadroom, usd(0));
    EXPECT_EQ(i.annualCapUsagePct, 100);
    EXPECT_FALSE(i.isExceedingAnnualCap);
    EXPECT_FALSE(i.isProjectedToExceedAnnualCap);

    // The 500 held by the inactive plan is not part of the total.
    EXPECT_EQ(summary.totalAccumulatedCash, usd(2125));
    EXPECT_EQ(summary.openESPPLots.size(), 2u);
    EXPECT_EQ(summary.totalOpenESPPValue, usd(13));
    EXPECT_EQ(summary.totalQualifyingLotsValue, usd(10));
    EXPECT_EQ(summary.totalDisqualifyingLotsValue, usd(3));
    // This total is taken from the snapshot; the buys above would give other figures.
    EXPECT_EQ(summary.totalLifetimeDiscountSavings, usd(42));
    EXPECT_FALSE(summary.hasAnnualCapWarning);

    // One more share over the limit: the inactive plan exceeds (and warns) but is never projected to.
    rows.esppBuys.front().shares = ShareQuantity::wholeShares(11);
    rows.plans[1].annualFMVLimit = usd(1000);
    const auto over = ESPPService::buildSummary(rows, snapshot, LocalDate(2025, 6, 1));
    // 11 x 90 + 100 = 1090 against a limit of 1000.
    EXPECT_TRUE(over.plans[1].isExceedingAnnualCap);
    EXPECT_FALSE(over.plans[1].isProjectedToExceedAnnualCap);
    EXPECT_TRUE(over.hasAnnualCapWarning);
    rows.plans[1].annualFMVLimit = usd(100);
    // 1090 against 100 would be 1090 %, and the usage figure is capped at 150.
    EXPECT_EQ(ESPPService::buildSummary(rows, snapshot, LocalDate(2025, 6, 1)).plans[1].annualCapUsagePct, 150);
}

TEST(ESPPSummaryTest, ProjectedAnnualUseAndAZeroLimit) {
    ESPPService::SummaryRows rows;
    ESPPPlan p = planRow(QStringLiteral("ACME"));
    p.contributionPerPaycheck = usd(1000);
    p.paychecksPerYear = 26; // 26,000 a year, 30,588.2353 at FMV
    p.annualFMVLimit = usd(0);
    rows.plans = {p};
    const ESPPPlanSummary s = ESPPService::buildSummary(rows, {}, LocalDate(2025, 6, 1)).plans.at(0);
    // 26,000 divided by 0.85, rounded to four decimals.
    EXPECT_EQ(s.projectedAnnualFMV, MoneyAmount::fromRaw(305'882'353));
    // A zero limit gives a usage of 0 instead of a division by zero, yet the projected use is
    // still above it.
    EXPECT_EQ(s.annualCapUsagePct, 0);
    EXPECT_EQ(s.remainingAnnualFMVHeadroom, usd(0));
    EXPECT_TRUE(s.isProjectedToExceedAnnualCap);
}

} // namespace

namespace {

// Runs the summary on stored data: 10 x 90 counts toward the year, 10 x 15 is saved, and the open
// lot is worth 10 x 100.
TEST_F(ESPPServiceTest, FetchSummaryReadsPlansPricesAndPurchases) {
    const QString account = newAccount();
    ESPPPlan p = planRow(QStringLiteral("ACME"));
    p.accumulatedCash = usd(850);
    p.hasLookback = false;
    const ESPPPlan saved = espp().savePlan(p, true);
    investments().recordPrice(*saved.securityId, LocalDate(2025, 5, 1), usd(100), QStringLiteral("manual"));
    // The rollover sets the cash back to 850, enough for ten shares at 85 in the projection. The
    // given offering FMV of 90 is the one counted for the year.
    espp().recordPurchase(p.id, LocalDate(2025, 2, 28), ShareQuantity::wholeShares(10), usd(85), usd(100),
                          LocalDate(2024, 9, 1), usd(90), account, false, usd(850), std::nullopt);
    const ESPPPortfolioSummary summary = espp().fetchSummary(LocalDate(2025, 6, 1));
    ASSERT_EQ(summary.plans.size(), 1u);
    const ESPPPlanSummary& s = summary.plans[0];
    EXPECT_EQ(s.currentMarketPrice, usd(100));
    EXPECT_EQ(s.projectedSharesAtPurchase, ShareQuantity::wholeShares(10));
    EXPECT_EQ(s.purchaseCount, 1);
    EXPECT_EQ(s.ytdFMVUsed, usd(900));
    EXPECT_EQ(s.lifetimeDiscountSavings, usd(150));
    ASSERT_EQ(summary.openESPPLots.size(), 1u);
    EXPECT_EQ(summary.totalOpenESPPValue, usd(1000));
    // Bought in February and valued in June, the lot has been held about three months and counts
    // as disqualifying.
    EXPECT_EQ(summary.totalDisqualifyingLotsValue, usd(1000));
    EXPECT_EQ(summary.totalLifetimeDiscountSavings, usd(150));
    EXPECT_EQ(summary.totalAccumulatedCash, usd(850));
}

} // namespace
