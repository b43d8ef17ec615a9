// The investments screen on a large vault: the portfolio snapshot of every investment account
// should stay within twice a bare read of its rows and under 100 ms; the value history over 15
// years at 120 points within three times the bare read of its rows and under 300 ms.

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

const LocalDate kHistoryStart(2010, 1, 1);
const LocalDate kHistoryEnd(2024, 12, 31);

// Every row the snapshot reads, read and nothing else: accounts, securities, the two newest prices
// of each security by one index seek each, the accounts' transactions and their register sums.
std::size_t bareSnapshotRead(LargeVaultGenerator& generated) {
    const QString today = LocalDate::today().isoString();
    return generated.vault().dbWriter().read([&](Connection& c) {
        std::size_t rows = c.fetchAll("SELECT * FROM accounts").size();
        const auto securities = c.fetchAll("SELECT * FROM securities ORDER BY symbol");
        rows += securities.size();
        for (const SqlRow& security : securities)
            rows += c.fetchAll("SELECT * FROM security_prices WHERE security_id = ?1 AND date <= ?2 "
                               "ORDER BY date DESC LIMIT ?3",
                               {*security.text(u"id"), today, std::int64_t{2}})
                        .size();
        for (const QString& account : generated.investmentAccountIds()) {
            rows += c.fetchAll("SELECT * FROM investment_transactions WHERE account_id = ?1", {account}).size();
            rows += c.fetchAll("SELECT COALESCE(SUM(CASE WHEN status != 'void' THEN amount ELSE 0 END), 0) "
                               "FROM transactions WHERE account_id = ?1",
                               {account})
                        .size();
        }
        return rows;
    });
}

// Every row the history reads, stepped through: the transactions, the register by day and each
// held security's prices in date order.
std::size_t bareHistoryRead(LargeVaultGenerator& generated) {
    const QString end = kHistoryEnd.isoString();
    return generated.vault().dbWriter().read([&](Connection& c) {
        std::size_t rows = c.fetchAll("SELECT * FROM accounts").size();
        for (const QString& account : generated.investmentAccountIds()) {
            rows += c.fetchAll("SELECT * FROM investment_transactions WHERE account_id = ?1 AND date <= ?2",
                               {account, end})
                        .size();
            Statement lines = c.prepare("SELECT date, SUM(amount) FROM transactions WHERE account_id = ?1 AND "
                                        "status != 'void' AND date <= ?2 GROUP BY date");
            lines.bindAll({account, end});
            while (lines.step())
                ++rows;
        }
        for (const SqlRow& security : c.fetchAll("SELECT id FROM securities")) {
            Statement prices = c.prepare(
                "SELECT CAST(substr(date, 1, 4) || substr(date, 6, 2) || substr(date, 9, 2) AS INTEGER), price "
                "FROM security_prices WHERE security_id = ?1 AND date <= ?2 ORDER BY date ASC");
            prices.bindAll({*security.text(u"id"), end});
            while (prices.step()) {
                benchmark::DoNotOptimize(prices.columnInt64(0) + prices.columnInt64(1));
                ++rows;
            }
        }
        return rows;
    });
}

void BM_PortfolioSnapshotBareRead(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSnapshotRead(generated));
}
BENCHMARK(BM_PortfolioSnapshotBareRead)->Unit(benchmark::kMillisecond);

void BM_PortfolioSnapshot(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    InvestmentService& investments = generated.vault().investments();
    FloorReport report(FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareSnapshotRead(generated)); }));
    std::size_t holdings = 0;
    for (auto _ : state) {
        report.time([&] {
            const PortfolioSnapshot snapshot = investments.fetchPortfolioSnapshot(std::nullopt, LocalDate::today());
            holdings = snapshot.holdings.size();
            benchmark::DoNotOptimize(snapshot.totalMarketValue);
        });
    }
    report.publish(state, 100);
    state.counters["holdings"] = static_cast<double>(holdings);
}
BENCHMARK(BM_PortfolioSnapshot)->Unit(benchmark::kMillisecond);

void BM_PortfolioHistoryBareRead(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareHistoryRead(generated));
}
BENCHMARK(BM_PortfolioHistoryBareRead)->Unit(benchmark::kMillisecond);

void BM_PortfolioHistory(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    InvestmentService& investments = generated.vault().investments();
    FloorReport report(FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareHistoryRead(generated)); }));
    std::size_t points = 0;
    for (auto _ : state) {
        report.time([&] {
            const auto history = investments.fetchPortfolioHistory(std::nullopt, kHistoryStart, kHistoryEnd, 120);
            points = history.size();
            benchmark::DoNotOptimize(history.data());
        });
    }
    report.publish(state, 300);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PortfolioHistory)->Unit(benchmark::kMillisecond);

} // namespace
