#pragma once

#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Tax/TaxFormRecord.h"
#include "Models/Tax/TaxYearProfile.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

// The values the tax engine hands to screens, reports and planners. None is stored; the tax service
// builds them on every read, so equality over every field tells whether a screen must redraw.

namespace ledra {

// One ordinary bracket's share of a year's taxable ordinary income.
struct TaxBracketSlice {
    double ratePct = 0.0;
    MoneyAmount lowerBound{};
    std::optional<MoneyAmount> upperBound{};
    MoneyAmount incomeInBracket{};
    MoneyAmount taxInBracket{};
    // Income that still fits below the upper bound; none for the open top bracket.
    std::optional<MoneyAmount> remainingRoom{};
    bool isMarginalBracket = false;

    // "10.0_0": the rate and the raw count of the lower bound.
    [[nodiscard]] QString id() const;
    bool operator==(const TaxBracketSlice&) const = default;
};

// The year's itemised deduction against the standard deduction.
struct ItemizedDeductionBreakdown {
    MoneyAmount mortgageInterest{};
    MoneyAmount rawPropertyAndStateTax{};
    MoneyAmount saltCap{};
    MoneyAmount cappedSALT{};
    MoneyAmount charitableContributions{};
    MoneyAmount deductibleMedical{};
    MoneyAmount otherItemized{};
    MoneyAmount totalItemized{};
    MoneyAmount standardDeduction{};
    // Itemising only when it is strictly larger than the standard deduction.
    bool shouldItemize = false;
    MoneyAmount advantageAmount{};
    MoneyAmount gapToItemize{};

    // Derives the last three fields from the first nine.
    [[nodiscard]] static ItemizedDeductionBreakdown make(MoneyAmount mortgageInterest, MoneyAmount rawPropertyAndStateTax,
                                                         MoneyAmount saltCap, MoneyAmount cappedSALT,
                                                         MoneyAmount charitableContributions,
                                                         MoneyAmount deductibleMedical, MoneyAmount otherItemized,
                                                         MoneyAmount totalItemized, MoneyAmount standardDeduction);
    bool operator==(const ItemizedDeductionBreakdown&) const = default;
};

// The computed federal, state and payroll tax picture of one year.
struct TaxYearComputedSummary {
    std::int64_t taxYear = 0;
    TaxYearProfile profile{};
    TaxBracketSchedule schedule{};
    std::vector<TaxFormRecord> forms{};
    // The total federal tax came from a stated figure (an override or a filed Form 1040).
    bool hasForm1040Override = false;
    MoneyAmount wagesIncome{};
    MoneyAmount investmentIncome{};
    MoneyAmount selfEmploymentAndOtherIncome{};
    MoneyAmount qualifiedAndLTCGIncome{};
    MoneyAmount grossIncome{};
    MoneyAmount preTaxDeductions{};
    MoneyAmount agi{};
    MoneyAmount vaultPropertyTaxes{};
    MoneyAmount vaultMortgageInterest{};
    ItemizedDeductionBreakdown itemizedBreakdown{};
    MoneyAmount appliedDeduction{};
    MoneyAmount taxableIncome{};
    MoneyAmount federalOrdinaryTax{};
    MoneyAmount federalPreferentialCapGainsTax{};
    MoneyAmount totalFederalTax{};
    MoneyAmount estimatedStateTax{};
    MoneyAmount ficaTaxes{};
    MoneyAmount totalCombinedTax{};
    MoneyAmount federalWithheld{};
    MoneyAmount stateWithheld{};
    // Positive: expected refund; negative: amount owed.
    MoneyAmount estimatedFederalRefundOrOwed{};
    double federalEffectiveRatePct = 0.0;
    double totalEffectiveRatePct = 0.0;
    double incomeToTaxRatioPct = 0.0;
    double marginalBracketRatePct = 0.0;
    std::optional<double> nextBracketRatePct{};
    std::optional<MoneyAmount> headroomInMarginalBracket{};
    std::vector<TaxBracketSlice> bracketSlices{};

    bool operator==(const TaxYearComputedSummary&) const = default;
};

struct MultiYearTaxTrendPoint {
    std::int64_t taxYear = 0;
    MoneyAmount grossIncome{};
    MoneyAmount totalFederalTax{};
    MoneyAmount totalCombinedTax{};
    double federalEffectiveRatePct = 0.0;
    double incomeToTaxRatioPct = 0.0;
    double marginalRatePct = 0.0;
    std::int64_t formCount = 0;

    bool operator==(const MultiYearTaxTrendPoint&) const = default;
};

// Lifetime totals over the years with income or forms.
struct AllYearsTaxSummary {
    std::int64_t yearCount = 0;
    // "No Years", "2024" or "2022–2024" (en dash).
    QString yearRangeLabel = QStringLiteral("No Years");
    MoneyAmount totalGrossIncome{};
    MoneyAmount totalFederalTax{};
    MoneyAmount totalStateTax{};
    MoneyAmount totalFICATax{};
    MoneyAmount totalCombinedTax{};
    MoneyAmount totalFederalWithheld{};
    MoneyAmount totalPreTaxTracked{};
    double lifetimeFederalEffectiveRatePct = 0.0;
    double lifetimeIncomeToTaxRatioPct = 0.0;
    std::int64_t totalFormCount = 0;

    [[nodiscard]] static AllYearsTaxSummary empty() { return {}; }
    bool operator==(const AllYearsTaxSummary&) const = default;
};

// Everything the tax hub and its users read at once.
struct TaxHubSnapshot {
    // Newest first.
    std::vector<std::int64_t> availableYears{};
    std::map<std::int64_t, TaxYearComputedSummary> summariesByYear{};
    std::vector<TaxFormRecord> allForms{};
    std::vector<TaxBracketSchedule> schedules{};
    // Ascending years.
    std::vector<MultiYearTaxTrendPoint> multiYearTrends{};
    AllYearsTaxSummary allYearsSummary{};

    // What screens show before the first snapshot arrives: only the current calendar year, no
    // summaries. Built once, at its first use.
    [[nodiscard]] static const TaxHubSnapshot& empty();
    bool operator==(const TaxHubSnapshot&) const = default;
};

struct FilingStatusComparisonRow {
    TaxFilingStatus filingStatus = TaxFilingStatus::single;
    MoneyAmount appliedDeduction{};
    bool usedItemized = false;
    MoneyAmount taxableIncome{};
    MoneyAmount federalTax{};
    double effectiveRatePct = 0.0;
    double marginalRatePct = 0.0;
    // The current status's tax minus this row's: positive when this status saves money.
    MoneyAmount savingsVsCurrent{};
    bool isOptimal = false;
    bool isCurrent = false;
    // Whether the household may file under this status (married statuses for a married
    // household; otherwise single, and head of household only with a dependent). The optimizer
    // recommends only such a status.
    bool isEligible = true;

    [[nodiscard]] QString id() const { return caseName(filingStatus); }
    bool operator==(const FilingStatusComparisonRow&) const = default;
};

struct PreTaxContributionSimulation {
    MoneyAmount additionalContribution{};
    MoneyAmount baselineFederalTax{};
    MoneyAmount projectedFederalTax{};
    MoneyAmount federalTaxSavings{};
    MoneyAmount stateTaxSavings{};
    MoneyAmount totalTaxSavings{};
    double baselineMarginalRatePct = 0.0;
    double projectedMarginalRatePct = 0.0;
    bool droppedBracket = false;

    bool operator==(const PreTaxContributionSimulation&) const = default;
};

struct TaxOptimizationAnalysis {
    std::int64_t taxYear = 0;
    TaxYearComputedSummary currentSummary{};
    // One row per filing status, in the order of allTaxFilingStatuses().
    std::vector<FilingStatusComparisonRow> filingStatusComparisons{};
    TaxFilingStatus recommendedStatus = TaxFilingStatus::single;
    MoneyAmount maxFilingStatusSavings{};
    PreTaxContributionSimulation preTaxSimulation{};

    bool operator==(const TaxOptimizationAnalysis&) const = default;
};

// One year's limits for pre-tax saving.
struct TaxContributionLimits {
    std::int64_t taxYear = 0;
    MoneyAmount max401kPerEarner{};
    MoneyAmount max401kHousehold{};
    MoneyAmount maxHSA{};
    MoneyAmount maxIRAPerEarner{};
    MoneyAmount maxIRAHousehold{};
    MoneyAmount catchUp401kPerEarner{};
    MoneyAmount catchUpIRAPerEarner{};

    bool operator==(const TaxContributionLimits&) const = default;
};

void PrintTo(const TaxBracketSlice& slice, std::ostream* out);
void PrintTo(const ItemizedDeductionBreakdown& breakdown, std::ostream* out);
void PrintTo(const TaxYearComputedSummary& summary, std::ostream* out);
void PrintTo(const MultiYearTaxTrendPoint& point, std::ostream* out);
void PrintTo(const AllYearsTaxSummary& summary, std::ostream* out);
void PrintTo(const TaxHubSnapshot& snapshot, std::ostream* out);
void PrintTo(const FilingStatusComparisonRow& row, std::ostream* out);
void PrintTo(const PreTaxContributionSimulation& simulation, std::ostream* out);
void PrintTo(const TaxContributionLimits& limits, std::ostream* out);

} // namespace ledra
