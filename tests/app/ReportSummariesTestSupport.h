/*
 * Each function fills one summary by hand and returns it by value, with no vault or report service
 * involved, so the figures are the same on every run. Row figures come partly from small formulas
 * and partly from literals, and the totals are literals too, so editing a row does not move its
 * total.
 */
#pragma once

// Report summaries with the figures of a real household over years: the Income-to-Tax Ratio's five
// years in all nine columns, five years of Category Inflation and a year's tax packet with forms,
// property costs and ledger lines. Their tables are the widest the reports lay out.

#include "Models/Reports/MultiYearReportRows.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <QString>

#include <cstdint>
#include <tuple>
#include <vector>

namespace quillfen::testing {

// Gross income rises by 9,000 a year, from 120,000 in 2021 to 156,000 in 2025.
inline ledra::IncomeToTaxReportSummary fiveYearIncomeToTaxTrend() {
    const auto usd = [](std::int64_t dollars) { return ledra::MoneyAmount::dollars(dollars); };
    ledra::IncomeToTaxReportSummary trend;
    for (int year = 2021; year <= 2025; ++year) {
        const std::int64_t gross = 120000 + (year - 2021) * 9000;
        // The values are matched to the row's fields by position. Integer division drops the
        // cents: for 2021 the three taxes are 13,333, 4,800 and 9,180, together 27,313.
        // Multiplying by 765 before dividing matters, as 765 / 10000 alone would be 0.
        trend.rows.push_back({year, usd(gross), usd(gross / 9), usd(gross / 25), usd(gross * 765 / 10000),
                              usd(gross / 9 + gross / 25 + gross * 765 / 10000), usd(19500 + (year - 2021) * 500), 11.1,
                              22.8 + (year - 2021) * 0.3, 22, 3});
    }
    // The five gross figures added up: 120,000 + 129,000 + 138,000 + 147,000 + 156,000.
    trend.totalGrossIncome = usd(690000);
    trend.totalCombinedTax = usd(159000);
    // The sum of contributions growing by 500 a year, from 19,500 to 21,500.
    trend.totalRetirementContributions = usd(102500);
    // The mean of the rows' ratios, 22.8 to 24.0 in steps of 0.3; the distance between the first
    // and last gives the 1.2 below.
    trend.averageIncomeToTaxRatioPct = 23.4;
    trend.averageFederalEffectiveRatePct = 11.1;
    trend.ratioDeltaFirstToLatestPct = 1.2;
    return trend;
}

// Transportation and Health fall while the other categories rise, so the table holds negative
// changes as well as positive ones.
inline ledra::CategoryInflationSummary fiveYearCategoryInflation() {
    const auto usd = [](std::int64_t dollars) { return ledra::MoneyAmount::dollars(dollars); };
    ledra::CategoryInflationSummary inflation;
    inflation.years = {2021, 2022, 2023, 2024, 2025};
    inflation.previousYear = 2024;
    inflation.latestYear = 2025;
    for (const auto& [name, before, after] :
         std::vector<std::tuple<const char*, std::int64_t, std::int64_t>>{{"Housing", 17400, 18000},
                                                                          {"Food", 7100, 7900},
                                                                          {"Transportation", 4200, 3900},
                                                                          {"Utilities", 2300, 2480},
                                                                          {"Health", 1300, 1220},
                                                                          {"Travel", 2100, 2890}}) {
        ledra::CategoryInflationRow row;
        row.categoryName = QString::fromUtf8(name);
        // Earlier years step down by 300 from the 2024 amount: Housing gets 16,500, 17,100 less
        // 300, then 17,100. The smallest result is Health in 2021, at 1,300 - 900 = 400; a larger
        // step could turn it negative.
        for (int year = 2021; year <= 2023; ++year)
            row.amountsByYear[year] = usd(before - (2024 - year) * 300);
        row.amountsByYear[2024] = usd(before);
        row.amountsByYear[2025] = usd(after);
        row.previousYearAmount = usd(before);
        row.latestYearAmount = usd(after);
        row.yoyDelta = usd(after - before);
        // Converted to double before dividing, since whole-number division would give 0 here. Food
        // gives 800 / 7,100, about 11.3 percent; a `before` of zero would have no usable
        // percentage.
        row.yoyPercentChange = static_cast<double>(after - before) / static_cast<double>(before) * 100;
        inflation.rows.push_back(row);
    }
    // These match the sums of the `before` and `after` columns, and their difference of 1,990 over
    // 34,400 gives the 5.8 below. The years 2021 to 2023 have amounts in the rows but no entry
    // here.
    inflation.totalByYear = {{2024, usd(34400)}, {2025, usd(36390)}};
    inflation.overallYoYPercentChange = 5.8;
    return inflation;
}

inline ledra::TaxPrepPacketSummary taxPrepPacketOf2025() {
    const auto usd = [](std::int64_t dollars) { return ledra::MoneyAmount::dollars(dollars); };
    using ledra::LocalDate;
    ledra::TaxPrepPacketSummary packet;
    packet.taxYear = 2025;
    ledra::TaxYearComputedSummary hub;
    hub.grossIncome = usd(156000);
    hub.agi = usd(133000);
    hub.appliedDeduction = usd(30000);
    hub.totalFederalTax = usd(14900);
    hub.estimatedStateTax = usd(6400);
    hub.estimatedFederalRefundOrOwed = usd(1250);
    // 14,900 of federal tax over the gross 156,000, rounded; the base is gross income, not the
    // lower agi.
    hub.federalEffectiveRatePct = 9.6;
    hub.marginalBracketRatePct = 22;
    ledra::TaxFormRecord w2;
    w2.id = QStringLiteral("w2");
    w2.formType = ledra::TaxFormType::w2;
    w2.issuerName = QStringLiteral("Northwind Traders");
    w2.sourceFileName = QStringLiteral("W2_2025.pdf");
    w2.grossIncome = usd(150000);
    w2.federalTaxWithheld = usd(16200);
    ledra::TaxFormRecord mortgage;
    mortgage.id = QStringLiteral("1098");
    mortgage.formType = ledra::TaxFormType::form1098;
    mortgage.issuerName = QStringLiteral("Rocket Mortgage");
    // This form sets only interest and property taxes and names no source file, so the packet
    // holds one form with a file name and one without.
    mortgage.mortgageInterest = usd(8400);
    mortgage.propertyTaxes = usd(3100);
    // The list takes copies, as does the packet on the next line, so both forms and the hub must
    // be complete by now; later changes to them would not reach the packet.
    hub.forms = {w2, mortgage};
    packet.taxHubSummary = hub;
    ledra::PropertyCostRecord insurance;
    insurance.id = QStringLiteral("p");
    insurance.costType = ledra::PropertyCostType::homeownersInsurance;
    insurance.annualAmount = usd(1450);
    insurance.providerName = QStringLiteral("State Farm");
    packet.propertyCostRecords = {insurance};
    packet.ledgerTaxSummary.shortTermCapitalGains = usd(500);
    packet.ledgerTaxSummary.longTermCapitalGains = usd(2300);
    packet.ledgerTaxSummary.deductionLines = {
        {QStringLiteral("Schedule A: Charity"), ledra::CategoryKind::expense, usd(2400), 7}};
    packet.reimbursableTotalForYear = usd(4200);
    packet.unreimbursedTotalForYear = usd(1600);
    return packet;
}

} // namespace quillfen::testing
