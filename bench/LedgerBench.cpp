// Speed of the register and of a save, against the cost of merely reading or writing the same rows.
//
// The register of the largest account (over 50,000 lines, a fifth of the ordinary ones split, some
// transfers) should cost at most 1.3 times a bare scan of those rows and their splits and stay under
// 150 ms (the register screen reads it a screenful at a time instead: RegisterWindowBench); a save with three split lines should stay well under a millisecond.

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

// The plainest statements that read the register's rows: the account's lines and their split lines,
// in whatever order SQLite finds cheapest.
constexpr const char* kLines =
    "SELECT id, account_id, date, number, payee_id, payee_name, category_id, classification_id, memo, amount, kind, "
    "status, transfer_account_id, transfer_transaction_id, reconciliation_id, fitid, is_split, is_reimbursable, "
    "expense_report_id, created_at, updated_at FROM transactions WHERE account_id = ?1";
constexpr const char* kSplits =
    "SELECT s.id, s.transaction_id, s.sort_order, s.category_id, s.classification_id, s.memo, s.amount, "
    "s.tax_related, s.is_reimbursable, s.expense_report_id"
    " FROM transactions t JOIN transaction_splits s ON s.transaction_id = t.id WHERE t.account_id = ?1";

// Steps every row and touches every column through SQLite's C interface, converting nothing.
std::int64_t scanRaw(LargeVaultGenerator& generated) {
    const QByteArray accountId = generated.largestAccountId().toUtf8();
    std::int64_t rows = 0;
    generated.vault().dbWriter().read([&](Connection& c) {
        for (const char* sql : {kLines, kSplits}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v3(c.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
            sqlite3_bind_text(statement, 1, accountId.constData(), static_cast<int>(accountId.size()), SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const int columns = sqlite3_column_count(statement);
                for (int i = 0; i < columns; ++i) {
                    if (sqlite3_column_type(statement, i) == SQLITE_INTEGER)
                        benchmark::DoNotOptimize(sqlite3_column_int64(statement, i));
                    else
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                }
                ++rows;
            }
            sqlite3_finalize(statement);
        }
    });
    return rows;
}

// The same scan reading every value into the program's own form (texts as QString): the floor the
// register is held to.
std::int64_t scanValues(LargeVaultGenerator& generated) {
    std::int64_t rows = 0;
    generated.vault().dbWriter().read([&](Connection& c) {
        for (const char* sql : {kLines, kSplits}) {
            Statement statement = c.prepare(sql);
            statement.bind(1, generated.largestAccountId());
            while (statement.step()) {
                const int columns = statement.columnCount();
                for (int i = 0; i < columns; ++i) {
                    const SqlValue value = statement.column(i);
                    benchmark::DoNotOptimize(value);
                }
                ++rows;
            }
        }
    });
    return rows;
}

void BM_BareScanLargestRaw(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    std::int64_t rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = scanRaw(generated));
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BareScanLargestRaw)->Unit(benchmark::kMillisecond);

void BM_BareScanLargest(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    std::int64_t rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = scanValues(generated));
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BareScanLargest)->Unit(benchmark::kMillisecond);

void fetchRegisterAgainstScan(benchmark::State& state, const RegisterFilter& filter) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedgerService& ledger = generated.vault().ledger();
    FloorReport report(FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(scanValues(generated)); }));
    std::size_t lines = 0;
    for (auto _ : state) {
        report.time([&] {
            std::vector<RegisterEntry> entries = ledger.fetchRegister(generated.largestAccountId(), filter);
            lines = entries.size();
            benchmark::DoNotOptimize(entries.data());
        });
    }
    report.publish(state, 150);
    state.counters["lines"] = static_cast<double>(lines);
}

// Every line of the largest account with its running balance.
void BM_FetchRegisterLargest(benchmark::State& state) { fetchRegisterAgainstScan(state, RegisterFilter()); }
BENCHMARK(BM_FetchRegisterLargest)->Unit(benchmark::kMillisecond);

// A search that no line matches still looks at every line's texts.
void BM_FetchRegisterLargestSearch(benchmark::State& state) {
    fetchRegisterAgainstScan(state, RegisterFilter(QStringLiteral("zzqx"), std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt, false));
}
BENCHMARK(BM_FetchRegisterLargestSearch)->Unit(benchmark::kMillisecond);

// The home dashboard reads the newest lines of the whole vault after every save, on the main thread:
// it must not cost a scan of every line.
void BM_FetchRecentTransactions(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedgerService& ledger = generated.vault().ledger();
    for (auto _ : state)
        benchmark::DoNotOptimize(ledger.fetchRecentTransactions(8));
}
BENCHMARK(BM_FetchRecentTransactions)->Unit(benchmark::kMicrosecond);

TransactionDraft threeWaySplit(const LargeVaultGenerator& generated) {
    TransactionDraft d;
    d.accountId = generated.savingsAccountId();
    d.date = LocalDate(2024, 5, 1);
    d.payeeName = QStringLiteral("Hardware Store");
    d.amount = MoneyAmount::cents(-3000);
    for (std::size_t s = 0; s < 3; ++s) {
        TransactionSplitDraft split;
        split.categoryId = generated.expenseCategoryIds()[s];
        split.amount = MoneyAmount::cents(-1000);
        d.splits.push_back(split);
    }
    return d;
}

constexpr const char* kBareLine =
    "INSERT INTO transactions (id, account_id, date, payee_name, amount, kind, status, is_split, created_at,"
    " updated_at) VALUES (?1, ?2, '2024-05-01', 'Hardware Store', -300000, 'withdrawal', 'unreconciled', 1, ?3, ?3)";
constexpr const char* kBareSplit =
    "INSERT INTO transaction_splits (id, transaction_id, sort_order, category_id, amount) VALUES (?1, ?2, ?3, ?4, "
    "-100000)";

// The floor of a save: the same four rows written in their own committed transaction, with nothing
// looked up or checked first.
void saveBareRows(LargeVaultGenerator& generated) {
    const QString now = formatTimestamp(currentTimestamp());
    generated.vault().dbWriter().write([&](Connection& c) {
        const QString lineId = newRecordId();
        c.execute(kBareLine, {lineId, generated.savingsAccountId(), now});
        for (std::int64_t s = 0; s < 3; ++s)
            c.execute(kBareSplit,
                      {newRecordId(), lineId, s, generated.expenseCategoryIds()[static_cast<std::size_t>(s)]});
    });
}

void BM_SaveBareRows(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    for (auto _ : state)
        saveBareRows(generated);
}
BENCHMARK(BM_SaveBareRows)->Unit(benchmark::kMicrosecond);

void BM_SaveTransactionThreeSplits(benchmark::State& state) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    LedgerService& ledger = generated.vault().ledger();
    TransactionDraft d = threeWaySplit(generated);
    FloorReport report(FloorReport::medianMilliseconds([&] { saveBareRows(generated); }, 25));
    for (auto _ : state) {
        for (TransactionSplitDraft& split : d.splits)
            split.id = newRecordId();
        report.time([&] { benchmark::DoNotOptimize(ledger.saveTransaction(d)); });
    }
    report.publish(state, 1);
}
BENCHMARK(BM_SaveTransactionThreeSplits)->Unit(benchmark::kMicrosecond);

} // namespace
