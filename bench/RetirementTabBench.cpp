// The retirement tab reruns everything on the main thread after each edit of the plan: the store
// under both keys, the 1,000-trial analysis, and the data of the cards, the three charts and the
// ledger. Target: one edit under 30 ms, without widgets.

#include "Persistence/LedraVault.h"
#include "ViewModels/Planners/RetirementLedgerTableModel.h"
#include "ViewModels/Planners/RetirementPlanSession.h"
#include "ViewModels/Planners/RetirementPlannerPresentation.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quillfen;

void BM_RetirementTabOnePlanEdit(benchmark::State& state) {
    auto vault = ledra::LedraVault::makeInMemory();
    RetirementPlanSession session(*vault, ledra::LocalDate(2026, 6, 15));
    session.load();
    RetirementLedgerTableModel ledger;
    ledra::AdvancedRetirementPlanInput plan = session.input();
    plan.mortgagePayoffAge = 60;
    plan.annualMortgagePIExpense = ledra::MoneyAmount::dollars(24'000);
    plan.enableRothConversions = true;
    std::int64_t step = 0;
    for (auto _ : state) {
        // A different plan each time, as a typed spending figure would be.
        plan.annualRetirementSpendingTodayDollars = ledra::MoneyAmount::dollars(70'000 + (++step % 2) * 5'000);
        session.setInput(plan);
        const auto& analysis = session.analysis();
        benchmark::DoNotOptimize(retirementCards(session.input(), analysis));
        benchmark::DoNotOptimize(chartSubtitle(RetirementChartTab::buckets, session.input(), analysis));
        benchmark::DoNotOptimize(taxBucketChartData(session.input(), analysis));
        benchmark::DoNotOptimize(monteCarloChartData(analysis));
        benchmark::DoNotOptimize(socialSecurityChartData(session.input(), analysis));
        ledger.reset(analysis.points, effectiveAges(session.input(), analysis).retirement);
        benchmark::DoNotOptimize(ledger.rowCount());
    }
    state.counters["target_ms"] = 30;
}
BENCHMARK(BM_RetirementTabOnePlanEdit)->Unit(benchmark::kMillisecond);

} // namespace
