// Bills, forecast and budget figures on the large vault with 200 recurring series of every
// frequency: the December budget report within three times a bare grouped sum of the year's lines
// and under 100 ms; the 365-day forecast of ten accounts under 30 ms (it reruns on every
// keystroke); the 120-day occurrence list under 20 ms; automatic entry of 400 occurrences under 1 s.

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

constexpr int kSeriesCount = 200;

RecurringSeries seriesFor(const Account& account, int index, RecurrenceFrequency frequency, LocalDate start) {
    const QDateTime now = currentTimestamp();
    return RecurringSeries::make(newRecordId(), account.id, QStringLiteral("Series %1").arg(index),
                                 QStringLiteral("Payee %1").arg(index), std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, MoneyAmount::cents(-1000 - index), TransactionKind::withdrawal,
                                 frequency, 1 + index % 2, static_cast<WeekendAdjustment>(index % 3), start,
                                 std::nullopt, std::nullopt, std::nullopt, false, 0, true, now, now);
}

// The shared vault with 200 series spread over every frequency and its accounts, added once.
LargeVaultGenerator& vaultWithSeries() {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    static const bool seeded = [&] {
        const std::vector<Account> accounts = generated.vault().accounts().fetchAllAccounts(false);
        const auto frequencies = allRecurrenceFrequencies();
        QRandomGenerator random(21);
        const LocalDate today = LocalDate::today();
        for (int i = 0; i < kSeriesCount; ++i) {
            const Account& account = accounts[static_cast<std::size_t>(i) % accounts.size()];
            generated.vault().bills().saveSeries(
                seriesFor(account, i, frequencies[static_cast<std::size_t>(i) % frequencies.size()],
                          today.addingDays(random.bounded(-20, 60))));
        }
        return true;
    }();
    (void)seeded;
    return generated;
}

// A budget for the last year of history with a target on every expense category the generator books to.
std::int64_t budgetYear(LargeVaultGenerator& generated) {
    // The last full year of the generated history.
    const std::int64_t year = 2010 + LargeVaultGenerator::kYears - 1;
    static const bool seeded = [&] {
        BudgetService& budgets = generated.vault().budgets();
        const Budget budget = budgets.ensureActiveBudget(year);
        int i = 0;
        for (const QString& category : generated.expenseCategoryIds()) {
            (void)budgets.saveBudgetItem(BudgetItem::make(newRecordId(), budget.id, category, BudgetCadence::monthly,
                                                          MoneyAmount::dollars(100 + i), std::nullopt, i % 2 == 0));
            ++i;
        }
        return true;
    }();
    (void)seeded;
    return year;
}

void BM_BudgetDecemberReport(benchmark::State& state) {
    LargeVaultGenerator& generated = vaultWithSeries();
    const std::int64_t year = budgetYear(generated);
    const QString from = QStringLiteral("%1-01-01").arg(year), through = QStringLiteral("%1-12-31").arg(year);
    // The least a report needs: one grouped sum of the year's lines.
    const double floor = FloorReport::medianMilliseconds([&] {
        benchmark::DoNotOptimize(generated.vault().dbWriter().read([&](Connection& c) {
            return c.fetchAll("SELECT category_id, SUM(ABS(amount)) FROM transactions WHERE date >= ?1 AND date <= ?2 "
                              "GROUP BY category_id",
                              {from, through})
                .size();
        }));
    });
    FloorReport report(floor);
    std::size_t lines = 0;
    for (auto _ : state)
        report.time([&] {
            const BudgetMonthReport month = generated.vault().budgets().fetchMonthReport(year, 12);
            lines = month.expenseItems.size() + month.incomeItems.size();
        });
    report.publish(state, 100);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BudgetDecemberReport)->Unit(benchmark::kMillisecond);

void BM_CashFlowForecastYearTenAccounts(benchmark::State& state) {
    LargeVaultGenerator& generated = vaultWithSeries();
    QSet<QString> ids;
    std::vector<Account> chosen;
    for (const Account& account : generated.vault().accounts().fetchAllAccounts(false))
        if (chosen.size() < 10) {
            ids.insert(account.id);
            chosen.push_back(account);
        }
    // The floor is the part the forecast cannot avoid: every amount of the ten accounts, for their
    // current balances, here summed bare on the index (no status, no check of the amounts).
    FloorReport report(FloorReport::medianMilliseconds([&] {
        generated.vault().dbWriter().read([&](Connection& c) {
            for (const Account& account : chosen)
                benchmark::DoNotOptimize(
                    c.fetchInt("SELECT SUM(amount) FROM transactions WHERE account_id = ?1", {account.id}));
        });
    }));
    std::size_t events = 0;
    for (auto _ : state)
        report.time([&] {
            const CashFlowForecast f = generated.vault().bills().buildCashFlowForecast(
                ids, LocalDate::today(), 365, MoneyAmount::dollars(500), MoneyAmount::dollars(400), true);
            events = f.events.size();
        });
    report.publish(state, 30);
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_CashFlowForecastYearTenAccounts)->Unit(benchmark::kMillisecond);

void BM_UpcomingOccurrences120Days(benchmark::State& state) {
    LargeVaultGenerator& generated = vaultWithSeries();
    FloorReport report(0);
    std::size_t count = 0;
    for (auto _ : state)
        report.time([&] {
            count = generated.vault().bills().fetchUpcomingOccurrences(LocalDate::today().addingDays(120)).size();
        });
    report.publish(state, 20);
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_UpcomingOccurrences120Days)->Unit(benchmark::kMillisecond);

// Each iteration adds a daily series 400 days overdue and enters all of it. It writes, so it runs on
// a large vault of its own rather than the shared one.
void BM_AutoEnter400Occurrences(benchmark::State& state) {
    static LargeVaultGenerator own;
    BillsService& bills = own.vault().bills();
    const Account account = *own.vault().accounts().fetchAccount(own.savingsAccountId());
    FloorReport report(0);
    int entered = 0;
    int index = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RecurringSeries s = seriesFor(account, index++, RecurrenceFrequency::daily, LocalDate::today().addingDays(-399));
        s.interval = 1;
        s.weekendAdjustment = WeekendAdjustment::none;
        s.autoEnter = true;
        (void)bills.saveSeries(s);
        state.ResumeTiming();
        report.time([&] { entered = bills.processAutoEnterBills(LocalDate::today()); });
    }
    report.publish(state, 1000);
    state.counters["entered"] = entered;
}
BENCHMARK(BM_AutoEnter400Occurrences)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
