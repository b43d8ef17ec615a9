#include "ImportExport/Statements/QIFParser.h"
#include "support/FloorReport.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdio>

using ledra::bench::FloorReport;

namespace {

constexpr int kRecords = 10'000;

// A register exported by a desktop program: two accounts, 50,000 lines in records of a date,
// amount, payee, category and end mark (every fifth under a subcategory).
QByteArray generatedExport() {
    QByteArray qif;
    qif.reserve(qsizetype(kRecords) * 80);
    char line[200];
    for (int account = 0; account < 2; ++account) {
        qif += account == 0 ? "!Account\nNChecking\nTBank\n^\n!Type:Bank\n" : "!Account\nNCash\nTCash\n^\n!Type:Cash\n";
        for (int i = account; i < kRecords; i += 2) {
            const int month = 1 + (i / 850) % 12;
            const int day = 1 + i % 28;
            const int len = i % 5 == 0
                                ? std::snprintf(line, sizeof line,
                                                "D%d/%d'24\nT-%d.%02d\nPMerchant %05d\nLHousehold:Supplies\n^\n", month,
                                                day, 1 + i % 500, i % 100, i % 997)
                                : std::snprintf(line, sizeof line, "D%d/%d'24\nT-%d.%02d\nPMerchant %05d\nLFood\n^\n",
                                                month, day, 1 + i % 500, i % 100, i % 997);
            qif.append(line, len);
        }
    }
    return qif;
}

// The least a reader of the file must do: decode it and cut it into lines, each a text of its own.
qsizetype bareSplit(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).split(u'\n').size();
}

void BM_QIFParse50kLines(benchmark::State& state) {
    const QByteArray qif = generatedExport();
    const double floor = FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareSplit(qif)); });
    FloorReport report(floor);
    for (auto _ : state) {
        std::vector<ledra::QIFParser::AccountStatement> accounts;
        report.time([&] { accounts = ledra::QIFParser::parseAccounts(qif); });
        if (accounts.size() != 2 ||
            accounts[0].statement.transactions.size() + accounts[1].statement.transactions.size() != kRecords)
            state.SkipWithError("the generated export did not read back whole");
        benchmark::DoNotOptimize(accounts);
    }
    report.publish(state, 3 * floor);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * qif.size());
    state.counters["lines"] = double(bareSplit(qif));
}
BENCHMARK(BM_QIFParse50kLines)->Unit(benchmark::kMillisecond);

} // namespace
