/*
 * Projects retirement savings year by year in today's dollars and tests the same plan against
 * random returns. runAnalysis drives it: it clamps the ages, turns money into doubles, grows three
 * buckets through the working years, then runs each retired year through growth, income, required
 * distribution, withdrawals, Roth conversion and tax, in that order. It hands the same ages and
 * real returns to runMonteCarlo, which follows one combined balance with a flat tax drag instead
 * of brackets. Both, and the claiming comparison, scale benefits with socialSecurityFactor.
 * Amounts become money again only when results are stored, and no state survives a call.
 */
#include "Services/Planners/RetirementPlannerEngine.h"

#include "Models/Loans/LoanArithmetic.h"
#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Values/DoubleMoney.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

// This file is built without floating-point contraction (see core/CMakeLists.txt): one plan gives
// the same projection and the same percentiles with any compiler, build type or machine.

namespace ledra::RetirementPlannerEngine {

namespace {

using DoubleMoney::toCents;
using DoubleMoney::units;

// Being fixed, it gives repeated runs of one plan the same draws, so a changed result comes from a
// changed input.
constexpr std::uint64_t kMonteCarloSeed = 0x20261400A55E7711ULL;

// The Uniform Lifetime Table, ages 73 to 105.
constexpr std::array<double, 33> kUniformLifetimeDivisors = {
    26.5, 25.5, 24.6, 23.7, 22.9, 22.0, 21.1, 20.2, 19.4, 18.5, 17.7, 16.8, 16.0, 15.2, 14.4, 13.7, 12.9,
    12.2, 11.5, 10.8, 10.1, 9.5,  8.9,  8.4,  7.8,  7.3,  6.8,  6.4,  6.0,  5.6,  5.2,  4.9,  4.6};
// The table is indexed by age minus 73, and its 33 entries must match these bounds: 105 - 73 + 1 =
// 33. Change the table and both constants together.
constexpr std::int64_t kFirstDivisorAge = 73;
constexpr std::int64_t kLastDivisorAge = 105;
constexpr std::int64_t kLastSimulatedAge = 105;

// A rate the user typed that is not a finite number counts as zero.
double finite(double value) { return std::isfinite(value) ? value : 0.0; }

// A tier stores no lower bound. It starts where the one before it ends, so the functions below
// need the tiers in ascending order.
struct Tier {
    double rate = 0; // a fraction
    double ratePct = 0;
    double upper = 0; // the largest finite double for the open tier
    bool bounded = false;
};

// Keeps the order of the brackets given. The rate is held both as a fraction, for computing tax,
// and in percent, for comparing with the conversion ceiling the user enters.
std::vector<Tier> tiersOf(const std::vector<TaxBracketTier>& brackets) {
    std::vector<Tier> tiers;
    tiers.reserve(brackets.size());
    for (const TaxBracketTier& b : brackets) {
        const double pct = finite(b.ratePct);
        tiers.push_back({.rate = pct / 100.0,
                         .ratePct = pct,
                         .upper = b.upperBound ? units(*b.upperBound) : std::numeric_limits<double>::max(),
                         .bounded = b.upperBound.has_value()});
    }
    return tiers;
}

// Each tier taxes only the slice of income inside it. With 10% up to 10,000 and 20% above, 15,000
// gives 1,000 + 1,000 = 2,000. Zero or negative income gives no tax.
double bracketTax(double taxable, const std::vector<Tier>& tiers) {
    double tax = 0;
    double lower = 0;
    for (const Tier& tier : tiers) {
        if (taxable > lower)
            tax += tier.rate * (std::min(taxable, tier.upper) - lower);
        lower = tier.upper;
    }
    return tax;
}

// Income exactly on a tier's upper bound still belongs to that tier, and zero income gets the
// first rate. Without tiers a rate of 24% is assumed.
double marginalRate(double income, const std::vector<Tier>& tiers) {
    if (tiers.empty())
        return 0.24;
    for (const Tier& tier : tiers) {
        if (!tier.bounded || tier.upper >= income)
            return tier.rate;
    }
    return tiers.back().rate;
}

double bracketCeiling(double ratePct, const std::vector<Tier>& tiers) {
    double ceiling = 90000;
    for (const Tier& tier : tiers) {
        if (tier.ratePct <= ratePct + 0.01 && tier.bounded)
            ceiling = tier.upper;
    }
    return ceiling;
}

// The deduction lowers ordinary income only, never gains. Gains pay a flat 15% federal rate plus
// the state rate. With ordinary income 50,000, deduction 30,000, gains 10,000 and a 5% state rate,
// the tax is 1,500 state, 1,500 on gains, and the bracket tax on 20,000.
double estimateRetirementTax(double ordinaryIncome, double capitalGains, double standardDeduction,
                             const std::vector<Tier>& tiers, double stateRate) {
    const double taxable = std::max(ordinaryIncome - standardDeduction, 0.0);
    return stateRate * std::max(capitalGains + taxable, 0.0) + bracketTax(taxable, tiers) +
           0.15 * std::max(capitalGains, 0.0);
}

// Keeps calendar-year arithmetic far from the ends of the integer range.
std::int64_t sensibleYear(std::int64_t year) { return std::clamp<std::int64_t>(year, -1'000'000'000, 1'000'000'000); }

// The generator is written out with integer arithmetic, so its sequence does not depend on the
// standard library in use.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}
    double nextUniform() {
        m_state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // The top 53 bits fit a double exactly, which gives values from 0 up to but not including
        // 1. Zero can occur, so a caller taking a logarithm must guard against it.
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t m_state;
};

// The position round(p x (count - 1)), halves away from zero, of the p-th percentile among
// `count` values.
std::size_t percentilePosition(std::size_t count, double p) {
    // For 1000 values and p = 0.10 this is round(99.9) = 100. The count must be at least 1, since
    // zero would make the clamp's upper limit -1; fanPercentiles returns early for that case.
    const auto last = static_cast<std::int64_t>(count) - 1;
    return static_cast<std::size_t>(std::clamp<std::int64_t>(std::llround(p * static_cast<double>(last)), 0, last));
}

constexpr std::array<double, 5> kFanFractions = {0.10, 0.25, 0.50, 0.75, 0.90};

// The values at the five fan positions of `values` as if it were sorted ascending: each position
// is selected in turn from the part above the one before, which gives the sorted list's values
// without sorting all of it.
std::array<double, 5> fanPercentiles(std::vector<double>& values) {
    // The caller's vector is reordered in place. An empty one gives five zeros.
    std::array<double, 5> out{};
    if (values.empty())
        return out;
    auto from = values.begin();
    for (std::size_t i = 0; i < kFanFractions.size(); ++i) {
        const auto at =
            values.begin() + static_cast<std::ptrdiff_t>(percentilePosition(values.size(), kFanFractions[i]));
        // With few values, neighbouring fractions can share a position: two values give positions
        // 0, 0, 1, 1, 1. The element is then already in place, and selecting again from beyond it
        // would be invalid.
        if (at >= from) {
            std::nth_element(from, at, values.end());
            from = at + 1;
        }
        out[i] = *at;
    }
    return out;
}

// As runAnalysis fills it, current < retire < end holds.
struct Ages {
    std::int64_t current = 0;
    std::int64_t retire = 0;
    std::int64_t end = 0;
};

// Works in today's dollars, with both means given as real yearly fractions, so contribution and
// need carry no inflation factor. The number of trials must be at least 1, as the success rate
// divides by it.
MonteCarloSummary runMonteCarlo(const AdvancedRetirementPlanInput& input, const Ages& ages, double preRealMean,
                                double postRealMean, std::int64_t trials) {
    MonteCarloSummary summary;
    summary.trialCount = trials;
    const std::int64_t years = ages.end - ages.current;
    const MoneyAmount startingPortfolio = input.totalStartingPortfolio();
    // With no year to simulate, the plan counts as a full success at its starting value and the
    // fan stays empty.
    if (years < 1) {
        summary.successRatePct = 100;
        summary.medianEndingReal = summary.p10EndingReal = summary.p90EndingReal = startingPortfolio;
        return summary;
    }

    const double start = units(startingPortfolio);
    const double contribution = units(input.totalAnnualContribution());
    const double spending = units(input.annualRetirementSpendingTodayDollars);
    const double mortgage = units(input.annualMortgagePIExpense);
    const double pension = units(input.annualPensionTodayDollars);
    const double benefit =
        units(input.socialSecurityFRAMonthly) * 12.0 * socialSecurityFactor(input.socialSecurityClaimAge);
    const double spouseBenefit =
        units(input.spouseSocialSecurityFRAMonthly) * 12.0 * socialSecurityFactor(input.spouseClaimAge);

    const double volatility = finite(input.annualVolatilityPct) / 100.0;
    // Volatility below 1% is raised to 1%. Retired years use 0.8 of the working figure, so 15%
    // gives 0.15 and 0.12, and the floor gives 0.01 and 0.008.
    const double workingSigma = volatility >= 0.01 ? volatility : 0.01;
    const double retiredSigma = volatility >= 0.01 ? 0.8 * volatility : 0.008;

    // Withdrawals are grossed up by one flat rate based on the tax-deferred share at the start, or
    // 0.7 for an empty portfolio. A share of 0.7 and a 5% state rate give a drag of 0.7 x 0.19 =
    // 0.133, so a need of 40,000 takes about 46,136. The cap of 0.28 keeps the divisor at 0.72 or
    // more.
    const double deferredShare = start > 0 ? units(input.taxDeferredBalance) / start : 0.7;
    const double stateRate = std::max(finite(input.effectiveStateTaxRatePct), 0.0) / 100.0;
    const double drag = std::min(deferredShare * (stateRate + 0.14), 0.28);
    const double divisor = 1.0 - drag;

    // Per year: whether it is retired and, when it is, the need that the portfolio must cover.
    struct Year {
        bool retired = false;
        double need = 0;
    };
    // The needs are the same in every trial, so they are worked out once, outside the trial loop.
    std::vector<Year> plan(static_cast<std::size_t>(years));
    for (std::int64_t j = 0; j < years; ++j) {
        // Entry j describes the year that ends at this age, and its balance goes to byAge[j + 1];
        // byAge[0] holds the start.
        const std::int64_t age = ages.current + j + 1;
        Year& y = plan[static_cast<std::size_t>(j)];
        // The year of reaching the retirement age still counts as a working year, as in
        // runAnalysis.
        y.retired = age > ages.retire;
        if (!y.retired)
            continue;
        const double target =
            (!input.mortgagePayoffAge || age < *input.mortgagePayoffAge) ? spending : spending - mortgage;
        const double income = pension + (age >= input.socialSecurityClaimAge ? benefit : 0.0) +
                              (spouseBenefit > 0 && age >= input.spouseClaimAge ? spouseBenefit : 0.0);
        // Income above the target is dropped here, whereas runAnalysis saves such a surplus in the
        // taxable bucket.
        y.need = std::max(std::max(target, 0.0) - income, 0.0);
    }

    // Trial-major: each trial runs through all its years before the next begins, so the
    // generator's draws follow one fixed order.
    std::vector<std::vector<double>> byAge(static_cast<std::size_t>(years) + 1);
    for (std::vector<double>& values : byAge)
        values.reserve(static_cast<std::size_t>(trials));
    // One generator runs on through all trials. With the same span of years, a larger trial count
    // therefore repeats the smaller run's trials and adds new ones after them.
    SplitMix64 generator(kMonteCarloSeed);
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    std::int64_t successes = 0;
    for (std::int64_t trial = 0; trial < trials; ++trial) {
        double balance = start;
        bool alive = true;
        byAge[0].push_back(balance);
        for (std::int64_t j = 0; j < years; ++j) {
            // The floor keeps the logarithm finite when the draw is 0, and limits z to about 7.4
            // either way. The two draws are separate statements because their order must not vary.
            const double u1 = std::max(generator.nextUniform(), 1e-12);
            const double u2 = generator.nextUniform();
            // The Box-Muller transform turns two uniform draws into one standard normal value; its
            // sine partner is not used.
            const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
            const Year& y = plan[static_cast<std::size_t>(j)];
            double r = y.retired ? postRealMean + retiredSigma * z : preRealMean + workingSigma * z;
            // One year's return is held between -55% and +65%. A value that is not a number fails
            // both tests and is caught by the balance checks below.
            if (r >= 0.65)
                r = 0.65;
            else if (r < -0.55)
                r = -0.55;
            if (!y.retired) {
                // The contribution arrives after the year's growth. Hitting zero while still
                // working does not fail the trial, as later contributions can rebuild the balance.
                const double grown = balance * (1.0 + r) + contribution;
                balance = grown > 0 ? grown : 0.0;
            } else {
                balance = balance * (1.0 + r) - y.need / divisor;
                // Not a number counts as run dry as well.
                if (!(balance > 0)) {
                    balance = 0;
                    // A failed trial is not cut short. Its remaining years still draw, so later
                    // trials keep their random numbers, and its zeros count in every later age's
                    // percentiles.
                    alive = false;
                }
            }
            byAge[static_cast<std::size_t>(j) + 1].push_back(balance);
        }
        // Success means the balance stayed above zero in every retired year, the last one
        // included.
        if (alive && balance > 0)
            ++successes;
    }
    summary.successRatePct = static_cast<double>(successes) / static_cast<double>(trials) * 100.0;

    summary.fanPoints.reserve(byAge.size());
    std::array<double, 5> percentiles{};
    for (std::size_t k = 0; k < byAge.size(); ++k) {
        percentiles = fanPercentiles(byAge[k]);
        summary.fanPoints.push_back({.age = ages.current + static_cast<std::int64_t>(k),
                                     .p10Real = toCents(percentiles[0]),
                                     .p25Real = toCents(percentiles[1]),
                                     .p50Real = toCents(percentiles[2]),
                                     .p75Real = toCents(percentiles[3]),
                                     .p90Real = toCents(percentiles[4])});
    }
    // The ending values are the last age's percentiles.
    summary.medianEndingReal = toCents(percentiles[2]);
    summary.p10EndingReal = toCents(percentiles[0]);
    summary.p90EndingReal = toCents(percentiles[4]);
    return summary;
}

} // namespace

// Age 67, or 804 months, is the full benefit, and claim ages outside 62 to 70 are clamped. Age 70
// gives 1 + 36/150 = 1.24. Age 65 gives 1 - 24/180, about 0.867. Age 62 gives 1 - 36/180 - 24/240
// = 0.70.
double socialSecurityFactor(std::int64_t claimAge) {
    const std::int64_t age = std::clamp<std::int64_t>(claimAge, 62, 70);
    const std::int64_t months = 12 * age;
    if (months == 804)
        return 1.0;
    if (age >= 68)
        return 1.0 + static_cast<double>(months - 804) * (1.0 / 150.0);
    // Months before age 64 are charged at the gentler 1/240, since the 1/180 rate stops after 36
    // months. Only ages 62 and 63 have such months.
    const std::int64_t early = age <= 64 ? 768 - months : 0;
    const double factor = 1.0 - (static_cast<double>(std::min<std::int64_t>(804 - months, 36)) * (1.0 / 180.0) +
                                 static_cast<double>(early) * (1.0 / 240.0));
    // Age 62 lands exactly on the floor, so this also removes any rounding error that would leave
    // it slightly below 0.70.
    return factor < 0.70 ? 0.70 : factor;
}

// The birth year is taken as startYear - currentAge. Age 66 in 2025 means 1959 and gives 73; age
// 65 means 1960 and gives 75.
std::int64_t rmdStartAge(std::int64_t currentAge, std::int64_t startYear) {
    // Born before 1960: startYear - currentAge < 1960, compared without overflowing.
    std::int64_t threshold = 0;
    // Only a huge positive age can overflow here. The true sum would then exceed every possible
    // start year, hence 73.
    if (__builtin_add_overflow(currentAge, std::int64_t{1960}, &threshold))
        return currentAge > 0 ? 73 : 75;
    return startYear < threshold ? 73 : 75;
}

// Ages past 105 keep the last divisor. Ages below 73 also get 4.6, but runAnalysis does not ask
// for them, because its start age is 73 or 75. At 75 a balance of 500,000 gives 500,000 / 24.6,
// about 20,325.
double rmdDivisor(std::int64_t age) {
    const std::int64_t capped = std::min(age, kLastDivisorAge);
    if (capped < kFirstDivisorAge)
        return 4.6;
    return kUniformLifetimeDivisors[static_cast<std::size_t>(capped - kFirstDivisorAge)];
}

// Adds up benefits in today's dollars without growth or discounting. Both monthly amounts are
// joined into one household figure, so each option has both people claim at the same age.
SocialSecurityComparison buildSocialSecurityComparison(double primaryFRAMonthly, double spouseFRAMonthly,
                                                       std::int64_t lifeExpectancy) {
    struct Claim {
        std::int64_t age;
        const char* label;
    };
    static constexpr std::array<Claim, 3> kClaims = {
        {{62, "Early (Age 62)"}, {67, "Full (Age 67)"}, {70, "Delayed (Age 70)"}}};

    // The horizon stays between 75 and 105, and the two checkpoints cannot pass it. With a life
    // expectancy of 78, the figures for ages 80 and 85 both hold the total at 78.
    const std::int64_t lastAge = std::clamp<std::int64_t>(lifeExpectancy, 75, kLastSimulatedAge);
    const std::int64_t age80 = std::min<std::int64_t>(lastAge, 80);
    const std::int64_t age85 = std::min<std::int64_t>(lastAge, 85);
    const double household = std::max(finite(primaryFRAMonthly) + finite(spouseFRAMonthly), 0.0);

    SocialSecurityComparison comparison;
    // sums[option][age - 62]
    std::array<std::vector<double>, 3> sums;
    for (std::size_t o = 0; o < kClaims.size(); ++o) {
        const Claim& claim = kClaims[o];
        const QString label = QString::fromLatin1(claim.label);
        const double factor = socialSecurityFactor(claim.age);
        const double monthly = household * factor;
        const double annual = monthly * 12.0;
        // A full year's benefit counts at the claim age itself. By age 80, claiming at 62 has paid
        // 19 years and claiming at 67 has paid 14.
        double sum = claim.age <= 62 ? annual : 0.0;
        for (std::int64_t age = 62; age <= lastAge; ++age) {
            if (age > 62 && age >= claim.age)
                sum += annual;
            sums[o].push_back(sum);
            comparison.cumulativePoints.push_back(
                {.claimAge = claim.age, .label = label, .age = age, .cumulativeReal = toCents(sum)});
        }
        const auto at = [&](std::int64_t age) { return sums[o][static_cast<std::size_t>(age - 62)]; };
        comparison.options.push_back({.claimAge = claim.age,
                                      .label = label,
                                      .adjustmentPercent = factor * 100.0,
                                      .monthlyBenefitTodayDollars = toCents(monthly),
                                      .annualBenefitTodayDollars = toCents(annual),
                                      .cumulativeAtAge80 = toCents(at(age80)),
                                      .cumulativeAtAge85 = toCents(at(age85)),
                                      .cumulativeAtLifeExpectancy = toCents(at(lastAge))});
    }
    // With no benefit every sum is zero, and the >= test would report a break-even at the first
    // age checked.
    if (household > 0) {
        const auto firstCatchUp = [&](std::size_t later, std::size_t earlier,
                                      std::int64_t from) -> std::optional<std::int64_t> {
            for (std::int64_t age = from; age <= lastAge; ++age) {
                const auto i = static_cast<std::size_t>(age - 62);
                if (sums[later][i] >= sums[earlier][i])
                    return age;
            }
            return std::nullopt;
        };
        // The first whole age at which the later claim's total has caught up, or none within the
        // horizon. For a full benefit of 1,000 a month, claiming at 67 has 144,000 at age 78
        // against 142,800 for claiming at 62, so the answer is 78. For 70 against 67 it is 82.
        comparison.breakEven67Vs62Age = firstCatchUp(1, 0, 67);
        comparison.breakEven70Vs67Age = firstCatchUp(2, 1, 70);
    }
    return comparison;
}

AdvancedRetirementAnalysis runAnalysis(const AdvancedRetirementPlanInput& input, std::int64_t startYear,
                                       std::int64_t monteCarloTrials) {
    // 1. Ages: always at least one working and one retired year.
    Ages ages;
    // Each age is clamped against the one before, so the order of these lines matters. A current
    // age of 65 with retirement at 60 becomes retirement at 66 and an end no earlier than 67.
    ages.current = std::clamp<std::int64_t>(input.currentAge, 18, 90);
    ages.retire = std::max(std::min<std::int64_t>(input.retirementAge, 95), ages.current + 1);
    ages.end = std::max(std::min<std::int64_t>(input.lifeExpectancy, kLastSimulatedAge), ages.retire + 1);
    const std::int64_t firstYear = sensibleYear(startYear);

    // 2. RMD start.
    const std::int64_t rmdStart = rmdStartAge(ages.current, firstYear);

    // 3. The federal schedule of the start year serves every simulated year.
    const TaxBracketSchedule schedule = TaxIntelligenceService::builtInDefaultSchedule(
        std::clamp<std::int64_t>(firstYear, 2020, 2026), input.filingStatus);
    // The projection runs in today's dollars, so the deduction and brackets are not scaled by
    // inflation from year to year.
    const double deduction = units(schedule.standardDeduction);
    const std::vector<Tier> tiers = tiersOf(schedule.decodedBrackets());

    // 4. Rates.
    const double stateRatePct = finite(input.effectiveStateTaxRatePct);
    const double s = stateRatePct >= 0 ? stateRatePct / 100.0 : 0.0;
    const double inflation = std::max(finite(input.inflationPct), 0.0) / 100.0;
    // Returns are made real by division, not subtraction: 7% with 3% inflation gives 1.07 / 1.03 -
    // 1, about 3.88%. Inflation is floored at zero above, so the divisor is at least 1.
    const double realPre = (1.0 + finite(input.preRetirementReturnPct) / 100.0) / (1.0 + inflation) - 1.0;
    const double realPost = (1.0 + finite(input.postRetirementReturnPct) / 100.0) / (1.0 + inflation) - 1.0;

    // 5. Floating values.
    double td = units(input.taxDeferredBalance);
    double ro = units(input.rothTaxFreeBalance);
    double tx = units(input.taxableBrokerageBalance);
    // The employer match goes into the tax-deferred bucket together with the employee's own
    // contribution.
    const double contribTD =
        units(LoanArithmetic::saturatingSum(input.annualTaxDeferredContribution, input.annualEmployerMatch));
    const double contribRO = units(input.annualRothContribution);
    const double contribTX = units(input.annualTaxableContribution);
    const double spending = units(input.annualRetirementSpendingTodayDollars);
    const double mortgage = units(input.annualMortgagePIExpense);
    const double pension = units(input.annualPensionTodayDollars);
    const double benefit =
        units(input.socialSecurityFRAMonthly) * 12.0 * socialSecurityFactor(input.socialSecurityClaimAge);
    const double spouseBenefit =
        units(input.spouseSocialSecurityFRAMonthly) * 12.0 * socialSecurityFactor(input.spouseClaimAge);
    const double targetWithMortgage = std::max(spending, 0.0);
    const double targetWithoutMortgage = std::max(spending - mortgage, 0.0);
    // What is left of each dollar withdrawn from the taxable bucket, when half of it is gain taxed
    // at 15% plus the state rate. A 5% state rate leaves 0.90.
    const double netShare = 1.0 - (s + 0.15) / 2.0;

    AdvancedRetirementAnalysis analysis;
    analysis.rmdStartAge = rmdStart;
    analysis.points.reserve(static_cast<std::size_t>(ages.end - ages.current) + 1);

    // 6. The starting point, not floored.
    {
        const double total = td + ro + tx;
        analysis.points.push_back({.age = ages.current,
                                   .year = firstYear,
                                   .taxDeferredReal = toCents(td),
                                   .rothReal = toCents(ro),
                                   .taxableReal = toCents(tx),
                                   .totalReal = toCents(total),
                                   .totalNominal = toCents(total)});
    }

    // 7. Year by year.
    double lifetimeTax = 0;
    double lifetimeConverted = 0;
    double peakRmd = 0;
    double nestEggReal = 0;
    double nestEggNominal = 0;
    std::int64_t lastFundedAge = ages.end;
    bool ranShort = false;
    for (std::int64_t age = ages.current + 1; age <= ages.end; ++age) {
        const std::int64_t n = age - ages.current;
        // Converts a real amount to that year's prices. It is applied only to the nominal outputs,
        // never to the balances carried forward.
        const double index = std::pow(1.0 + inflation, static_cast<double>(n));
        const bool paidOffThisYear = input.mortgagePayoffAge && age == *input.mortgagePayoffAge;
        const double target =
            (!input.mortgagePayoffAge || age < *input.mortgagePayoffAge) ? targetWithMortgage : targetWithoutMortgage;
        AdvancedRetirementYearPoint point{
            .age = age, .year = firstYear + n, .mortgagePaidOffThisYear = paidOffThisYear};

        // Contributions are added after the year's growth. The retirement-age year is still a
        // working year, so the nest egg recorded here includes its contribution.
        if (age <= ages.retire) {
            td = td * (1.0 + realPre) + contribTD;
            ro = ro * (1.0 + realPre) + contribRO;
            tx = tx * (1.0 + realPre) + contribTX;
            const double total = std::max(td + ro + tx, 0.0);
            if (age == ages.retire) {
                nestEggReal = total;
                nestEggNominal = total * index;
            }
            point.taxDeferredReal = toCents(std::max(td, 0.0));
            point.rothReal = toCents(std::max(ro, 0.0));
            point.taxableReal = toCents(std::max(tx, 0.0));
            point.totalReal = toCents(total);
            point.totalNominal = toCents(total * index);
            analysis.points.push_back(point);
            continue;
        }

        // a. Growth.
        td *= 1.0 + realPost;
        ro *= 1.0 + realPost;
        tx *= 1.0 + realPost;
        // b. Income.
        const double ss = (age >= input.socialSecurityClaimAge ? benefit : 0.0) +
                          (spouseBenefit > 0 && age >= input.spouseClaimAge ? spouseBenefit : 0.0);
        const double income = pension + ss;
        // c. Required minimum distribution.
        double rmd = 0;
        if (input.enableRMDs && age >= rmdStart && td > 0) {
            rmd = std::min(td / rmdDivisor(age), td);
            td -= rmd;
            peakRmd = std::max(peakRmd, rmd);
        }
        // d. Base taxes.
        double ordinary = rmd + pension + 0.85 * ss;
        const double baseTaxable = std::max(ordinary - deduction, 0.0);
        const double baseTax = s * baseTaxable + bracketTax(baseTaxable, tiers);
        // e. Cash and need.
        const double cash = rmd + income;
        // The tax in this need covers only distribution, pension and benefits. The tax that each
        // withdrawal causes is handled by the gross-ups below. A target of 60,000 with 2,000 base
        // tax and 40,000 cash leaves 22,000 to find.
        double need = target + baseTax - cash;
        // f. A surplus is saved in the taxable bucket.
        if (need < 0) {
            tx += -need;
            need = 0;
        }
        // g. Taxable withdrawal: half of it is taken to be gain.
        double gains = 0;
        if (need > 0 && tx > 0) {
            // With a net share of 0.90, a need of 9,000 takes 10,000, of which 5,000 is gain. If
            // the bucket is too small, the rest of the need moves on to the next one. The doubling
            // applies only for a state rate above 85%.
            double w = netShare >= 0.5 ? need / netShare : 2.0 * need;
            w = std::min(w, tx);
            tx -= w;
            gains = w / 2.0;
            need -= netShare * w;
            if (need < 0)
                need = 0;
        }
        // h. Tax-deferred withdrawal, grossed up for its tax.
        double deferredWithdrawal = 0;
        if (need > 0 && td > 0) {
            // A single marginal rate, capped at 45%, prices the whole withdrawal even if it
            // crosses into a higher bracket. At 27%, a need of 7,300 takes 10,000. Step k taxes
            // the full amount through the brackets.
            const double rate = std::min(marginalRate(baseTaxable, tiers) + s, 0.45);
            deferredWithdrawal = std::min(need / (1.0 - rate), td);
            td -= deferredWithdrawal;
            ordinary += deferredWithdrawal;
            need -= deferredWithdrawal * (1.0 - rate);
            if (need < 0)
                need = 0;
        }
        // i. Roth withdrawal; what remains is unmet.
        if (need > 0 && ro > 0) {
            // No gross-up is needed, because a Roth withdrawal adds nothing to ordinary income.
            const double w = std::min(need, ro);
            ro -= w;
            need -= w;
        }
        // Saved before the conversion, which moves money between buckets and does not pay for
        // spending.
        const double unmet = need;
        // j. Roth conversion up to the ceiling bracket.
        double converted = 0;
        // Conversions happen only before the distribution start age. They come after the
        // withdrawals because those have already used part of the bracket.
        if (input.enableRothConversions && age < rmdStart && td > 0) {
            const double ceiling = bracketCeiling(finite(input.rothConversionCeilingBracketPct), tiers);
            double taxable = ordinary - deduction;
            bool converts = false;
            if (taxable >= 0) {
                const double room = ceiling - taxable;
                // Room of 1,000 or less is left unused. With a ceiling of 100,000 and taxable
                // income of 30,000, up to 70,000 is converted.
                if (room > 1000) {
                    converted = std::min(room, td);
                    converts = true;
                }
            } else if (ceiling > 1000) {
                // When the deduction exceeds income, the conversion is limited to the ceiling
                // alone, without adding the unused deduction. Taxable income is then set to zero
                // so that the tax before conversion is not worked out from a negative amount.
                converted = std::min(ceiling, td);
                taxable = 0;
                converts = true;
            }
            if (converts) {
                // The extra tax the conversion causes: the year's tax with it minus the tax
                // without it, with the same gains on both sides.
                const double delta =
                    estimateRetirementTax(ordinary + converted, gains, deduction, tiers, s) -
                    (0.15 * std::max(gains, 0.0) + bracketTax(taxable, tiers) + s * std::max(gains + taxable, 0.0));
                ordinary += converted;
                // The taxable bucket pays the tax only if it can cover all of it. For 70,000
                // converted at a tax of 15,000, a bucket of 20,000 drops to 5,000 and the Roth
                // gains 70,000. A bucket of 10,000 stays untouched and the Roth gains 55,000. The
                // deferred bucket loses 70,000 either way.
                if (delta >= 0 && delta <= tx) {
                    tx -= delta;
                    ro += converted;
                } else if (delta > tx) {
                    ro += std::max(converted - delta, 0.0);
                } else {
                    ro += converted;
                }
                td -= converted;
                lifetimeConverted += converted;
            }
        }
        // k. The year's tax.
        const double taxable = std::max(ordinary - deduction, 0.0);
        // Worked out afresh from the final ordinary income and gains. This is the reported figure
        // and is not taken from the balances again.
        const double tax =
            s * std::max(taxable + gains, 0.0) + bracketTax(taxable, tiers) + 0.15 * std::max(gains, 0.0);
        // Only the gain half of a taxable withdrawal enters this base, and Roth withdrawals do not
        // enter it at all.
        const double gross = converted + cash + deferredWithdrawal + gains;
        const double effectiveRate = gross > 0 ? tax / gross * 100.0 : 0.0;
        lifetimeTax += tax;
        // l. Shortfall.
        const double total = std::max(td + ro + tx, 0.0);
        // An unmet need of up to 50 is tolerated. Only the first short year is recorded, so
        // falling short at 88 gives a last funded age of 87 whatever follows.
        if ((unmet > 50 || total <= 0) && !ranShort) {
            ranShort = true;
            lastFundedAge = age - 1;
        }
        // m. The point.
        point.isRetired = true;
        point.taxDeferredReal = toCents(std::max(td, 0.0));
        point.rothReal = toCents(std::max(ro, 0.0));
        point.taxableReal = toCents(std::max(tx, 0.0));
        point.totalReal = toCents(total);
        point.totalNominal = toCents(total * index);
        point.targetSpendingReal = toCents(target);
        point.socialSecurityAndPensionReal = toCents(income);
        point.rmdReal = toCents(rmd);
        point.rothConversionReal = toCents(converted);
        point.estimatedTaxReal = toCents(tax);
        point.effectiveTaxRatePct = effectiveRate;
        analysis.points.push_back(point);
    }

    // 8, 9. Claiming comparison and Monte Carlo.
    analysis.socialSecurityComparison = buildSocialSecurityComparison(
        units(input.socialSecurityFRAMonthly), units(input.spouseSocialSecurityFRAMonthly), ages.end);
    const std::int64_t trials = std::clamp(monteCarloTrials, kMinimumTrials, kMaximumTrials);
    analysis.monteCarlo = runMonteCarlo(input, ages, realPre, realPost, trials);

    // 10. FIRE figures, claim ages ignored.
    const double fireNeed = spending -
                            (input.mortgagePayoffAge && *input.mortgagePayoffAge <= ages.retire ? mortgage : 0.0) -
                            benefit - spouseBenefit - pension;
    // Twenty-five times the yearly need, which equals a 4% withdrawal rate. A need of 40,000 gives
    // 1,000,000, and a portfolio of 400,000 is then 40% of the way. Progress is capped at 150%,
    // and a plan with no need shows 100%.
    const double fireTarget = 25.0 * std::max(fireNeed, 0.0);
    analysis.fireTargetNumberReal = toCents(fireTarget);
    analysis.fireProgressPct =
        fireTarget > 0 ? std::min(units(input.totalStartingPortfolio()) / fireTarget * 100.0, 150.0) : 100.0;

    // 11. Result.
    analysis.nestEggAtRetirementReal = toCents(nestEggReal);
    analysis.nestEggAtRetirementNominal = toCents(nestEggNominal);
    // The starting point is stored before the loop, so the list is never empty here.
    analysis.endingLegacyReal = analysis.points.back().totalReal;
    analysis.fundsLastThroughAge = lastFundedAge;
    // One short year is enough to put the plan off track, even if the balances recover afterwards.
    analysis.isOnTrack = !ranShort && !analysis.endingLegacyReal.isNegative();
    analysis.lifetimeTaxesPaidReal = toCents(lifetimeTax);
    analysis.lifetimeRothConvertedReal = toCents(lifetimeConverted);
    analysis.peakRMDReal = toCents(peakRmd);
    return analysis;
}

} // namespace ledra::RetirementPlannerEngine
