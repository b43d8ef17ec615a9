/*
 * Holds the service's built-in federal tax tables and contribution limits to figures written out
 * here in whole dollars. One test walks the 2020 to 2026 rows and compares brackets, deductions,
 * caps and capital gains tiers with the schedule the service builds. The second asks for years
 * outside that range and expects the nearest table's figures under the year asked for. The last
 * checks how year, filing status, a second earner and age change the contribution limits. No vault
 * is needed, since the functions are called on the service class itself.
 */
#include "Services/Tax/TaxIntelligenceService.h"

#include <gtest/gtest.h>

#include <array>

using namespace ledra;

namespace {

using Service = TaxIntelligenceService;
using S = TaxFilingStatus;

// One year and filing status of the expected table, in whole dollars. The six bounds close the
// first six of seven tiers; the seventh is open, so it has no entry here.
struct PublishedRow {
    std::int64_t year;
    TaxFilingStatus status;
    std::array<std::int64_t, 6> bounds;
    std::int64_t standardDeduction;
    // Separate filers get half the cap of the other statuses: 5,000 against 10,000 up to 2024,
    // 20,000 against 40,000 in 2025 and 20,200 against 40,400 in 2026.
    std::int64_t saltCap;
    // The tops of the 0 % and 15 % capital gains tiers; gains above the second fall into the open
    // 20 % tier.
    std::int64_t zeroGains;
    std::int64_t fifteenGains;
};

// Figures as the IRS published them for each tax year (2025 and 2026 with the deductions and caps
// of the 2025 tax law).
constexpr PublishedRow kPublished[] = {
    {2020, S::single, {9875, 40125, 85525, 163300, 207350, 518400}, 12400, 10000, 40000, 441450},
    {2020, S::marriedFilingJointly, {19750, 80250, 171050, 326600, 414700, 622050}, 24800, 10000, 80000, 496600},
    {2020, S::marriedFilingSeparately, {9875, 40125, 85525, 163300, 207350, 311025}, 12400, 5000, 40000, 248300},
    {2020, S::headOfHousehold, {14100, 53700, 85500, 163300, 207350, 518400}, 18650, 10000, 53600, 469050},
    {2021, S::single, {9950, 40525, 86375, 164925, 209425, 523600}, 12550, 10000, 40400, 445850},
    {2021, S::marriedFilingJointly, {19900, 81050, 172750, 329850, 418850, 628300}, 25100, 10000, 80800, 501600},
    {2021, S::marriedFilingSeparately, {9950, 40525, 86375, 164925, 209425, 314150}, 12550, 5000, 40400, 250800},
    {2021, S::headOfHousehold, {14200, 54200, 86350, 164900, 209400, 523600}, 18800, 10000, 54100, 473750},
    {2022, S::single, {10275, 41775, 89075, 170050, 215950, 539900}, 12950, 10000, 41675, 459750},
    {2022, S::marriedFilingJointly, {20550, 83550, 178150, 340100, 431900, 647850}, 25900, 10000, 83350, 517200},
    {2022, S::marriedFilingSeparately, {10275, 41775, 89075, 170050, 215950, 323925}, 12950, 5000, 41675, 258600},
    {2022, S::headOfHousehold, {14650, 55900, 89050, 170050, 215950, 539900}, 19400, 10000, 55800, 488500},
    {2023, S::single, {11000, 44725, 95375, 182100, 231250, 578125}, 13850, 10000, 44625, 492300},
    {2023, S::marriedFilingJointly, {22000, 89450, 190750, 364200, 462500, 693750}, 27700, 10000, 89250, 553850},
    {2023, S::marriedFilingSeparately, {11000, 44725, 95375, 182100, 231250, 346875}, 13850, 5000, 44625, 276900},
    {2023, S::headOfHousehold, {15700, 59850, 95350, 182100, 231250, 578100}, 20800, 10000, 59750, 523050},
    {2024, S::single, {11600, 47150, 100525, 191950, 243725, 609350}, 14600, 10000, 47025, 518900},
    {2024, S::marriedFilingJointly, {23200, 94300, 201050, 383900, 487450, 731200}, 29200, 10000, 94050, 583750},
    {2024, S::marriedFilingSeparately, {11600, 47150, 100525, 191950, 243725, 365600}, 14600, 5000, 47025, 291850},
    {2024, S::headOfHousehold, {16550, 63100, 100500, 191950, 243700, 609350}, 21900, 10000, 63000, 551350},
    {2025, S::single, {11925, 48475, 103350, 197300, 250525, 626350}, 15750, 40000, 48350, 533400},
    {2025, S::marriedFilingJointly, {23850, 96950, 206700, 394600, 501050, 751600}, 31500, 40000, 96700, 600050},
    {2025, S::marriedFilingSeparately, {11925, 48475, 103350, 197300, 250525, 375800}, 15750, 20000, 48350, 300000},
    {2025, S::headOfHousehold, {17000, 64850, 103350, 197300, 250500, 626350}, 23625, 40000, 64750, 566700},
    {2026, S::single, {12400, 50400, 105700, 201775, 256225, 640600}, 16100, 40400, 49450, 545500},
    {2026, S::marriedFilingJointly, {24800, 100800, 211400, 403550, 512450, 768700}, 32200, 40400, 98900, 613700},
    {2026, S::marriedFilingSeparately, {12400, 50400, 105700, 201775, 256225, 384350}, 16100, 20200, 49450, 306850},
    {2026, S::headOfHousehold, {17700, 67450, 105700, 201750, 256200, 640600}, 24150, 40400, 66200, 579600},
};

TEST(TaxFederalTables, BuiltInRowsMatchThePublishedTables) {
    // Every built-in year, each of the four statuses once.
    ASSERT_EQ(std::size(kPublished), 28u);
    // Pins the row order, which also proves that no year and status pair is missing or doubled.
    // Row 5, for example, must be 2020 + 5 / 4 = 2021 with the status at index 5 % 4 = 1, married
    // filing jointly.
    for (std::size_t i = 0; i < std::size(kPublished); ++i) {
        EXPECT_EQ(kPublished[i].year, 2020 + static_cast<std::int64_t>(i / 4));
        EXPECT_EQ(kPublished[i].status, allTaxFilingStatuses()[i % 4]);
    }
    for (const PublishedRow& row : kPublished) {
        SCOPED_TRACE(TaxBracketSchedule::scheduleId(row.year, row.status).toStdString());
        const TaxBracketSchedule schedule = Service::builtInDefaultSchedule(row.year, row.status);
        const std::vector<TaxBracketTier> tiers = schedule.decodedBrackets();
        // An ASSERT, because the checks below index seven tiers and would read past the end of a
        // shorter list.
        ASSERT_EQ(tiers.size(), 7u);
        // The seven rates are the same for every year and status in the table; only the bounds
        // move.
        const double rates[] = {10, 12, 22, 24, 32, 35, 37};
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(tiers[i].ratePct, rates[i]);
            if (i < 6) {
                EXPECT_EQ(tiers[i].upperBound, MoneyAmount::dollars(row.bounds[i]));
            }
        }
        EXPECT_FALSE(tiers[6].upperBound);
        EXPECT_EQ(schedule.standardDeduction, MoneyAmount::dollars(row.standardDeduction));
        EXPECT_EQ(schedule.saltCap, MoneyAmount::dollars(row.saltCap));
        const std::vector<TaxBracketTier> gains = schedule.decodedCapitalGainsBrackets();
        ASSERT_EQ(gains.size(), 3u);
        EXPECT_EQ(gains[0], (TaxBracketTier{.ratePct = 0, .upperBound = MoneyAmount::dollars(row.zeroGains)}));
        EXPECT_EQ(gains[1], (TaxBracketTier{.ratePct = 15, .upperBound = MoneyAmount::dollars(row.fifteenGains)}));
        EXPECT_EQ(gains[2], (TaxBracketTier{.ratePct = 20}));
        // The custom mark is for schedules stored through saveBracketSchedule, so a built-in one
        // must come without it.
        EXPECT_FALSE(schedule.isCustom);
    }
}

// 2019 takes the 2020 single figures (12,400 and 9,875) and 2031 the 2026 joint ones (32,200 and
// 40,400). The id and the tax year still name the year asked for, not the year the figures came
// from.
TEST(TaxFederalTables, OtherYearsBorrowTheNearestTableUnderTheirOwnYear) {
    const TaxBracketSchedule early = Service::builtInDefaultSchedule(2019, S::single);
    EXPECT_EQ(early.id, QStringLiteral("2019_single"));
    EXPECT_EQ(early.taxYear, 2019);
    EXPECT_EQ(early.standardDeduction, MoneyAmount::dollars(12400));
    EXPECT_EQ(early.decodedBrackets()[0].upperBound, MoneyAmount::dollars(9875));
    const TaxBracketSchedule late = Service::builtInDefaultSchedule(2031, S::marriedFilingJointly);
    EXPECT_EQ(late.taxYear, 2031);
    EXPECT_EQ(late.standardDeduction, MoneyAmount::dollars(32200));
    EXPECT_EQ(late.saltCap, MoneyAmount::dollars(40400));
}

// For a joint household with two earners the household limits are twice those per earner: 2025
// gives 23,500 + 7,500 = 31,000 for one and 62,000 for both. Two earners under single status
// double nothing, as the 2024 row shows. The catch-up amounts are reported even when age50 is
// false, but are then not added to the limits.
TEST(TaxContributionLimits, PerYearStatusAndAge) {
    struct Case {
        std::int64_t year;
        TaxFilingStatus status;
        bool twoEarners, family, age50;
        std::int64_t k401, k401Household, hsa, ira, iraHousehold, catchUp401k, catchUpIRA;
    };
    // The 2030 row expects the 2026 base amounts: 32,500 less the 8,000 catch-up is 24,500, and
    // 8,600 less 1,100 is 7,500.
    for (const Case& c : {
             Case{2025, S::marriedFilingJointly, true, false, true, 31000, 62000, 9550, 8000, 16000, 7500, 1000},
             Case{2024, S::single, true, false, false, 23000, 23000, 4150, 7000, 7000, 7500, 1000},
             Case{2018, S::single, false, true, false, 19500, 19500, 7100, 6000, 6000, 6500, 1000},
             // The IRA catch-up rose to 1,100 for 2026.
             Case{2026, S::marriedFilingJointly, true, false, true, 32500, 65000, 9750, 8600, 17200, 8000, 1100},
             Case{2030, S::headOfHousehold, false, false, false, 24500, 24500, 4400, 7500, 7500, 8000, 1100},
         }) {
        SCOPED_TRACE(c.year);
        const TaxContributionLimits limits =
            Service::contributionLimits(c.year, c.status, c.twoEarners, c.family, c.age50);
        // The expected year is the one asked for, also where the amounts are borrowed, as for
        // 2030.
        const TaxContributionLimits expected{.taxYear = c.year,
                                             .max401kPerEarner = MoneyAmount::dollars(c.k401),
                                             .max401kHousehold = MoneyAmount::dollars(c.k401Household),
                                             .maxHSA = MoneyAmount::dollars(c.hsa),
                                             .maxIRAPerEarner = MoneyAmount::dollars(c.ira),
                                             .maxIRAHousehold = MoneyAmount::dollars(c.iraHousehold),
                                             .catchUp401kPerEarner = MoneyAmount::dollars(c.catchUp401k),
                                             .catchUpIRAPerEarner = MoneyAmount::dollars(c.catchUpIRA)};
        EXPECT_EQ(limits, expected);
    }
}

} // namespace
