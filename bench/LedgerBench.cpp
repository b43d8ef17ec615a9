// Speed of the register and of a save, against the cost of merely reading the same rows.
//
// The register of an account with 50,000 lines (a fifth of them split three ways, a tenth of them
// transfers) should cost at most 1.5 times a bare scan of those rows and their splits and stay under
// 150 ms; a save with three split lines should stay well under a millisecond.

#include "Models/RecordSupport.h"
#include "Persistence/DbWriter.h"
#include "Persistence/VaultMigrations.h"
#include "Services/AccountService.h"
#include "Services/CategoryService.h"
#include "Services/LedgerService.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>

using namespace ledra;

namespace {

constexpr int kLineCount = 50'000;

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

// A vault file, as the program reads it: through the write-ahead log and a reader connection.
struct Vault {
    QTemporaryDir folder;
    std::unique_ptr<DbWriter> writer = DbWriter::open(folder.filePath(QStringLiteral("Bench.ledramac")));
    QString checkingId;
    QString savingsId;
    std::vector<QString> categoryIds;

    Vault() {
        writer->withWriteConnection([](Connection& c) { VaultMigrations::migrate(c); });
        AccountService accounts(*writer);
        const auto make = [&](const char* name) {
            return accounts
                .createAccount(QString::fromLatin1(name), AccountType::checking, QStringLiteral("USD"), std::nullopt,
                               std::nullopt, MoneyAmount::dollars(1000), LocalDate(2020, 1, 1), std::nullopt,
                               std::nullopt, false, std::nullopt)
                .id;
        };
        checkingId = make("Checking");
        savingsId = make("Savings");
        for (const CategoryDisplayItem& item : CategoryService(*writer).fetchCategoryDisplayItems(true))
            categoryIds.push_back(item.category.id);

        writer->write([&](Connection& c) {
            for (int i = 0; i < kLineCount; ++i) {
                TransactionDraft d;
                d.accountId = checkingId;
                d.date = LocalDate(2020, 1, 1).addingDays(i / 20);
                d.payeeName = QStringLiteral("Payee %1").arg(i % 400);
                d.amount = MoneyAmount::cents(-(1000 + i % 5000) * 3);
                d.categoryId = categoryIds[static_cast<std::size_t>(i) % categoryIds.size()];
                d.memo = i % 3 == 0 ? std::optional<QString>(QStringLiteral("memo %1").arg(i)) : std::nullopt;
                d.status = i % 50 == 0 ? TransactionStatus::voided : TransactionStatus::cleared;
                if (i % 10 == 1) {
                    d.kind = TransactionKind::transfer;
                    d.transferAccountId = savingsId;
                } else if (i % 5 == 2) {
                    for (int s = 0; s < 3; ++s) {
                        TransactionSplitDraft split;
                        split.id = newRecordId();
                        split.categoryId = categoryIds[static_cast<std::size_t>(i + s) % categoryIds.size()];
                        split.amount = MoneyAmount::cents(-(1000 + i % 5000));
                        d.splits.push_back(split);
                    }
                }
                LedgerService::saveTransactionInDB(d, c);
            }
        });
    }
};

Vault& vault() {
    static Vault instance;
    return instance;
}

// Steps every row and touches every column through SQLite's C interface, converting nothing.
void BM_BareScanRaw(benchmark::State& state) {
    Vault& v = vault();
    const QByteArray accountId = v.checkingId.toUtf8();
    for (auto _ : state) {
        std::int64_t rows = 0;
        v.writer->read([&](Connection& c) {
            for (const char* sql : {kLines, kSplits}) {
                sqlite3_stmt* statement = nullptr;
                sqlite3_prepare_v3(c.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
                sqlite3_bind_text(statement, 1, accountId.constData(), static_cast<int>(accountId.size()),
                                  SQLITE_STATIC);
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
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BareScanRaw)->Unit(benchmark::kMillisecond);

// The same scan reading every value into the program's own form (texts as QString).
void BM_BareScanValues(benchmark::State& state) {
    Vault& v = vault();
    for (auto _ : state) {
        std::int64_t values = 0;
        v.writer->read([&](Connection& c) {
            for (const char* sql : {kLines, kSplits}) {
                Statement statement = c.prepare(sql);
                statement.bind(1, v.checkingId);
                while (statement.step()) {
                    const int columns = statement.columnCount();
                    for (int i = 0; i < columns; ++i) {
                        const SqlValue value = statement.column(i);
                        benchmark::DoNotOptimize(value);
                        ++values;
                    }
                }
            }
        });
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_BareScanValues)->Unit(benchmark::kMillisecond);

void BM_FetchRegister(benchmark::State& state) {
    Vault& v = vault();
    LedgerService ledger(*v.writer);
    for (auto _ : state) {
        std::vector<RegisterEntry> entries = ledger.fetchRegister(v.checkingId, RegisterFilter());
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_FetchRegister)->Unit(benchmark::kMillisecond);

// A search that no line matches still looks at every line's texts.
void BM_FetchRegisterSearch(benchmark::State& state) {
    Vault& v = vault();
    LedgerService ledger(*v.writer);
    const RegisterFilter filter(QStringLiteral("grocer"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    for (auto _ : state) {
        std::vector<RegisterEntry> entries = ledger.fetchRegister(v.checkingId, filter);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_FetchRegisterSearch)->Unit(benchmark::kMillisecond);

// In memory, so the figure is the save's own work: on a vault file each commit also waits for the
// disk (the writer syncs every commit), which costs milliseconds on its own.
void BM_SaveTransactionThreeSplits(benchmark::State& state) {
    std::unique_ptr<DbWriter> writer = DbWriter::makeInMemory();
    writer->withWriteConnection([](Connection& c) { VaultMigrations::migrate(c); });
    const QString accountId = AccountService(*writer)
                                  .createAccount(QStringLiteral("Checking"), AccountType::checking,
                                                 QStringLiteral("USD"), std::nullopt, std::nullopt, MoneyAmount(),
                                                 LocalDate(2020, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
                                  .id;
    std::vector<QString> categoryIds;
    for (const CategoryDisplayItem& item : CategoryService(*writer).fetchCategoryDisplayItems(true))
        categoryIds.push_back(item.category.id);
    LedgerService ledger(*writer);
    TransactionDraft d;
    d.accountId = accountId;
    d.date = LocalDate(2024, 5, 1);
    d.payeeName = QStringLiteral("Hardware Store");
    d.amount = MoneyAmount::cents(-3000);
    for (int s = 0; s < 3; ++s) {
        TransactionSplitDraft split;
        split.categoryId = categoryIds[static_cast<std::size_t>(s)];
        split.amount = MoneyAmount::cents(-1000);
        d.splits.push_back(split);
    }
    for (auto _ : state) {
        for (TransactionSplitDraft& split : d.splits)
            split.id = newRecordId();
        benchmark::DoNotOptimize(ledger.saveTransaction(d));
    }
}
BENCHMARK(BM_SaveTransactionThreeSplits)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
