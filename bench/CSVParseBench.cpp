#include "ImportExport/Statements/Csv/CSVParser.h"
#include "support/FloorReport.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdio>
#include <functional>
#include <vector>

using ledra::bench::FloorReport;

namespace {

constexpr int kLines = 50'000;

// A busy account's export as a bank writes it: a header, then 50,000 lines of date, quoted
// description (some with a comma inside), amount and running balance (some 3 MB).
QByteArray generatedExport() {
    QByteArray csv = "Posting Date,Description,Amount,Balance\r\n";
    csv.reserve(qsizetype(kLines) * 64);
    char line[160];
    long long balance = 100'000'00;
    for (int i = 1; i < kLines; ++i) {
        const int month = 1 + (i / 4200) % 12;
        const int day = 1 + i % 28;
        const long long cents = (i % 7 == 0) ? 250'000 : -(100 + (i * 37) % 9'000);
        balance += cents;
        const int len = std::snprintf(line, sizeof line, "%02d/%02d/2024,\"Merchant %s Co %05d\",%lld.%02lld,%lld.%02lld\r\n",
                                      month, day, i % 5 == 0 ? "Paris, FR" : "&", i % 997, cents / 100,
                                      (cents < 0 ? -cents : cents) % 100, balance / 100, balance % 100);
        csv.append(line, len);
    }
    return csv;
}

// The least a reader of the file must do: decode it and cut it into lines and fields, each a
// text of its own.
qsizetype bareSplit(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> rows;
    for (const QStringView line : QStringView(text).split(u'\n'))
        rows.push_back(line.toString().split(u','));
    return qsizetype(rows.size());
}

void BM_CSVParse50kLines(benchmark::State& state) {
    const QByteArray csv = generatedExport();
    const ledra::CSVImportTemplate mapping = ledra::CSVParser::suggestTemplate(
        ledra::CSVParser::parseGrid(QString::fromUtf8(csv), u','), QStringLiteral("Bench"), QStringLiteral(","),
        QStringLiteral("bench"), {});
    const double floor = FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareSplit(csv)); });
    FloorReport report(floor);
    for (auto _ : state) {
        ledra::ParsedStatement statement;
        report.time([&] { statement = ledra::CSVParser::parse(csv, mapping); });
        if (statement.transactions.size() != std::size_t(kLines - 1))
            state.SkipWithError("the generated export did not read back whole");
        benchmark::DoNotOptimize(statement);
    }
    report.publish(state, 3 * floor);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * csv.size());
}
BENCHMARK(BM_CSVParse50kLines)->Unit(benchmark::kMillisecond);

// The suggestion of a file's mapping, timed beside the time the file takes to split; an error where
// it does not find what `found` asks of it.
void timeSuggestion(benchmark::State& state, const QByteArray& csv,
                    const std::function<bool(const ledra::CSVImportTemplate&)>& found, const char* error) {
    const std::vector<QStringList> grid = ledra::CSVParser::parseGrid(QString::fromUtf8(csv), u',');
    const double floor = FloorReport::medianMilliseconds([&] { benchmark::DoNotOptimize(bareSplit(csv)); });
    FloorReport report(floor);
    for (auto _ : state) {
        ledra::CSVImportTemplate mapping;
        report.time([&] {
            mapping = ledra::CSVParser::suggestTemplate(grid, QStringLiteral("Bench"), QStringLiteral(","),
                                                        QStringLiteral("bench"), {});
        });
        if (!found(mapping))
            state.SkipWithError(error);
        benchmark::DoNotOptimize(mapping);
    }
    report.publish(state, floor);
}

// The suggestion looks at the first few hundred rows: a long file is suggested for as fast as a
// short one, next to the time the file takes to split.
void BM_CSVSuggestTemplate50kLines(benchmark::State& state) {
    timeSuggestion(
        state, generatedExport(),
        [](const ledra::CSVImportTemplate& mapping) { return mapping.amountColumn == 2 && mapping.dateColumn == 0; },
        "the amount beside the balance was not found");
}
BENCHMARK(BM_CSVSuggestTemplate50kLines)->Unit(benchmark::kMillisecond);

// The worst a suggestion meets: rows of account facts above a header whose words name nothing, each of
// which may be the header, and a balance column that follows no reading of the amounts, so that every
// reading of the money columns is scored under each of the rows tried as the header.
void BM_CSVSuggestTemplateUnconfirmed50kLines(benchmark::State& state) {
    QByteArray csv = "Qx,Qw\r\nQy,Qz,Qt\r\nQv,Qu,Qs,Qr\r\n" + generatedExport();
    csv.replace("Posting Date,Description,Amount,Balance", "Qa,Qb,Qc,Qd");
    // Every third line's balance a cent off: no step of two follows.
    for (qsizetype at = csv.indexOf("\r\n"), line = 0; at >= 0; at = csv.indexOf("\r\n", at + 2), ++line)
        if (line % 3 == 2 && at > 0 && csv[at - 1] >= '0' && csv[at - 1] <= '8')
            csv[at - 1] = char(csv[at - 1] + 1);
    timeSuggestion(
        state, csv,
        [](const ledra::CSVImportTemplate& mapping) { return mapping.dateColumn == 0 && mapping.skipRows == 3; },
        "the header below the account facts was not found");
}
BENCHMARK(BM_CSVSuggestTemplateUnconfirmed50kLines)->Unit(benchmark::kMillisecond);

} // namespace
