/*
 * Supplies the out-of-line parts of the tax result values: a text key for a bracket slice, the
 * choice between itemised and standard deduction, the snapshot used before real data exists, and
 * one-line text dumps. Nothing here computes tax; callers pass finished amounts in, and only the
 * itemise-or-not fields are derived. The dumps are independent of each other and several show a
 * chosen subset of the fields, so two values that differ under `==` can print the same text. A
 * field added to a struct therefore appears in a dump only if it is added here too.
 */
#include "Models/Tax/TaxHubModels.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Tax/TaxArithmetic.h"
#include "Models/Values/LocalDate.h"

namespace ledra {

// The rate alone need not be unique, so the lower bound is joined to it. The bound goes in as its
// raw integer count, which keeps the key free of currency formatting.
QString TaxBracketSlice::id() const {
    return TaxArithmetic::rateText(ratePct) + QLatin1Char('_') + QString::number(lowerBound.rawValue());
}

// Takes the total as passed and does not add up the parts, so the caller must give a total that
// agrees with them. With 30,000 itemised against a standard deduction of 29,200, shouldItemize is
// true, the advantage is 800 and the gap is 0; with 25,000 itemised it is false, the advantage is
// 0 and the gap is 4,200. When both are equal it is false and both amounts are zero.
ItemizedDeductionBreakdown ItemizedDeductionBreakdown::make(MoneyAmount mortgageInterest,
                                                            MoneyAmount rawPropertyAndStateTax, MoneyAmount saltCap,
                                                            MoneyAmount cappedSALT, MoneyAmount charitableContributions,
                                                            MoneyAmount deductibleMedical, MoneyAmount otherItemized,
                                                            MoneyAmount totalItemized, MoneyAmount standardDeduction) {
    return ItemizedDeductionBreakdown{
        .mortgageInterest = mortgageInterest,
        .rawPropertyAndStateTax = rawPropertyAndStateTax,
        .saltCap = saltCap,
        .cappedSALT = cappedSALT,
        .charitableContributions = charitableContributions,
        .deductibleMedical = deductibleMedical,
        .otherItemized = otherItemized,
        .totalItemized = totalItemized,
        .standardDeduction = standardDeduction,
        .shouldItemize = totalItemized > standardDeduction,
        .advantageAmount = std::max(totalItemized - standardDeduction, MoneyAmount::zero()),
        .gapToItemize = std::max(standardDeduction - totalItemized, MoneyAmount::zero()),
    };
}

const TaxHubSnapshot& TaxHubSnapshot::empty() {
    // The calendar year is read once, when this static is initialised, and stays the same for the
    // rest of the process. C++ makes that initialisation happen once even when several threads
    // call at the same time.
    static const TaxHubSnapshot snapshot{.availableYears = {LocalDate::today().year}};
    return snapshot;
}

// The signature, a const reference and a stream pointer, is the one GoogleTest finds by
// argument-dependent lookup, so these overloads must stay in the namespace of their types.
void PrintTo(const TaxBracketSlice& s, std::ostream* out) {
    RecordPrinter(out, "TaxBracketSlice")
        .field("ratePct", s.ratePct)
        .field("lowerBound", s.lowerBound)
        .field("upperBound", s.upperBound)
        .field("incomeInBracket", s.incomeInBracket)
        .field("taxInBracket", s.taxInBracket)
        .field("remainingRoom", s.remainingRoom)
        .field("isMarginalBracket", s.isMarginalBracket);
}

// Leaves out the SALT cap and the smaller deductions. The advantage and the gap are not shown
// either, but both follow from the printed total and standard deduction.
void PrintTo(const ItemizedDeductionBreakdown& b, std::ostream* out) {
    RecordPrinter(out, "ItemizedDeductionBreakdown")
        .field("mortgageInterest", b.mortgageInterest)
        .field("rawPropertyAndStateTax", b.rawPropertyAndStateTax)
        .field("cappedSALT", b.cappedSALT)
        .field("totalItemized", b.totalItemized)
        .field("standardDeduction", b.standardDeduction)
        .field("shouldItemize", b.shouldItemize);
}

// Prints only the headline figures. Summaries that differ just in withholding, rates, forms or
// bracket slices give the same text, so compare those fields directly when a mismatch looks
// identical.
void PrintTo(const TaxYearComputedSummary& s, std::ostream* out) {
    RecordPrinter(out, "TaxYearComputedSummary")
        .field("taxYear", s.taxYear)
        .field("grossIncome", s.grossIncome)
        .field("agi", s.agi)
        .field("taxableIncome", s.taxableIncome)
        .field("totalFederalTax", s.totalFederalTax)
        .field("estimatedStateTax", s.estimatedStateTax)
        .field("estimatedFederalRefundOrOwed", s.estimatedFederalRefundOrOwed)
        .field("hasForm1040Override", s.hasForm1040Override);
}

void PrintTo(const MultiYearTaxTrendPoint& p, std::ostream* out) {
    RecordPrinter(out, "MultiYearTaxTrendPoint")
        .field("taxYear", p.taxYear)
        .field("grossIncome", p.grossIncome)
        .field("totalFederalTax", p.totalFederalTax)
        .field("formCount", p.formCount);
}

void PrintTo(const AllYearsTaxSummary& s, std::ostream* out) {
    RecordPrinter(out, "AllYearsTaxSummary")
        .field("yearCount", s.yearCount)
        .field("yearRangeLabel", s.yearRangeLabel)
        .field("totalGrossIncome", s.totalGrossIncome)
        .field("totalFederalTax", s.totalFederalTax)
        .field("totalFormCount", s.totalFormCount);
}

// Shows sizes rather than contents, and says nothing of the per-year summaries or the lifetime
// totals. The snapshot from empty() prints as "TaxHubSnapshot{years: 1, forms: 0, schedules: 0,
// trends: 0}".
void PrintTo(const TaxHubSnapshot& s, std::ostream* out) {
    *out << "TaxHubSnapshot{years: " << s.availableYears.size() << ", forms: " << s.allForms.size()
         << ", schedules: " << s.schedules.size() << ", trends: " << s.multiYearTrends.size() << '}';
}

void PrintTo(const FilingStatusComparisonRow& r, std::ostream* out) {
    // The filing status is an enum with its own PrintTo, so it is written through a callback
    // instead of field().
    RecordPrinter(out, "FilingStatusComparisonRow")
        .custom("filingStatus", [&](std::ostream* o) { PrintTo(r.filingStatus, o); })
        .field("taxableIncome", r.taxableIncome)
        .field("federalTax", r.federalTax)
        .field("savingsVsCurrent", r.savingsVsCurrent)
        .field("isOptimal", r.isOptimal)
        .field("isCurrent", r.isCurrent)
        .field("isEligible", r.isEligible);
}

// The total savings and the two marginal rates are left out; droppedBracket is the only printed
// sign of a change in bracket.
void PrintTo(const PreTaxContributionSimulation& s, std::ostream* out) {
    RecordPrinter(out, "PreTaxContributionSimulation")
        .field("additionalContribution", s.additionalContribution)
        .field("baselineFederalTax", s.baselineFederalTax)
        .field("projectedFederalTax", s.projectedFederalTax)
        .field("federalTaxSavings", s.federalTaxSavings)
        .field("stateTaxSavings", s.stateTaxSavings)
        .field("droppedBracket", s.droppedBracket);
}

void PrintTo(const TaxContributionLimits& l, std::ostream* out) {
    RecordPrinter(out, "TaxContributionLimits")
        .field("taxYear", l.taxYear)
        .field("max401kPerEarner", l.max401kPerEarner)
        .field("max401kHousehold", l.max401kHousehold)
        .field("maxHSA", l.maxHSA)
        .field("maxIRAPerEarner", l.maxIRAPerEarner)
        .field("maxIRAHousehold", l.maxIRAHousehold)
        .field("catchUp401kPerEarner", l.catchUp401kPerEarner)
        .field("catchUpIRAPerEarner", l.catchUpIRAPerEarner);
}

} // namespace ledra
