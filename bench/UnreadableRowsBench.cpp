// The count of unreadable rows that runs beside the start-up's reads: every register line checked
// for values its reader would refuse, on the benchmark vault (100,000 lines), beside a bare read of
// the values that can be refused. It runs beside the start-up's reads, so it is held to a small
// multiple of that bare read: 1.5 times it.

#include "Persistence/Connection.h"
#include "Services/Vault/MaintenanceService.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

// The least a count can read: each line's values that a reader may refuse in a vault of this
// schema (the date, amount, kind, status, the two flags and the two instants), looked at once each
// and not checked.
std::int64_t bareRead(LargeVaultGenerator& generated) {
    return generated.vault().dbWriter().read([](Connection& c) {
        Statement statement = c.prepare("SELECT rowid, date, amount, kind, status, is_split, is_reimbursable, "
                                        "created_at, updated_at FROM transactions ORDER BY rowid");
        std::int64_t seen = 0;
        while (statement.step()) {
            for (const int text : {1, 3, 4, 7, 8})
                seen += statement.columnStoredBytes(text).value_or(QByteArrayView()).size();
            for (const int integer : {2, 5, 6})
                seen += statement.columnType(integer);
        }
        return seen;
    });
}

void BM_CountUnreadableRows(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    const double floorMs = FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareRead(generated)); });
    FloorReport report(floorMs);
    std::int64_t unreadable = 0;
    for (auto _ : state)
        report.time([&] { unreadable = generated.vault().maintenance().countUnreadableRows().transactions; });
    report.publish(state, 1.5 * floorMs);
    state.counters["unreadable"] = static_cast<double>(unreadable);
}
BENCHMARK(BM_CountUnreadableRows)->Unit(benchmark::kMillisecond);

} // namespace
