#pragma once

#include "Models/Planners/AdvancedRetirementAnalysis.h"
#include "Models/Planners/AdvancedRetirementPlanInput.h"

#include <cstdint>

// The advanced retirement planner: a year-by-year projection of a household's tax-deferred, Roth
// and taxable savings in today's money, with required minimum distributions, Roth conversions,
// Social Security and an estimate of each retired year's tax, then a claiming comparison and a
// seeded Monte Carlo run. Pure functions: no database, no state, no errors. Figures are worked in
// double precision and turned into whole cents at the edge (DoubleMoney::toCents); inputs that are
// not finite count as zero, and out-of-range ages are clamped.
namespace ledra::RetirementPlannerEngine {

// Trials of one Monte Carlo run: at least this many...
inline constexpr std::int64_t kMinimumTrials = 100;
// ...and at most this many, however many are asked for.
inline constexpr std::int64_t kMaximumTrials = 100'000;

// The analysis of `input` starting in calendar year `startYear`, with max(monteCarloTrials, 100)
// Monte Carlo trials (at most 100,000).
[[nodiscard]] AdvancedRetirementAnalysis runAnalysis(const AdvancedRetirementPlanInput& input, std::int64_t startYear,
                                                     std::int64_t monteCarloTrials);

// The share of the full-retirement-age (67) benefit paid when claiming at `claimAge` (clamped to
// 62...70): 0.70 at 62, 1.00 at 67, 1.24 at 70.
[[nodiscard]] double socialSecurityFactor(std::int64_t claimAge);

// 73 for someone born before 1960 (startYear - currentAge), else 75. Does not clamp.
[[nodiscard]] std::int64_t rmdStartAge(std::int64_t currentAge, std::int64_t startYear);

// The Uniform Lifetime Table divisor of `age` (ages from 105 on use 105's; below 73, 4.6).
[[nodiscard]] double rmdDivisor(std::int64_t age);

// Claiming at 62, 67 and 70 side by side for a household whose benefits at full retirement age
// are the two monthly figures, with cumulative sums from 62 to max(lifeExpectancy, 75) (at most
// 105) and the break-even ages.
[[nodiscard]] SocialSecurityComparison buildSocialSecurityComparison(double primaryFRAMonthly, double spouseFRAMonthly,
                                                                     std::int64_t lifeExpectancy);

} // namespace ledra::RetirementPlannerEngine
