/*
 * Looks up year-indexed tables by filing status and turns their whole-dollar figures into bracket
 * schedules and contribution limits. A requested year is clamped to the table range before it
 * becomes an array index, so years outside the range borrow the nearest end row while the result
 * still carries the year asked for. borrowedTableYear reports such a loan, and yearInForce picks
 * the tax year to work with from the date and the stored schedule years. The functions read no
 * database and keep no state: storage and the choice between stored and built-in schedules lie
 * with the service's other methods.
 */
#include "Services/Tax/TaxIntelligenceService.h"

#include "Models/Records/RecordSupport.h"

#include <algorithm>
#include <array>

// The federal tables built into the program: brackets, standard deductions, the cap on state and
// local taxes and the capital-gains thresholds of each tax year from 2020 to 2026, as the IRS
// published them (Rev. Procs. 2019-44, 2020-45, 2021-45, 2022-38, 2023-34, 2024-40 and 2025-32),
// with the 2025 standard deductions and the 2025-2026 caps as amended by the 2025 tax law. Every
// figure is whole dollars.

namespace ledra {

namespace {

// One year's figures for one filing status. The last two fields close the 0 % and 15 %
// capital-gains tiers; gains above the second fall in the 20 % tier.
struct YearRow {
    std::int64_t year;
    std::array<std::int64_t, 6> bounds; // 10, 12, 22, 24, 32 and 35 % tiers end here
    std::int64_t standardDeduction;
    std::int64_t saltCap;
    std::int64_t zeroGainsUpTo;
    std::int64_t fifteenGainsUpTo;
};

// Both ends serve as clamp limits and the first is also the index origin. Raising the last year
// needs a new row in the four status tables and in kLimits at the same time, or the lookup reads
// past their ends.
constexpr std::int64_t kFirstTableYear = 2020;
constexpr std::int64_t kLastTableYear = 2026;

// Rows must run year by year from kFirstTableYear without a gap, because rowFor finds them by
// position and does not compare the year field: 2023 is index 3.
constexpr YearRow kSingle[] = {
    {2020, {9'875, 40'125, 85'525, 163'300, 207'350, 518'400}, 12'400, 10'000, 40'000, 441'450},
    {2021, {9'950, 40'525, 86'375, 164'925, 209'425, 523'600}, 12'550, 10'000, 40'400, 445'850},
    {2022, {10'275, 41'775, 89'075, 170'050, 215'950, 539'900}, 12'950, 10'000, 41'675, 459'750},
    {2023, {11'000, 44'725, 95'375, 182'100, 231'250, 578'125}, 13'850, 10'000, 44'625, 492'300},
    {2024, {11'600, 47'150, 100'525, 191'950, 243'725, 609'350}, 14'600, 10'000, 47'025, 518'900},
    {2025, {11'925, 48'475, 103'350, 197'300, 250'525, 626'350}, 15'750, 40'000, 48'350, 533'400},
    {2026, {12'400, 50'400, 105'700, 201'775, 256'225, 640'600}, 16'100, 40'400, 49'450, 545'500},
};

// The five lower bounds are twice the single ones but the top one is not (2024: 243'725 gives
// 487'450, yet 609'350 stands beside 731'200), and the cap on state and local taxes is the same as
// for single filers. A new row therefore can't be made by doubling.
constexpr YearRow kMarriedJointly[] = {
    {2020, {19'750, 80'250, 171'050, 326'600, 414'700, 622'050}, 24'800, 10'000, 80'000, 496'600},
    {2021, {19'900, 81'050, 172'750, 329'850, 418'850, 628'300}, 25'100, 10'000, 80'800, 501'600},
    {2022, {20'550, 83'550, 178'150, 340'100, 431'900, 647'850}, 25'900, 10'000, 83'350, 517'200},
    {2023, {22'000, 89'450, 190'750, 364'200, 462'500, 693'750}, 27'700, 10'000, 89'250, 553'850},
    {2024, {23'200, 94'300, 201'050, 383'900, 487'450, 731'200}, 29'200, 10'000, 94'050, 583'750},
    {2025, {23'850, 96'950, 206'700, 394'600, 501'050, 751'600}, 31'500, 40'000, 96'700, 600'050},
    {2026, {24'800, 100'800, 211'400, 403'550, 512'450, 768'700}, 32'200, 40'400, 98'900, 613'700},
};

// The single standard deduction and half the joint cap on state and local taxes.
constexpr YearRow kMarriedSeparately[] = {
    {2020, {9'875, 40'125, 85'525, 163'300, 207'350, 311'025}, 12'400, 5'000, 40'000, 248'300},
    {2021, {9'950, 40'525, 86'375, 164'925, 209'425, 314'150}, 12'550, 5'000, 40'400, 250'800},
    {2022, {10'275, 41'775, 89'075, 170'050, 215'950, 323'925}, 12'950, 5'000, 41'675, 258'600},
    {2023, {11'000, 44'725, 95'375, 182'100, 231'250, 346'875}, 13'850, 5'000, 44'625, 276'900},
    {2024, {11'600, 47'150, 100'525, 191'950, 243'725, 365'600}, 14'600, 5'000, 47'025, 291'850},
    {2025, {11'925, 48'475, 103'350, 197'300, 250'525, 375'800}, 15'750, 20'000, 48'350, 300'000},
    {2026, {12'400, 50'400, 105'700, 201'775, 256'225, 384'350}, 16'100, 20'200, 49'450, 306'850},
};

// The upper bounds lie close to the single ones without matching throughout: for 2024 the 32 %
// tier ends at 243'700 here and at 243'725 there.
constexpr YearRow kHeadOfHousehold[] = {
    {2020, {14'100, 53'700, 85'500, 163'300, 207'350, 518'400}, 18'650, 10'000, 53'600, 469'050},
    {2021, {14'200, 54'200, 86'350, 164'900, 209'400, 523'600}, 18'800, 10'000, 54'100, 473'750},
    {2022, {14'650, 55'900, 89'050, 170'050, 215'950, 539'900}, 19'400, 10'000, 55'800, 488'500},
    {2023, {15'700, 59'850, 95'350, 182'100, 231'250, 578'100}, 20'800, 10'000, 59'750, 523'050},
    {2024, {16'550, 63'100, 100'500, 191'950, 243'700, 609'350}, 21'900, 10'000, 63'000, 551'350},
    {2025, {17'000, 64'850, 103'350, 197'300, 250'500, 626'350}, 23'625, 40'000, 64'750, 566'700},
    {2026, {17'700, 67'450, 105'700, 201'750, 256'200, 640'600}, 24'150, 40'400, 66'200, 579'600},
};

// Percents, not fractions, and one more entry than YearRow::bounds: the seventh tier has no upper
// end.
constexpr double kOrdinaryRates[] = {10, 12, 22, 24, 32, 35, 37};

// Yearly contribution limits. The catch-up amounts are kept apart from the base limits and come on
// top of them for savers aged 50 or more.
struct LimitRow {
    std::int64_t year;
    std::int64_t deferral;
    std::int64_t deferralCatchUp;
    std::int64_t ira;
    std::int64_t iraCatchUp;
    std::int64_t hsaSelf;
    std::int64_t hsaFamily;
};

// 2020 stands for every earlier year and 2026 for every later one. The IRA catch-up is indexed
// from 2024 on and first rose, to $1,100, for 2026; the HSA catch-up is a fixed $1,000.
constexpr LimitRow kLimits[] = {
    {2020, 19'500, 6'500, 6'000, 1'000, 3'550, 7'100}, {2021, 19'500, 6'500, 6'000, 1'000, 3'600, 7'200},
    {2022, 20'500, 6'500, 6'000, 1'000, 3'650, 7'300}, {2023, 22'500, 7'500, 6'500, 1'000, 3'850, 7'750},
    {2024, 23'000, 7'500, 7'000, 1'000, 4'150, 8'300}, {2025, 23'500, 7'500, 7'000, 1'000, 4'300, 8'550},
    {2026, 24'500, 8'000, 7'500, 1'100, 4'400, 8'750},
};
// Not a column of LimitRow because it is the same for each table year.
constexpr std::int64_t kHSACatchUp = 1'000;

// The reference points into the constant tables, so it stays valid for the life of the program.
// Clamping keeps the index within 0 to 6: 2018 uses row 0 and 2030 uses row 6.
const YearRow& rowFor(std::int64_t year, TaxFilingStatus status) {
    const std::int64_t tableYear = std::clamp(year, kFirstTableYear, kLastTableYear);
    const auto index = static_cast<std::size_t>(tableYear - kFirstTableYear);
    switch (status) {
    case TaxFilingStatus::single:
        return kSingle[index];
    case TaxFilingStatus::marriedFilingJointly:
        return kMarriedJointly[index];
    case TaxFilingStatus::marriedFilingSeparately:
        return kMarriedSeparately[index];
    case TaxFilingStatus::headOfHousehold:
        return kHeadOfHousehold[index];
    }
    // Reached only by a status value outside the four enumerators; it is then treated as single.
    return kSingle[index];
}

MoneyAmount dollars(std::int64_t units) {
    return MoneyAmount::dollars(units);
}

} // namespace

std::int64_t TaxIntelligenceService::newestBuiltInTableYear() { return kLastTableYear; }

// Gives the table year whose figures stand in for `year`, or nothing when none are borrowed. A
// built-in schedule for 2028 gives 2026 and one for 2024 gives nothing; a custom schedule has
// figures of its own, so it gives nothing whatever its year.
std::optional<std::int64_t> TaxIntelligenceService::borrowedTableYear(std::int64_t year,
                                                                      const TaxBracketSchedule& schedule) {
    const std::int64_t tableYear = std::clamp(year, kFirstTableYear, kLastTableYear);
    if (schedule.isCustom || tableYear == year)
        return std::nullopt;
    return tableYear;
}

// Through 15 April the season is still that of the previous year: 15 April 2025 gives 2024, 16
// April 2025 gives 2025.
std::int64_t TaxIntelligenceService::filingSeasonYear(LocalDate today) {
    const bool beforeDeadline = today.month < 4 || (today.month == 4 && today.day <= 15);
    return beforeDeadline ? today.year - 1 : today.year;
}

// The latest year up to the filing season that has figures of its own. With season 2028, stored
// years 2027 and 2029 give 2027: 2029 lies past the season and 2027 beats the newest built-in
// year, 2026. The list may come in any order and may be empty.
std::int64_t TaxIntelligenceService::yearInForce(LocalDate today,
                                                 const std::vector<std::int64_t>& storedScheduleYears) {
    const std::int64_t season = filingSeasonYear(today);
    std::int64_t withTable = std::min(season, kLastTableYear);
    for (const std::int64_t year : storedScheduleYears)
        if (year <= season)
            withTable = std::max(withTable, year);
    return withTable;
}

TaxBracketSchedule TaxIntelligenceService::builtInDefaultSchedule(std::int64_t year, TaxFilingStatus status) {
    const YearRow& row = rowFor(year, status);
    std::vector<TaxBracketTier> ordinary;
    for (std::size_t i = 0; i < std::size(kOrdinaryRates); ++i) {
        TaxBracketTier tier{.ratePct = kOrdinaryRates[i]};
        // The last rate has no bound to read, so its tier stays open upwards.
        if (i < row.bounds.size())
            tier.upperBound = dollars(row.bounds[i]);
        ordinary.push_back(tier);
    }
    const std::vector<TaxBracketTier> gains = {
        {.ratePct = 0, .upperBound = dollars(row.zeroGainsUpTo)},
        {.ratePct = 15, .upperBound = dollars(row.fifteenGainsUpTo)},
        {.ratePct = 20, .upperBound = std::nullopt},
    };
    // The schedule carries the requested year even when its row came from another one, and is
    // marked as not custom; borrowedTableYear relies on both.
    return TaxBracketSchedule::make(std::nullopt, year, status, dollars(row.standardDeduction), dollars(row.saltCap),
                                    ordinary, gains, false, currentTimestamp());
}

// For 2025, joint, two earners, aged 50 or more: 23'500 + 7'500 = 31'000 of 401(k) deferral each
// and 62'000 together, 7'000 + 1'000 = 8'000 of IRA each and 16'000 together, and 8'550 + 1'000 =
// 9'550 for the HSA.
TaxContributionLimits TaxIntelligenceService::contributionLimits(std::int64_t year, TaxFilingStatus filingStatus,
                                                                 bool twoEarners, bool familyHDHP, bool age50Plus) {
    const std::int64_t tableYear = std::clamp(year, kFirstTableYear, kLastTableYear);
    const LimitRow& row = kLimits[static_cast<std::size_t>(tableYear - kFirstTableYear)];
    // Only a joint return doubles the household limits; `twoEarners` has no effect under the other
    // statuses.
    const std::int64_t earners = filingStatus == TaxFilingStatus::marriedFilingJointly && twoEarners ? 2 : 1;
    const std::int64_t deferral = age50Plus ? row.deferral + row.deferralCatchUp : row.deferral;
    const std::int64_t ira = age50Plus ? row.ira + row.iraCatchUp : row.ira;
    // A joint return takes the family HSA amount even when `familyHDHP` is false. The catch-up is
    // added once, not per earner.
    const bool family = familyHDHP || filingStatus == TaxFilingStatus::marriedFilingJointly;
    const std::int64_t hsa = (family ? row.hsaFamily : row.hsaSelf) + (age50Plus ? kHSACatchUp : 0);
    // The two catch-up fields are filled whatever the age. With `age50Plus` they are already part
    // of the maxima, so adding them again would count them twice.
    return TaxContributionLimits{
        .taxYear = year,
        .max401kPerEarner = dollars(deferral),
        .max401kHousehold = dollars(deferral * earners),
        .maxHSA = dollars(hsa),
        .maxIRAPerEarner = dollars(ira),
        .maxIRAHousehold = dollars(ira * earners),
        .catchUp401kPerEarner = dollars(row.deferralCatchUp),
        .catchUpIRAPerEarner = dollars(row.iraCatchUp),
    };
}

} // namespace ledra
