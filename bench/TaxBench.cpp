/*
 * Times the tax hub's snapshot, the optimizer's analysis and the tax document parser on generated
 * data. TaxVault seeds an on-disk vault in a temporary folder, and each vault benchmark keeps its
 * own in a function-local static, so seeding happens once, outside the timed loop. The parser
 * benchmark needs no vault: it repeats one page of text up to about a million characters. The
 * target_ms counters are only reported beside the results; nothing here compares a time with them.
 */
#include "ImportExport/Documents/TaxDocumentParser.h"
#include "Persistence/LedraVault.h"
#include "Services/Loans/LoanService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

namespace {

using namespace ledra;

// A vault with 15 tax years of 20 forms each, a profile for most years and 30 property-tax
// records carrying Form 1098 notes: the snapshot is rebuilt from all of it after every commit to
// the tax tables and when the vault is attached.
class TaxVault {
public:
    explicit TaxVault(int formsPerYear = 20)
        : m_vault(LedraVault::open(m_folder.filePath(QStringLiteral("Tax.ledramac")))) {
        TaxIntelligenceService& tax = m_vault->taxHub();
        const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
        // A form takes the type at its index modulo 10, so the doubled entries weight the mix: of
        // 20 forms a year, four each are W-2, 1099-B and 1099-DIV, and two each are of the other
        // four types.
        constexpr TaxFormType kTypes[] = {TaxFormType::w2,         TaxFormType::form1099INT, TaxFormType::form1099DIV,
                                          TaxFormType::form1099B,  TaxFormType::form1099NEC, TaxFormType::form1099R,
                                          TaxFormType::form1098,   TaxFormType::w2,          TaxFormType::form1099B,
                                          TaxFormType::form1099DIV};
        for (int year = 2011; year <= 2025; ++year) {
            // Years divisible by 4 (2012, 2016, 2020, 2024) get no profile, so 11 of the 15 have
            // one. The optimizer benchmark analyses 2024, a year without.
            if (year % 4 != 0)
                (void)tax.saveProfile(TaxYearProfile{.taxYear = year,
                                                     .filingStatus = TaxFilingStatus::marriedFilingJointly,
                                                     .dependentsCount = 2,
                                                     .charitableContributions = MoneyAmount::dollars(3000),
                                                     .preTaxRetirement401k = MoneyAmount::dollars(20000)});
            // Short-term gains cross zero within a year: the 1099-B forms at i = 3, 8 and 13 give
            // -3,100, -1,600 and -100, and i = 18 gives 1,400, a net loss of 3,400 for 20 forms.
            for (int i = 0; i < formsPerYear; ++i) {
                const TaxFormType type = kTypes[i % 10];
                (void)tax.saveFormRecord(TaxFormRecord{
                    .id = QStringLiteral("F%1-%2").arg(year).arg(i),
                    .taxYear = year,
                    .formType = type,
                    .issuerName = QStringLiteral("Issuer %1").arg(i),
                    .grossIncome = MoneyAmount::dollars(type == TaxFormType::w2 ? 90000 + 1000 * i : 1200 + 17 * i),
                    .federalTaxWithheld = MoneyAmount::dollars(900 + i),
                    .socialSecurityTax = MoneyAmount::dollars(type == TaxFormType::w2 ? 5000 : 0),
                    .qualifiedDividends = MoneyAmount::dollars(type == TaxFormType::form1099DIV ? 800 : 0),
                    .shortTermGains = MoneyAmount::dollars(type == TaxFormType::form1099B ? -4000 + 300 * i : 0),
                    .longTermGains = MoneyAmount::dollars(type == TaxFormType::form1099B ? 2500 : 0),
                    .mortgageInterest = MoneyAmount::dollars(type == TaxFormType::form1098 ? 11000 : 0),
                    .createdAt = moment,
                    .updatedAt = moment});
            }
        }
        // Records i and i + 15 share a year and, 15 being a multiple of 3, a cost type too: 2011,
        // 2014, 2017, 2020 and 2023 hold two insurance records each, the other ten years two
        // property-tax records each.
        for (int i = 0; i < 30; ++i)
            (void)m_vault->loans().savePropertyCostRecord(PropertyCostRecord{
                .id = QStringLiteral("P%1").arg(i),
                .costType = i % 3 == 0 ? PropertyCostType::homeownersInsurance : PropertyCostType::propertyTax,
                .taxYear = 2011 + i % 15,
                .annualAmount = MoneyAmount::dollars(4000 + 10 * i),
                .notes = QStringLiteral("Form 1098 \u2022 Box 1 Interest: $12,345.67 \u2022 Box 5 PMI: $300.00"),
                .createdAt = moment,
                .updatedAt = moment});
    }

    [[nodiscard]] LedraVault& vault() const { return *m_vault; }

private:
    // Must stay declared before m_vault: the vault's path is taken from it during construction,
    // and reverse destruction order ends the vault before the folder is deleted.
    QTemporaryDir m_folder;
    std::unique_ptr<LedraVault> m_vault;
};

void BM_TaxHubSnapshot15Years(benchmark::State& state) {
    static TaxVault vault;
    std::size_t years = 0;
    std::size_t forms = 0;
    for (auto _ : state) {
        const TaxHubSnapshot snapshot = vault.vault().taxHub().fetchSnapshot();
        years = snapshot.availableYears.size();
        forms = snapshot.allForms.size();
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["years"] = double(years);
    state.counters["forms"] = double(forms);
    state.counters["target_ms"] = 20;
}
BENCHMARK(BM_TaxHubSnapshot15Years)->Unit(benchmark::kMillisecond);

// What the optimizer tab runs on the main thread at every keystroke and slider step: one read
// building the year's tax picture, then every filing status and the pre-tax simulation.
void BM_TaxOptimizerRecompute15Years40Forms(benchmark::State& state) {
    static TaxVault vault(40);
    for (auto _ : state)
        benchmark::DoNotOptimize(vault.vault().taxHub().computeOptimizationAnalysis(
            2024, MoneyAmount::dollars(5000), MoneyAmount::dollars(3000), MoneyAmount::dollars(1200),
            MoneyAmount::dollars(500)));
    state.counters["target_ms"] = 10;
}
BENCHMARK(BM_TaxOptimizerRecompute15Years40Forms)->Unit(benchmark::kMillisecond);

// About 1 MB of tax form text: a W-2 and a return repeated, once with line breaks and once run
// together on one line, as a PDF without text positions can give it.
QString generatedFormText(bool withLineBreaks, const char* page) {
    QString text;
    // Whole pages are appended, so the text ends less than one page past a million characters.
    // Replacing each line break with one space keeps the length, so both layouts parse equal
    // amounts.
    while (text.size() < 1'000'000)
        text += QString::fromUtf8(page);
    if (!withLineBreaks)
        text.replace(u'\n', u' ');
    return text;
}

constexpr const char* kW2Page =
    "Form W-2 Wage and Tax Statement 2024 (Rev. January 2024)\n"
    "b Employer identification number (EIN) 12-3456789\nc Employer's name, address, and ZIP code\n"
    "ACME CORPORATION\n123 Main Street\n1 Wages, tips, other compensation 2 Federal income tax withheld\n"
    "85,000.00 12,400.50\n3 Social security wages 4 Social security tax withheld\n85,000.00 5,270.00\n"
    "5 Medicare wages and tips 6 Medicare tax withheld\n85,000.00 1,232.50\n12a D 6,000.00\n12b W 1,500.00\n"
    "15 State 16 State wages, tips, etc. 17 State income tax\nIL 12-3456789 50,000.00 2,400.00 100.00 15.00\n"
    "Account number XXXX-4321\nInstructions for Employee\n";

// Unlike the W-2 page, where amounts stand on the line below their labels, each amount here ends
// its label's line. The state return adds a second total tax, 4,800 after the federal 13,500.
constexpr const char* kReturnPage =
    "Form 1040 U.S. Individual Income Tax Return 2024\nFiling status: Married filing jointly\n"
    "9 This is your total income 101,000\n11 Adjusted gross income 98,500\n"
    "15 This is your taxable income 83,900\n24 This is your total tax 13,500\n"
    "25d Federal income tax withheld from Forms W-2 and 1099 14,734\nAmount you owe 0\nRefund amount 1,234\n"
    "Form IL-1040 Illinois Individual Income Tax Return\nTotal tax 4,800\n";

void BM_TaxDocumentParse1MB(benchmark::State& state) {
    const QString text = generatedFormText(state.range(0) != 0, state.range(1) != 0 ? kReturnPage : kW2Page);
    for (auto _ : state)
        benchmark::DoNotOptimize(TaxDocumentParser::parse(text, QStringLiteral("form.pdf"), LocalDate(2025, 3, 1)));
    state.counters["target_ms"] = 1000;
}
// The first argument keeps the line breaks when 1, the second picks the return over the W-2 when
// 1; {0, 1} is therefore the return on a single line.
BENCHMARK(BM_TaxDocumentParse1MB)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
