/*
 * Checks the records for stock grants, vesting tranches and ESPP plans: how make() cleans up its
 * input, how the records map to rows, JSON and the vault's tables, and how labels and summaries
 * come out. The builders grant(), tranche() and plan() pass untidy values on purpose, such as
 * padded text and negative amounts, so a plain call already exercises the clean-up. Their
 * parameters cover the values whose limits are tested. The mapping test starts from the same
 * builders and then sets or clears optional fields directly, which does not go through make()
 * again.
 */
#include "Models/Equity/ESPPPlan.h"
#include "Models/Equity/ESPPPortfolioSummary.h"
#include "Models/Equity/StockGrant.h"
#include "Models/Equity/StockGrantPortfolioSummary.h"
#include "Models/Equity/VestingTranche.h"
#include "Persistence/LedraVault.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ledra;
using recordchecks::at;

namespace {

// Raw counts per whole share and per whole unit of money: a share has eight decimal places and an
// amount has four.
constexpr std::int64_t kShare = 100'000'000;
constexpr std::int64_t kUnit = 10'000;

MoneyAmount units(std::int64_t n) { return MoneyAmount::fromRaw(n * kUnit); }
ShareQuantity shares(std::int64_t n) { return ShareQuantity::fromRaw(n * kShare); }

// Withholding is a percentage, so 22 means 22 % and not a fraction. The negative price, strike
// price and share count are there to be turned positive.
StockGrant grant(std::int64_t vestingMonths = 36, std::int64_t cliffMonths = 12, double withholding = 22,
                 std::optional<QString> notes = QStringLiteral(" refresh ")) {
    return StockGrant::make(QStringLiteral("G-1"), QStringLiteral("  2024 refresh\n"), QStringLiteral(" Acme "),
                            StockAwardType::nso, QStringLiteral(" acme "), QStringLiteral(" "), false, units(-30),
                            LocalDate(2024, 5, 1), MoneyAmount::fromRaw(-125'000), LocalDate(2024, 3, 15),
                            shares(-1000), vestingMonths, cliffMonths, VestingSchedulePreset::cliff1YrThenQuarterly,
                            withholding, true, std::nullopt, notes, at(2024, 3, 15, 9, 0, 0, 1),
                            at(2024, 3, 16, 9, 0, 0, 2));
}

// The number defaults to 0, one below the lowest that make() lets through. The parent id "G-1" is
// the id that grant() uses.
VestingTranche tranche(std::int64_t number = 0, std::optional<QString> notes = std::nullopt) {
    return VestingTranche::make(QStringLiteral("T-1"), QStringLiteral("G-1"), number, LocalDate(2025, 3, 15),
                                shares(-250), VestingTrancheStatus::vested, units(-40), shares(-10), shares(240),
                                std::nullopt, notes);
}

// The start on 31 August is chosen because six months later there is no such day. With no next
// purchase date given, make() has to work one out.
ESPPPlan plan(double discount = 15, std::int64_t period = 6, std::optional<LocalDate> next = std::nullopt,
              LocalDate start = LocalDate(2025, 8, 31), MoneyAmount limit = units(25'000),
              std::int64_t paychecks = 26) {
    return ESPPPlan::make(QStringLiteral("P-1"), QStringLiteral(" Acme ESPP "), QStringLiteral(" Acme "),
                          QStringLiteral("acme"), std::nullopt, std::nullopt, discount, true, period, start, units(-40),
                          next, units(-200), paychecks, units(150), limit, true, QStringLiteral("  "),
                          at(2025, 8, 1, 0, 0, 0, 0), at(2025, 8, 1, 0, 0, 0, 0));
}

} // namespace

TEST(EquityRecords, InitialisersNormaliseAndClamp) {
    const StockGrant g = grant();
    EXPECT_EQ(g.name, QStringLiteral("2024 refresh"));
    EXPECT_EQ(g.employerName, QStringLiteral("Acme"));
    EXPECT_EQ(g.symbol, QStringLiteral("ACME"));
    EXPECT_EQ(g.securityId, QStringLiteral(" ")); // a blank id is kept, not cleared
    EXPECT_EQ(g.manualSharePrice, units(30));
    // A negative sign is dropped and not cut to zero: raw -125,000 becomes 125,000, which is a
    // strike price of 12.50.
    EXPECT_EQ(g.strikePrice, MoneyAmount::fromRaw(125'000));
    EXPECT_EQ(g.totalShares, shares(1000));
    EXPECT_EQ(g.notes, QStringLiteral("refresh"));
    // At least one month of vesting is kept, so a grant cannot end up with a period of zero.
    EXPECT_EQ(grant(0).vestingMonths, 1);
    // The cliff is held between 0 and the vesting period, so 48 months against a period of 36
    // become 36.
    EXPECT_EQ(grant(36, 48).cliffMonths, 36);
    EXPECT_EQ(grant(36, -3).cliffMonths, 0);
    // The withholding rate is held between 0 and 60.
    EXPECT_EQ(grant(36, 12, 75).defaultWithholdingPct, 60);
    EXPECT_EQ(grant(36, 12, -5).defaultWithholdingPct, 0);
    EXPECT_EQ(grant(36, 12, 37).defaultWithholdingPct, 37);
    // NaN compares false with both limits, so a plain range check can let it through. It has to be
    // caught separately and becomes 0.
    EXPECT_EQ(grant(36, 12, std::nan("")).defaultWithholdingPct, 0);
    // Notes made of blanks become no notes at all, unlike the blank security id above.
    EXPECT_EQ(grant(36, 12, 22, QStringLiteral("   ")).notes, std::nullopt);

    const VestingTranche t = tranche();
    EXPECT_EQ(t.trancheNumber, 1);
    EXPECT_EQ(t.shares, shares(250));
    EXPECT_EQ(t.sharesWithheldForTax, shares(10));
    EXPECT_EQ(t.vestFMVPrice, units(40));

    const ESPPPlan p = plan();
    EXPECT_EQ(p.name, QStringLiteral("Acme ESPP"));
    EXPECT_EQ(p.symbol, QStringLiteral("ACME"));
    EXPECT_EQ(p.currentOfferingFMV, units(40));
    EXPECT_EQ(p.contributionPerPaycheck, units(200));
    EXPECT_EQ(p.notes, std::nullopt);
    // 31 August plus six months would be 31 February, so the date is drawn back to the last day of
    // that month.
    EXPECT_EQ(p.nextPurchaseDate, LocalDate(2026, 2, 28));
    // The same step from 2023 lands in a leap year, which gives the 29th.
    EXPECT_EQ(plan(15, 6, std::nullopt, LocalDate(2023, 8, 31)).nextPurchaseDate, LocalDate(2024, 2, 29));
    // The stored period is held between 1 and 27 months.
    EXPECT_EQ(plan(15, 36).offeringPeriodMonths, 27);
    EXPECT_EQ(plan(15, 36).nextPurchaseDate, LocalDate(2028, 8, 31)); // moved by the 36 months asked for
    EXPECT_EQ(plan(15, 0).offeringPeriodMonths, 1);
    // A date that is passed in wins over the one worked out from the period, which would have been
    // 28 February.
    EXPECT_EQ(plan(15, 6, LocalDate(2025, 12, 1)).nextPurchaseDate, LocalDate(2025, 12, 1));
    // Paychecks are held between 1 and 52 a year, so a later division by them cannot meet a zero.
    EXPECT_EQ(plan(15, 6, std::nullopt, LocalDate(2025, 8, 31), units(25'000), 0).paychecksPerYear, 1);
    EXPECT_EQ(plan(15, 6, std::nullopt, LocalDate(2025, 8, 31), units(25'000), 60).paychecksPerYear, 52);
    // A limit of zero or below counts as not set and falls back to 25,000, whereas a lower
    // positive limit, like the 10,000 below, is kept.
    EXPECT_EQ(plan(15, 6, std::nullopt, LocalDate(2025, 8, 31), MoneyAmount()).annualFMVLimit, units(25'000));
    EXPECT_EQ(plan(15, 6, std::nullopt, LocalDate(2025, 8, 31), units(-1)).annualFMVLimit, units(25'000));
    EXPECT_EQ(plan(15, 6, std::nullopt, LocalDate(2025, 8, 31), units(10'000)).annualFMVLimit, units(10'000));

    // The limit applies to the market value, and the cash paid is that value less the discount:
    // 25,000 × (1 - 0.15) = 21,250.
    EXPECT_EQ(plan().maxSafeAnnualCashContribution(), units(21'250));
    // The discount stops at 50 %, so the cash figure below is 12,500 and not the 10,000 that 60 %
    // would give.
    EXPECT_EQ(plan(60).discountPct, 50);
    EXPECT_EQ(plan(60).maxSafeAnnualCashContribution(), units(12'500));
    // A negative discount acts as none. Taken as it stands, -5 would push the result above the
    // limit, to 26,250.
    EXPECT_EQ(plan(-5).maxSafeAnnualCashContribution(), units(25'000));
}

TEST(EquityRecords, RowAndJsonMapping) {
    const StockGrant fullGrant = [] {
        StockGrant g = grant();
        g.securityId = QStringLiteral("SEC-1");
        g.destinationAccountId = QStringLiteral("ACC-1");
        return g;
    }();
    // Copied from the full grant and then emptied field by field, so the two differ in nothing but
    // the optional columns.
    StockGrant minimalGrant = fullGrant;
    minimalGrant.securityId.reset();
    minimalGrant.manualSharePrice.reset();
    minimalGrant.manualPriceDate.reset();
    minimalGrant.destinationAccountId.reset();
    minimalGrant.notes.reset();
    const auto grantRequired = recordchecks::filledColumns(minimalGrant);
    recordchecks::expectRowMapping(fullGrant, minimalGrant, grantRequired, "A stored stock grant could not be read.");
    recordchecks::expectJsonMapping(fullGrant, minimalGrant, grantRequired);

    VestingTranche fullTranche = tranche(3, QStringLiteral("first"));
    fullTranche.depositedTransactionId = QStringLiteral("TX-1");
    VestingTranche minimalTranche = fullTranche;
    minimalTranche.vestFMVPrice.reset();
    minimalTranche.depositedTransactionId.reset();
    minimalTranche.notes.reset();
    const auto trancheRequired = recordchecks::filledColumns(minimalTranche);
    recordchecks::expectRowMapping(fullTranche, minimalTranche, trancheRequired,
                                   "A stored vesting tranche could not be read.");
    recordchecks::expectJsonMapping(fullTranche, minimalTranche, trancheRequired);
    // Status names are matched exactly, so a capital letter makes the whole row unreadable instead
    // of being folded to "vested".
    SqlRow capitalised = fullTranche.toRow();
    capitalised.set(QStringLiteral("status"), QStringLiteral("Vested"));
    recordchecks::expectRowRefused<VestingTranche>(capitalised, "A stored vesting tranche could not be read.");

    ESPPPlan fullPlan = plan();
    fullPlan.securityId = QStringLiteral("SEC-1");
    fullPlan.destinationAccountId = QStringLiteral("ACC-1");
    fullPlan.notes = QStringLiteral("payroll");
    // Only the offering price needs clearing, because plan() already leaves the ids empty and its
    // blank notes are dropped by make().
    ESPPPlan minimalPlan = plan();
    minimalPlan.currentOfferingFMV.reset();
    const auto planRequired = recordchecks::filledColumns(minimalPlan);
    recordchecks::expectRowMapping(fullPlan, minimalPlan, planRequired, "A stored ESPP plan could not be read.");
    recordchecks::expectJsonMapping(fullPlan, minimalPlan, planRequired);

    // The vault's own tables take the rows and give them back unchanged.
    auto vault = LedraVault::makeInMemory();
    // The minimal records are used, which also shows that the real tables accept nulls in the
    // optional columns. The grant goes in ahead of the tranche that refers to it.
    vault->dbWriter().write([&](Connection& c) {
        testsupport::insertRecordRow(c, StockGrant::kTableName, minimalGrant.toRow());
        testsupport::insertRecordRow(c, VestingTranche::kTableName, minimalTranche.toRow());
        testsupport::insertRecordRow(c, ESPPPlan::kTableName, minimalPlan.toRow());
    });
    vault->dbWriter().read([&](Connection& c) {
        // One row was written per table, so fetching a single row needs neither a filter nor an
        // order. The result is dereferenced directly and relies on the inserts above.
        EXPECT_EQ(StockGrant::fromRow(*c.fetchOne("SELECT * FROM stock_grants")), minimalGrant);
        EXPECT_EQ(VestingTranche::fromRow(*c.fetchOne("SELECT * FROM vesting_tranches")), minimalTranche);
        EXPECT_EQ(ESPPPlan::fromRow(*c.fetchOne("SELECT * FROM espp_plans")), minimalPlan);
    });
}

TEST(EquityRecords, EnumerationsAndSummaries) {
    EXPECT_EQ(shortLabel(StockAwardType::restrictedStock), QStringLiteral("RSA"));
    EXPECT_EQ(displayName(StockAwardType::espp), QStringLiteral("ESPP / Performance Shares"));
    int options = 0;
    // Counts over the complete list, so a new award type that uses a strike price shows up here as
    // well.
    for (StockAwardType type : allStockAwardTypes())
        options += usesStrikePrice(type) ? 1 : 0;
    EXPECT_EQ(options, 2);
    EXPECT_EQ(displayName(VestingSchedulePreset::cliff1YrThenMonthly), QStringLiteral("1-Yr Cliff, then Monthly"));
    EXPECT_EQ(parseVestingTrancheStatus(u"vested"), VestingTrancheStatus::vested);
    EXPECT_EQ(parseVestingTrancheStatus(u"Vested"), std::nullopt);

    VestingTimelineBucket bucket{.label = QStringLiteral("2027 Q3"),
                                 .vestedValue = MoneyAmount::fromRaw(12'345'650),
                                 .unvestedValue = units(10)};
    // The raw sum is 12,345,650 + 100,000 = 12,445,650, which is half a cent over, and the total
    // is rounded up to the full cent at 12,445,700.
    EXPECT_EQ(bucket.totalValue(), MoneyAmount::fromRaw(12'445'700));
    bucket.vestedValue = MoneyAmount::fromRaw(-50);
    bucket.unvestedValue = MoneyAmount();
    // Half a cent below zero becomes a full cent below zero, so halves are rounded away from zero
    // and not towards the larger number.
    EXPECT_EQ(bucket.totalValue(), MoneyAmount::fromRaw(-100));
    // The label doubles as the id, so two buckets with the same label could not be told apart by
    // it.
    EXPECT_EQ(bucket.id(), QStringLiteral("2027 Q3"));

    const StockGrantPortfolioSummary none = StockGrantPortfolioSummary::empty();
    EXPECT_TRUE(none.grants.empty());
    EXPECT_EQ(none.detectedMarginalRatePct, std::nullopt);
    EXPECT_FALSE(none.hasWithholdingGapWarning);
    EXPECT_EQ(ESPPPortfolioSummary::empty(), ESPPPortfolioSummary{});
    // The same figure that a plan falls back to when its own limit is not positive.
    EXPECT_EQ(ESPPPlan::kIrsAnnualFMVLimit, units(25'000));
}
