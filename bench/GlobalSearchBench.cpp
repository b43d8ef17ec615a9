// The vault-wide search over a register of 100,000 transactions: every LIKE test reads the whole
// table, so this is the case the search sheet must answer within about 150 ms.

#include "Persistence/Connection.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

// The transactions part of the search without sorting, converting or the other record types: one
// pass testing the same three columns.
constexpr const char* kBareMatch =
    "SELECT COUNT(*) FROM transactions WHERE payee_name LIKE ?1 OR memo LIKE ?1 OR number LIKE ?1";

std::int64_t bareMatch(const QString& fragment) {
    const QString pattern = QLatin1Char('%') + fragment + QLatin1Char('%');
    return LargeVaultGenerator::shared().vault().dbWriter().read(
        [&](Connection& c) { return c.fetchInt(kBareMatch, {pattern}).value_or(0); });
}

void bareSearchFor(benchmark::State& state, const char* fragment) {
    const QString query = QString::fromLatin1(fragment);
    std::int64_t matches = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(matches = bareMatch(query));
    state.counters["matches"] = static_cast<double>(matches);
}

void searchFor(benchmark::State& state, const char* fragment) {
    MaintenanceService& maintenance = LargeVaultGenerator::shared().vault().maintenance();
    const QString query = QString::fromLatin1(fragment);
    FloorReport report(FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareMatch(query)); }));
    for (auto _ : state)
        report.time([&] { benchmark::DoNotOptimize(maintenance.globalSearch(query, 40)); });
    report.publish(state, 150);
}

// Many matches: the newest 40 are picked from the corner grocery's lines, a few thousand of them.
void BM_GlobalSearchCommonPayee(benchmark::State& state) { searchFor(state, "grocer"); }
void BM_GlobalSearchBareScanCommonPayee(benchmark::State& state) { bareSearchFor(state, "grocer"); }
// No match at all: every row is tested and nothing stops the scan early.
void BM_GlobalSearchNoMatch(benchmark::State& state) { searchFor(state, "zzqx"); }
void BM_GlobalSearchBareScanNoMatch(benchmark::State& state) { bareSearchFor(state, "zzqx"); }

} // namespace

BENCHMARK(BM_GlobalSearchBareScanCommonPayee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalSearchCommonPayee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalSearchBareScanNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalSearchNoMatch)->Unit(benchmark::kMillisecond);
