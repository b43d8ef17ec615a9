// The vault-wide search over a register of 100,000 transactions: every LIKE test reads the whole
// table, so this is the case the search sheet must answer within about 150 ms.

#include "Models/Account.h"
#include "Models/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/VaultMigrations.h"
#include "Services/AccountService.h"
#include "Services/AttachmentService.h"
#include "Services/MaintenanceService.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ledra;

namespace {

constexpr int kTransactions = 100'000;
constexpr int kAccounts = 5;

struct SearchVault {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("Bench.ledramac"));
    std::unique_ptr<DbWriter> writer = DbWriter::open(path);
    std::unique_ptr<AttachmentService> attachments;
    std::unique_ptr<MaintenanceService> maintenance;

    SearchVault() {
        writer->withWriteConnection([](Connection& c) { VaultMigrations::migrate(c); });
        AccountService accounts(*writer);
        std::vector<QString> accountIds;
        for (int i = 0; i < kAccounts; ++i)
            accountIds.push_back(accounts
                                     .createAccount(QStringLiteral("Account %1").arg(i), AccountType::checking,
                                                    QStringLiteral("USD"), std::nullopt, std::nullopt, MoneyAmount(),
                                                    LocalDate(2020, 1, 1), std::nullopt, std::nullopt, false,
                                                    std::nullopt)
                                     .id);
        const QStringList payees = {QStringLiteral("Power Company"), QStringLiteral("Corner Grocery"),
                                    QStringLiteral("City Water"),    QStringLiteral("Coffee House"),
                                    QStringLiteral("Book Shop"),     QStringLiteral("Fuel Station")};
        const QString now = formatTimestamp(currentTimestamp());
        writer->write([&](Connection& c) {
            for (int i = 0; i < kTransactions; ++i) {
                const LocalDate date = LocalDate(2020, 1, 1).addingDays(i % 1500);
                c.execute("INSERT INTO transactions (id, account_id, date, payee_name, memo, amount, kind, created_at,"
                          " updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'withdrawal', ?7, ?7)",
                          {newRecordId(), accountIds[static_cast<std::size_t>(i % kAccounts)], date.isoString(),
                           payees[i % payees.size()] + QStringLiteral(" #%1").arg(i % 997),
                           i % 3 == 0 ? SqlValue(QStringLiteral("monthly statement")) : SqlValue(),
                           std::int64_t{-(i % 50'000) * 100}, now});
            }
        });
        attachments = std::make_unique<AttachmentService>(*writer, path);
        maintenance = std::make_unique<MaintenanceService>(*writer, path, *attachments);
    }
};

SearchVault& vault() {
    static SearchVault shared;
    return shared;
}

void searchFor(benchmark::State& state, const char* fragment) {
    MaintenanceService& maintenance = *vault().maintenance;
    const QString query = QString::fromLatin1(fragment);
    for (auto _ : state)
        benchmark::DoNotOptimize(maintenance.globalSearch(query, 40));
}

// Many matches: the newest 40 are picked from about a sixth of the register.
void BM_GlobalSearchCommonPayee(benchmark::State& state) { searchFor(state, "grocer"); }
// No match at all: every row is tested and nothing stops the scan early.
void BM_GlobalSearchNoMatch(benchmark::State& state) { searchFor(state, "zzqx"); }

} // namespace

BENCHMARK(BM_GlobalSearchCommonPayee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalSearchNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
