/*
 * Times how long the portfolio's activity list takes to assemble and load into its table model.
 * Trades and per-account cash lines are generated once and shared by all iterations, while the
 * merged list is made anew in each.
 */
#include "ViewModels/Investments/PortfolioActivityItem.h"
#include "ViewModels/Investments/PortfolioActivityTableModel.h"

#include <benchmark/benchmark.h>

namespace {

using ledra::LocalDate;

// 20,000 trades and 30,000 cash lines over fifteen years, as the large vault's portfolio holds.
struct ActivityData {
    std::vector<ledra::InvestmentTransaction> trades;
    // One inner list per account, with position n holding the lines of acct n.
    std::vector<std::vector<ledra::RegisterEntry>> cash;

    ActivityData() {
        const LocalDate start(2010, 1, 1);
        const QDateTime created = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000LL, Qt::UTC);
        for (int index = 0; index < 20'000; ++index) {
            ledra::InvestmentTransaction trade;
            trade.id = QStringLiteral("t%1").arg(index);
            trade.accountId = QStringLiteral("acct%1").arg(index % 3);
            // Dates run backward from 2024-12-28 (index 0) to 2010-01-02 (index 19,999), with
            // three or four trades to a day. Trades of one day still differ in createdAt, which
            // drops a second per index.
            trade.date = start.addingDays(5475 - (index * 5475) / 20'000);
            trade.createdAt = created.addSecs(-index);
            trades.push_back(std::move(trade));
        }
        // The three lists must exist before the loop indexes them; each receives 10,000 lines.
        cash.resize(3);
        for (int index = 0; index < 30'000; ++index) {
            ledra::RegisterEntry entry;
            entry.transaction.id = QStringLiteral("c%1").arg(index);
            entry.transaction.accountId = QStringLiteral("acct%1").arg(index % 3);
            entry.transaction.date = start.addingDays(5475 - (index * 5475) / 30'000);
            entry.transaction.createdAt = created.addSecs(-index);
            cash[static_cast<size_t>(index % 3)].push_back(std::move(entry));
        }
    }
};

// Target: the merge, its sort and the activity table's reset take under 100 ms together.
void BM_PortfolioActivityAssembleAndReset(benchmark::State& state) {
    // Static, so repeated entries into this function reuse the data.
    static const ActivityData data;
    quillfen::PortfolioActivityTableModel model;
    for (auto _ : state) {
        // The reset is given the list by move, so each pass needs a new one. The model outlives
        // the pass, and from the second on the reset replaces a filled table.
        auto items = quillfen::PortfolioActivity::assemble(data.trades, data.cash);
        model.reset(std::move(items), {}, {});
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PortfolioActivityAssembleAndReset)->Unit(benchmark::kMillisecond);

} // namespace
