/*
 * Checks StockGrantService from the vesting schedule generator through stored grants and vesting
 * events to the portfolio summary. Generator and summary tests call static functions on values
 * made by hand; the service tests work on a vault and often read the tables directly, so that they
 * do not rely on the code they check. Saving a grant writes its tranches, recording a vest turns a
 * tranche into a deposit and a price, and the summary values what is stored as of a given day. The
 * later tests damage stored rows by SQL to pin which rows the summary reads and in which order.
 */
#include "Services/Equity/StockGrantService.h"

#include "InvestmentFixture.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace ledra;
using ledra::testing::InvestmentFixture;

namespace {

// Shares are held as an integer with eight decimals, so half a share is 50,000,000 raw.
constexpr std::int64_t kShare = 100'000'000;
// Money has four decimals: one dollar is 10,000 raw.
constexpr std::int64_t kUnit = 10'000;

// The division drops fractions, so a tranche below one share counts as 0.
std::vector<std::int64_t> wholeSharesOf(const std::vector<VestingTranche>& tranches) {
    std::vector<std::int64_t> counts;
    for (const VestingTranche& tranche : tranches)
        counts.push_back(tranche.shares.rawValue() / kShare);
    return counts;
}

// Sums raw units, so a lost fraction shows up as well. The addition is unchecked, which is enough
// for the small totals used here.
std::int64_t rawSum(const std::vector<VestingTranche>& tranches) {
    std::int64_t sum = 0;
    for (const VestingTranche& tranche : tranches)
        sum += tranche.shares.rawValue();
    return sum;
}

// --- Generator ---

struct ScheduleCase {
    const char* name;
    // Raw, so that fractional and negative totals can be given.
    std::int64_t totalRaw;
    std::int64_t months;
    // Months until the first vest; 0 leaves the choice to the preset.
    std::int64_t cliff;
    VestingSchedulePreset preset;
    std::vector<LocalDate> dates; // the first dates, checked when given
    std::size_t count;
    std::vector<std::int64_t> firstRaw; // the first tranches' raw shares
};

// The grant falls on 31 August so that the month-end rule shows: 30 November, 28 February, then 31
// May again. Dates are therefore counted from the grant day and not from the previous, already
// shortened date.
TEST(StockGrantGeneratorTest, PresetsCutTheTotalOnMonthEndDates) {
    const LocalDate grant(2024, 8, 31);
    // A tranche gets the floor of the cumulative share minus what came before. For 1000 shares
    // over 48 months the running totals are 62, 125 and 187 (from 62.5, 125 and 187.5), giving 62,
    // 63 and 62. A length that does not divide evenly ends in a shorter step: 50 months are 16
    // quarters and 2 months, so 17 tranches. With a cliff, the first tranche takes the cliff's
    // whole part, 4800 x 12 / 48 = 1200. The total of 10.5 is split in raw units, 2.625 per
    // quarter.
    const std::vector<ScheduleCase> cases = {
        {"quarterly 48 months, whole shares floored cumulatively",
         1000 * kShare,
         48,
         0,
         VestingSchedulePreset::quarterly,
         {LocalDate(2024, 11, 30), LocalDate(2025, 2, 28), LocalDate(2025, 5, 31)},
         16,
         {62 * kShare, 63 * kShare, 62 * kShare}},
        {"quarterly 50 months ends with a 2-month tranche",
         500 * kShare,
         50,
         0,
         VestingSchedulePreset::quarterly,
         {},
         17,
         {}},
        {"quarterly below 4 months is one tranche",
         30 * kShare,
         3,
         0,
         VestingSchedulePreset::quarterly,
         {LocalDate(2024, 11, 30)},
         1,
         {30 * kShare}},
        {"quarterly 4 months",
         40 * kShare,
         4,
         0,
         VestingSchedulePreset::quarterly,
         {LocalDate(2024, 11, 30), LocalDate(2024, 12, 31)},
         2,
         {30 * kShare, 10 * kShare}},
        {"monthly, 0 months means 1",
         7 * kShare,
         0,
         0,
         VestingSchedulePreset::monthly,
         {LocalDate(2024, 9, 30)},
         1,
         {7 * kShare}},
        {"annual 50 months",
         50 * kShare,
         50,
         0,
         VestingSchedulePreset::annual,
         {LocalDate(2025, 8, 31), LocalDate(2026, 8, 31)},
         5,
         {12 * kShare, 12 * kShare}},
        {"annual below 13 months",
         12 * kShare,
         12,
         0,
         VestingSchedulePreset::annual,
         {LocalDate(2025, 8, 31)},
         1,
         {12 * kShare}},
        {"cliff then monthly, even split unchanged",
         4800 * kShare,
         48,
         12,
         VestingSchedulePreset::cliff1YrThenMonthly,
         {LocalDate(2025, 8, 31), LocalDate(2025, 9, 30)},
         37,
         {1200 * kShare, 100 * kShare}},
        {"cliff then quarterly, cliff equal to the length",
         120 * kShare,
         12,
         12,
         VestingSchedulePreset::cliff1YrThenQuarterly,
         {LocalDate(2025, 8, 31)},
         1,
         {120 * kShare}},
        {"cliff then quarterly 14 months",
         140 * kShare,
         14,
         12,
         VestingSchedulePreset::cliff1YrThenQuarterly,
         {LocalDate(2025, 8, 31), LocalDate(2025, 10, 31)},
         2,
         {120 * kShare, 20 * kShare}},
        {"cliff 0 means 12",
         48 * kShare,
         24,
         0,
         VestingSchedulePreset::cliff1YrThenQuarterly,
         {LocalDate(2025, 8, 31)},
         5,
         {24 * kShare}},
        {"custom vests at the end",
         10 * kShare,
         36,
         0,
         VestingSchedulePreset::custom,
         {LocalDate(2027, 8, 31)},
         1,
         {10 * kShare}},
        {"fractional total falls back to raw units",
         10 * kShare + kShare / 2,
         12,
         0,
         VestingSchedulePreset::quarterly,
         {},
         4,
         {2 * kShare + 62'500'000}},
        {"negative total is divided as its magnitude",
         -100 * kShare,
         12,
         0,
         VestingSchedulePreset::quarterly,
         {},
         4,
         {25 * kShare}},
        {"zero total builds nothing", 0, 48, 0, VestingSchedulePreset::monthly, {}, 0, {}},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tranches = StockGrantService::generateTranches(
            QStringLiteral("G"), ShareQuantity::fromRaw(c.totalRaw), grant, c.months, c.cliff, c.preset, true);
        // Must stop the test on a mismatch, since the loops below index up to the expected count.
        ASSERT_EQ(tranches.size(), c.count);
        // The tranches add up to the magnitude of the total exactly; rounding may neither lose nor
        // add a raw unit.
        EXPECT_EQ(rawSum(tranches), std::llabs(c.totalRaw));
        for (std::size_t i = 0; i < c.dates.size(); ++i)
            EXPECT_EQ(tranches[i].vestDate, c.dates[i]) << i;
        for (std::size_t i = 0; i < c.firstRaw.size(); ++i)
            EXPECT_EQ(tranches[i].shares.rawValue(), c.firstRaw[i]) << i;
        // Numbers run from 1 without gaps, and generated tranches start out unvested.
        for (std::size_t i = 0; i < tranches.size(); ++i) {
            EXPECT_EQ(tranches[i].trancheNumber, static_cast<std::int64_t>(i + 1));
            EXPECT_EQ(tranches[i].grantId, QStringLiteral("G"));
            EXPECT_EQ(tranches[i].status, VestingTrancheStatus::unvested);
        }
    }
}

TEST(StockGrantGeneratorTest, FewWholeSharesVestThroughTheSchedule) {
    // 10 shares over 48 months: one share roughly every 4.8 months, not 47 empty tranches.
    const auto tranches =
        StockGrantService::generateTranches(QStringLiteral("G"), ShareQuantity::wholeShares(10), LocalDate(2024, 1, 15),
                                            48, 0, VestingSchedulePreset::monthly, true);
    ASSERT_EQ(tranches.size(), 48u);
    const std::vector<std::int64_t> counts = wholeSharesOf(tranches);
    std::int64_t nonEmpty = 0;
    for (std::int64_t count : counts) {
        // Ten shares over 48 steps add less than one share a step, so the floor can rise by at
        // most one.
        EXPECT_LE(count, 1);
        nonEmpty += count;
    }
    // No tranche holds more than one share, so this sum is also the number of tranches that are
    // not empty.
    EXPECT_EQ(nonEmpty, 10);
    EXPECT_EQ(counts[4], 1);  // floor(5 x 10 / 48) = 1
    EXPECT_EQ(counts[47], 1); // the last takes the rest
    EXPECT_EQ(rawSum(tranches), 10 * kShare);
}

// A monthly schedule has one tranche per month, so its size shows the cap directly. The shares
// still add up after the cut.
TEST(StockGrantGeneratorTest, VestingLengthIsCappedAndMonthsClamp) {
    const auto tranches =
        StockGrantService::generateTranches(QStringLiteral("G"), ShareQuantity::wholeShares(5), LocalDate(2024, 1, 31),
                                            50'000'000, 0, VestingSchedulePreset::monthly, true);
    EXPECT_EQ(tranches.size(), static_cast<std::size_t>(StockGrantService::kMaximumVestingMonths));
    EXPECT_EQ(rawSum(tranches), 5 * kShare);
    // The day is clamped to the target month: 29 February in the leap year 2024, 28 in 2025. A
    // negative count goes back under the same rule.
    EXPECT_EQ(StockGrantService::addMonths(1, LocalDate(2024, 1, 31)), LocalDate(2024, 2, 29));
    EXPECT_EQ(StockGrantService::addMonths(13, LocalDate(2024, 1, 31)), LocalDate(2025, 2, 28));
    EXPECT_EQ(StockGrantService::addMonths(-1, LocalDate(2024, 3, 31)), LocalDate(2024, 2, 29));
}

// --- Service ---

class StockGrantServiceTest : public InvestmentFixture {
protected:
    StockGrantService& grants() { return m_vault->stockGrants(); }

    // A valid grant with a fresh id. Quarterly over 12 months from 15 January 2024 gives four
    // tranches, the count many tests expect. The employer name has blanks around it to be trimmed.
    static StockGrant grant(const QString& symbol, std::int64_t wholeShares,
                            StockAwardType type = StockAwardType::rsu) {
        StockGrant g;
        g.id = newRecordId();
        g.symbol = symbol;
        g.employerName = QStringLiteral("  Acme Corp  ");
        g.awardType = type;
        g.grantDate = LocalDate(2024, 1, 15);
        g.totalShares = ShareQuantity::wholeShares(wholeShares);
        g.vestingMonths = 12;
        g.schedulePreset = VestingSchedulePreset::quarterly;
        g.createdAt = g.updatedAt = currentTimestamp();
        return g;
    }

    // Reads the table directly in number order, so the tests see the numbering as stored.
    std::vector<VestingTranche> storedTranches(const QString& grantId) {
        return writer().read([&](Connection& c) {
            std::vector<VestingTranche> out;
            for (const SqlRow& row : c.fetchAll("SELECT * FROM vesting_tranches WHERE grant_id = ?1 ORDER BY "
                                                "tranche_number",
                                                {grantId}))
                out.push_back(VestingTranche::fromRow(row));
            return out;
        });
    }
    // Gives -1 when the query yields no value, so that a missing result cannot pass for a count of
    // 0.
    std::int64_t count(const char* sql) {
        return writer().read([&](Connection& c) { return c.fetchInt(sql).value_or(-1); });
    }
    // The row must exist, as the result is dereferenced unchecked.
    StockGrant storedGrant(const QString& id) {
        return writer().read([&](Connection& c) {
            return StockGrant::fromRow(*c.fetchOne("SELECT * FROM stock_grants WHERE id = ?1", {id}));
        });
    }
};

// The symbol is trimmed and upper-cased before it names the grant and looks up the security.
// Without that, the later ACME grant would not find the first one's security.
TEST_F(StockGrantServiceTest, SaveNormalisesSymbolNameAndCreatesTheSecurityOnce) {
    StockGrant g = grant(QStringLiteral("  acme "), 100);
    const StockGrant saved = grants().saveGrant(g, std::nullopt, true);
    EXPECT_EQ(saved.symbol, QStringLiteral("ACME"));
    EXPECT_EQ(saved.name, QStringLiteral("ACME RSU Grant"));
    ASSERT_TRUE(saved.securityId);
    const std::vector<Security> securities = investments().fetchAllSecurities();
    ASSERT_EQ(securities.size(), 1u);
    EXPECT_EQ(securities[0].name, QStringLiteral("Acme Corp"));
    EXPECT_EQ(securities[0].currencyCode, QStringLiteral("USD"));
    // No tranche list was given, so the schedule was generated: 12 months in quarters.
    EXPECT_EQ(storedTranches(saved.id).size(), 4u);

    // A blank employer names the security after the ticker; an existing one is found, not duplicated.
    StockGrant other = grant(QStringLiteral("zeta"), 10);
    other.employerName = QStringLiteral("   ");
    // The blank name must not be taken as the security's name, nor stop the security from being
    // created.
    EXPECT_EQ(grants().saveGrant(other, std::nullopt, true).securityId.has_value(), true);
    grants().saveGrant(grant(QStringLiteral("ACME"), 5), std::nullopt, true);
    const std::vector<Security> after = investments().fetchAllSecurities();
    // Three grants but two symbols, so two securities.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].name, QStringLiteral("ZETA"));
}

// A private company needs a symbol too. NaN has its own sentence, apart from the one for finite
// values out of range in the next test.
TEST_F(StockGrantServiceTest, SaveRefusesBlankSymbolsAndNonFiniteWithholding) {
    StockGrant privateGrant = grant(QStringLiteral("   "), 10);
    privateGrant.isPrivateCompany = true;
    EXPECT_EQ(sentenceOf([&] { grants().saveGrant(privateGrant, std::nullopt, true); }),
              "Invalid investment transaction: Stock symbol cannot be empty.");
    StockGrant nanGrant = grant(QStringLiteral("ACME"), 10);
    nanGrant.defaultWithholdingPct = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(sentenceOf([&] { grants().saveGrant(nanGrant, std::nullopt, true); }),
              "Invalid investment transaction: Tax withholding must be a finite percentage.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM stock_grants"), 0);
}

// A withholding is a share of the value, from none to the whole of it. Any other is refused with
// its sentence and nothing is written, neither a new grant nor a change to a stored one, since a
// grant stored with it would be left out of every list.
TEST_F(StockGrantServiceTest, SaveRefusesAWithholdingOutsideZeroToOneHundredPercent) {
    // Stays in the vault through all rows and is the grant the refused changes must leave alone.
    const StockGrant stored = grants().saveGrant(grant(QStringLiteral("ACME"), 10), std::nullopt, true);
    struct Case {
        double percent;
        bool kept;
    };
    // The bounds themselves are allowed, so 0 and 100 are kept, while -1e-9, just below zero, is
    // refused.
    const Case cases[] = {{-0.5, false}, {-1e-9, false}, {100.5, false}, {1e20, false},
                          {0.0, true},   {22.5, true},   {100.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        StockGrant fresh = grant(QStringLiteral("BETA"), 4);
        fresh.defaultWithholdingPct = c.percent;
        StockGrant changed = stored;
        changed.defaultWithholdingPct = c.percent;
        // The first grant takes the path of a new row, the second that of an update under an id
        // already stored.
        for (const StockGrant& g : {fresh, changed}) {
            if (c.kept) {
                EXPECT_EQ(grants().saveGrant(g, std::nullopt, true).defaultWithholdingPct, c.percent);
                continue;
            }
            EXPECT_EQ(sentenceOf([&] { grants().saveGrant(g, std::nullopt, true); }),
                      "Invalid investment transaction: Tax withholding must be a percentage from 0 to 100.");
        }
        const std::vector<StockGrantSummary> listed = grants().fetchSummary({}, false, LocalDate(2026, 1, 1)).grants;
        // When kept, the stored and the fresh grant are both listed; when refused, the stored one
        // stands alone.
        EXPECT_EQ(listed.size(), c.kept ? 2u : 1u);
        for (const StockGrantSummary& summary : listed)
            EXPECT_EQ(summary.grant.defaultWithholdingPct, c.kept ? c.percent : stored.defaultWithholdingPct);
        EXPECT_EQ(count("SELECT COUNT(*) FROM stock_grants"), c.kept ? 2 : 1);
        // Puts the vault back to the one stored grant, here by removing the fresh one and below by
        // saving the old percentage again, so the next row starts from the same state.
        writer().write([&](Connection& connection) {
            connection.execute("DELETE FROM stock_grants WHERE id <> ?1", {stored.id});
        });
        grants().saveGrant(stored, std::nullopt, true);
    }
}

// A given list is kept in place of a generated one. Its order, numbers and grant ids are set by
// the service, and the grant's total follows the list.
TEST_F(StockGrantServiceTest, ExplicitTranchesAreRenumberedInDateOrderAndRetotal) {
    StockGrant g = grant(QStringLiteral("ACME"), 100);
    // The grant id and the number 9 are wrong on purpose, to show that both are overwritten.
    const auto tranche = [&](const QString& id, LocalDate day, std::int64_t count) {
        return VestingTranche{.id = id,
                              .grantId = QStringLiteral("ignored"),
                              .trancheNumber = 9,
                              .vestDate = day,
                              .shares = ShareQuantity::wholeShares(count)};
    };
    const StockGrant saved =
        grants().saveGrant(g,
                           std::vector<VestingTranche>{tranche(QStringLiteral("C"), LocalDate(2026, 1, 1), 30),
                                                       tranche(QStringLiteral("A"), LocalDate(2025, 1, 1), 10),
                                                       tranche(QStringLiteral("B"), LocalDate(2025, 1, 1), 20)},
                           false);
    // 30 + 10 + 20 replaces the 100 the grant was made with.
    EXPECT_EQ(saved.totalShares, ShareQuantity::wholeShares(60));
    std::vector<VestingTranche> stored = storedTranches(g.id);
    ASSERT_EQ(stored.size(), 3u);
    // A and B share a day, so they come first and C, a year later, goes last although it was given
    // first.
    EXPECT_EQ(stored[0].id, QStringLiteral("A"));
    EXPECT_EQ(stored[1].id, QStringLiteral("B"));
    EXPECT_EQ(stored[2].id, QStringLiteral("C"));
    EXPECT_EQ(stored[2].grantId, g.id);

    // Saving the edited grant without a list leaves the tranches; editing one re-totals.
    StockGrant edited = saved;
    // A longer vesting time alone must not rebuild the schedule when no list is given and the last
    // argument is false.
    edited.vestingMonths = 48;
    grants().saveGrant(edited, std::nullopt, false);
    EXPECT_EQ(storedTranches(g.id).size(), 3u);
    // C becomes the earliest tranche and shrinks to 5 shares, so it moves to the front and the
    // total is 10 + 20 + 5 = 35.
    VestingTranche moved = stored[2];
    moved.vestDate = LocalDate(2024, 6, 1);
    moved.shares = ShareQuantity::wholeShares(5);
    grants().saveTranche(moved);
    stored = storedTranches(g.id);
    EXPECT_EQ(stored[0].id, QStringLiteral("C"));
    EXPECT_EQ(storedGrant(g.id).totalShares, ShareQuantity::wholeShares(35));
    grants().deleteTranche(QStringLiteral("A"));
    // An unknown id changes nothing: the 25 left below are B's 20 and C's 5.
    grants().deleteTranche(QStringLiteral("missing"));
    EXPECT_EQ(storedGrant(g.id).totalShares, ShareQuantity::wholeShares(25));
}

// The price is stored on the grant in each case, but it enters the security's price history only
// when the amount passed in is above zero.
TEST_F(StockGrantServiceTest, ManualPriceCases) {
    StockGrant g = grant(QStringLiteral("PRIV"), 10);
    g.isPrivateCompany = true;
    g.securityId = newSecurity(QStringLiteral("PRIV")).id;
    grants().saveGrant(g, std::nullopt, true);

    // A price of zero is kept as a value and is not the same as no price.
    EXPECT_EQ(grants().updateManualSharePrice(g.id, MoneyAmount::zero(), LocalDate(2025, 1, 1)).manualSharePrice,
              MoneyAmount::zero());
    EXPECT_TRUE(investments().fetchPrices(*g.securityId).empty());
    const StockGrant priced =
        grants().updateManualSharePrice(g.id, MoneyAmount::fromRaw(-12 * kUnit), LocalDate(2025, 2, 1));
    // The grant keeps the magnitude, 12, of the negative amount.
    EXPECT_EQ(priced.manualSharePrice, MoneyAmount::fromRaw(12 * kUnit));
    EXPECT_TRUE(investments().fetchPrices(*g.securityId).empty()); // a negative price is not above zero
    grants().updateManualSharePrice(g.id, MoneyAmount::fromRaw(15 * kUnit), LocalDate(2025, 3, 1));
    const auto prices = investments().fetchPrices(*g.securityId);
    // Of the three updates, just the one at 15 left a row, marked 409a.
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].source, QStringLiteral("409a"));
    EXPECT_EQ(sentenceOf([&] { grants().updateManualSharePrice(QStringLiteral("x"), {}, LocalDate(2025, 1, 1)); }),
              "Invalid investment transaction: Stock grant not found.");
}

// Follows one tranche of 25 shares through a first recording, a second that replaces it, and an
// undo.
TEST_F(StockGrantServiceTest, VestDepositsNetSharesReplacesOnSecondRecordingAndUndoes) {
    const QString account = newAccount();
    StockGrant g = grant(QStringLiteral("ACME"), 100);
    g.destinationAccountId = account;
    const StockGrant saved = grants().saveGrant(g, std::nullopt, true);
    const QString trancheId = storedTranches(g.id)[2].id; // tranche 3, 25 shares

    // Without a date the vest is recorded as planned. Five shares are withheld, so this first
    // deposit holds 20.
    grants().recordVestingEvent(trancheId, std::nullopt, MoneyAmount::fromRaw(90 * kUnit),
                                ShareQuantity::fromRaw(5 * kShare), std::nullopt, true, QStringLiteral(" first "));
    // The second recording withholds 12.5 of the 25 shares and gives a negative FMV, which counts
    // as 100.
    const VestingTranche second =
        grants().recordVestingEvent(trancheId, LocalDate(2024, 10, 20), MoneyAmount::fromRaw(-100 * kUnit),
                                    ShareQuantity::fromRaw(12 * kShare + kShare / 2), std::nullopt, true, std::nullopt);
    const auto deposits = investments().fetchTransactions(account);
    // The earlier deposit of 20 shares is gone; had it stayed, the account would hold the tranche
    // twice.
    ASSERT_EQ(deposits.size(), 1u);
    EXPECT_EQ(deposits[0].action, InvestmentAction::addShares);
    EXPECT_EQ(deposits[0].shares, ShareQuantity::fromRaw(12 * kShare + kShare / 2));
    EXPECT_EQ(deposits[0].pricePerShare, MoneyAmount::fromRaw(100 * kUnit));
    // 12.5 net shares at 100.
    EXPECT_EQ(deposits[0].totalAmount, MoneyAmount::fromRaw(1250 * kUnit));
    EXPECT_EQ(deposits[0].memo, QStringLiteral("Vested ACME RSU Grant (Tranche #3 \u2022 12.5 shares withheld)"));
    EXPECT_EQ(second.status, VestingTrancheStatus::vested);
    EXPECT_EQ(second.vestDate, LocalDate(2024, 10, 20));
    // No notes were passed this time, so the earlier ones stay, with their blanks trimmed.
    EXPECT_EQ(second.notes, QStringLiteral("first"));
    EXPECT_EQ(second.depositedTransactionId, deposits[0].id);
    const auto prices = investments().fetchPrices(*saved.securityId);
    // The two recordings fell on different days, and each left its price; replacing the deposit
    // does not remove the older one.
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0].source, QStringLiteral("vest"));

    // Undo reverses the deposit and clears the FMV and the link to it, but the tranche keeps the
    // day it was recorded on rather than going back to the planned one.
    const VestingTranche undone = grants().undoVestingEvent(trancheId);
    EXPECT_EQ(undone.status, VestingTrancheStatus::unvested);
    EXPECT_FALSE(undone.vestFMVPrice);
    EXPECT_FALSE(undone.depositedTransactionId);
    EXPECT_EQ(undone.vestDate, LocalDate(2024, 10, 20));
    EXPECT_TRUE(investments().fetchTransactions(account).empty());
    // The prices stay, as they describe the security and not this vest alone.
    EXPECT_EQ(investments().fetchPrices(*saved.securityId).size(), 2u);
    EXPECT_EQ(sentenceOf([&] { grants().undoVestingEvent(QStringLiteral("none")); }),
              "Invalid investment transaction: Vesting tranche not found.");
}

// Each grant of 40 shares has four tranches of 10. The cases cover withholding more than the
// tranche holds, and options, whose deposit price is the higher of strike and FMV: 10 against an
// FMV of 8, and 14 against a strike of 10.
TEST_F(StockGrantServiceTest, OverWithheldAndOptionVests) {
    const QString account = newAccount();
    struct Case {
        const char* name;
        StockAwardType type;
        std::int64_t fmv;
        std::int64_t withheld;
        std::optional<std::int64_t> depositPrice; // none: no deposit
    };
    const std::vector<Case> cases = {
        {"over-withheld deposits nothing", StockAwardType::rsu, 50, 1000, std::nullopt},
        {"option below the strike deposits at the strike", StockAwardType::nso, 8, 0, 10},
        {"option above the strike deposits at the FMV", StockAwardType::iso, 14, 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockGrant g = grant(QStringLiteral("OPT"), 40, c.type);
        g.strikePrice = MoneyAmount::fromRaw(10 * kUnit);
        g.destinationAccountId = account;
        grants().saveGrant(g, std::nullopt, true);
        const QString trancheId = storedTranches(g.id)[0].id;
        // The account is shared by all rows, so a deposit is judged by the change in count.
        const std::size_t before = investments().fetchTransactions(account).size();
        const VestingTranche vested =
            grants().recordVestingEvent(trancheId, std::nullopt, MoneyAmount::fromRaw(c.fmv * kUnit),
                                        ShareQuantity::wholeShares(c.withheld), std::nullopt, true, std::nullopt);
        const auto after = investments().fetchTransactions(account);
        if (!c.depositPrice) {
            EXPECT_EQ(after.size(), before);
            EXPECT_EQ(vested.netSharesDeposited, ShareQuantity::zero());
            // The 1000 shares asked for are cut to the 10 the tranche has, which leaves zero net
            // and no deposit rather than a negative one.
            EXPECT_EQ(vested.sharesWithheldForTax, ShareQuantity::wholeShares(10));
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        // Looked up by the id on the tranche, because deposits of earlier rows can be in the same
        // list.
        const auto deposit = std::find_if(after.begin(), after.end(), [&](const InvestmentTransaction& t) {
            return t.id == vested.depositedTransactionId;
        });
        ASSERT_NE(deposit, after.end());
        EXPECT_EQ(deposit->pricePerShare, MoneyAmount::fromRaw(*c.depositPrice * kUnit));
    }
}

// A value that does not fit must raise before anything stays written: neither the tranche, the
// deposit nor the price may change.
TEST_F(StockGrantServiceTest, OverflowingDepositRaisesAndRollsBack) {
    const QString account = newAccount();
    StockGrant g = grant(QStringLiteral("HUGE"), 1);
    g.totalShares = ShareQuantity::fromRaw(std::numeric_limits<std::int64_t>::max() / 2);
    // One month gives one tranche, which then holds the whole huge total.
    g.vestingMonths = 1;
    g.destinationAccountId = account;
    grants().saveGrant(g, std::nullopt, true);
    const QString trancheId = storedTranches(g.id)[0].id;
    EXPECT_THROW(grants().recordVestingEvent(trancheId, std::nullopt,
                                             MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()),
                                             ShareQuantity::zero(), std::nullopt, true, std::nullopt),
                 std::overflow_error);
    // The tranche is still open, so the vest can be recorded again with other figures.
    EXPECT_EQ(storedTranches(g.id)[0].status, VestingTrancheStatus::unvested);
    EXPECT_EQ(count("SELECT COUNT(*) FROM investment_transactions"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM security_prices"), 0);

    // Explicit tranches whose sum leaves the range refuse the whole save.
    StockGrant other = grant(QStringLiteral("SUM"), 1);
    // One such tranche fits the range, while two do not.
    const auto big = [](const QString& id) {
        return VestingTranche{.id = id,
                              .vestDate = LocalDate(2025, 1, 1),
                              .shares = ShareQuantity::fromRaw(std::numeric_limits<std::int64_t>::max() - 1)};
    };
    EXPECT_THROW(grants().saveGrant(
                     other, std::vector<VestingTranche>{big(QStringLiteral("X")), big(QStringLiteral("Y"))}, false),
                 std::overflow_error);
    // The grant row is undone along with its tranches, so no grant is left without a schedule.
    EXPECT_EQ(count("SELECT COUNT(*) FROM stock_grants WHERE symbol = 'SUM'"), 0);
}

// --- Summary, pure over the loaded rows ---

class StockGrantSummaryTest : public ::testing::Test {
protected:
    // A fixed day, so windows and past-due counts do not depend on when the tests run.
    inline static const LocalDate kAsOf = LocalDate(2026, 3, 10);

    // The id doubles as the name. The 22 % withholding is the figure behind the tax amounts in the
    // tests below.
    static StockGrant grantRow(const QString& id, StockAwardType type = StockAwardType::rsu) {
        StockGrant g;
        g.id = id;
        g.name = id;
        g.symbol = QStringLiteral("ACME");
        g.awardType = type;
        g.grantDate = LocalDate(2024, 1, 1);
        g.defaultWithholdingPct = 22;
        return g;
    }
    // Takes raw shares so that tiny and huge tranches can be made. The tranche number is left at
    // its default.
    static VestingTranche trancheRow(const QString& grantId, LocalDate day, std::int64_t raw,
                                     VestingTrancheStatus status = VestingTrancheStatus::unvested,
                                     std::optional<MoneyAmount> fmv = std::nullopt) {
        // Counts on across all tests in the process, so ids are unique but not predictable; tests
        // should not name them.
        static int next = 0;
        return VestingTranche{.id = QString::number(++next),
                              .grantId = grantId,
                              .vestDate = day,
                              .shares = ShareQuantity::fromRaw(raw),
                              .status = status,
                              .vestFMVPrice = fmv};
    }
    // Two securities differ just in the case of their symbol, and only the first has the quote.
    // Picking S2, or matching the case strictly, would leave the grant without a price. With no
    // value, neither has one.
    static StockGrantService::SummaryRows rowsWithQuote(std::optional<std::int64_t> quoteUnits) {
        StockGrantService::SummaryRows rows;
        rows.securities.push_back(Security{.id = QStringLiteral("S1"), .symbol = QStringLiteral("acme")});
        rows.securities.push_back(Security{.id = QStringLiteral("S2"), .symbol = QStringLiteral("ACME")});
        if (quoteUnits)
            rows.latestPrice.insert(QStringLiteral("S1"),
                                    SecurityPrice{.securityId = QStringLiteral("S1"),
                                                  .date = LocalDate(2026, 3, 9),
                                                  .price = MoneyAmount::fromRaw(*quoteUnits * kUnit)});
        return rows;
    }
};

// Pins the order in which a price is chosen and the label shown with it. A what-if price beats the
// rest and counts as its magnitude. A private company then takes its manual price and ignores a
// quote, while a public one prefers the quote, at 100, to its manual 5.
TEST_F(StockGrantSummaryTest, PriceCases) {
    struct Case {
        const char* name;
        bool isPrivate;
        std::optional<std::int64_t> manual;
        std::optional<std::int64_t> quote;
        std::optional<std::int64_t> whatIf;
        std::int64_t price;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"what-if magnitude wins", false, 5, 100, -50, 50, "What-If Price"},
        {"private manual", true, 7, 100, std::nullopt, 7, "Manual 409A / Est."},
        {"private without price", true, std::nullopt, 100, std::nullopt, 0, "Set 409A Price"},
        {"public live quote by upper-cased symbol, earliest security", false, 5, 100, std::nullopt, 100, "Live Quote"},
        {"public manual", false, 5, std::nullopt, std::nullopt, 5, "Manual Price"},
        {"public nothing", false, std::nullopt, std::nullopt, std::nullopt, 0, "Tap Update Quotes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockGrantService::SummaryRows rows = rowsWithQuote(c.quote);
        StockGrant g = grantRow(QStringLiteral("G"));
        g.isPrivateCompany = c.isPrivate;
        if (c.manual) {
            g.manualSharePrice = MoneyAmount::fromRaw(*c.manual * kUnit);
            g.manualPriceDate = LocalDate(2025, 1, 1);
        }
        rows.grants.push_back(g);
        StockGrantService::PriceOverrides overrides;
        if (c.whatIf)
            overrides.insert(QStringLiteral("G"), MoneyAmount::fromRaw(*c.whatIf * kUnit));
        const auto summary = StockGrantService::buildSummary(rows, overrides, std::nullopt, kAsOf);
        ASSERT_EQ(summary.grants.size(), 1u);
        EXPECT_EQ(summary.grants[0].currentSharePrice, MoneyAmount::fromRaw(c.price * kUnit));
        EXPECT_EQ(summary.grants[0].priceSourceLabel, QString::fromUtf8(c.label));
        // The flag is set by the override alone and not by a manual price.
        EXPECT_EQ(summary.grants[0].isUsingWhatIfPrice, c.whatIf.has_value());
        if (c.whatIf) {
            // A what-if price is dated on the as-of day, whatever the stored price date says.
            EXPECT_EQ(summary.grants[0].currentPriceDate, kAsOf);
        }
    }
}

// Ten vested shares are worth 10 x 100 with a quote, and 10 x 80 from their vest FMV without one.
// For options the value is the spread over the strike of 10: a quote of 8 gives none, so the vest
// FMV steps in, in full and without the strike taken off. A what-if of 8 was chosen by the user
// and stands, so the value is 0.
TEST_F(StockGrantSummaryTest, VestedValuesFallBackToVestFMVWhenUnpriced) {
    for (const auto& [quote, whatIf, type, expectedVested] : std::vector<
             std::tuple<std::optional<std::int64_t>, std::optional<std::int64_t>, StockAwardType, std::int64_t>>{
             {100, std::nullopt, StockAwardType::rsu, 1000},
             {std::nullopt, std::nullopt, StockAwardType::rsu, 800},
             {8, std::nullopt, StockAwardType::nso, 800}, // spread 0: not priced, vest FMV used
             {std::nullopt, 8, StockAwardType::nso, 0},   // a what-if price counts even at a zero spread
         }) {
        StockGrantService::SummaryRows rows = rowsWithQuote(quote);
        StockGrant g = grantRow(QStringLiteral("G"), type);
        // Set on all rows, though share awards ignore it: the first row expects 1000 and not 900.
        g.strikePrice = MoneyAmount::fromRaw(10 * kUnit);
        rows.grants.push_back(g);
        rows.tranches.push_back(trancheRow(QStringLiteral("G"), LocalDate(2025, 1, 1), 10 * kShare,
                                           VestingTrancheStatus::vested, MoneyAmount::fromRaw(80 * kUnit)));
        // Still unvested, so its ten shares must not appear in the vested value.
        rows.tranches.push_back(trancheRow(QStringLiteral("G"), LocalDate(2027, 1, 1), 10 * kShare));
        StockGrantService::PriceOverrides overrides;
        if (whatIf)
            overrides.insert(QStringLiteral("G"), MoneyAmount::fromRaw(*whatIf * kUnit));
        const auto summary = StockGrantService::buildSummary(rows, overrides, std::nullopt, kAsOf);
        EXPECT_EQ(summary.grants[0].vestedGrossValue, MoneyAmount::fromRaw(expectedVested * kUnit));
    }
}

// One grant, quoted at 100, with tranches placed on both sides of each limit.
TEST_F(StockGrantSummaryTest, TranchesWindowsProgressTaxAndTimelines) {
    StockGrantService::SummaryRows rows = rowsWithQuote(100);
    rows.grants.push_back(grantRow(QStringLiteral("G")));
    // The vest FMV of 90 is set on all of them, including unvested ones, which must still be
    // valued at the quote of 100.
    const auto add = [&](LocalDate day, std::int64_t raw, VestingTrancheStatus status) {
        rows.tranches.push_back(trancheRow(QStringLiteral("G"), day, raw, status, MoneyAmount::fromRaw(90 * kUnit)));
    };
    add(LocalDate(2025, 3, 1), 3 * kShare, VestingTrancheStatus::vested);
    add(kAsOf, 1 * kShare, VestingTrancheStatus::unvested);                // past due, next, in the window
    add(kAsOf.addingDays(90), 2 * kShare, VestingTrancheStatus::unvested); // still in the window
    add(kAsOf.addingDays(91), 2 * kShare, VestingTrancheStatus::unvested); // outside
    add(LocalDate(2026, 4, 2), 0, VestingTrancheStatus::forfeited);
    add(LocalDate(2027, 1, 1), 2 * kShare, VestingTrancheStatus::forfeited);
    const auto summary = StockGrantService::buildSummary(rows, {}, 24.0, kAsOf);
    const StockGrantSummary& g = summary.grants[0];
    // 3 of 8 shares. The forfeited 2 are left out of the base; with them it would be 30 %.
    EXPECT_DOUBLE_EQ(g.vestingProgressPct, 37.5);
    EXPECT_EQ(g.pastDueUnrecordedCount, 1);
    ASSERT_TRUE(g.nextVestingTranche);
    EXPECT_EQ(g.nextVestingTranche->vestDate, kAsOf);
    // The window includes its first and its 90th day: 1 + 2 shares, and not the 2 due on day 91.
    EXPECT_EQ(summary.upcoming90DayShares, ShareQuantity::fromRaw(3 * kShare));
    EXPECT_EQ(summary.upcoming90DayValue, MoneyAmount::fromRaw(300 * kUnit));
    // All five unvested shares count here, whether in the window or not.
    EXPECT_EQ(g.unvestedGrossValue, MoneyAmount::fromRaw(500 * kUnit));
    EXPECT_EQ(g.estimatedUnvestedTax, MoneyAmount::fromRaw(110 * kUnit)); // 22 % of 500.00
    EXPECT_EQ(g.estimatedUnvestedAfterTaxValue, MoneyAmount::fromRaw(390 * kUnit));
    EXPECT_TRUE(summary.hasWithholdingGapWarning); // 22 + 0.5 < 24
    // 2027 holds just a forfeited tranche and so gets no bucket.
    ASSERT_EQ(summary.yearlyTimeline.size(), 2u);
    EXPECT_EQ(summary.yearlyTimeline[0].label, QStringLiteral("2025"));
    EXPECT_EQ(summary.yearlyTimeline[1].label, QStringLiteral("2026"));
    // March 2025, March 2026 and June 2026. The last quarter gathers the tranches of days 90 and
    // 91.
    ASSERT_EQ(summary.quarterlyTimeline.size(), 3u);
    EXPECT_EQ(summary.quarterlyTimeline[1].label, QStringLiteral("2026 Q1"));
    EXPECT_EQ(summary.quarterlyTimeline[2].label, QStringLiteral("2026 Q2"));

    // 23.5 withholding does not lag 24; no rate handed in never warns.
    rows.grants[0].defaultWithholdingPct = 23.5;
    // 23.5 + 0.5 reaches 24 exactly, and the warning needs a gap of more than half a point.
    EXPECT_FALSE(StockGrantService::buildSummary(rows, {}, 24.0, kAsOf).hasWithholdingGapWarning);
    rows.grants[0].defaultWithholdingPct = 0;
    EXPECT_FALSE(StockGrantService::buildSummary(rows, {}, std::nullopt, kAsOf).hasWithholdingGapWarning);
}

// A bucket is keyed by year, or by year and quarter, so the first quarters of 2025 and 2026 must
// stay apart while tranches of G and H in one quarter come together.
TEST_F(StockGrantSummaryTest, TimelineBucketsGatherEveryGrantsTranchesByYearAndQuarter) {
    StockGrantService::SummaryRows rows;
    rows.grants = {grantRow(QStringLiteral("G")), grantRow(QStringLiteral("H"))};
    rows.grants[1].defaultWithholdingPct = 0;
    // Out of date order within a grant, the same quarter in two years, a forfeit between.
    rows.tranches = {
        trancheRow(QStringLiteral("G"), LocalDate(2025, 2, 1), kShare),
        trancheRow(QStringLiteral("G"), LocalDate(2026, 2, 1), kShare),
        trancheRow(QStringLiteral("G"), LocalDate(2025, 8, 1), kShare, VestingTrancheStatus::forfeited),
        trancheRow(QStringLiteral("G"), LocalDate(2025, 3, 1), kShare, VestingTrancheStatus::vested),
        trancheRow(QStringLiteral("H"), LocalDate(2025, 1, 15), 2 * kShare),
    };
    // What-if prices stand in for securities, which these rows do not have.
    const StockGrantService::PriceOverrides prices = {{QStringLiteral("G"), MoneyAmount::fromRaw(100 * kUnit)},
                                                      {QStringLiteral("H"), MoneyAmount::fromRaw(100 * kUnit)}};
    const auto summary = StockGrantService::buildSummary(rows, prices, std::nullopt, kAsOf);
    // Amounts are whole dollars and whole shares. The net value is worked out here as unvested
    // less tax, so a row cannot contradict itself.
    const auto bucket = [](const char* label, std::int64_t year, std::optional<std::int64_t> quarter,
                           std::int64_t vested, std::int64_t unvested, std::int64_t tax, std::int64_t sharesCount) {
        return VestingTimelineBucket{.label = QString::fromUtf8(label),
                                     .year = year,
                                     .quarter = quarter,
                                     .vestedValue = MoneyAmount::fromRaw(vested * kUnit),
                                     .unvestedValue = MoneyAmount::fromRaw(unvested * kUnit),
                                     .estimatedTaxOnUnvested = MoneyAmount::fromRaw(tax * kUnit),
                                     .estimatedNetUnvestedValue = MoneyAmount::fromRaw((unvested - tax) * kUnit),
                                     .totalShares = ShareQuantity::fromRaw(sharesCount * kShare)};
    };
    // G withholds 22 % of each unvested 100.00, H nothing.
    EXPECT_EQ(summary.yearlyTimeline, (std::vector{bucket("2025", 2025, std::nullopt, 100, 300, 22, 4),
                                                   bucket("2026", 2026, std::nullopt, 0, 100, 22, 1)}));
    EXPECT_EQ(summary.quarterlyTimeline,
              (std::vector{bucket("2025 Q1", 2025, 1, 100, 300, 22, 4), bucket("2026 Q1", 2026, 1, 0, 100, 22, 1)}));
}

TEST_F(StockGrantSummaryTest, TinyTrancheValuesRoundToCentsEach) {
    StockGrantService::SummaryRows rows;
    rows.grants.push_back(grantRow(QStringLiteral("G")));
    // 0.005 shares at 1.00 each is 0.005, rounded to 0.01 per tranche.
    rows.tranches.push_back(trancheRow(QStringLiteral("G"), LocalDate(2026, 5, 1), kShare / 200));
    rows.tranches.push_back(trancheRow(QStringLiteral("G"), LocalDate(2026, 6, 1), kShare / 200));
    const auto summary = StockGrantService::buildSummary(rows, {{QStringLiteral("G"), MoneyAmount::fromRaw(kUnit)}},
                                                         std::nullopt, kAsOf);
    // Rounding after the addition would give 0.01 for the 0.01 in total; rounding each tranche
    // first gives 0.02, so the grant agrees with the sum of its rows.
    EXPECT_EQ(summary.grants[0].unvestedGrossValue, MoneyAmount::cents(2));
}

TEST_F(StockGrantSummaryTest, OverflowingSumRaises) {
    StockGrantService::SummaryRows rows;
    rows.grants.push_back(grantRow(QStringLiteral("G")));
    rows.tranches.push_back(
        trancheRow(QStringLiteral("G"), LocalDate(2026, 5, 1), std::numeric_limits<std::int64_t>::max()));
    rows.tranches.push_back(
        trancheRow(QStringLiteral("G"), LocalDate(2026, 6, 1), std::numeric_limits<std::int64_t>::max()));
    // No price is known here, so it is the share total that leaves the range. It must raise rather
    // than wrap to a negative number.
    EXPECT_THROW((void)StockGrantService::buildSummary(rows, {}, std::nullopt, kAsOf), std::overflow_error);
}

TEST_F(StockGrantServiceTest, ObservedSummaryRedeliversAfterAWrite) {
    QObject context;
    std::vector<StockGrantPortfolioSummary> summaries;
    std::vector<QString> errors;
    ObservationToken token = grants().observeSummary(
        {}, &context, [&](const StockGrantPortfolioSummary& s) { summaries.push_back(s); },
        [&](const QString& e) { errors.push_back(e); });
    // qWaitFor runs the event loop while it waits, which lets the observer's callbacks arrive on
    // this thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return summaries.size() == 1; }));
    // The first delivery comes without any write and shows the empty vault.
    EXPECT_TRUE(summaries[0].grants.empty());
    grants().saveGrant(grant(QStringLiteral("ACME"), 8), std::nullopt, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return summaries.size() == 2; }));
    ASSERT_EQ(summaries[1].grants.size(), 1u);
    EXPECT_EQ(summaries[1].grants[0].tranches.size(), 4u);
    // The vault has nothing to derive a tax rate from, so none is reported.
    EXPECT_FALSE(summaries[1].detectedMarginalRatePct);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StockGrantServiceTest, ObservedSummaryIsValuedAsOfTheGivenDay) {
    // Quarterly over a year from 2024-01-15: vests on the 15th of April, July, October and January.
    LocalDate day(2024, 5, 1);
    // A service of its own, whose day comes from this lambda. It reads the local variable by
    // reference, so the test moves the calendar by assigning to day.
    StockGrantService service(writer(), investments(), m_vault->taxHub(), [&day] { return day; });
    service.saveGrant(grant(QStringLiteral("ACME"), 8), std::nullopt, true);
    QObject context;
    std::vector<StockGrantPortfolioSummary> summaries;
    ObservationToken token = service.observeSummary(
        {}, &context, [&](const StockGrantPortfolioSummary& s) { summaries.push_back(s); },
        [](const QString& e) { ADD_FAILURE() << e.toStdString(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return summaries.size() == 1; }));
    EXPECT_EQ(summaries[0], service.fetchSummary({}, false, LocalDate(2024, 5, 1)));
    // On 1 May the tranche of 15 April is past due. The next 90 days reach to 30 July and take in
    // the 15 July tranche, 8 / 4 = 2 shares.
    EXPECT_EQ(summaries[0].pastDueUnrecordedCount, 1);
    EXPECT_EQ(summaries[0].upcoming90DayShares, shares(2));

    // The day is asked again at the next delivery.
    day = LocalDate(2024, 11, 1);
    service.saveGrant(grant(QStringLiteral("BETA"), 4), std::nullopt, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return summaries.size() == 2; }));
    EXPECT_EQ(summaries[1], service.fetchSummary({}, false, LocalDate(2024, 11, 1)));
    // By 1 November, April, July and October have passed for both grants: 2 x 3. Had the first day
    // been kept, the count would be 2.
    EXPECT_EQ(summaries[1].pastDueUnrecordedCount, 6);
}

// The summary reads every tranche in vest order (date, number, id) as SQLite orders the stored values,
// whatever form they were stored in.
TEST_F(StockGrantServiceTest, LoadedTranchesFollowTheStoredVestOrder) {
    struct Case {
        const char* name;
        // SQL run after the grants are saved, to store forms the service itself would not write.
        std::vector<const char*> edits;
    };
    // Each edit makes the stored order differ from an obvious one. As text '2025-1-5' sorts after
    // '2025-01-10', though the day is earlier. The two ids beyond ASCII sort one way by UTF-8
    // bytes and the other way by UTF-16 units, as QString compares them. SQLite places blobs after
    // all text, so the blob date of 2024 comes last.
    const std::vector<Case> cases = {
        {"dates and ids as written", {}},
        {"a date not in the stored form",
         {"UPDATE vesting_tranches SET vest_date = '2025-1-5' WHERE id = 'tranche-3'"}},
        {"ids beyond ASCII tied on date and number",
         {"UPDATE vesting_tranches SET id = 'tranche-\uFF21' WHERE id = 'tranche-9'",
          "UPDATE vesting_tranches SET id = 'tranche-\U0001F600' WHERE id = 'tranche-5'"}},
        {"a date stored as a blob",
         {"UPDATE vesting_tranches SET vest_date = CAST('2024-12-01' AS BLOB) WHERE id = 'tranche-1'"}},
        {"an id stored as a blob", {"UPDATE vesting_tranches SET id = CAST('t' AS BLOB) WHERE id = 'tranche-7'"}},
    };
    // Grant id and number are left out, as saving the grant fills them in.
    const auto tranche = [](const char* id, LocalDate day) {
        return VestingTranche{.id = QString::fromUtf8(id), .vestDate = day, .shares = shares(1)};
    };
    // Two grants tied on every vest date and number, their ids out of order; two generated schedules
    // from one grant date, tied the same way.
    StockGrant first = grant(QStringLiteral("ACME"), 3);
    StockGrant second = grant(QStringLiteral("BETA"), 3);
    // By date these become 3, 9 and 7, numbered 1 to 3. The second list becomes 1, 5 and the bare
    // prefix, so each pair shares date and number and the id alone decides.
    const std::vector<VestingTranche> firstTranches = {tranche("tranche-9", LocalDate(2025, 2, 10)),
                                                       tranche("tranche-3", LocalDate(2025, 1, 10)),
                                                       tranche("tranche-7", LocalDate(2025, 3, 10))};
    const std::vector<VestingTranche> secondTranches = {tranche("tranche-1", LocalDate(2025, 1, 10)),
                                                        tranche("tranche-5", LocalDate(2025, 2, 10)),
                                                        tranche("tranche-", LocalDate(2025, 3, 10))};
    grants().saveGrant(grant(QStringLiteral("GAMA"), 24), std::nullopt, true);
    grants().saveGrant(grant(QStringLiteral("DELT"), 24), std::nullopt, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving the full lists again undoes the edits of the previous case.
        grants().saveGrant(first, firstTranches, true);
        grants().saveGrant(second, secondTranches, true);
        writer().write([&](Connection& connection) {
            for (const char* edit : c.edits)
                connection.execute(edit);
        });
        // Both lists come from one read, so they describe the same state. The expected one leaves
        // the ordering to SQLite.
        const auto [loaded, expected] = writer().read([&](Connection& connection) {
            std::vector<VestingTranche> ordered;
            for (const SqlRow& row : connection.fetchAll(
                     "SELECT * FROM vesting_tranches ORDER BY vest_date ASC, tranche_number ASC, id ASC"))
                ordered.push_back(VestingTranche::fromRow(row));
            return std::pair(StockGrantService::loadSummaryRows(connection, LocalDate(2026, 1, 1)).tranches, ordered);
        });
        // Four tranches for each of the two generated grants and three for each of the two listed
        // ones.
        EXPECT_EQ(loaded.size(), 14u);
        EXPECT_EQ(loaded, expected);
    }

    // A row that cannot be read is left out, in the quick reading and in the one the query orders,
    // and the summary goes on without it.
    const std::vector<std::vector<const char*>> damages = {
        {"UPDATE vesting_tranches SET status = 'lost' WHERE id = 'tranche-3'"},
        {"UPDATE vesting_tranches SET vest_date = '2025-13-01' WHERE id = 'tranche-3'"},
        {"UPDATE vesting_tranches SET id = CAST('t' AS BLOB) WHERE id = 'tranche-7'",
         "UPDATE vesting_tranches SET status = 'lost' WHERE id = 'tranche-3'"},
    };
    for (const std::vector<const char*>& damage : damages) {
        // The last edit is the one that makes the row unreadable, so it names the case.
        SCOPED_TRACE(damage.back());
        grants().saveGrant(first, firstTranches, true);
        grants().saveGrant(second, secondTranches, true);
        writer().write([&](Connection& connection) {
            for (const char* edit : damage)
                connection.execute(edit);
        });
        const std::vector<VestingTranche> loaded = writer().read([](Connection& connection) {
            return StockGrantService::loadSummaryRows(connection, LocalDate(2026, 1, 1)).tranches;
        });
        // One fewer than the 14 above: a bad row costs itself and not its neighbours.
        EXPECT_EQ(loaded.size(), 13u);
        EXPECT_TRUE(std::none_of(loaded.begin(), loaded.end(),
                                 [](const VestingTranche& t) { return t.id == QLatin1String("tranche-3"); }));
        // The summary keeps tranches under their grants, so they are added up to compare with the
        // loaded list.
        std::size_t shown = 0;
        for (const StockGrantSummary& summary : grants().fetchSummary({}, false, LocalDate(2026, 1, 1)).grants)
            shown += summary.tranches.size();
        EXPECT_EQ(shown, 13u);
    }
}

// The summary's grant read gives each grant as the record reads its row, and leaves out the row the
// record refuses.
TEST_F(StockGrantServiceTest, LoadedGrantsReadAsTheirRecordsReadThem) {
    struct Case {
        const char* name;
        // An empty text means that the rows stay as saved.
        const char* edit;
        // Whether the ACME grant can still be read after the edit.
        bool readable;
    };
    // Edits that keep the rows readable apply to both grants. Those that spoil a row name ACME, so
    // BETA remains and shows that the read goes on past the bad one.
    const std::vector<Case> cases = {
        {"as saved", "", true},
        {"optional columns empty",
         "UPDATE stock_grants SET security_id = NULL, manual_share_price = NULL, manual_price_date = NULL, "
         "destination_account_id = NULL, notes = NULL",
         true},
        {"optional columns filled, texts as blobs, a date in another form",
         "UPDATE stock_grants SET manual_share_price = 125000, manual_price_date = '2025-1-5', notes = 'Refresh', "
         "name = CAST('Blob name' AS BLOB), is_private_company = 2, default_withholding_pct = 37",
         true},
        {"the whole value withheld", "UPDATE stock_grants SET default_withholding_pct = 100", true},
        {"a withholding that is not a number",
         "UPDATE stock_grants SET default_withholding_pct = 'high' WHERE symbol = 'ACME'", false},
        {"a withholding above the whole",
         "UPDATE stock_grants SET default_withholding_pct = 1e20 WHERE symbol = 'ACME'", false},
        {"a withholding below nothing",
         "UPDATE stock_grants SET default_withholding_pct = -0.5 WHERE symbol = 'ACME'", false},
        {"a flag that is not a number", "UPDATE stock_grants SET filed_83b_election = 'yes' WHERE symbol = 'ACME'",
         false},
        {"an unknown award type", "UPDATE stock_grants SET award_type = 'warrant' WHERE symbol = 'ACME'", false},
        {"an instant that cannot be read", "UPDATE stock_grants SET updated_at = 'soon' WHERE symbol = 'ACME'",
         false},
    };
    StockGrant withAccount = grant(QStringLiteral("ACME"), 8);
    // Fills the account column, so that the case which empties it changes something.
    withAccount.destinationAccountId = newAccount();
    const StockGrant saved = grants().saveGrant(withAccount, std::nullopt, true);
    // Kept so that each round can save the grant with the same tranches instead of generating new
    // ones.
    const std::vector<VestingTranche> tranches = storedTranches(saved.id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round deleted all grants, so both are written afresh.
        grants().saveGrant(saved, tranches, true);
        grants().saveGrant(grant(QStringLiteral("BETA"), 4), std::nullopt, true);
        writer().write([&](Connection& connection) {
            if (*c.edit)
                connection.execute(c.edit);
        });
        writer().read([&](Connection& connection) {
            // Builds the expectation with the record's own reader, which drops rows it refuses, in
            // the order the summary uses. Any field the summary's own read takes differently shows
            // up in the comparison.
            const std::vector<StockGrant> expected = readableRecords<StockGrant>(
                connection.fetchAll("SELECT * FROM stock_grants ORDER BY grant_date ASC, name ASC, id ASC"));
            EXPECT_EQ(expected.size(), c.readable ? 2u : 1u);
            EXPECT_EQ(StockGrantService::loadSummaryRows(connection, LocalDate(2026, 1, 1)).grants, expected);
            return 0;
        });
        // The whole summary has to agree with the loaded rows: a refused grant is missing from it
        // and does not make it fail.
        EXPECT_EQ(grants().fetchSummary({}, true, LocalDate(2026, 1, 1)).grants.size(), c.readable ? 2u : 1u);
        writer().write([](Connection& connection) { connection.execute("DELETE FROM stock_grants"); });
    }
}

TEST_F(StockGrantServiceTest, FetchSummaryOfAnEmptyVaultIsEmpty) {
    // With no grants the result equals the shared empty value in all fields, so callers can
    // compare against it.
    EXPECT_EQ(grants().fetchSummary({}, true, LocalDate(2026, 1, 1)), StockGrantPortfolioSummary::empty());
    StockGrant g = grant(QStringLiteral("ACME"), 8);
    grants().saveGrant(g, std::nullopt, true);
    const auto summary = grants().fetchSummary({}, true, LocalDate(2026, 1, 1));
    ASSERT_EQ(summary.grants.size(), 1u);
    EXPECT_EQ(summary.grants[0].tranches.size(), 4u);
    // The security created on saving has no price yet and the grant no manual one, which leaves
    // the label that asks for quotes.
    EXPECT_EQ(summary.grants[0].priceSourceLabel, QStringLiteral("Tap Update Quotes"));
}

} // namespace
