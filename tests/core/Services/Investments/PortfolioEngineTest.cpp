/*
 * Drives the portfolio engine with GoogleTest, from its lot functions up to a whole evaluation,
 * against results worked out by hand. Small builders turn whole shares and money units into the
 * engine's raw fixed-point integers, so tables stay readable yet can go down to the last raw digit
 * where rounding matters. The lot tests pass a vector that the engine changes in place, then check
 * both what comes back and what is left in it. The snapshot tests fill an EvaluationInput, replay
 * its transactions through evaluate, and several also compare totalMarketValue as a second route
 * to the same sum. The tests share no mutable state, so they can run in any order.
 */
#include "Services/Investments/PortfolioEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ledra;
using namespace ledra::PortfolioEngine;

namespace {

// Raw counts for one whole share and one whole money unit. Shares thus carry eight decimals and
// money four: 1.5 shares are 150,000,000 raw and 33.3334 is 333,334 raw. The raw literals in the
// tests rest on these two scales.
constexpr std::int64_t kShare = 100'000'000;
constexpr std::int64_t kUnit = 10'000;

// Takes whole units only. A finer amount has to go through fromRaw directly, as the uneven thirds
// in the rounding tests do.
MoneyAmount units(std::int64_t n) { return MoneyAmount::fromRaw(n * kUnit); }
ShareQuantity shares(std::int64_t n) { return ShareQuantity::fromRaw(n * kShare); }

MutableLot lot(const char* id, LocalDate acquired, std::int64_t count, std::int64_t basisUnits) {
    return MutableLot{.id = QString::fromLatin1(id),
                      .acquiredDate = acquired,
                      .remainingShares = shares(count),
                      .remainingCostBasis = units(basisUnits)};
}

// The txId is the stem of the event ids expected later, such as S_1 or S_avg. The date decides the
// holding term, so the tests that check a term pass their own date instead of relying on the
// default.
ReliefContext sale(LocalDate soldDate = LocalDate(2024, 6, 3)) {
    return ReliefContext{.txId = QStringLiteral("S"),
                         .soldDate = soldDate,
                         .accountId = QStringLiteral("A"),
                         .accountName = QStringLiteral("Brokerage"),
                         .security = Security{.id = QStringLiteral("SEC"), .symbol = QStringLiteral("ACME")}};
}

// One expected event. The units are mixed: shares is a whole count that goes through shares(),
// while proceeds and basis are raw and need the factor kUnit in the table.
struct Part {
    const char* id;
    std::int64_t shares;
    std::int64_t proceedsRaw;
    std::int64_t basisRaw;
};

// One lot expected to be left over. Unlike in Part, the share count is raw here too, so the table
// multiplies it by kShare.
struct Remaining {
    const char* id;
    std::int64_t sharesRaw;
    std::int64_t basisRaw;
};

// One row of the relief table. Both lists are compared by position, so the order of events and of
// the lots left is part of what a row demands.
struct ReliefCase {
    const char* name;
    CostBasisMethod method;
    std::optional<QString> specificLot;
    std::int64_t sharesToSell;
    std::vector<Part> events;
    // A lot sold down to zero must be gone from the vector rather than stay with no shares, so a
    // row that uses up its lots expects an empty list.
    std::vector<Remaining> remaining;
    // Empty: the two lots below.
    std::vector<MutableLot> lots = {};
};

// The lots differ in cost per share, 10.00 for L1 and 12.00 for L2, so relieving them in the wrong
// order changes the basis of the events and not just their ids.
std::vector<MutableLot> twoLots() {
    return {lot("L1", LocalDate(2023, 1, 10), 100, 1000), lot("L2", LocalDate(2023, 6, 10), 50, 600)};
}

} // namespace

TEST(PortfolioEngineRelief, EachMethodRelievesItsLotsAndSharesTheProceeds) {
    // The fifo row traced: L1 gives its 100 shares with basis 1,000.00, then L2 gives 20 of 50
    // with 600.00 x 20 / 50 = 240.00 and keeps 30 shares with 360.00. Average cost still takes the
    // shares from the oldest lot, which is why L2 is the one left, but it spreads the pooled basis
    // over them.
    const ReliefCase cases[] = {
        {"fifo takes the oldest lot first",
         CostBasisMethod::fifo,
         std::nullopt,
         120,
         {{"S_1", 100, 1500 * kUnit, 1000 * kUnit}, {"S_2", 20, 300 * kUnit, 240 * kUnit}},
         {{"L2", 30 * kShare, 360 * kUnit}}},
        {"lifo takes the newest lot first",
         CostBasisMethod::lifo,
         std::nullopt,
         120,
         {{"S_1", 50, 750 * kUnit, 600 * kUnit}, {"S_2", 70, 1050 * kUnit, 700 * kUnit}},
         {{"L1", 30 * kShare, 300 * kUnit}}},
        {"a specific lot goes first, then the others oldest first",
         CostBasisMethod::specificId,
         QStringLiteral("L2"),
         120,
         {{"S_1", 50, 750 * kUnit, 600 * kUnit}, {"S_2", 70, 1050 * kUnit, 700 * kUnit}},
         {{"L1", 30 * kShare, 300 * kUnit}}},
        // Of three lots the first is named: the 20 shares left come from L2, bought before L3.
        {"the first of three lots named, the rest from the oldest of the others",
         CostBasisMethod::specificId,
         QStringLiteral("L1"),
         120,
         {{"S_1", 100, 1500 * kUnit, 1000 * kUnit}, {"S_2", 20, 300 * kUnit, 240 * kUnit}},
         {{"L2", 30 * kShare, 360 * kUnit}, {"L3", 50 * kShare, 800 * kUnit}},
         {lot("L1", LocalDate(2023, 1, 10), 100, 1000), lot("L2", LocalDate(2023, 6, 10), 50, 600),
          lot("L3", LocalDate(2023, 9, 10), 50, 800)}},
        // The middle one named: after its 50 shares the other 70 come from L1, the older of the rest.
        {"the middle of three lots named, the rest oldest first",
         CostBasisMethod::specificId,
         QStringLiteral("L2"),
         120,
         {{"S_1", 50, 750 * kUnit, 600 * kUnit}, {"S_2", 70, 1050 * kUnit, 700 * kUnit}},
         {{"L1", 30 * kShare, 300 * kUnit}, {"L3", 50 * kShare, 800 * kUnit}},
         {lot("L1", LocalDate(2023, 1, 10), 100, 1000), lot("L2", LocalDate(2023, 6, 10), 50, 600),
          lot("L3", LocalDate(2023, 9, 10), 50, 800)}},
        // The last one named: then L1's 70, and L2 untouched.
        {"the last of three lots named, the rest oldest first",
         CostBasisMethod::specificId,
         QStringLiteral("L3"),
         120,
         {{"S_1", 50, 750 * kUnit, 800 * kUnit}, {"S_2", 70, 1050 * kUnit, 700 * kUnit}},
         {{"L1", 30 * kShare, 300 * kUnit}, {"L2", 50 * kShare, 600 * kUnit}},
         {lot("L1", LocalDate(2023, 1, 10), 100, 1000), lot("L2", LocalDate(2023, 6, 10), 50, 600),
          lot("L3", LocalDate(2023, 9, 10), 50, 800)}},
        {"an unknown specific lot falls back to the list order",
         CostBasisMethod::specificId,
         QStringLiteral("nope"),
         120,
         {{"S_1", 100, 1500 * kUnit, 1000 * kUnit}, {"S_2", 20, 300 * kUnit, 240 * kUnit}},
         {{"L2", 30 * kShare, 360 * kUnit}}},
        // 120 x 1,600.00 / 150 = 1,280.00; exactly the other 320.00 stays with the 30 shares left.
        {"average cost reports one event and leaves the rest of the basis",
         CostBasisMethod::averageCost,
         std::nullopt,
         120,
         {{"S_avg", 120, 1800 * kUnit, 1280 * kUnit}},
         {{"L2", 30 * kShare, 320 * kUnit}}},
        {"fifo oversold: the proceeds belong to the shares requested",
         CostBasisMethod::fifo,
         std::nullopt,
         200,
         {{"S_1", 100, 900 * kUnit, 1000 * kUnit}, {"S_2", 50, 450 * kUnit, 600 * kUnit}},
         {}},
        {"average cost oversold: the same",
         CostBasisMethod::averageCost,
         std::nullopt,
         200,
         {{"S_avg", 150, 1350 * kUnit, 1600 * kUnit}},
         {}},
    };
    for (const ReliefCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each row, since disposeLots changes the vector it is given and the
        // table itself is const.
        std::vector<MutableLot> lots = c.lots.empty() ? twoLots() : c.lots;
        // The sale price is the same 1,800.00 for each row. The date lies less than a year after
        // the oldest purchase, 2023-01-10, so the one expected term below fits all the lots.
        const auto events = disposeLots(lots, shares(c.sharesToSell), units(1800), c.method, c.specificLot,
                                        sale(LocalDate(2023, 12, 1)));
        // ASSERT and not EXPECT, because the loop below indexes both lists by the same i and would
        // read past the end of the shorter one. A failure here leaves the test, so later rows do
        // not run.
        ASSERT_EQ(events.size(), c.events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].id, QString::fromLatin1(c.events[i].id));
            EXPECT_EQ(events[i].sharesSold, shares(c.events[i].shares));
            EXPECT_EQ(events[i].proceeds, MoneyAmount::fromRaw(c.events[i].proceedsRaw));
            EXPECT_EQ(events[i].costBasis, MoneyAmount::fromRaw(c.events[i].basisRaw));
            // A loss comes out negative: the first event of the oversold fifo row has 900.00 -
            // 1,000.00 = -100.00.
            EXPECT_EQ(events[i].realizedGain, events[i].proceeds - events[i].costBasis);
            EXPECT_EQ(events[i].term, HoldingTerm::shortTerm);
        }
        ASSERT_EQ(lots.size(), c.remaining.size());
        for (std::size_t i = 0; i < lots.size(); ++i) {
            EXPECT_EQ(lots[i].id, QString::fromLatin1(c.remaining[i].id));
            EXPECT_EQ(lots[i].remainingShares, ShareQuantity::fromRaw(c.remaining[i].sharesRaw));
            EXPECT_EQ(lots[i].remainingCostBasis, MoneyAmount::fromRaw(c.remaining[i].basisRaw));
        }
    }
}

// When the sale is fully covered, rounding must not lose or create money: the parts have to add up
// to the sale's proceeds to the last raw digit.
TEST(PortfolioEngineRelief, TheProceedsOfACoveredSaleAddUpExactly) {
    for (CostBasisMethod method : {CostBasisMethod::fifo, CostBasisMethod::lifo, CostBasisMethod::specificId}) {
        SCOPED_TRACE(caseName(method).toStdString());
        // Three equal lots make the split uneven: 100.00 is 1,000,000 raw, and a third of that is
        // 333,333 with 1 left over.
        std::vector<MutableLot> lots = {lot("A", LocalDate(2023, 1, 1), 1, 10), lot("B", LocalDate(2023, 1, 2), 1, 10),
                                        lot("C", LocalDate(2023, 1, 3), 1, 10)};
        // No lot is named, even for specificId, so that method has to cope with an absent choice
        // and still relieve the lots.
        const auto events = disposeLots(lots, shares(3), units(100), method, std::nullopt, sale());
        ASSERT_EQ(events.size(), 3U);
        MoneyAmount total;
        for (const RealizedGainEvent& e : events)
            total += e.proceeds;
        EXPECT_EQ(total, units(100));
        // The last event takes what the others left, 1,000,000 - 2 x 333,333 = 333,334, instead of
        // its own rounded third.
        EXPECT_EQ(events[2].proceeds, MoneyAmount::fromRaw(333'334));
        EXPECT_TRUE(lots.empty());
    }
}

// Covers calls that return no events for different reasons: a transfer that still reduces the
// lots, a sale of zero shares that must leave them alone, and a sale with no lots to draw on.
TEST(PortfolioEngineRelief, TransfersOutRelieveWithoutEventsAndNothingToSellChangesNothing) {
    std::vector<MutableLot> lots = twoLots();
    ReliefContext transfer = sale();
    // With this flag off the lots are still used up. The 110 shares take L1 whole and 10 of L2,
    // whose basis falls by 600.00 x 10 / 50 = 120.00 to 480.00.
    transfer.recordRealizedGains = false;
    EXPECT_TRUE(disposeLots(lots, shares(110), MoneyAmount(), CostBasisMethod::fifo, std::nullopt, transfer).empty());
    ASSERT_EQ(lots.size(), 1U);
    EXPECT_EQ(lots[0].remainingShares, shares(40));
    EXPECT_EQ(lots[0].remainingCostBasis, units(480));

    std::vector<MutableLot> untouched = twoLots();
    // The proceeds are not zero here: it is the share count alone that makes the call do nothing.
    EXPECT_TRUE(disposeLots(untouched, ShareQuantity(), units(5), CostBasisMethod::fifo, std::nullopt, sale()).empty());
    EXPECT_EQ(untouched, twoLots());
    std::vector<MutableLot> none;
    // Average cost over an empty list has a pool of zero shares, so there is no average to form;
    // the result must be empty rather than a division by zero.
    EXPECT_TRUE(disposeLots(none, shares(5), units(5), CostBasisMethod::averageCost, std::nullopt, sale()).empty());
}

// ESPP income depends on a lot's own dates and market values, which a single pooled event could
// not carry. With an ESPP lot among those sold, average cost therefore reports an event per lot,
// numbered S_1 onward, in place of the one S_avg.
TEST(PortfolioEngineRelief, AnAverageCostSaleFromESPPLotsKeepsEachPartsOrdinaryIncome) {
    MutableLot espp = lot("E", LocalDate(2021, 1, 4), 10, 850);
    espp.isESPP = true;
    espp.esppOfferingDate = LocalDate(2020, 7, 1);
    espp.esppOfferingFMV = units(100);
    espp.esppPurchaseFMV = units(120);
    // The ordinary lot sits beside the ESPP one to show that the income stays with its own part
    // and does not spread over the sale.
    std::vector<MutableLot> lots = {espp, lot("P", LocalDate(2023, 1, 4), 10, 1000)};
    const auto events = disposeLots(lots, shares(20), units(3000), CostBasisMethod::averageCost, std::nullopt,
                                    sale(LocalDate(2024, 6, 3)));
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].id, QStringLiteral("S_1"));
    EXPECT_TRUE(events[0].isESPP);
    EXPECT_TRUE(events[0].esppIsQualifyingDisposition);
    // 15 % of the offering value, 100.00 x 10 shares. The sale qualifies because it falls after
    // 2022-07-01, two years from the offering and later than one year from the purchase. The lot's
    // half of the proceeds, 1,500.00, leaves a gain well above 150.00, so no cap applies.
    EXPECT_EQ(events[0].esppOrdinaryIncome, units(150));
    EXPECT_EQ(events[0].term, HoldingTerm::longTerm);
    EXPECT_FALSE(events[1].isESPP);
    EXPECT_EQ(events[1].esppOrdinaryIncome, MoneyAmount());
}

// The term follows the calendar and not a count of days: a lot turns long-term on the day after
// its first anniversary, in leap years as well.
TEST(PortfolioEngineTerms, LongTermOnlyAfterTheFirstAnniversary) {
    // A purchase on February 29 has its anniversary on February 28 of the next year, so a sale on
    // March 1 is already long-term. Bought on 2023-02-28, the anniversary is 2024-02-28 and the
    // leap day counts as after it. The last row is sold before it was acquired and must come out
    // short-term.
    const struct {
        LocalDate acquired;
        LocalDate sold;
        HoldingTerm expected;
    } cases[] = {
        {LocalDate(2022, 3, 1), LocalDate(2023, 3, 1), HoldingTerm::shortTerm},
        {LocalDate(2022, 3, 1), LocalDate(2023, 3, 2), HoldingTerm::longTerm},
        // 366 days, but sold on the anniversary itself: not more than one year.
        {LocalDate(2023, 3, 1), LocalDate(2024, 3, 1), HoldingTerm::shortTerm},
        {LocalDate(2023, 3, 1), LocalDate(2024, 3, 2), HoldingTerm::longTerm},
        {LocalDate(2024, 2, 29), LocalDate(2025, 2, 28), HoldingTerm::shortTerm},
        {LocalDate(2024, 2, 29), LocalDate(2025, 3, 1), HoldingTerm::longTerm},
        {LocalDate(2023, 2, 28), LocalDate(2024, 2, 29), HoldingTerm::longTerm},
        {LocalDate(2024, 6, 1), LocalDate(2024, 1, 1), HoldingTerm::shortTerm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acquired.isoString().toStdString() + " to " + c.sold.isoString().toStdString());
        EXPECT_EQ(holdingTerm(c.acquired, c.sold), c.expected);
    }
}

TEST(PortfolioEngineTerms, ESPPQualifyingDatesAndDispositions) {
    // The later of two dates counts: one year after the purchase is 2025-01-31, two years after
    // the offering is 2025-08-31.
    EXPECT_EQ(esppQualifyingDate(LocalDate(2024, 1, 31), LocalDate(2023, 8, 31)), LocalDate(2025, 8, 31));
    // Without an offering date the two years run from the purchase. The leap day has no match in
    // 2026 and is cut back to February 28, not moved on to March 1.
    EXPECT_EQ(esppQualifyingDate(LocalDate(2024, 2, 29), std::nullopt), LocalDate(2026, 2, 28));
    // The same rule the other way round: the offering's two years end on 2024-01-01, so the
    // purchase's one year decides.
    EXPECT_EQ(esppQualifyingDate(LocalDate(2024, 1, 31), LocalDate(2022, 1, 1)), LocalDate(2025, 1, 31));

    const LocalDate acquired(2023, 1, 3);
    const LocalDate offering(2022, 7, 1);
    const LocalDate qualifying = esppQualifyingDate(acquired, offering); // 2024-07-01
    // Each row sells 10 shares that cost 850.00. Qualifying income is 15 % of the offering value
    // but at most the gain: 900.00 - 850.00 = 50.00 beats 150.00, and a loss gives zero.
    // Disqualifying income is the value at purchase less the cost, 120.00 x 10 - 850.00 = 350.00,
    // whatever the sale brought. The qualifying date itself still counts as disqualifying.
    const struct {
        const char* name;
        LocalDate sold;
        std::optional<MoneyAmount> offeringFMV;
        std::optional<MoneyAmount> purchaseFMV;
        std::int64_t proceedsUnits;
        bool qualifies;
        std::int64_t incomeUnits;
    } cases[] = {
        {"qualifying: the offering discount", qualifying.addingDays(1), units(100), units(120), 1500, true, 150},
        {"qualifying: capped at the gain", qualifying.addingDays(1), units(100), units(120), 900, true, 50},
        {"qualifying at a loss: none", qualifying.addingDays(1), units(100), units(120), 800, true, 0},
        // Lookback: the purchase FMV 100.00 is the lower base, 15 % of the offering FMV 120.00.
        {"qualifying with lookback", qualifying.addingDays(1), units(120), units(100), 2000, true, 180},
        {"on the qualifying date: the bargain element", qualifying, units(100), units(120), 1500, false, 350},
        {"disqualifying at a loss keeps the bargain element", LocalDate(2023, 6, 1), units(100), units(120), 500, false,
         350},
        {"without fair market values nothing", qualifying.addingDays(1), std::nullopt, std::nullopt, 1500, true, 0},
        {"disqualifying without fair market values nothing", LocalDate(2023, 6, 1), std::nullopt, std::nullopt, 1500,
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ESPPSaleTax tax = computeESPPSaleTax(acquired, c.sold, offering, c.offeringFMV, c.purchaseFMV, shares(10),
                                                   units(850), units(c.proceedsUnits));
        EXPECT_EQ(tax.isQualifying, c.qualifies);
        EXPECT_EQ(tax.ordinaryIncome, units(c.incomeUnits));
        // What is taxed as ordinary income raises the basis by the same amount, so that it is not
        // taxed a second time as capital gain.
        EXPECT_EQ(tax.form8949BasisAdjustment, tax.ordinaryIncome);
    }
    // With zero shares the whole result stays at its defaults, even though the sale date is years
    // past the qualifying date.
    EXPECT_EQ(computeESPPSaleTax(acquired, LocalDate(2030, 1, 1), offering, units(100), units(120), ShareQuantity(),
                                 units(850), units(1500)),
              ESPPSaleTax{});
}

// returnCapital lowers the basis in proportion to shares and returns the part that found no basis
// to reduce. splitLots changes share counts and per-share values but leaves the total cost alone.
TEST(PortfolioEngineLots, ReturnOfCapitalAndSplits) {
    std::vector<MutableLot> lots = {lot("A", LocalDate(2023, 1, 1), 100, 500),
                                    lot("B", LocalDate(2023, 2, 1), 300, 900)};
    // 400.00 over 400 shares is 1.00 a share: A gives up 100.00 and B 300.00. A split by basis
    // would give other amounts, so this pins the split by shares.
    EXPECT_EQ(returnCapital(lots, units(400)), MoneyAmount());
    EXPECT_EQ(lots[0].remainingCostBasis, units(400));
    EXPECT_EQ(lots[1].remainingCostBasis, units(600));

    lots = {lot("A", LocalDate(2023, 1, 1), 100, 500), lot("B", LocalDate(2023, 2, 1), 300, 900)};
    // At 5.00 a share A's part is 500.00, exactly its basis, while B's is 1,500.00 against 900.00.
    // The basis stops at zero and the other 600.00 comes back as excess.
    EXPECT_EQ(returnCapital(lots, units(2000)), units(600));
    EXPECT_EQ(lots[0].remainingCostBasis, MoneyAmount());
    EXPECT_EQ(lots[1].remainingCostBasis, MoneyAmount());

    // Thirds of 100.00 round separately, but the last lot takes the rest: no gain from rounding.
    lots = {lot("A", LocalDate(2023, 1, 1), 1, 100), lot("B", LocalDate(2023, 1, 2), 1, 100),
            lot("C", LocalDate(2023, 1, 3), 1, 100)};
    EXPECT_EQ(returnCapital(lots, units(100)), MoneyAmount());
    // The last lot is charged 333,334 raw where the first two are charged 333,333, and 1,000,000 -
    // 333,334 leaves 666,666.
    EXPECT_EQ(lots[2].remainingCostBasis, MoneyAmount::fromRaw(666'666));
    std::vector<MutableLot> none;
    // With no lot to absorb it, the full amount is excess.
    EXPECT_EQ(returnCapital(none, units(75)), units(75));

    MutableLot espp = lot("E", LocalDate(2023, 1, 1), 100, 1000);
    espp.esppPurchaseFMV = units(30);
    lots = {espp};
    // A factor of 1.5 in raw shares, a three-for-two split: 100 shares become 150, and the value
    // per share falls from 30.00 to 20.00 so that the lot's worth stays the same.
    splitLots(lots, ShareQuantity::fromRaw(150'000'000));
    EXPECT_EQ(lots[0].remainingShares, shares(150));
    EXPECT_EQ(lots[0].remainingCostBasis, units(1000));
    EXPECT_EQ(lots[0].esppPurchaseFMV, units(20));
    // A factor of zero is ignored. Applied, it would wipe out the shares and divide the value per
    // share by zero.
    splitLots(lots, ShareQuantity());
    EXPECT_EQ(lots[0].remainingShares, shares(150));
}

// Checks the rate by its definition and not against a stored figure. The result is in percent, so
// 10.0 means ten percent a year, and it is empty when no usable rate is found.
TEST(PortfolioEngineReturns, XIRRIsTheRateAtWhichTheDiscountedFlowsSumToZero) {
    // These two dates are exactly 365 days apart, so the exponent is 1 and the rate is simply
    // 1,100 / 1,000 - 1.
    EXPECT_NEAR(*computeXIRR({{LocalDate(2023, 1, 1), -1000}, {LocalDate(2024, 1, 1), 1100}}), 10.0, 1e-6);
    const std::vector<CashFlow> flows = {{LocalDate(2020, 1, 1), -1000},
                                         {LocalDate(2020, 7, 1), -500},
                                         {LocalDate(2021, 3, 15), 300},
                                         {LocalDate(2022, 1, 1), 1500}};
    const std::optional<double> rate = computeXIRR(flows);
    ASSERT_TRUE(rate);
    // Recomputes the sum independently: the rate comes back from percent to a fraction, and time
    // is counted in days from the first flow over 365.
    double npv = 0;
    for (const CashFlow& f : flows)
        npv += f.amount / std::pow(1 + *rate / 100, LocalDate(2020, 1, 1).daysUntil(f.date) / 365.0);
    EXPECT_NEAR(npv, 0, 1e-4);
    EXPECT_GT(*rate, 0);
    // Compared exactly, without a tolerance, so the order of the flows must not change even the
    // last bit of the result.
    EXPECT_EQ(computeXIRR(std::vector<CashFlow>(flows.rbegin(), flows.rend())), rate); // in any order

    // Getting 10 back from 1,000 after 365 days would be -99 % a year; such a near-total loss is
    // reported as no rate.
    EXPECT_EQ(computeXIRR({{LocalDate(2023, 1, 1), -1000}, {LocalDate(2024, 1, 1), 10}}), std::nullopt);
    // Both flows are negative, so no rate can bring their sum to zero.
    EXPECT_EQ(computeXIRR({{LocalDate(2023, 1, 1), -1000}, {LocalDate(2024, 1, 1), -10}}), std::nullopt);
    // A gain of 10 % in one day, compounded over a year, is a factor of about 10 to the 15th; the
    // result is empty rather than a huge number.
    EXPECT_EQ(computeXIRR({{LocalDate(2023, 1, 1), -1000}, {LocalDate(2023, 1, 2), 1100}}), std::nullopt);
    EXPECT_EQ(computeXIRR({}), std::nullopt);
}

namespace {

// Builds one transaction for account A. Tests that need another account, a fractional share count,
// a price or a relief method change the returned value or the list entry afterwards.
InvestmentTransaction entry(const char* id, LocalDate date, InvestmentAction action, const char* security,
                            std::int64_t shareCount, std::int64_t totalUnits) {
    InvestmentTransaction t;
    t.id = QString::fromLatin1(id);
    t.accountId = QStringLiteral("A");
    // Null stands for an entry that belongs to the account itself, such as interest on cash or a
    // fee, and leaves securityId as it was constructed.
    if (security)
        t.securityId = QString::fromLatin1(security);
    t.date = date;
    t.action = action;
    // For a stock split this field carries the ratio and not a number of shares: an entry with 2
    // turns 10 shares into 20.
    t.shares = shares(shareCount);
    t.totalAmount = units(totalUnits);
    // The same creation time for every entry, so within one day it cannot tell two apart. A test
    // that needs an order inside a day has to shift it.
    t.createdAt = QDateTime(QDate(2023, 1, 1), QTime(9, 0), Qt::UTC);
    return t;
}

Security security(const char* id, AssetClass assetClass, bool watched) {
    return Security{.id = QString::fromLatin1(id),
                    .symbol = QString::fromLatin1(id),
                    .name = QString::fromLatin1(id),
                    .assetClass = assetClass,
                    .isWatchlist = watched};
}

SecurityPrice price(const char* securityId, LocalDate date, std::int64_t priceUnits) {
    return SecurityPrice{.id = QString::fromLatin1(securityId) + date.isoString(),
                         .securityId = QString::fromLatin1(securityId),
                         .date = date,
                         .price = units(priceUnits)};
}

} // namespace

TEST(PortfolioEngineSnapshot, AFullPortfolioWithCashAllocationWatchlistAndReturns) {
    EvaluationInput input;
    input.accounts = {
        Account{.id = QStringLiteral("A"), .name = QStringLiteral("Brokerage"), .type = AccountType::investment}};
    // The flags and holdings cross on purpose: ACME is held and watched, BOND only held, WTCH only
    // watched, and XYZ neither, so it must appear nowhere.
    input.securities = {security("ACME", AssetClass::usEquity, true), security("BOND", AssetClass::fixedIncome, false),
                        security("WTCH", AssetClass::usEquity, true), security("XYZ", AssetClass::other, false)};
    // Given newest first: the engine orders them itself.
    input.pricesBySecurityId.insert(
        QStringLiteral("ACME"), {price("ACME", LocalDate(2024, 1, 1), 110), price("ACME", LocalDate(2023, 1, 1), 100)});
    input.pricesBySecurityId.insert(QStringLiteral("WTCH"), {price("WTCH", LocalDate(2023, 6, 1), 50)});
    // The sale t5 comes first in the list although the shares it sells are bought by t1, so this
    // works only if the engine sorts by date before the replay.
    input.transactions = {
        entry("t5", LocalDate(2023, 9, 1), InvestmentAction::sell, "ACME", 4, 480),
        entry("t1", LocalDate(2023, 1, 1), InvestmentAction::buy, "ACME", 10, 1000),
        entry("t2", LocalDate(2023, 1, 1), InvestmentAction::buy, "BOND", 5, 500),
        entry("t3", LocalDate(2023, 6, 1), InvestmentAction::dividend, "ACME", 0, 20),
        entry("t4", LocalDate(2023, 6, 2), InvestmentAction::interest, nullptr, 0, 5),
        entry("t6", LocalDate(2023, 10, 1), InvestmentAction::capGainLong, "ACME", 0, 10),
        entry("t7", LocalDate(2023, 11, 1), InvestmentAction::fee, nullptr, 0, 3),
        entry("t8", LocalDate(2023, 11, 2), InvestmentAction::cashIn, nullptr, 0, 5000),
    };
    // The balance is given and not derived from the transactions: the 5,000.00 moved in by t8 does
    // not show in the expected cash of 200.00.
    input.cashBalancesByAccountId.insert(QStringLiteral("A"), units(200));
    input.asOfDate = LocalDate(2024, 1, 1);

    const PortfolioSnapshot s = evaluate(input);
    ASSERT_EQ(s.holdings.size(), 2U);
    const HoldingPosition& acme = s.holdings[0];
    EXPECT_EQ(acme.security.symbol, QStringLiteral("ACME"));
    EXPECT_EQ(acme.id(), QStringLiteral("A_ACME"));
    EXPECT_EQ(acme.accountName, QStringLiteral("Brokerage"));
    EXPECT_EQ(acme.totalShares, shares(6));
    EXPECT_EQ(acme.latestPrice, units(110));
    EXPECT_EQ(acme.latestPriceDate, LocalDate(2024, 1, 1));
    EXPECT_EQ(acme.marketValue, units(660));
    EXPECT_EQ(acme.costBasis, units(600));
    EXPECT_DOUBLE_EQ(acme.unrealizedGainPercent, 10.0);
    // The dividend of 20.00 plus the capital gain distribution of 10.00. The distribution counts
    // again below as a long-term realized gain.
    EXPECT_EQ(acme.incomeReceived, units(30));
    const HoldingPosition& bond = s.holdings[1];
    EXPECT_EQ(bond.latestPrice, units(100)); // its average cost: no price is stored
    EXPECT_EQ(bond.latestPriceDate, std::nullopt);
    EXPECT_EQ(bond.unrealizedGain, MoneyAmount());

    ASSERT_EQ(s.openLots.size(), 2U);
    EXPECT_EQ(s.openLots[0].security.symbol, QStringLiteral("ACME")); // same day: by symbol
    EXPECT_EQ(s.openLots[0].holdingTerm, HoldingTerm::shortTerm);     // on the anniversary
    EXPECT_EQ(s.openLots[0].marketValue, units(660));

    ASSERT_EQ(s.realizedGains.size(), 2U);
    EXPECT_EQ(s.realizedGains[0].id, QStringLiteral("t6_cglt"));
    EXPECT_EQ(s.realizedGains[1].id, QStringLiteral("t5_1"));
    EXPECT_EQ(s.realizedGains[1].realizedGain, units(80));
    EXPECT_EQ(s.shortTermRealizedGain, units(80));
    EXPECT_EQ(s.longTermRealizedGain, units(10));

    EXPECT_EQ(s.totalMarketValue, units(1160));
    EXPECT_EQ(s.totalCashBalance, units(200));
    EXPECT_EQ(s.totalPortfolioValue, units(1360));
    EXPECT_EQ(s.totalCostBasis, units(1100));
    EXPECT_EQ(s.totalUnrealizedGain, units(60));
    EXPECT_NEAR(s.totalUnrealizedGainPercent, 60.0 / 1100.0 * 100.0, 1e-12);
    // ACME's 30.00 and the 5.00 of interest, which belongs to the account and to no holding.
    EXPECT_EQ(s.totalIncome, units(35));

    // The slices are shares of the 1,360.00 that includes cash: 660, 500 and 200. The cash slice
    // comes last and has an id of its own.
    ASSERT_EQ(s.allocation.size(), 3U);
    EXPECT_EQ(s.allocation[0].assetClass, AssetClass::usEquity);
    EXPECT_EQ(s.allocation[1].assetClass, AssetClass::fixedIncome);
    EXPECT_EQ(s.allocation[2].id(), QStringLiteral("cash"));
    EXPECT_EQ(s.allocation[2].marketValue, units(200));
    EXPECT_NEAR(s.allocation[0].percentage + s.allocation[1].percentage + s.allocation[2].percentage, 100.0, 1e-9);

    ASSERT_EQ(s.watchlist.size(), 2U);
    EXPECT_EQ(s.watchlist[0].security.symbol, QStringLiteral("ACME"));
    EXPECT_EQ(s.watchlist[0].previousPrice, units(100));
    EXPECT_EQ(s.watchlist[1].latestPrice, units(50));
    // With a single stored price there is nothing earlier to compare with, so the field is empty
    // rather than equal to the latest price.
    EXPECT_EQ(s.watchlist[1].previousPrice, std::nullopt);

    // Put in: 1,000 + 500 + 3 (fee); out: 20 + 480 + 10 and the closing 1,160. Cash moved in or
    // out and interest on the cash are no flows.
    EXPECT_EQ(s.historySpanDays, 365);
    ASSERT_TRUE(s.totalReturnPercent);
    EXPECT_NEAR(*s.totalReturnPercent, (1670.0 - 1503.0) / 1503.0 * 100.0, 1e-9);
    ASSERT_TRUE(s.annualizedReturnXIRR);
    // The two purchases of the first day are put together as -1,500, and the closing market value
    // counts as money received on the as-of date.
    const std::vector<CashFlow> flows = {{LocalDate(2023, 1, 1), -1500}, {LocalDate(2023, 6, 1), 20},
                                         {LocalDate(2023, 9, 1), 480},   {LocalDate(2023, 10, 1), 10},
                                         {LocalDate(2023, 11, 1), -3},   {LocalDate(2024, 1, 1), 1160}};
    EXPECT_NEAR(*s.annualizedReturnXIRR, *computeXIRR(flows), 1e-9);
    EXPECT_EQ(totalMarketValue(input), s.totalMarketValue);
}

// A dividend paid in new shares is income as much as one paid in cash: a fund's 90.00 reinvested,
// written as its total or as 0.9 shares at 100.00, is the fund's income and the portfolio's, and
// the cost of a lot of its own.
TEST(PortfolioEngineSnapshot, AReinvestedDividendIsIncomeReceived) {
    // Both runs must give the same result. The second leaves the total at zero, so the engine has
    // to work it out as 0.9 x 100.00 = 90.00.
    for (const bool derived : {false, true}) {
        SCOPED_TRACE(derived ? "shares at their price" : "its total");
        EvaluationInput input;
        input.accounts = {Account{.id = QStringLiteral("A"), .name = QStringLiteral("Brokerage")}};
        input.securities = {security("FUND", AssetClass::usEquity, false)};
        input.asOfDate = LocalDate(2024, 6, 1);
        input.transactions = {entry("b", LocalDate(2024, 1, 2), InvestmentAction::buy, "FUND", 10, 1000),
                              entry("r", LocalDate(2024, 3, 28), InvestmentAction::reinvestDividend, "FUND", 0,
                                    derived ? 0 : 90)};
        // Set by hand because entry takes whole shares only; 90,000,000 raw is 0.9 of a share.
        input.transactions[1].shares = ShareQuantity::fromRaw(90'000'000);
        input.transactions[1].pricePerShare = units(100);
        const PortfolioSnapshot s = evaluate(input);
        ASSERT_EQ(s.holdings.size(), 1U);
        EXPECT_EQ(s.holdings[0].incomeReceived, units(90));
        EXPECT_EQ(s.totalIncome, units(90));
        EXPECT_EQ(s.holdings[0].totalShares, ShareQuantity::fromRaw(1'090'000'000));
        EXPECT_EQ(s.holdings[0].costBasis, units(1090));
        ASSERT_EQ(s.openLots.size(), 2U);
    }
}

// The account balances take the value alone; it must be the snapshot's total whatever the method,
// with ESPP lots, a split, a return of capital, a holding without a price and one of an account
// that is not in the input.
TEST(PortfolioEngineSnapshot, TheValueAloneIsTheSnapshotsTotal) {
    // The method changes which lots and how much basis remain, but not the count: 10 + 7 - 11 = 6
    // ACME, which the split turns into 18, worth 1,386.00 at 77.00. BOND has no price and is worth
    // its cost less the returned capital, 993.00.
    for (CostBasisMethod method : allCostBasisMethods()) {
        SCOPED_TRACE(static_cast<int>(method));
        EvaluationInput input;
        input.accounts = {Account{.id = QStringLiteral("A"), .name = QStringLiteral("Brokerage")}};
        input.securities = {security("ACME", AssetClass::usEquity, false),
                            security("BOND", AssetClass::fixedIncome, false)};
        input.pricesBySecurityId.insert(QStringLiteral("ACME"), {price("ACME", LocalDate(2024, 1, 2), 77)});
        input.asOfDate = LocalDate(2024, 6, 1);
        input.transactions = {entry("b1", LocalDate(2023, 1, 1), InvestmentAction::buy, "ACME", 10, 1000),
                              entry("b2", LocalDate(2023, 2, 1), InvestmentAction::buy, "ACME", 7, 1301),
                              entry("b3", LocalDate(2023, 3, 1), InvestmentAction::buy, "BOND", 3, 1000),
                              entry("s1", LocalDate(2023, 4, 1), InvestmentAction::sell, "ACME", 11, 1500),
                              entry("r1", LocalDate(2023, 5, 1), InvestmentAction::returnOfCapital, "BOND", 0, 7),
                              entry("x1", LocalDate(2023, 6, 1), InvestmentAction::stockSplit, "ACME", 3, 0),
                              entry("o1", LocalDate(2023, 7, 1), InvestmentAction::buy, "ACME", 5, 500)};
        input.transactions[1].isESPP = true;
        input.transactions[1].esppPurchaseFMV = units(200);
        input.transactions[3].costBasisMethod = method;
        // A lot bears the id of the purchase that opened it, so this names the 7 shares of b2. The
        // sale of 11 needs more than either lot of 7 or 10 holds and therefore reaches into both.
        input.transactions[3].specificLotId = QStringLiteral("b2");
        input.transactions[6].accountId = QStringLiteral("elsewhere");
        const PortfolioSnapshot s = evaluate(input);
        // ACME and BOND of account A. The 5 shares bought in the unlisted account make no third
        // holding, and the comparison below requires both routes to treat them alike.
        ASSERT_EQ(s.holdings.size(), 2U);
        EXPECT_EQ(totalMarketValue(input), s.totalMarketValue);
    }
}

TEST(PortfolioEngineSnapshot, EdgesOfAnEvaluation) {
    EvaluationInput empty;
    empty.asOfDate = LocalDate(2024, 1, 1);
    const PortfolioSnapshot nothing = evaluate(empty);
    // An input with nothing but a date must give a snapshot equal to a default one, so the date
    // alone leaves no trace and no percentage is formed from zero.
    EXPECT_EQ(nothing, PortfolioSnapshot{});

    EvaluationInput input;
    input.securities = {security("ACME", AssetClass::usEquity, false)};
    input.accounts = {Account{.id = QStringLiteral("A"), .name = QStringLiteral("Brokerage")}};
    input.asOfDate = LocalDate(2023, 12, 31);
    // The return of 1,200.00 meets a basis of 1,000.00, brings it to zero and leaves 200.00 as a
    // gain. The one for XYZ meets no holding and must produce nothing, which the count of one
    // realized gain confirms.
    input.transactions = {entry("b", LocalDate(2023, 1, 1), InvestmentAction::buy, "ACME", 10, 1000),
                          // Entered before the buy on the same day: finds no shares.
                          entry("s", LocalDate(2023, 1, 1), InvestmentAction::sell, "ACME", 10, 1000),
                          entry("r", LocalDate(2023, 2, 1), InvestmentAction::returnOfCapital, "ACME", 0, 1200),
                          entry("q", LocalDate(2023, 3, 1), InvestmentAction::returnOfCapital, "XYZ", 0, 1),
                          entry("x", LocalDate(2023, 4, 1), InvestmentAction::stockSplit, "ACME", 2, 0)};
    // One minute before the purchase. Without this the two would share date and creation time, and
    // which came first would depend on some other rule.
    input.transactions[1].createdAt = input.transactions[0].createdAt.addSecs(-60);
    input.cashBalancesByAccountId.insert(QStringLiteral("A"), units(-50));
    const PortfolioSnapshot s = evaluate(input);
    ASSERT_EQ(s.holdings.size(), 1U);
    EXPECT_EQ(s.holdings[0].totalShares, shares(20));
    EXPECT_EQ(s.holdings[0].costBasis, MoneyAmount());
    ASSERT_EQ(s.realizedGains.size(), 1U);
    EXPECT_EQ(s.realizedGains[0].id, QStringLiteral("r_roc"));
    EXPECT_EQ(s.realizedGains[0].proceeds, units(200));
    // Long-term although the shares had been held for a month only: the excess from a return of
    // capital does not take its term from the dates.
    EXPECT_EQ(s.realizedGains[0].term, HoldingTerm::longTerm);
    // The negative balance does lower the total, even though it makes no slice in the allocation.
    EXPECT_EQ(s.totalPortfolioValue, s.totalMarketValue - units(50));
    // Worth its basis of zero without a price, and a negative cash balance makes no slice.
    EXPECT_TRUE(s.allocation.empty());
    // The days between the first transaction and the as-of date, with the last day not counted in.
    EXPECT_EQ(s.historySpanDays, 364);
    EXPECT_EQ(s.annualizedReturnXIRR, std::nullopt);
    EXPECT_EQ(totalMarketValue(input), s.totalMarketValue);
}

// Gains newest day first and in creation order within a day; lots by day, symbol and account,
// those of one holding and day in acquisition order; and holdings told apart by their ids' text,
// however the strings were made (copies, separate allocations, views of one buffer).
TEST(PortfolioEngineSnapshot, OrdersGainsAndLotsAndKeysHoldingsByTheIdsText) {
    // fromRawData does not copy, so the characters must outlive the strings; static storage sees
    // to that. Both strings start at the same address and differ only in length, so a key built on
    // the pointer would mix up accounts A and AB.
    static const QChar buffer[] = {u'A', u'B'};
    const QString a = QString::fromRawData(buffer, 1);
    const QString ab = QString::fromRawData(buffer, 2);
    EvaluationInput input;
    input.accounts = {Account{.id = QStringLiteral("A"), .name = QStringLiteral("One")},
                      Account{.id = QStringLiteral("AB"), .name = QStringLiteral("Two")}};
    input.securities = {security("ACME", AssetClass::usEquity, false),
                        security("BOND", AssetClass::fixedIncome, false)};
    input.asOfDate = LocalDate(2024, 6, 1);
    // After the accounts are assigned below, A holds b1, b4 and d1, and AB holds b2, b3 and c1.
    // The entries share one creation time.
    input.transactions = {entry("b1", LocalDate(2023, 1, 2), InvestmentAction::buy, "ACME", 1, 100),
                          entry("b2", LocalDate(2023, 1, 2), InvestmentAction::buy, "ACME", 2, 200),
                          entry("b3", LocalDate(2023, 1, 2), InvestmentAction::buy, "ACME", 3, 300),
                          entry("b4", LocalDate(2023, 1, 2), InvestmentAction::buy, "ACME", 4, 400),
                          entry("c1", LocalDate(2023, 1, 2), InvestmentAction::buy, "BOND", 5, 500),
                          entry("d1", LocalDate(2023, 1, 1), InvestmentAction::buy, "BOND", 6, 600),
                          entry("s1", LocalDate(2023, 3, 1), InvestmentAction::sell, "ACME", 1, 220),
                          entry("s2", LocalDate(2023, 5, 1), InvestmentAction::sell, "ACME", 3, 330),
                          entry("s3", LocalDate(2023, 5, 1), InvestmentAction::capGainShort, "ACME", 0, 9)};
    input.transactions[0].accountId = a;
    input.transactions[1].accountId = QString(ab);
    input.transactions[2].accountId = ab;
    input.transactions[3].accountId = QString::fromLatin1("A");
    input.transactions[4].accountId = ab;
    input.transactions[5].accountId = a;
    input.transactions[6].accountId = QString::fromLatin1("AB"); // relieves half of b2 (FIFO)
    input.transactions[7].accountId = a;                         // relieves b1, then b4 in part
    input.transactions[8].accountId = a;
    const PortfolioSnapshot s = evaluate(input);

    std::vector<QString> gains;
    for (const RealizedGainEvent& e : s.realizedGains)
        gains.push_back(e.id + u'@' + e.accountId);
    const auto texts = [](std::initializer_list<const char*> list) {
        std::vector<QString> out;
        for (const char* text : list)
            out.push_back(QString::fromLatin1(text));
        return out;
    };
    // The sale of 3 in account A takes the 1 share of b1 and then 2 of the 4 in b4, hence two
    // events. Those of May 1 come before the one of March 1, though s1 was replayed first.
    EXPECT_EQ(gains, texts({"s2_1@A", "s2_2@A", "s3_cgst@A", "s1_1@AB"}));
    std::vector<QString> lots;
    for (const OpenTaxLot& lot : s.openLots)
        lots.push_back(lot.id + u'@' + lot.accountId);
    // d1 leads by its earlier day. The others share a day, so ACME comes before BOND and, within
    // ACME, A before AB. b1 is used up and missing.
    EXPECT_EQ(lots, texts({"d1@A", "b4@A", "b2@AB", "b3@AB", "c1@AB"}));
    // Without prices each is worth its cost: BOND of A 600, of AB 500, ACME of AB 400, of A 200.
    std::vector<QString> holdings;
    for (const HoldingPosition& h : s.holdings)
        holdings.push_back(h.id() + u'=' + QString::number(h.totalShares.rawValue() / kShare));
    // The count ties each holding to its account: AB keeps 1 of b2 and 3 of b3, A keeps 2 of b4.
    // The order is by value, largest first.
    EXPECT_EQ(holdings, texts({"A_BOND=6", "AB_BOND=5", "AB_ACME=4", "A_ACME=2"}));
}

// The replay's order is the same however the transactions come: sorted, in a few sorted runs
// (as the service reads accounts one after another) or in no order at all.
TEST(PortfolioEngineSnapshot, TheReplaysOrderDoesNotDependOnTheInputsOrder) {
    EvaluationInput sorted;
    sorted.accounts = {Account{.id = QStringLiteral("A"), .name = QStringLiteral("One")},
                       Account{.id = QStringLiteral("B"), .name = QStringLiteral("Two")}};
    sorted.securities = {security("ACME", AssetClass::usEquity, false)};
    sorted.asOfDate = LocalDate(2024, 6, 1);
    // Forty entries over ten days, four a day with the same creation time. Date and creation time
    // therefore leave ties that must be settled by the entries themselves and not by their place
    // in the list.
    for (int i = 0; i < 40; ++i) {
        const bool sale = i % 3 == 2;
        // The pointer from qPrintable lives until the end of this statement, which is enough
        // because entry turns it into a QString of its own. The padding with zeros makes the ids
        // sort as text in the order of i.
        InvestmentTransaction t = entry(
            qPrintable(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'))), LocalDate(2023, 1, 1).addingDays(i / 4),
            sale ? InvestmentAction::sell : InvestmentAction::buy, "ACME", 1 + i % 4, 100 + 7 * i);
        t.accountId = i % 2 == 0 ? QStringLiteral("A") : QStringLiteral("B");
        // Sales have i % 3 == 2, so with the accounts split by even and odd, the sales of B (5,
        // 11, 17) use lifo and those of A (2, 8, 14) fifo. Lifo is the more sensitive one to the
        // order in which lots were opened.
        t.costBasisMethod = i % 6 == 5 ? CostBasisMethod::lifo : CostBasisMethod::fifo;
        sorted.transactions.push_back(t);
    }
    const PortfolioSnapshot expected = evaluate(sorted);
    // Makes sure the sales found shares to relieve; otherwise the comparisons below would say
    // nothing about the order of relief.
    ASSERT_FALSE(expected.realizedGains.empty());

    EvaluationInput reversed = sorted;
    std::reverse(reversed.transactions.begin(), reversed.transactions.end());
    EvaluationInput byAccount = sorted;
    // Puts B's entries before A's and, being stable, keeps each account's own order, which gives
    // two sorted runs one after the other.
    std::stable_partition(byAccount.transactions.begin(), byAccount.transactions.end(),
                          [](const InvestmentTransaction& t) { return t.accountId == QStringLiteral("B"); });
    EvaluationInput shuffled = sorted;
    for (std::size_t i = 0; i < shuffled.transactions.size(); i += 3)
        std::swap(shuffled.transactions[i], shuffled.transactions[shuffled.transactions.size() - 1 - i]);
    for (const EvaluationInput* input : {&reversed, &byAccount, &shuffled})
        EXPECT_EQ(evaluate(*input), expected);
    // Handed over, the input lets go of its transactions once replayed; the snapshot is the same.
    EXPECT_EQ(evaluate(EvaluationInput(shuffled)), expected);
}
