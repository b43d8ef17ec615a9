// Accept All of a staged statement of 10,000 and of 50,000 lines into an account of the large vault,
// against writing the very register rows it books bare: one write, one reused statement per table,
// the same indexes. Booking goes through the ledger's save (payee memory, split lines, the queue
// items' status) and should cost at most twice the bare insert.

#include "Models/Import/ImportedTransaction.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Services/Import/ImportService.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

const std::array<const char*, 8> kPayees = {"STARBUCKS STORE 1234", "TRADER JOE S #552", "SHELL OIL 57442",
                                            "NETFLIX.COM",          "COMCAST CABLE",     "MAPLE LEAF DINER",
                                            "OAK HOLLOW NURSERY",   "GUSTO PAYROLL"};

// A year of lines, thirty a day, one in ten split in two; all new to the account.
ParsedStatement statement(int lines) {
    ParsedStatement parsed;
    parsed.format = StatementFormat::ofx;
    for (int i = 0; i < lines; ++i) {
        ImportedTransaction line;
        line.date = LocalDate(2025, 1, 1).addingDays(i / 30);
        line.payee = QString::fromLatin1(kPayees[static_cast<std::size_t>(i) % kPayees.size()]);
        line.amount = MoneyAmount::cents(-(100 + (i * 7919) % 20'000));
        line.kind = TransactionKind::withdrawal;
        line.fitid = QStringLiteral("ACCEPT%1").arg(i);
        if (i % 10 == 0) {
            const MoneyAmount part = MoneyAmount::cents(-50);
            line.splits = {ImportedSplit{QStringLiteral("Groceries"), QStringLiteral("food"), part},
                           ImportedSplit{std::nullopt, std::nullopt, line.amount - part}};
        }
        parsed.transactions.push_back(std::move(line));
    }
    return parsed;
}

// Stages the statement into the savings account and returns the batch id.
QString stage(LargeVaultGenerator& generated, const ParsedStatement& parsed) {
    return generated.vault()
        .imports()
        .stageStatement(parsed, generated.savingsAccountId(), QStringLiteral("bench.ofx"))
        .batch.id;
}

// Removes what one run booked and staged, so the next run meets the same vault.
void removeRun(LargeVaultGenerator& generated, const QString& batchId) {
    // The batch (and its items) first: every deleted line is otherwise looked for among the items
    // that name it, which have no index on that column.
    generated.vault().dbWriter().write([&](Connection& c) {
        c.execute("DELETE FROM import_batches WHERE id = ?1", {batchId});
        c.execute("DELETE FROM transactions WHERE account_id = ?1 AND fitid LIKE 'ACCEPT%'",
                  {generated.savingsAccountId()});
    });
}

struct BookedRows {
    std::vector<SqlRow> lines;
    std::vector<SqlRow> splits;
};

void insertAll(Connection& c, const char* table, const std::vector<SqlRow>& rows) {
    if (rows.empty())
        return;
    QStringList columns;
    QStringList places;
    for (const auto& column : rows.front().columns()) {
        columns << column.first;
        places << QStringLiteral("?%1").arg(places.size() + 1);
    }
    Statement insert = c.prepareUncached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(QString::fromLatin1(table), columns.join(u','), places.join(u',')));
    for (const SqlRow& row : rows) {
        insert.reset();
        int index = 1;
        for (const auto& column : row.columns())
            insert.bind(index++, column.second);
        insert.run();
    }
}

void acceptAll(benchmark::State& state, int lines) {
    LargeVaultGenerator& generated = LargeVaultGenerator::shared();
    const ParsedStatement parsed = statement(lines);
    ImportService& imports = generated.vault().imports();

    // The rows one Accept All books, read back once and written bare for the floor.
    QString batchId = stage(generated, parsed);
    (void)imports.acceptAllPending(generated.savingsAccountId());
    const BookedRows booked = generated.vault().dbWriter().read([&](Connection& c) {
        BookedRows rows;
        rows.lines = c.fetchAll("SELECT * FROM transactions WHERE account_id = ?1 AND fitid LIKE 'ACCEPT%'",
                                {generated.savingsAccountId()});
        rows.splits = c.fetchAll("SELECT s.* FROM transaction_splits s JOIN transactions t ON t.id = s.transaction_id"
                                 " WHERE t.account_id = ?1 AND t.fitid LIKE 'ACCEPT%'",
                                 {generated.savingsAccountId()});
        return rows;
    });
    removeRun(generated, batchId);
    // Only the insert is timed: removing the rows again is no part of the floor.
    std::vector<double> floorSamples;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        generated.vault().dbWriter().write([&](Connection& c) {
            insertAll(c, "transactions", booked.lines);
            insertAll(c, "transaction_splits", booked.splits);
        });
        floorSamples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        removeRun(generated, QString());
    }
    const double floor = FloorReport::median(floorSamples);
    FloorReport report(floor);

    AcceptAllPendingResult result;
    for (auto _ : state) {
        state.PauseTiming();
        batchId = stage(generated, parsed);
        state.ResumeTiming();
        report.time([&] { result = imports.acceptAllPending(generated.savingsAccountId()); });
        state.PauseTiming();
        removeRun(generated, batchId);
        state.ResumeTiming();
    }
    report.publish(state, 2 * floor);
    state.counters["accepted"] = static_cast<double>(result.accepted);
    state.counters["lines"] = static_cast<double>(booked.lines.size());
}
void BM_AcceptAllTenThousandLines(benchmark::State& state) { acceptAll(state, 10'000); }
void BM_AcceptAllFiftyThousandLines(benchmark::State& state) { acceptAll(state, 50'000); }
BENCHMARK(BM_AcceptAllTenThousandLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AcceptAllFiftyThousandLines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
