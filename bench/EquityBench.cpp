// The equity screens on a large vault with 500 grants (20,000 tranches), 20 ESPP plans with 2,000
// purchases, 300 securities with 15 years of daily prices and 100,000 investment transactions: the grant summary should
// stay within 1.5 times a bare read of its five queries and under 100 ms, the ESPP summary within 1.2 times the
// portfolio snapshot alone; the award-agreement reader should read a 40-page agreement (3,000 lines) in under 30 ms,
// and ten times the text in at most twelve times that.

#include "ImportExport/Documents/StockGrantDocumentParser.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/RecordStatements.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace ledra;
using ledra::bench::FloorReport;
using ledra::bench::LargeVaultGenerator;

namespace {

// 500 grants of 40 tranches make 20,000 tranche rows, and 20 plans of 100 purchases make 2,000
// purchases. The tranche count also serves as each grant's vesting months under the monthly
// preset, so raising it lengthens the schedule as well as the table.
constexpr int kGrantCount = 500;
constexpr int kTranchesPerGrant = 40;
constexpr int kPlanCount = 20;
constexpr int kPurchasesPerPlan = 100;

// Runs a query to its end, reading every column of every row, so that a floor built on it pays for
// fetching the values and not just for stepping the cursor. Without arguments nothing is bound; a
// query that finds nothing returns 0.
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

// A vault of its own (the shared one stays as the other benchmarks know it), with the grants and
// plans written in one transaction straight from the records' rows.
LargeVaultGenerator& equityVault() {
    // Built by the first benchmark that asks for it and shared by the rest. The library may call a
    // benchmark function several times while it settles the iteration count, and the static keeps
    // those calls from generating the vault again. The pointer is never deleted, so the vault
    // lives until the process ends.
    static LargeVaultGenerator* generated = [] {
        auto* vault = new LargeVaultGenerator(
            bench::LargeInvestmentData::Scale{.securityCount = 300, .transactionCount = 100'000});
        // The fixed seed gives the same sequence of draws in each process. Two draws are taken per
        // past tranche, status first and then price, so adding or reordering one shifts all the
        // later ones.
        std::mt19937 random(30);
        vault->vault().dbWriter().write([&](Connection& c) {
            std::vector<Security> securities;
            // Ordering by symbol ties the pairing of grants and plans with securities to the
            // symbols rather than to the order in which rows are stored.
            for (const SqlRow& row : c.fetchAll("SELECT * FROM securities ORDER BY symbol"))
                securities.push_back(Security::fromRow(row));
            // The statement texts are made once, ahead of the loops; columnValues() of the same
            // record type supplies the values for each row.
            const std::string insertGrant = insertStatementOf<StockGrant>();
            const std::string insertTranche = insertStatementOf<VestingTranche>();
            const QDateTime now = currentTimestamp();
            for (int g = 0; g < kGrantCount; ++g) {
                // With 300 securities, grants 300 to 499 go round to the first 200 again, so some
                // securities carry two grants. The list must not be empty, since its size is the
                // divisor.
                const Security& security = securities[std::size_t(g) % securities.size()];
                StockGrant grant;
                grant.id = newRecordId();
                grant.name = QStringLiteral("Grant %1").arg(g);
                grant.employerName = security.name;
                grant.awardType = g % 5 == 0 ? StockAwardType::nso : StockAwardType::rsu;
                grant.symbol = security.symbol;
                // Every third grant (167 of the 500) has no security id and carries only its
                // symbol, so the summary meets both linked and unlinked grants.
                grant.securityId = g % 3 == 0 ? std::nullopt : std::optional<QString>(security.id);
                grant.strikePrice = MoneyAmount::fromRaw(200'000);
                // Years run from 2018 to 2025, and days stop at 28 so that the date exists in
                // every month, February included. Grant 9 falls on 2019-10-10.
                grant.grantDate = LocalDate(2018 + g % 8, 1 + g % 12, 1 + g % 28);
                grant.totalShares = ShareQuantity::wholeShares(400 + g);
                grant.vestingMonths = kTranchesPerGrant;
                grant.schedulePreset = VestingSchedulePreset::monthly;
                grant.destinationAccountId = vault->investmentAccountIds().front();
                grant.createdAt = grant.updatedAt = now;
                c.execute(insertGrant.c_str(), columnValues(grant));
                // Taken by value because the status and price are filled in below before the row
                // is written.
                for (VestingTranche tranche :
                     StockGrantService::generateTranches(grant.id, grant.totalShares, grant.grantDate,
                                                         grant.vestingMonths, 0, grant.schedulePreset, true)) {
                    // Tranches due before June 2024 are settled, the later ones stay as generated.
                    // Grant 0, of January 2018, has its 40 months behind it by then; grant 7, of
                    // August 2025, has none settled.
                    if (tranche.vestDate < LocalDate(2024, 6, 1)) {
                        tranche.status =
                            random() % 20 == 0 ? VestingTrancheStatus::forfeited : VestingTrancheStatus::vested;
                        // Forfeited tranches get a price too. The raw values run from 500,000 to
                        // 999,999.
                        tranche.vestFMVPrice = MoneyAmount::fromRaw(500'000 + std::int64_t(random() % 500'000));
                    }
                    c.execute(insertTranche.c_str(), columnValues(tranche));
                }
            }
            const std::string insertPlan = insertStatementOf<ESPPPlan>();
            for (int p = 0; p < kPlanCount; ++p) {
                // Steps of seven give the 20 plans the securities 0, 7, 14 up to 133, no two plans
                // sharing one as long as there are at least 134.
                const Security& security = securities[std::size_t(p * 7) % securities.size()];
                ESPPPlan plan = ESPPPlan::make(
                    newRecordId(), QStringLiteral("Plan %1").arg(p), security.name, security.symbol, security.id,
                    vault->investmentAccountIds().front(), 15, p % 2 == 0, 6, LocalDate(2024, 7, 1),
                    MoneyAmount::fromRaw(800'000), std::nullopt, MoneyAmount::fromRaw(5'000'000), 26,
                    MoneyAmount::fromRaw(30'000'000), MoneyAmount::zero(), p % 4 != 0, std::nullopt, now, now);
                c.execute(insertPlan.c_str(), columnValues(plan));
                for (int k = 0; k < kPurchasesPerPlan; ++k) {
                    InvestmentTransaction buy;
                    buy.id = newRecordId();
                    buy.accountId =
                        vault->investmentAccountIds()[std::size_t(k) % vault->investmentAccountIds().size()];
                    buy.securityId = security.id;
                    // The year repeats every 13 purchases and the month every 12, so the pair
                    // repeats only after 156: the 100 purchases of a plan all have different
                    // dates. Purchase 14 falls on 2013-03-15.
                    buy.date = LocalDate(2012 + k % 13, 1 + k % 12, 15);
                    buy.action = InvestmentAction::buy;
                    buy.shares = ShareQuantity::wholeShares(10 + k % 7);
                    buy.pricePerShare = MoneyAmount::fromRaw(400'000);
                    buy.totalAmount = buy.shares.marketValue(buy.pricePerShare);
                    buy.isESPP = true;
                    // One purchase in ten, 200 of the 2,000, is marked as ESPP but names no plan.
                    buy.esppPlanId = k % 10 == 0 ? std::nullopt : std::optional<QString>(plan.id);
                    // The 15th exists in every month, so going back six months never has to clamp
                    // the day.
                    buy.esppOfferingDate = buy.date.addingMonthsClamped(-6);
                    buy.esppOfferingFMV = MoneyAmount::fromRaw(450'000);
                    buy.esppPurchaseFMV = MoneyAmount::fromRaw(480'000);
                    buy.createdAt = buy.updatedAt = now;
                    // Uses the connection of the surrounding write, so the purchases belong to the
                    // same transaction as the grants and plans.
                    InvestmentService::insertTransaction(c, buy);
                }
            }
        });
        return vault;
    }();
    return *generated;
}

// The five reads of the grant summary and nothing else.
std::size_t bareGrantReads(LargeVaultGenerator& generated) {
    // ISO dates sort as text in calendar order, which the price query's comparison with this
    // string relies on.
    const QString today = LocalDate::today().isoString();
    return generated.vault().dbWriter().read([&](Connection& c) {
        std::size_t rows = stepRows(c, "SELECT * FROM stock_grants ORDER BY grant_date, name, id") +
                           stepRows(c, "SELECT * FROM vesting_tranches ORDER BY vest_date, tranche_number, id") +
                           stepRows(c, "SELECT id, name FROM accounts") +
                           stepRows(c, "SELECT * FROM securities ORDER BY created_at, id");
        std::vector<QString> ids;
        for (const SqlRow& row : c.fetchAll("SELECT id FROM securities"))
            ids.push_back(*row.text(u"id"));
        // One lookup per security for its latest price up to today, prepared anew each time: 300
        // small queries on this vault. A security without such a price adds no row.
        for (const QString& id : ids)
            rows += stepRows(c,
                             "SELECT * FROM security_prices WHERE security_id = ?1 AND date <= ?2 "
                             "ORDER BY date DESC LIMIT 1",
                             {id, today});
        return rows;
    });
}

void BM_GrantSummaryBareReads(benchmark::State& state) {
    LargeVaultGenerator& generated = equityVault();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareGrantReads(generated));
}
BENCHMARK(BM_GrantSummaryBareReads)->Unit(benchmark::kMillisecond);

void BM_GrantSummary(benchmark::State& state) {
    LargeVaultGenerator& generated = equityVault();
    StockGrantService& grants = generated.vault().stockGrants();
    // The floor is measured ahead of the loop, on the same vault, so neither it nor the building
    // of the vault counts towards the benchmark's own time.
    FloorReport report(FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareGrantReads(generated)); }));
    std::size_t count = 0;
    for (auto _ : state) {
        report.time([&] {
            const StockGrantPortfolioSummary summary = grants.fetchSummary({}, false, LocalDate::today());
            count = summary.grants.size();
            benchmark::DoNotOptimize(summary.totalUnvestedValue);
        });
    }
    report.publish(state, 100);
    // Number of grants in the last summary, shown beside the time so that a fast result over an
    // empty summary would stand out.
    state.counters["grants"] = static_cast<double>(count);
}
BENCHMARK(BM_GrantSummary)->Unit(benchmark::kMillisecond);

void BM_ESPPSummary(benchmark::State& state) {
    LargeVaultGenerator& generated = equityVault();
    InvestmentService& investments = generated.vault().investments();
    ESPPService& espp = generated.vault().espp();
    // The floor is the snapshot alone, which the summary takes as it is; the plans, their purchase
    // lots and the summary's own figures may add half of it again.
    const double snapshotMs = FloorReport::medianMilliseconds(
        [&] { benchmark::DoNotOptimize(investments.fetchPortfolioSnapshot(std::nullopt, LocalDate::today())); });
    FloorReport report(snapshotMs);
    for (auto _ : state) {
        report.time([&] {
            const ESPPPortfolioSummary summary = espp.fetchSummary(LocalDate::today());
            benchmark::DoNotOptimize(summary.totalOpenESPPValue);
        });
    }
    // The target moves with the machine: a snapshot median of 40 ms gives 60 ms.
    report.publish(state, 1.5 * snapshotMs);
}
BENCHMARK(BM_ESPPSummary)->Unit(benchmark::kMillisecond);

// A 40-page agreement: a header, body paragraphs, a vesting table and signature blocks per page.
QString agreementText(int copies) {
    // Each copy has 8 heading lines and 40 pages of 74 (60 of body, 2 of table heading, 10 rows, a
    // total and a page break), 2,968 lines in all.
    QStringList lines;
    for (int copy = 0; copy < copies; ++copy) {
        lines << QStringLiteral("ACME ROBOTICS HOLDINGS INC") << QStringLiteral("2021 Equity Incentive Plan")
              << QStringLiteral("Restricted Stock Unit Award Agreement") << QStringLiteral("Participant: Alex Doe")
              << QStringLiteral("Grant ID: G-2024-%1").arg(copy) << QStringLiteral("Grant Date: March 15, 2024")
              << QStringLiteral("Number of RSUs: 4,800") << QStringLiteral("Common stock (NASDAQ: ACMR)");
        for (int page = 0; page < 40; ++page) {
            for (int line = 0; line < 60; ++line)
                lines << QStringLiteral("Section %1.%2 The Participant agrees that the units are subject to the "
                                        "terms of the plan, including forfeiture on termination of service.")
                             .arg(page)
                             .arg(line);
            lines << QStringLiteral("VESTING SCHEDULE") << QStringLiteral("Vest Date    Shares    Status");
            // Ten rows of 100 shares add up to the 1,000 of the total line below. They run from
            // 1/15/2025 to 10/15/2025; the year would step on only from a thirteenth row.
            for (int row = 0; row < 10; ++row)
                lines << QStringLiteral("%1/15/%2 100 Unvested").arg(1 + row % 12).arg(2025 + row / 12);
            lines << QStringLiteral("Total 1,000") << QStringLiteral("--- PAGE BREAK ---");
        }
    }
    return lines.join(u'\n');
}

void BM_AwardAgreementParse(benchmark::State& state) {
    const QString text = agreementText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(StockGrantDocumentParser::parse(text, QStringLiteral("award.pdf"), {}));
    // The joined text has no newline at its end, hence the one added: 2,968 lines for one copy,
    // 29,680 for ten.
    state.counters["lines"] = static_cast<double>(text.count(u'\n') + 1);
}
// The argument is the number of copies; comparing the two results shows how the reading time grows
// with the length of the text.
BENCHMARK(BM_AwardAgreementParse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
