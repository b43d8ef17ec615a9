#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

// What RetirementPlannerEngine::runAnalysis makes of one plan: amounts ending in Real are in
// today's money, Nominal ones grown by inflation to the year's money; every amount is a whole
// number of cents.

// One simulated age; the first point is the starting age.
struct AdvancedRetirementYearPoint {
    std::int64_t age = 0;
    std::int64_t year = 0;
    bool isRetired = false;
    // Bucket balances at year end, floored at zero in every point but the first.
    MoneyAmount taxDeferredReal{};
    MoneyAmount rothReal{};
    MoneyAmount taxableReal{};
    MoneyAmount totalReal{};
    MoneyAmount totalNominal{};
    // Zero in working years, like every field below.
    MoneyAmount targetSpendingReal{};
    MoneyAmount socialSecurityAndPensionReal{};
    MoneyAmount rmdReal{};
    MoneyAmount rothConversionReal{};
    MoneyAmount estimatedTaxReal{};
    double effectiveTaxRatePct = 0;
    bool mortgagePaidOffThisYear = false;

    [[nodiscard]] std::int64_t id() const { return age; }
    friend bool operator==(const AdvancedRetirementYearPoint&, const AdvancedRetirementYearPoint&) = default;
};

// One way of claiming Social Security: the household's combined benefit.
struct SocialSecurityClaimOption {
    std::int64_t claimAge = 0;
    QString label{};
    // The claiming factor x 100: 70 at 62, 100 at 67, 124 at 70.
    double adjustmentPercent = 0;
    MoneyAmount monthlyBenefitTodayDollars{};
    MoneyAmount annualBenefitTodayDollars{};
    MoneyAmount cumulativeAtAge80{};
    MoneyAmount cumulativeAtAge85{};
    MoneyAmount cumulativeAtLifeExpectancy{};

    [[nodiscard]] std::int64_t id() const { return claimAge; }
    friend bool operator==(const SocialSecurityClaimOption&, const SocialSecurityClaimOption&) = default;
};

// Benefits received from age 62 through `age` under one claiming option.
struct SocialSecurityCumulativePoint {
    std::int64_t claimAge = 0;
    QString label{};
    std::int64_t age = 0;
    MoneyAmount cumulativeReal{};

    // "67_80": the claiming age, "_", the age.
    [[nodiscard]] QString id() const { return QStringLiteral("%1_%2").arg(claimAge).arg(age); }
    friend bool operator==(const SocialSecurityCumulativePoint&, const SocialSecurityCumulativePoint&) = default;
};

struct SocialSecurityComparison {
    // Claiming at 62, 67 and 70, in that order.
    std::vector<SocialSecurityClaimOption> options{};
    std::optional<std::int64_t> breakEven67Vs62Age{};
    std::optional<std::int64_t> breakEven70Vs67Age{};
    // Grouped by option in the same order, ages ascending within each.
    std::vector<SocialSecurityCumulativePoint> cumulativePoints{};

    friend bool operator==(const SocialSecurityComparison&, const SocialSecurityComparison&) = default;
};

// Percentiles of the simulated portfolio at one age across the trials.
struct MonteCarloFanPoint {
    std::int64_t age = 0;
    MoneyAmount p10Real{};
    MoneyAmount p25Real{};
    MoneyAmount p50Real{};
    MoneyAmount p75Real{};
    MoneyAmount p90Real{};

    [[nodiscard]] std::int64_t id() const { return age; }
    friend bool operator==(const MonteCarloFanPoint&, const MonteCarloFanPoint&) = default;
};

struct MonteCarloSummary {
    std::int64_t trialCount = 0;
    double successRatePct = 0;
    MoneyAmount medianEndingReal{};
    MoneyAmount p10EndingReal{};
    MoneyAmount p90EndingReal{};
    // One per age from the starting age to the last, ascending.
    std::vector<MonteCarloFanPoint> fanPoints{};

    friend bool operator==(const MonteCarloSummary&, const MonteCarloSummary&) = default;
};

struct AdvancedRetirementAnalysis {
    // The total at the end of the retirement-age year.
    MoneyAmount nestEggAtRetirementReal{};
    MoneyAmount nestEggAtRetirementNominal{};
    MoneyAmount endingLegacyReal{};
    // The age before the first retired year that ran short; the last simulated age when none did.
    std::int64_t fundsLastThroughAge = 0;
    bool isOnTrack = false;
    // 25 times the yearly need left after Social Security, pension and a mortgage paid off by
    // retirement.
    MoneyAmount fireTargetNumberReal{};
    // The starting portfolio over that target, capped at 150; 100 when the target is zero.
    double fireProgressPct = 0;
    MoneyAmount lifetimeTaxesPaidReal{};
    MoneyAmount lifetimeRothConvertedReal{};
    MoneyAmount peakRMDReal{};
    std::int64_t rmdStartAge = 0;
    std::vector<AdvancedRetirementYearPoint> points{};
    SocialSecurityComparison socialSecurityComparison{};
    MonteCarloSummary monteCarlo{};

    friend bool operator==(const AdvancedRetirementAnalysis&, const AdvancedRetirementAnalysis&) = default;
};

} // namespace ledra
