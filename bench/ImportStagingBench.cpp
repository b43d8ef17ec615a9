// Staging a 10,000-line statement into a vault whose importing account holds 100,000 register
// lines, against inserting the very same queue rows bare. Staging adds the identifier check, payee
// clean-up and categorisation and register matching; it should cost at most three times the bare
// insert.

#include "Models/Import/ImportQueueItem.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/VaultMigrations.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/LedgerService.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

using namespace ledra;

namespace {

// Together with the day counts these fix the overlap: about 27 register lines a day, so the last
// 365 days hold 10,000 of them, as many as the statement has lines.
constexpr int kRegisterLines = 100'000;
constexpr int kStatementLines = 10'000;
// The register covers ten years; the statement its last year.
constexpr int kRegisterDays = 3'650;
constexpr int kStatementDays = 365;

// Bound by position from Transaction::toRow(), so these 21 names must stand in the order in which
// the row lists its columns.
constexpr const char* kInsertTransaction =
    "INSERT INTO transactions (id, account_id, date, number, payee_id, payee_name, category_id, "
    "classification_id, memo, amount, kind, status, transfer_account_id, transfer_transaction_id, "
    "reconciliation_id, fitid, is_split, is_reimbursable, expense_report_id, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)";

constexpr const char* kInsertBatch =
    "INSERT INTO import_batches (id, account_id, source_format, file_name, imported_at, total_count, "
    "skipped_duplicate_count) VALUES (?1, ?2, 'ofx', 'bench.ofx', ?3, ?4, 0)";

// Filled by position from rows read with SELECT *, so these 17 names must follow the table's own
// column order.
constexpr const char* kInsertItem =
    "INSERT INTO import_queue_items (id, batch_id, account_id, date, number, raw_payee, cleaned_payee, memo, "
    "amount, kind, fitid, suggested_category_id, suggested_transfer_account_id, matched_transaction_id, "
    "match_confidence, status, raw_splits_json) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";

const std::array<const char*, 12> kPayees = {
    "STARBUCKS STORE 1234", "TRADER JOE S #552", "AMZN Mktp US*2K4LL", "SHELL OIL 57442", "WHOLEFDS MKT 102",
    "NETFLIX.COM",          "COMCAST CABLE",     "CHEVRON 0091",       "MAPLE LEAF DINER", "CASA DE LUZ",
    "OAK HOLLOW NURSERY",   "GUSTO PAYROLL"};

QString payeeAt(std::size_t i) { return QString::fromLatin1(kPayees[i % kPayees.size()]); }

// A file vault like the user's: one account with ten years of imported history (most lines carry
// the bank's identifier), and a statement of the last year in which a tenth of the lines were
// imported before, a third duplicate hand-entered lines without identifiers, and the rest are new.
struct StagingVault {
    // Declared before writer for two reasons: writer's initialiser needs the folder's path, and
    // members are destroyed in reverse order, so the database is let go before the folder is
    // deleted.
    QTemporaryDir folder;
    std::unique_ptr<DbWriter> writer = DbWriter::open(folder.filePath(QStringLiteral("Bench.ledramac")));
    QString accountId;
    ParsedStatement statement;

    StagingVault() {
        writer->withWriteConnection([](Connection& c) { VaultMigrations::migrate(c); });
        AccountService accounts(*writer);
        accountId = accounts
                        .createAccount(QStringLiteral("Checking"), AccountType::checking, QStringLiteral("USD"),
                                       std::nullopt, std::nullopt, MoneyAmount(), LocalDate(2014, 1, 1), std::nullopt,
                                       std::nullopt, false, std::nullopt)
                        .id;
        for (const char* name : {"Savings", "Credit Card", "Brokerage"})
            (void)accounts.createAccount(QString::fromLatin1(name), AccountType::savings, QStringLiteral("USD"),
                                         std::nullopt, std::nullopt, MoneyAmount(), LocalDate(2014, 1, 1),
                                         std::nullopt, std::nullopt, false, std::nullopt);

        // A fixed seed repeats the same amounts and picks on each run with the same standard
        // library. Both come from this one generator, so an extra draw anywhere shifts all that
        // follow.
        std::mt19937 random(20240310);
        std::uniform_int_distribution<std::int64_t> cents(-40'000, -100);
        const LocalDate firstDay(2015, 1, 1);
        const QDateTime now = currentTimestamp();
        std::vector<Transaction> register_;
        register_.reserve(kRegisterLines);
        writer->write([&](Connection& c) {
            Statement insert = c.prepare(kInsertTransaction);
            for (int i = 0; i < kRegisterLines; ++i) {
                Transaction t;
                t.id = newRecordId();
                t.accountId = accountId;
                t.date = firstDay.addingDays(static_cast<std::int64_t>(i) * kRegisterDays / kRegisterLines);
                t.payeeName = payeeAt(static_cast<std::size_t>(i));
                t.amount = MoneyAmount::cents(cents(random));
                t.kind = TransactionKind::withdrawal;
                t.status = i % 7 == 0 ? TransactionStatus::reconciled : TransactionStatus::cleared;
                // Every fifth line stays without an identifier, as if entered by hand; the
                // statement loop finds such lines again by their index being a multiple of 5.
                if (i % 5 != 0)
                    t.fitid = QStringLiteral("REG%1").arg(i);
                t.createdAt = t.updatedAt = now;
                const SqlRow row = t.toRow();
                insert.reset();
                int index = 1;
                for (const auto& column : row.columns())
                    insert.bind(index++, column.second);
                insert.run();
                register_.push_back(std::move(t));
            }
        });

        // 100,000 - 100,000 * 365 / 3,650 = 90,000. That line falls on day 3,285, which is also
        // statementStart.
        const int firstStatementLine = kRegisterLines - kRegisterLines * kStatementDays / kRegisterDays;
        std::uniform_int_distribution<int> inLastYear(firstStatementLine, kRegisterLines - 1);
        const LocalDate statementStart = firstDay.addingDays(kRegisterDays - kStatementDays);
        for (int i = 0; i < kStatementLines; ++i) {
            ImportedTransaction line;
            if (i % 10 == 0) {
                // Imported before: its identifier is in the register.
                const Transaction& known = register_[static_cast<std::size_t>(inLastYear(random))];
                line.date = known.date;
                line.payee = known.payeeName;
                line.amount = known.amount;
                // About a fifth of the picks have no identifier in the register and get a new one
                // here. Picks can repeat, so two statement lines may carry the same REG
                // identifier.
                line.fitid = known.fitid.value_or(QStringLiteral("NEW%1").arg(i));
            } else if (i % 3 == 0) {
                // Typed in by hand (so without an identifier): same amount and payee, up to two days off.
                const Transaction& typed = register_[static_cast<std::size_t>(inLastYear(random) / 5 * 5)];
                line.date = typed.date.addingDays(i % 3);
                line.payee = typed.payeeName;
                line.amount = typed.amount;
                line.fitid = QStringLiteral("NEW%1").arg(i);
            } else {
                line.date = statementStart.addingDays(i % kStatementDays);
                // i is no multiple of 3 here, so i * 7 modulo 12 isn't one either: payees 0, 3, 6
                // and 9 don't occur in these lines, the other eight do.
                line.payee = payeeAt(static_cast<std::size_t>(i) * 7);
                line.amount = MoneyAmount::cents(cents(random));
                line.fitid = QStringLiteral("NEW%1").arg(i);
            }
            line.kind = TransactionKind::withdrawal;
            line.memo = i % 4 == 0 ? std::optional<QString>(QStringLiteral("POS PURCHASE")) : std::nullopt;
            statement.transactions.push_back(std::move(line));
        }
        statement.format = StatementFormat::ofx;
    }

    void removeBatch(const QString& batchId) {
        // Names the batch alone and leaves its queue rows to the schema. The bare insert relies on
        // them going too, since it writes the same item ids again in each iteration.
        writer->write([&](Connection& c) { c.execute("DELETE FROM import_batches WHERE id = ?1", {batchId}); });
    }
};

StagingVault& vault() {
    // Built on the first call and shared by both benchmarks, as the library may call a benchmark
    // function several times and filling the register each time would be slow.
    static StagingVault instance;
    return instance;
}

void BM_StageStatement(benchmark::State& state) {
    StagingVault& v = vault();
    LedgerService ledger(*v.writer);
    ImportService imports(*v.writer, ledger);
    std::int64_t staged = 0;
    std::int64_t matched = 0;
    for (auto _ : state) {
        const StageImportResult result = imports.stageStatement(v.statement, v.accountId, QStringLiteral("bench.ofx"));
        staged = result.stagedCount;
        matched = result.autoMatchedCount;
        // Removal is untimed but needed: each staging has to start from a queue without the
        // previous batch.
        state.PauseTiming();
        v.removeBatch(result.batch.id);
        state.ResumeTiming();
    }
    state.counters["staged"] = static_cast<double>(staged);
    state.counters["matched"] = static_cast<double>(matched);
    // Counts all statement lines, staged or not, while the bare insert counts the rows it writes,
    // so the two item rates share a base only if every line is staged.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kStatementLines);
}
BENCHMARK(BM_StageStatement)->Unit(benchmark::kMillisecond);

// The rows staging writes, inserted as they are: one write, one reused statement.
void BM_BareInsertOfStagedRows(benchmark::State& state) {
    StagingVault& v = vault();
    LedgerService ledger(*v.writer);
    ImportService imports(*v.writer, ledger);
    // One untimed staging supplies the rows; they are read back, then their batch is removed so
    // that the loop can insert them under the same ids.
    const StageImportResult staged = imports.stageStatement(v.statement, v.accountId, QStringLiteral("bench.ofx"));
    const std::vector<SqlRow> rows = v.writer->read([&](Connection& c) {
        return c.fetchAll("SELECT * FROM import_queue_items WHERE batch_id = ?1 ORDER BY rowid", {staged.batch.id});
    });
    v.removeBatch(staged.batch.id);

    for (auto _ : state) {
        v.writer->write([&](Connection& c) {
            // The batch row goes in first, under the id that the captured queue rows carry in
            // batch_id.
            c.execute(kInsertBatch, {staged.batch.id, v.accountId, formatTimestamp(currentTimestamp()),
                                     static_cast<std::int64_t>(rows.size())});
            Statement insert = c.prepare(kInsertItem);
            for (const SqlRow& row : rows) {
                insert.reset();
                int index = 1;
                for (const auto& column : row.columns())
                    insert.bind(index++, column.second);
                insert.run();
            }
        });
        state.PauseTiming();
        v.removeBatch(staged.batch.id);
        state.ResumeTiming();
    }
    state.counters["staged"] = static_cast<double>(rows.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_BareInsertOfStagedRows)->Unit(benchmark::kMillisecond);

} // namespace
