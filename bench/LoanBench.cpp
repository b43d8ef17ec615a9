/*
 * Times four jobs: reading mortgage statement text, reading the same kind of text as a Form 1098,
 * planning the payoff of 20 debts, and summarizing the loans of the shared large vault. The first
 * three run on input built in memory before the timed loop and publish a fixed target beside their
 * time. The summaries need loan terms in the vault, so these are saved there on first use, and the
 * time is reported against a floor: the account reads and schedules of the same loans.
 */
#include "ImportExport/Documents/MortgageDocumentParser.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Loans/LoanService.h"
#include "support/FloorReport.h"
#include "support/LargeVaultGenerator.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <map>

namespace {

using namespace ledra;

// About 1 MB of statement text: a real statement's lines repeated, once with line breaks and once
// run together on one line, as a PDF without text positions can give it.
QString generatedStatementText(bool withLineBreaks) {
    // Holds monthly figures as well as a yearly interest line, so one text serves both parsers.
    // Its labels recur with each copy, more than a thousand times in the finished text.
    const QString page = QStringLiteral(
        "Rocket Mortgage Loan Number 0012345678 Statement Date 03/15/2024 Payment Due Date 04/01/2024\n"
        "Past Payments Breakdown Paid Last Month Paid Year to Date\n"
        "Principal $410.22 $1,230.66\nInterest $1,100.10 $3,300.30\nEscrow $520.00 $1,560.00\n"
        "Total $2,030.32 $6,090.96\nUnpaid Principal Balance $245,300.12\nEscrow Balance - $1,234.56\n"
        "Transaction Activity\n03/01 Payment $2,030.32 $410.22 $1,100.10 $520.00\n"
        "03/12 County Tax Disbursement $3,250.00\nInterest Rate 6.250%\n"
        "1 Mortgage interest received from payer(s)/borrower(s) $8,123.45\nReal Estate Taxes Paid $4,210.00\n");
    QString text;
    // Only whole pages are added, so the last one is complete and the size ends slightly above
    // 1,000,000 characters.
    while (text.size() < 1'000'000)
        text += page;
    // Trades one character for one, so both forms have the same length and their times can be
    // compared directly.
    if (!withLineBreaks)
        text.replace(u'\n', u' ');
    return text;
}

void BM_MortgageStatementParse1MB(benchmark::State& state) {
    // The benchmark argument picks the form: 1 keeps the line breaks, 0 joins the lines. Building
    // the text before the loop keeps it out of the measured time.
    const QString text = generatedStatementText(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MortgageDocumentParser::parseMonthlyStatement(text, QStringLiteral("s.pdf"), LocalDate(2024, 4, 20)));
    // Published next to the result for the reader; nothing here compares the time with it.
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
    // The figures climb with i: debt 0 gets 1,000 dollars, 4.5 and 40 dollars, debt 19 gets 18,803
    // dollars, 23.5 and 59 dollars. No two debts tie, so the payoff order does not hang on how
    // equal debts are sorted.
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

// Terms for five owing accounts of the large vault, once: the mortgage on the house with extra
// principal and escrow, the car loan, the line of credit, a card and the tax liability.
std::vector<LoanTerms> loansOfTheLargeVault() {
    // The static local runs its initializer on the first call only. Google Benchmark may enter a
    // benchmark function several times while it settles on an iteration count, and without this
    // each entry would save five more sets of terms to the shared vault.
    static const std::vector<LoanTerms> loans = [] {
        LedraVault& vault = bench::LargeVaultGenerator::shared().vault();
        // Maps account names to ids; if two accounts shared a name, the later one would win. The
        // at() lookups below throw when a name is absent, so the generator's account names and
        // those used here must stay in step.
        std::map<QString, QString> ids;
        for (const AccountSummary& summary : vault.accounts().fetchAccountSummaries(true))
            ids[summary.account.name] = summary.account.id;
        const QDateTime now = currentTimestamp();
        const auto terms = [&](const char* name, double rate, std::int64_t months, std::int64_t principal) {
            LoanTerms t{.id = newRecordId(),
                        .accountId = ids.at(QString::fromLatin1(name)),
                        .originalPrincipal = MoneyAmount::dollars(principal),
                        .annualInterestRate = rate,
                        .termMonths = months,
                        .startDate = LocalDate(2015, 6, 1),
                        .createdAt = now,
                        .updatedAt = now};
            return t;
        };
        // The last entry has a rate of 0 over 12 months, which puts a loan without interest among
        // the ordinary ones.
        std::vector<LoanTerms> all = {terms("Mortgage", 4.25, 360, 320'000), terms("Car Loan", 6.9, 72, 30'000),
                                      terms("Home Equity Line", 8.5, 120, 40'000),
                                      terms("Department Store Card", 24.99, 60, 3'000),
                                      terms("Property Tax Owed", 0, 12, 6'000)};
        // Index 0 is the mortgage, so it has to stay first in the list above. With 320,000 dollars
        // borrowed on a price of 400,000, it starts at 80 percent of the price.
        all[0].linkedAssetAccountId = ids.at(QStringLiteral("House"));
        all[0].purchasePrice = MoneyAmount::dollars(400'000);
        all[0].monthlyPropertyTaxEscrow = MoneyAmount::dollars(450);
        all[0].monthlyInsuranceEscrow = MoneyAmount::dollars(120);
        all[0].monthlyPMI = MoneyAmount::dollars(95);
        all[0].extraMonthlyPrincipal = MoneyAmount::dollars(200);
        // Keeps what the service returns from the save in place of the local draft.
        for (LoanTerms& t : all)
            t = vault.loans().saveLoanTerms(t);
        return all;
    }();
    return loans;
}

// The five loans' account summaries and one schedule each: what a summary cannot do without.
void bareLoanWork(const std::vector<LoanTerms>& loans) {
    LedraVault& vault = bench::LargeVaultGenerator::shared().vault();
    // All five loans are read inside one read call, on the same connection.
    vault.dbWriter().read([&](Connection& connection) {
        for (const LoanTerms& terms : loans) {
            // Dereferenced below without a check, which relies on the terms naming accounts that
            // exist in the vault; their ids were taken from its own summaries.
            const std::optional<Account> account = AccountService::fetchAccount(terms.accountId, connection);
            const AccountSummary summary = AccountService::computeSummary(*account, connection);
            benchmark::DoNotOptimize(LoanAndDebtEngine::buildAmortizationSchedule(
                summary.currentBalance, terms, LocalDate(2025, 1, 15), terms.purchasePrice));
        }
        return 0;
    });
}

void BM_LoanSummaries(benchmark::State& state) {
    // Has to come before the floor and the loop: it puts the terms into the vault that
    // fetchLoanSummaries then reports on.
    const std::vector<LoanTerms> loans = loansOfTheLargeVault();
    LoanService& service = bench::LargeVaultGenerator::shared().vault().loans();
    // The floor is measured ahead of the loop, so its runs do not count toward the benchmark's
    // time.
    bench::FloorReport report(bench::FloorReport::medianMilliseconds([&] { bareLoanWork(loans); }));
    for (auto _ : state)
        report.time([&] { benchmark::DoNotOptimize(service.fetchLoanSummaries()); });
    report.publish(state, 20);
}
BENCHMARK(BM_LoanSummaries)->Unit(benchmark::kMillisecond);

} // namespace
