// The investments screen on a large vault: the portfolio snapshot of every investment account
// should stay within twice a bare read of its rows and under 100 ms; the value history over 15
// years at 120 points within three times the bare read of its rows (raw, as SQLite holds them) and
// under 300 ms; a downloaded
// history of 60,000 points stored in one write under a second.

#include "Models/Investments/FetchedQuotePoint.h"
#include "Models/Investments/Security.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

const LocalDate kHistoryStart(2010, 1, 1);
const LocalDate kHistoryEnd(2024, 12, 31);

// Steps through a query's rows and takes every column's value, the least any reader of them does.
std::size_t stepRows(Connection& c, const char* sql, std::initializer_list<SqlValue> args = {}) {
    Statement statement = c.prepare(sql);
    statement.bindAll(args);
    std::size_t rows = 0;
    while (statement.step()) {
        for (int i = 0; i < statement.columnCount(); ++i)
            benchmark::DoNotOptimize(statement.column(i));
        ++rows;
    }
    return rows;
}

// The same, taking each column as SQLite holds it (an integer, or a text's bytes) without decoding
// it into a value of our own: the least a reader of the raw columns does.
std::size_t stepRawRows(Connection& c, const char* sql, std::initializer_list<SqlValue> args = {}) {
    Statement statement = c.prepare(sql);
    statement.bindAll(args);
    std::size_t rows = 0;
    while (statement.step()) {
        for (int i = 0; i < statement.columnCount(); ++i) {
            benchmark::DoNotOptimize(statement.columnInteger(i));
            benchmark::DoNotOptimize(statement.columnUtf8(i));
        }
        ++rows;
    }
    return rows;
}

std::vector<QString> securityIds(Connection& c) {
    std::vector<QString> ids;
    for (const SqlRow& row : c.fetchAll("SELECT id FROM securities"))
        ids.push_back(*row.text(u"id"));
    return ids;
}

// Every row the snapshot reads, read and nothing else: accounts, securities, the two newest prices
// of each security by one index seek each, the accounts' transactions and their register sums.
std::size_t bareSnapshotRead(LargeVaultGenerator& generated) {
    const QString today = LocalDate::today().isoString();
    return generated.vault().dbWriter().read([&](Connection& c) {
        std::size_t rows =
            stepRows(c, "SELECT * FROM accounts") + stepRows(c, "SELECT * FROM securities ORDER BY symbol");
        for (const QString& security : securityIds(c))
            rows += stepRows(c,
                             "SELECT * FROM security_prices WHERE security_id = ?1 AND date <= ?2 "
                             "ORDER BY date DESC LIMIT ?3",
                             {security, today, std::int64_t{2}});
        for (const QString& account : generated.investmentAccountIds()) {
            rows += stepRows(c, "SELECT * FROM investment_transactions WHERE account_id = ?1", {account});
            rows += stepRows(c,
                             "SELECT COALESCE(SUM(CASE WHEN status != 'void' THEN amount ELSE 0 END), 0) "
                             "FROM transactions WHERE account_id = ?1",
                             {account});
        }
        return rows;
    });
}

// Every row the history must read, each column taken raw and nothing else: the accounts, the
// investment transactions' replayed columns, the register by day, and for each security a
// transaction names its newest price before the first day and its prices from then to the end, in
// date order.
std::size_t bareHistoryRead(LargeVaultGenerator& generated) {
    const QString first = kHistoryStart.isoString();
    const QString end = kHistoryEnd.isoString();
    return generated.vault().dbWriter().read([&](Connection& c) {
        std::size_t rows = stepRows(c, "SELECT * FROM accounts");
        for (const QString& account : generated.investmentAccountIds()) {
            rows += stepRawRows(c,
                                "SELECT id, security_id, date, action, shares, price_per_share, commission, "
                                "total_amount, cost_basis_method, specific_lot_id, is_espp, created_at FROM "
                                "investment_transactions WHERE account_id = ?1 AND date <= ?2",
                                {account, end});
            rows += stepRawRows(c,
                                "SELECT date, SUM(amount) FROM transactions WHERE account_id = ?1 AND "
                                "status != 'void' AND date <= ?2 GROUP BY date",
                                {account, end});
        }
        std::vector<QString> named;
        for (const SqlRow& row : c.fetchAll("SELECT DISTINCT security_id FROM investment_transactions "
                                            "WHERE security_id IS NOT NULL"))
            named.push_back(*row.text(u"security_id"));
        for (const QString& security : named) {
            rows += stepRawRows(c,
                                "SELECT date, price FROM security_prices WHERE security_id = ?1 AND date < ?2 "
                                "ORDER BY date DESC LIMIT 1",
                                {security, first});
            rows += stepRawRows(c,
                                "SELECT date, price FROM security_prices WHERE security_id = ?1 AND date >= ?2 "
                                "AND date <= ?3 ORDER BY date ASC",
                                {security, first, end});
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

// A history of 60,000 daily points (about 164 years, as a long-listed fund's full history) stored
// in a vault file of its own, half over days already stored, as a second download of the same
// security does. The floor is a bare INSERT of as many rows in one transaction.
void BM_StorePriceHistory(benchmark::State& state) {
    constexpr int kPoints = 60'000;
    QTemporaryDir folder;
    const auto vault = LedraVault::open(folder.filePath(QStringLiteral("History.ledramac")));
    InvestmentService& investments = vault->investments();
    const Security security = investments.saveSecurity(
        Security::make(newRecordId(), QStringLiteral("FUND"), QStringLiteral("Fund"), SecurityType::mutualFund,
                       AssetClass::usEquity, QStringLiteral("USD"), false, std::nullopt,
                       QDateTime::currentDateTimeUtc()));
    std::vector<FetchedQuotePoint> points;
    const LocalDate first(1860, 1, 1);
    for (int i = 0; i < kPoints; ++i)
        points.push_back({first.addingDays(i), MoneyAmount::fromRaw(1'000'000 + i)});
    (void)investments.storePriceHistory(security.id, std::vector(points.begin(), points.begin() + kPoints / 2),
                                        QStringLiteral("yahoo"));
    FloorReport report(FloorReport::medianMilliseconds(
        [&] {
            vault->dbWriter().write([&](Connection& c) {
                c.exec("CREATE TEMP TABLE IF NOT EXISTS bare_prices (id TEXT PRIMARY KEY, security_id TEXT, date "
                       "TEXT, price INTEGER, source TEXT)");
                c.exec("DELETE FROM bare_prices");
                Statement insert = c.prepare("INSERT INTO bare_prices VALUES (?1, ?2, ?3, ?4, ?5)");
                for (const FetchedQuotePoint& point : points) {
                    insert.bindAll({newRecordId(), security.id, point.date.isoString(), point.closePrice.rawValue(),
                                    QStringLiteral("yahoo")});
                    (void)insert.step();
                    insert.reset();
                }
            });
        },
        3));
    for (auto _ : state)
        report.time([&] { benchmark::DoNotOptimize(investments.storePriceHistory(security.id, points, QStringLiteral("yahoo"))); });
    report.publish(state, 1000);
    state.counters["points"] = kPoints;
}
BENCHMARK(BM_StorePriceHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
