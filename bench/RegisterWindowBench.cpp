// The register screen's first screenful of the largest account (60,000 lines), against reading the
// same screenful bare; a screenful far down the register; and the expense dashboard's snapshot.
//
// The first screenful should take under 30 ms and at most twice the bare read of the same rows with
// their row count (and, without a search, the account total the balances start from), with no
// filter, with a search and with a kind filter; the expense snapshot under 5 ms. A screenful midway is held to the bare
// read of its rows alone. The extremes that size the money columns take under 60 ms.
//
// On an account of 600,000 lines, a search typed as soon as the register has opened is delivered
// within 1.3 times the search's own screenful, although the reads that size the columns started
// with the register and are still under way.

#include "Models/Ledger/RegisterWindow.h"
#include "Persistence/Connection.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Ledger/LedgerService.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

#include <benchmark/benchmark.h>

#include <optional>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

constexpr int kScreenful = 100;

#define LEDRA_BENCH_COLUMNS                                                                                    \
    "id, account_id, date, number, payee_id, payee_name, category_id, classification_id, memo, amount, kind, " \
    "status, transfer_account_id, transfer_transaction_id, reconciliation_id, fitid, is_split, is_reimbursable, " \
    "expense_report_id, created_at, updated_at"

// A screenful, newest first, `?4` rows down from the newest, and the split lines of its split lines.
constexpr const char* kBarePage = "SELECT " LEDRA_BENCH_COLUMNS " FROM transactions WHERE account_id = ?1"
                                  " ORDER BY date DESC, created_at DESC, id DESC LIMIT ?2 OFFSET ?4";
// The same screenful of a search, matched by SQLite on the line's own texts.
constexpr const char* kBareSearchPage =
    "SELECT " LEDRA_BENCH_COLUMNS " FROM transactions WHERE account_id = ?1"
    " AND (payee_name LIKE ?3 OR memo LIKE ?3 OR number LIKE ?3)"
    " ORDER BY date DESC, created_at DESC, id DESC LIMIT ?2";
// The same screenful of one kind of line, and how many lines of that kind there are.
constexpr const char* kBareKindPage = "SELECT " LEDRA_BENCH_COLUMNS " FROM transactions WHERE account_id = ?1"
                                      " AND kind = ?3 ORDER BY date DESC, created_at DESC, id DESC LIMIT ?2";
constexpr const char* kBareKindCount = "SELECT count(*) FROM transactions WHERE account_id = ?1 AND kind = ?2";
// What the screen needs besides the rows: how many rows there are, and (without a search) the
// account's total that the running balances start from; with a search, the count of the matches.
constexpr const char* kBareCountAndTotal =
    "SELECT count(*), sum(CASE WHEN status <> 'void' THEN amount ELSE 0 END) FROM transactions WHERE account_id = ?1";
constexpr const char* kBareSearchCount = "SELECT count(*) FROM transactions WHERE account_id = ?1"
                                         " AND (payee_name LIKE ?2 OR memo LIKE ?2 OR number LIKE ?2)";
constexpr const char* kBareSplits = "SELECT * FROM transaction_splits WHERE transaction_id IN"
                                    " (SELECT value FROM json_each(?1)) ORDER BY transaction_id, sort_order";
#undef LEDRA_BENCH_COLUMNS

// Reads the rows into the program's values and converts nothing further, with the count (and the
// total) a screenful needs when `withCount`. With `kind`, the rows and the count are those of that
// kind of line.
std::int64_t readBarePage(LargeVaultGenerator& generated, const char* sql, const QString& search, bool withCount,
                          int offset = 0, const QString& kind = {}) {
    std::int64_t rows = 0;
    generated.vault().dbWriter().read([&](Connection& c) {
        if (!kind.isEmpty())
            benchmark::DoNotOptimize(c.fetchInt(kBareKindCount, {generated.largestAccountId(), kind}));
        else if (withCount && search.isEmpty())
            benchmark::DoNotOptimize(c.fetchOne(kBareCountAndTotal, {generated.largestAccountId()}));
        else if (withCount)
            benchmark::DoNotOptimize(c.fetchInt(kBareSearchCount, {generated.largestAccountId(),
                                                                   QStringLiteral("%") + search + QStringLiteral("%")}));
        Statement statement = c.prepare(sql);
        statement.bind(1, generated.largestAccountId());
        statement.bind(2, std::int64_t{kScreenful});
        if (!kind.isEmpty())
            statement.bind(3, kind);
        else if (!search.isEmpty())
            statement.bind(3, QStringLiteral("%") + search + QStringLiteral("%"));
        else
            statement.bind(4, std::int64_t{offset});
        QStringList splitLines;
        while (statement.step()) {
            for (int i = 0; i < statement.columnCount(); ++i) {
                const SqlValue value = statement.column(i);
                benchmark::DoNotOptimize(value);
            }
            if (statement.columnInt64(16) != 0)
                splitLines << QStringLiteral("\"%1\"").arg(statement.columnText(0));
            ++rows;
        }
        Statement splits = c.prepare(kBareSplits);
        splits.bind(1, QStringLiteral("[") + splitLines.join(u',') + QStringLiteral("]"));
        while (splits.step()) {
            for (int i = 0; i < splits.columnCount(); ++i) {
                const SqlValue value = splits.column(i);
                benchmark::DoNotOptimize(value);
            }
            ++rows;
        }
    });
    return rows;
}

// Times the first screenful of the largest account under `filter` beside the given floor.
void timeFirstScreenful(benchmark::State& state, const RegisterFilter& filter, double floorMilliseconds) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedgerService& ledger = generated.vault().ledger();
    FloorReport report(floorMilliseconds);
    int rows = 0;
    for (auto _ : state) {
        report.time([&] {
            const RegisterWindow window = ledger.fetchRegisterWindow(generated.largestAccountId(), filter, kScreenful);
            rows = window.rowCount;
            benchmark::DoNotOptimize(window.firstRows.data());
        });
    }
    report.publish(state, 30);
    state.counters["rows"] = rows;
}

void firstScreenful(benchmark::State& state, const QString& search) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    // The floor: the same screenful and its row count read bare, as SQLite answers them.
    const double floor = FloorReport::medianMilliseconds([&] {
        benchmark::DoNotOptimize(readBarePage(generated, search.isEmpty() ? kBarePage : kBareSearchPage, search, true));
    });
    timeFirstScreenful(state, RegisterFilter(search, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true),
                       floor);
}

// What the register screen shows first: the newest lines with their running balances.
void BM_RegisterFirstScreenful(benchmark::State& state) { firstScreenful(state, QString()); }
BENCHMARK(BM_RegisterFirstScreenful)->Unit(benchmark::kMillisecond);

// A search no line matches still looks at every line's texts.
void BM_RegisterFirstScreenfulSearch(benchmark::State& state) { firstScreenful(state, QStringLiteral("zzqx")); }
BENCHMARK(BM_RegisterFirstScreenfulSearch)->Unit(benchmark::kMillisecond);

// A search that matches many lines, the screenful being its newest.
void BM_RegisterFirstScreenfulSearchMatching(benchmark::State& state) {
    firstScreenful(state, QStringLiteral("grocer"));
}
BENCHMARK(BM_RegisterFirstScreenfulSearchMatching)->Unit(benchmark::kMillisecond);

// A filter without a search, here the account's withdrawals: every line's kind decides.
void BM_RegisterFirstScreenfulKindFilter(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    const QString kind = caseName(TransactionKind::withdrawal);
    const double floor = FloorReport::medianMilliseconds(
        [&] { benchmark::DoNotOptimize(readBarePage(generated, kBareKindPage, QString(), true, 0, kind)); });
    timeFirstScreenful(
        state, RegisterFilter({}, std::nullopt, TransactionKind::withdrawal, std::nullopt, std::nullopt, true), floor);
}
BENCHMARK(BM_RegisterFirstScreenfulKindFilter)->Unit(benchmark::kMillisecond);

// Dragging the scroll bar to the middle of the register reads one screenful there.
void BM_RegisterScreenfulMidway(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedgerService& ledger = generated.vault().ledger();
    const RegisterWindow window = ledger.fetchRegisterWindow(
        generated.largestAccountId(), RegisterFilter({}, {}, {}, {}, {}, true), kScreenful);
    // The floor: the same screenful read bare, its rows stepped over in the index as SQLite does.
    FloorReport report(FloorReport::medianMilliseconds(
        [&] { benchmark::DoNotOptimize(readBarePage(generated, kBarePage, QString(), false, window.rowCount / 2)); }));
    for (auto _ : state) {
        report.time([&] {
            benchmark::DoNotOptimize(
                ledger.fetchRegisterRows(generated.largestAccountId(), window, window.rowCount / 2, kScreenful));
        });
    }
    report.publish(state, 30);
}
BENCHMARK(BM_RegisterScreenfulMidway)->Unit(benchmark::kMillisecond);

// The extremes the register's money columns are sized by, read on the worker when the register
// opens and after every save to the account: one pass over its stretch of the register index.
void BM_RegisterFigureRange(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedgerService& ledger = generated.vault().ledger();
    FloorReport report(0);
    for (auto _ : state)
        report.time([&] { benchmark::DoNotOptimize(ledger.fetchRegisterFigureRange(generated.largestAccountId())); });
    report.publish(state, 60);
}
BENCHMARK(BM_RegisterFigureRange)->Unit(benchmark::kMillisecond);

// A vault of 1,000,000 lines, whose largest account holds about 600,000; made on first use (about
// a minute).
LargeVaultGenerator& millionLineVault() {
    static LargeVaultGenerator generated({}, 1'000'000);
    return generated;
}

// Runs the observations' deliveries until `done` holds.
template <class Done> void deliverUntil(const Done& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A search typed right after the register opened, as the register's screen asks for it: the window
// observed first, then the category texts and the figure range that size its columns, and once the
// first screenful has arrived the search's window in its place. Timed from asking for the search
// to its delivery, against the same search's window read alone.
void BM_RegisterSearchAsTheRegisterOpens(benchmark::State& state) {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "ledra_bench";
        static char* argv[] = {name, nullptr};
        (void)new QCoreApplication(argc, argv);
    }
    LargeVaultGenerator& generated = millionLineVault();
    LedgerService& ledger = generated.vault().ledger();
    const QString& account = generated.largestAccountId();
    const RegisterFilter opened({}, {}, {}, {}, {}, true);
    const RegisterFilter searched(QStringLiteral("zzqx"), {}, {}, {}, {}, true);
    FloorReport report(FloorReport::medianMilliseconds(
        [&] { benchmark::DoNotOptimize(ledger.fetchRegisterWindow(account, searched, kScreenful)); }, 5));
    QObject context;
    const auto ignoreError = [](const QString&) {};
    int rows = -1;
    for (auto _ : state) {
        bool openedDelivered = false;
        ObservationToken window = ledger.observeRegisterWindow(
            account, opened, kScreenful, &context, [&](const RegisterWindow&) { openedDelivered = true; },
            ignoreError);
        ObservationToken texts = ledger.observeRegisterCategoryTexts(
            account, &context, [](const std::vector<RegisterCategoryText>&) {}, ignoreError);
        ObservationToken range =
            ledger.observeRegisterFigureRange(account, &context, [](const RegisterFigureRange&) {}, ignoreError);
        deliverUntil([&] { return openedDelivered; });
        window.cancel();
        std::optional<RegisterWindow> found;
        report.time([&] {
            window = ledger.observeRegisterWindow(
                account, searched, kScreenful, &context, [&](const RegisterWindow& value) { found = value; },
                ignoreError);
            deliverUntil([&] { return found.has_value(); });
        });
        rows = found->rowCount;
    }
    report.publish(state, 1.3 * report.floorMilliseconds());
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RegisterSearchAsTheRegisterOpens)->Unit(benchmark::kMillisecond)->Iterations(7);

// Rebuilt at every launch and after every save.
void BM_ExpenseDashboardSnapshot(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    ExpenseReportService& expenses = generated.vault().expenses();
    FloorReport report(0);
    std::size_t items = 0;
    for (auto _ : state) {
        report.time([&] {
            const ExpenseDashboardSnapshot snapshot = expenses.fetchDashboardSnapshot();
            items = snapshot.unassignedItems.size();
            benchmark::DoNotOptimize(snapshot);
        });
    }
    report.publish(state, 5);
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_ExpenseDashboardSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
