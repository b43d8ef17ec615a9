// The investments screen's value chart of the large vault over its whole history ("ALL", fifteen
// years): from the request to the plotted series in under 0.5 s. The history is read on a worker
// thread, as the screen reads it, and the series are built into a chart view that is never shown.

#include "BenchApplication.h"
#include "Models/Values/DoubleMoney.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Investments/ChartTimeRange.h"
#include "Views/Common/TimeSeriesChartView.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using ledra::LocalDate;
using ledra::bench::FloorReport;

void BM_PortfolioValueChartAll(benchmark::State& state) {
    quillfen::bench::ensureApplication();
    ledra::LedraVault& vault = ledra::bench::LargeVaultGenerator::shared().vault();
    const LocalDate today = LocalDate::today();
    // The screen starts "ALL" from the earliest entry of its activity list.
    std::optional<LocalDate> earliest;
    for (const auto& trade : vault.investments().fetchTransactions(std::nullopt))
        earliest = earliest ? std::min(*earliest, trade.date) : trade.date;
    const LocalDate start = quillfen::chartStartDate(quillfen::ChartTimeRange::all, earliest, today);
    const auto readHistory = [&] {
        return QtConcurrent::run(
                   [&] { return vault.investments().fetchPortfolioHistory(std::nullopt, start, today, 120); })
            .result();
    };
    // The floor is the history read alone: what the chart adds to it is the series building.
    FloorReport report(FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(readHistory().size()); }, 3));
    quillfen::TimeSeriesChartView chart;
    chart.resize(900, 175);
    std::size_t plotted = 0;
    for (auto _ : state) {
        report.time([&] {
            const auto history = readHistory();
            std::vector<quillfen::TimeSeriesChartView::Point> points;
            points.reserve(history.size());
            for (const auto& point : history)
                points.push_back({point.date, ledra::DoubleMoney::units(point.marketValue),
                                  ledra::DoubleMoney::units(point.costBasis)});
            chart.setPoints(std::move(points), QColor(0x2e, 0x9d, 0x48));
            plotted = chart.points().size();
        });
        benchmark::DoNotOptimize(plotted);
    }
    report.publish(state, 500);
    // About 120 grid days and every trade day of the fifteen years.
    state.counters["points"] = static_cast<double>(plotted);
}
BENCHMARK(BM_PortfolioValueChartAll)->Unit(benchmark::kMillisecond);

} // namespace
