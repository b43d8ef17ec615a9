/*
 * Turns one year's stored tax data into a set of what-if results inside a single database read.
 * The chosen year's summary supplies the profile, forms and vault amounts; the trial amounts are
 * laid over a copy of that profile, and each scenario is one more run of computeYearSummary on a
 * variant of it. The status rows are filled first and ranked afterwards, because savings need the
 * tax of the current status. The contribution part compares two runs that differ only in the added
 * amount.
 */
#include "Services/Tax/TaxIntelligenceService.h"

#include "Models/Records/RecordSupport.h"
#include "Models/Tax/TaxArithmetic.h"
#include "Persistence/DbWriter.h"

#include <algorithm>

// The optimizer: one year with trial itemised amounts, the four filing statuses compared from the
// brackets, and an extra pre-tax contribution simulated. Nothing is written.

namespace ledra {

namespace {

bool isMarried(TaxFilingStatus status) {
    return status == TaxFilingStatus::marriedFilingJointly || status == TaxFilingStatus::marriedFilingSeparately;
}

// A married household files jointly or separately; anyone else files single, or as head of
// household when there is a dependent to keep a home for.
bool isOpenTo(TaxFilingStatus status, const TaxYearProfile& household) {
    if (isMarried(household.filingStatus))
        return isMarried(status);
    // A household filed as head of household with no dependents is therefore not open to its own
    // current status; only single is left.
    if (status == TaxFilingStatus::headOfHousehold)
        return household.dependentsCount > 0;
    return status == TaxFilingStatus::single;
}

// With the stated taxable income and total tax left in, a scenario could repeat them instead of
// showing the effect of its status or contribution. The profile is taken by value, so the caller's
// copy keeps them.
TaxYearProfile withoutStatedFigures(TaxYearProfile profile) {
    profile.overrideTaxableIncome.reset();
    profile.overrideTotalFederalTax.reset();
    return profile;
}

} // namespace

TaxOptimizationAnalysis TaxIntelligenceService::computeOptimizationAnalysis(
    std::int64_t year, MoneyAmount additionalPreTaxContribution, std::optional<MoneyAmount> overrideCharitable,
    std::optional<MoneyAmount> overrideMedical, std::optional<MoneyAmount> overrideOtherItemized) {
    const LocalDate today = m_today();
    return m_writer.read([&](Connection& connection) {
        const TaxHubSnapshot snapshot = buildSnapshot(connection, today);
        QHash<QString, TaxBracketSchedule> custom;
        for (const TaxBracketSchedule& schedule : snapshot.schedules)
            custom.insert(schedule.id, schedule);

        TaxYearComputedSummary base;
        if (const auto found = snapshot.summariesByYear.find(year); found != snapshot.summariesByYear.end()) {
            base = found->second;
        } else {
            // A year with no summary still gets an analysis: a blank profile under its default
            // filing status, with no forms and no vault amounts.
            const TaxYearProfile profile{.taxYear = year, .updatedAt = currentTimestamp()};
            base = computeYearSummary(year, profile, resolveSchedule(year, profile.filingStatus, custom), {},
                                      MoneyAmount::zero(), MoneyAmount::zero(), false, MoneyAmount::zero());
        }

        TaxYearProfile working = base.profile;
        // An absent trial amount keeps the profile's own figure, while a given zero replaces it.
        // magnitude() drops the sign, so -500 counts as 500.
        if (overrideCharitable)
            working.charitableContributions = overrideCharitable->magnitude();
        if (overrideMedical)
            working.medicalExpenses = overrideMedical->magnitude();
        if (overrideOtherItemized)
            working.otherItemizedDeductions = overrideOtherItemized->magnitude();
        const TaxBracketSchedule currentSchedule = resolveSchedule(year, working.filingStatus, custom);
        const auto summarize = [&](const TaxYearProfile& profile, const TaxBracketSchedule& schedule, bool ignore,
                                   MoneyAmount simulated) {
            return computeYearSummary(year, profile, schedule, base.forms, base.vaultPropertyTaxes,
                                      base.vaultMortgageInterest, ignore, simulated);
        };

        TaxOptimizationAnalysis analysis{.taxYear = year};
        // This run keeps stated figures (ignore is false), so its tax may differ from the
        // comparison row marked current, which is worked from the brackets.
        analysis.currentSummary = summarize(working, currentSchedule, false, MoneyAmount::zero());

        MoneyAmount currentTax;
        for (const TaxFilingStatus status : allTaxFilingStatuses()) {
            TaxYearProfile profile = withoutStatedFigures(working);
            profile.filingStatus = status;
            const TaxYearComputedSummary s =
                summarize(profile, resolveSchedule(year, status, custom), true, MoneyAmount::zero());
            FilingStatusComparisonRow row{
                .filingStatus = status,
                .appliedDeduction = s.appliedDeduction,
                .usedItemized = s.itemizedBreakdown.shouldItemize,
                .taxableIncome = s.taxableIncome,
                .federalTax = s.totalFederalTax,
                .effectiveRatePct = s.federalEffectiveRatePct,
                .marginalRatePct = s.marginalBracketRatePct,
                .isCurrent = status == working.filingStatus,
                .isEligible = isOpenTo(status, working),
            };
            if (row.isCurrent)
                currentTax = row.federalTax;
            analysis.filingStatusComparisons.push_back(row);
        }

        // The cheapest status the household may actually file under (single or a married status
        // always is one). Ties go to the earlier status in the fixed order.
        const FilingStatusComparisonRow* best = nullptr;
        // best points into the vector, so no row may be added from here on.
        for (const FilingStatusComparisonRow& row : analysis.filingStatusComparisons) {
            if (row.isEligible && (!best || row.federalTax < best->federalTax))
                best = &row;
        }
        analysis.recommendedStatus = best ? best->filingStatus : working.filingStatus;
        const MoneyAmount minimumTax = best ? best->federalTax : currentTax;
        for (FilingStatusComparisonRow& row : analysis.filingStatusComparisons) {
            // Positive means cheaper than the current status: with 10,000 now, a row of 8,500
            // shows 1,500 and a row of 12,000 shows -2,000. Rows the household is not open to get
            // a figure too.
            row.savingsVsCurrent = currentTax - row.federalTax;
            row.isOptimal = row.filingStatus == analysis.recommendedStatus;
        }
        // The clamp matters when the current status is not open to the household: the best open
        // status can then cost more, and the saving is shown as zero.
        analysis.maxFilingStatusSavings = std::max(currentTax - minimumTax, MoneyAmount::zero());

        const MoneyAmount additional = additionalPreTaxContribution.magnitude();
        const TaxYearProfile simulationProfile = withoutStatedFigures(working);
        // The baseline is run afresh instead of reusing currentSummary, because a stated tax on
        // one side only would distort the difference.
        const TaxYearComputedSummary baseline =
            summarize(simulationProfile, currentSchedule, true, MoneyAmount::zero());
        const TaxYearComputedSummary projected = summarize(simulationProfile, currentSchedule, true, additional);
        PreTaxContributionSimulation& simulation = analysis.preTaxSimulation;
        simulation.additionalContribution = additional;
        simulation.baselineFederalTax = baseline.totalFederalTax;
        simulation.projectedFederalTax = projected.totalFederalTax;
        simulation.federalTaxSavings =
            std::max(baseline.totalFederalTax - projected.totalFederalTax, MoneyAmount::zero());
        // State tax is estimated as a flat rate on the contribution, not by a second full
        // calculation: 1,000 at 5 % gives 50.
        simulation.stateTaxSavings = additional.isPositive()
                                         ? TaxArithmetic::applyRate(additional, working.usableStateRatePct())
                                         : MoneyAmount::zero();
        simulation.totalTaxSavings = simulation.federalTaxSavings + simulation.stateTaxSavings;
        simulation.baselineMarginalRatePct = baseline.marginalBracketRatePct;
        simulation.projectedMarginalRatePct = projected.marginalBracketRatePct;
        simulation.droppedBracket = projected.marginalBracketRatePct < baseline.marginalBracketRatePct;
        return analysis;
    });
}

} // namespace ledra
