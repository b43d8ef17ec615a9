// The advanced retirement planner reruns its whole analysis on every change of the plan: 1,000
// Monte Carlo trials over 88 years (ages 18 to 105) under 15 ms.

#include "Services/Planners/RetirementPlannerEngine.h"

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// Times the planner engine's full analysis on one fixed plan for a married couple, with
// contributions, a mortgage, a pension and two Social Security claims all filled in. The plan is
// built once, ahead of the timed loop, so each iteration measures the analysis alone.
AdvancedRetirementPlanInput longPlan() {
    AdvancedRetirementPlanInput plan;
    plan.currentAge = 18;
    plan.retirementAge = 62;
    // Together with the current age this sets the span: 18 to 105 with both ends counted is 105 -
    // 18 + 1 = 88 years, the figure in the benchmark's name.
    plan.lifeExpectancy = 105;
    plan.filingStatus = TaxFilingStatus::marriedFilingJointly;
    plan.effectiveStateTaxRatePct = 5;
    plan.taxDeferredBalance = MoneyAmount::dollars(20000);
    plan.rothTaxFreeBalance = MoneyAmount::dollars(5000);
    plan.taxableBrokerageBalance = MoneyAmount::dollars(3000);
    plan.annualTaxDeferredContribution = MoneyAmount::dollars(15000);
    plan.annualRothContribution = MoneyAmount::dollars(6000);
    plan.annualTaxableContribution = MoneyAmount::dollars(4000);
    plan.annualEmployerMatch = MoneyAmount::dollars(5000);
    plan.annualRetirementSpendingTodayDollars = MoneyAmount::dollars(90000);
    plan.mortgagePayoffAge = 60;
    plan.annualMortgagePIExpense = MoneyAmount::dollars(18000);
    plan.socialSecurityFRAMonthly = MoneyAmount::dollars(2800);
    // Five years after retirement at 62, so the plan has retired years before either claim begins.
    plan.socialSecurityClaimAge = 67;
    plan.spouseSocialSecurityFRAMonthly = MoneyAmount::dollars(1200);
    plan.spouseClaimAge = 67;
    plan.annualPensionTodayDollars = MoneyAmount::dollars(8000);
    plan.preRetirementReturnPct = 7;
    plan.postRetirementReturnPct = 5;
    plan.inflationPct = 2.5;
    plan.annualVolatilityPct = 15;
    plan.enableRMDs = true;
    plan.enableRothConversions = true;
    plan.rothConversionCeilingBracketPct = 22;
    return plan;
}

void BM_RetirementAnalysis1000Trials88Years(benchmark::State& state) {
    const AdvancedRetirementPlanInput plan = longPlan();
    // The start year is a constant, not today's, so the input stays the same whenever the
    // benchmark runs.
    for (auto _ : state)
        benchmark::DoNotOptimize(RetirementPlannerEngine::runAnalysis(plan, 2026, 1000));
    // Only reported beside the measured time; a slower run does not fail here.
    state.counters["target_ms"] = 15;
}
BENCHMARK(BM_RetirementAnalysis1000Trials88Years)->Unit(benchmark::kMillisecond);

} // namespace
