// The accounts overview: every account's balances, computed from the whole register of the vault
// (100,000 lines over 20 accounts) and, for its three investment accounts, from their 20,000
// investment transactions valued at the newest prices, should stay under 100 ms.

#include "Persistence/Connection.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

// The least a summary needs: one pass over the register counting and adding each account's amounts
// by status, with no check of what the amounts are and no balance put together from the sums.
constexpr const char* kBareTotals =
    "SELECT account_id, status, COUNT(*), SUM(amount) FROM transactions GROUP BY account_id, status";

std::size_t bareTotals(LargeVaultGenerator& generated) {
    return generated.vault().dbWriter().read([](Connection& c) { return c.fetchAll(kBareTotals).size(); });
}

void BM_AccountSummariesBareScan(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareTotals(generated));
}
BENCHMARK(BM_AccountSummariesBareScan)->Unit(benchmark::kMillisecond);

void BM_AccountSummaries(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    AccountService& accounts = generated.vault().accounts();
    FloorReport report(FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareTotals(generated)); }));
    std::size_t count = 0;
    for (auto _ : state) {
        report.time([&] {
            const std::vector<AccountSummary> summaries = accounts.fetchAccountSummaries(true);
            count = summaries.size();
            benchmark::DoNotOptimize(summaries.data());
        });
    }
    report.publish(state, 100);
    state.counters["accounts"] = static_cast<double>(count);
}
BENCHMARK(BM_AccountSummaries)->Unit(benchmark::kMillisecond);

} // namespace
