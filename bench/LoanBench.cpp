#include "ImportExport/MortgageDocumentParser.h"
#include "Services/LoanAndDebtEngine.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

using namespace ledra;

// About 1 MB of statement text: a real statement's lines repeated, once with line breaks and once
// run together on one line, as a PDF without text positions can give it.
QString generatedStatementText(bool withLineBreaks) {
    const QString page = QStringLiteral(
        "Rocket Mortgage Loan Number 0012345678 Statement Date 03/15/2024 Payment Due Date 04/01/2024\n"
        "Past Payments Breakdown Paid Last Month Paid Year to Date\n"
        "Principal $410.22 $1,230.66\nInterest $1,100.10 $3,300.30\nEscrow $520.00 $1,560.00\n"
        "Total $2,030.32 $6,090.96\nUnpaid Principal Balance $245,300.12\nEscrow Balance - $1,234.56\n"
        "Transaction Activity\n03/01 Payment $2,030.32 $410.22 $1,100.10 $520.00\n"
        "03/12 County Tax Disbursement $3,250.00\nInterest Rate 6.250%\n"
        "1 Mortgage interest received from payer(s)/borrower(s) $8,123.45\nReal Estate Taxes Paid $4,210.00\n");
    QString text;
    while (text.size() < 1'000'000)
        text += page;
    if (!withLineBreaks)
        text.replace(u'\n', u' ');
    return text;
}

void BM_MortgageStatementParse1MB(benchmark::State& state) {
    const QString text = generatedStatementText(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MortgageDocumentParser::parseMonthlyStatement(text, QStringLiteral("s.pdf"), LocalDate(2024, 4, 20)));
    state.counters["target_ms"] = 1000;
}
BENCHMARK(BM_MortgageStatementParse1MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Form1098Parse1MB(benchmark::State& state) {
    const QString text = generatedStatementText(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(MortgageDocumentParser::parseForm1098(text, QStringLiteral("f.pdf"), 2024));
    state.counters["target_ms"] = 1000;
}
BENCHMARK(BM_Form1098Parse1MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The debt planner rebuilds its plan on every slider step.
void BM_DebtPlan20Debts(benchmark::State& state) {
    std::vector<DebtAccountInput> debts;
    for (int i = 0; i < 20; ++i)
        debts.push_back(DebtAccountInput::make(QString::number(i), QStringLiteral("Debt"),
                                               MoneyAmount::dollars(1000 + 937 * i), 4.5 + i, MoneyAmount::dollars(40 + i)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LoanAndDebtEngine::simulateDebtReduction(
            debts, DebtPayoffStrategy::avalanche, MoneyAmount::dollars(300), LocalDate(2025, 1, 1)));
    state.counters["target_ms"] = 5;
}
BENCHMARK(BM_DebtPlan20Debts)->Unit(benchmark::kMillisecond);

} // namespace
