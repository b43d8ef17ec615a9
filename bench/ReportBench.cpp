// The reports center on the large vault: spending by category and by payee over all time within
// three times a bare scan of the set with its split lines and under 150 ms; category inflation
// and net worth over 60 months under 200 ms (the investment service's portfolio history is most
// of net worth's time).

#include "Persistence/Connection.h"
#include "Services/Reports/ReportService.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

// The plainest statements that read the report set and its split lines, every column read into
// the program's own form.
constexpr const char* kSet = "SELECT id, date, payee_name, category_id, amount, kind, is_split, is_reimbursable, "
                             "expense_report_id FROM transactions WHERE status <> 'void'";
constexpr const char* kSplits = "SELECT s.transaction_id, s.category_id, s.amount, s.is_reimbursable, "
                                "s.expense_report_id FROM transaction_splits s JOIN transactions t "
                                "ON t.id = s.transaction_id WHERE t.status <> 'void'";

std::int64_t scanSet(LargeVaultGenerator& generated) {
    std::int64_t rows = 0;
    generated.vault().dbWriter().read([&](Connection& c) {
        for (const char* sql : {kSet, kSplits}) {
            Statement statement = c.prepare(sql);
            while (statement.step()) {
                for (int i = 0; i < statement.columnCount(); ++i) {
                    const SqlValue value = statement.column(i);
                    benchmark::DoNotOptimize(value);
                }
                ++rows;
            }
        }
    });
    return rows;
}

const ReportFilter kAllTime{.preset = ReportDatePreset::allTime};

template <typename Run> void againstScan(benchmark::State& state, Run&& run) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    FloorReport report(FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(scanSet(generated)); }));
    for (auto _ : state)
        report.time([&] { run(generated.vault().reports()); });
    report.publish(state, 150);
}

void BM_ReportSpendingByCategoryAllTime(benchmark::State& state) {
    againstScan(state, [](ReportService& reports) {
        benchmark::DoNotOptimize(reports.spendingByCategory(kAllTime, LocalDate::today()));
    });
}
BENCHMARK(BM_ReportSpendingByCategoryAllTime)->Unit(benchmark::kMillisecond);

void BM_ReportSpendingByPayeeAllTime(benchmark::State& state) {
    againstScan(state, [](ReportService& reports) {
        benchmark::DoNotOptimize(reports.spendingByPayee(kAllTime, LocalDate::today()));
    });
}
BENCHMARK(BM_ReportSpendingByPayeeAllTime)->Unit(benchmark::kMillisecond);

void BM_ReportCategoryInflation(benchmark::State& state) {
    ReportService& reports = LargeVaultGenerator::shared().vault().reports();
    for (auto _ : state)
        benchmark::DoNotOptimize(reports.categoryInflation(kAllTime, LocalDate::today()));
    state.counters["target_ms"] = 200;
}
BENCHMARK(BM_ReportCategoryInflation)->Unit(benchmark::kMillisecond);

void BM_ReportNetWorth60Months(benchmark::State& state) {
    ReportService& reports = LargeVaultGenerator::shared().vault().reports();
    for (auto _ : state)
        benchmark::DoNotOptimize(reports.netWorthOverTime(60, LocalDate::today()));
    state.counters["target_ms"] = 200;
}
BENCHMARK(BM_ReportNetWorth60Months)->Unit(benchmark::kMillisecond);

} // namespace
