/*
 * Adds up the plan's balances and contributions and carries the whole plan to and from JSON. A
 * single field list, putFields, feeds both the JSON writer and the printer through a common put
 * call, while fromJson names the fields a second time in its own reads. A field added to the plan
 * therefore has to be added in both places.
 */
#include "Models/Planners/AdvancedRetirementPlanInput.h"

#include "Models/Loans/LoanArithmetic.h"
#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"

#include <QJsonDocument>

namespace ledra {

namespace {

// Every field in declaration order, under its member name, for the JSON writer and the printer
// alike (their overloads match).
template <typename Sink> void putFields(const AdvancedRetirementPlanInput& i, Sink& out) {
    // A field put here but not read in fromJson would be written out and then come back as its
    // default.
    out.put("currentAge", i.currentAge);
    out.put("retirementAge", i.retirementAge);
    out.put("lifeExpectancy", i.lifeExpectancy);
    // Stored as text, which fromJson turns back with parseTaxFilingStatus.
    out.put("filingStatus", caseName(i.filingStatus));
    out.put("effectiveStateTaxRatePct", i.effectiveStateTaxRatePct);
    out.put("taxDeferredBalance", i.taxDeferredBalance);
    out.put("rothTaxFreeBalance", i.rothTaxFreeBalance);
    out.put("taxableBrokerageBalance", i.taxableBrokerageBalance);
    out.put("annualTaxDeferredContribution", i.annualTaxDeferredContribution);
    out.put("annualRothContribution", i.annualRothContribution);
    out.put("annualTaxableContribution", i.annualTaxableContribution);
    out.put("annualEmployerMatch", i.annualEmployerMatch);
    out.put("annualRetirementSpendingTodayDollars", i.annualRetirementSpendingTodayDollars);
    // The optional is handed over whole, so the sink decides how an absent age is shown.
    out.put("mortgagePayoffAge", i.mortgagePayoffAge);
    out.put("annualMortgagePIExpense", i.annualMortgagePIExpense);
    out.put("socialSecurityFRAMonthly", i.socialSecurityFRAMonthly);
    out.put("socialSecurityClaimAge", i.socialSecurityClaimAge);
    out.put("spouseSocialSecurityFRAMonthly", i.spouseSocialSecurityFRAMonthly);
    out.put("spouseClaimAge", i.spouseClaimAge);
    out.put("annualPensionTodayDollars", i.annualPensionTodayDollars);
    out.put("preRetirementReturnPct", i.preRetirementReturnPct);
    out.put("postRetirementReturnPct", i.postRetirementReturnPct);
    out.put("inflationPct", i.inflationPct);
    out.put("annualVolatilityPct", i.annualVolatilityPct);
    out.put("enableRMDs", i.enableRMDs);
    out.put("enableRothConversions", i.enableRothConversions);
    out.put("rothConversionCeilingBracketPct", i.rothConversionCeilingBracketPct);
}

// Gives RecordPrinter the put call that putFields expects. It keeps a reference, so the printer
// must outlive it.
struct PrinterSink {
    RecordPrinter& printer;
    template <typename T> void put(const char* key, const T& value) { printer.field(key, value); }
};

} // namespace

MoneyAmount AdvancedRetirementPlanInput::totalStartingPortfolio() const {
    using LoanArithmetic::saturatingSum;
    // Rounding waits until the end because fractions of a cent add up: three balances of 0.4 cents
    // make 1.2 and round to 1 cent, whereas rounding each one first would give 0.
    return saturatingSum(saturatingSum(taxDeferredBalance, rothTaxFreeBalance), taxableBrokerageBalance)
        .roundedToCents();
}

MoneyAmount AdvancedRetirementPlanInput::totalAnnualContribution() const {
    using LoanArithmetic::saturatingSum;
    // Left unrounded, so that the employer match joins before the only rounding.
    const MoneyAmount own =
        saturatingSum(saturatingSum(annualTaxDeferredContribution, annualRothContribution), annualTaxableContribution);
    return saturatingSum(own, annualEmployerMatch).roundedToCents();
}

QByteArray AdvancedRetirementPlanInput::toJson() const {
    RecordJsonWriter out;
    putFields(*this, out);
    return QJsonDocument(out.object()).toJson(QJsonDocument::Compact);
}

std::optional<AdvancedRetirementPlanInput> AdvancedRetirementPlanInput::fromJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that does not parse gives a null document, so malformed input, empty input and a
    // top-level array all leave here.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    RecordJsonReader in(object);
    AdvancedRetirementPlanInput input;
    // The keys must match those in putFields letter for letter. Since a missing member is refused,
    // adding another required read also makes JSON saved before the change unreadable.
    input.currentAge = in.integer("currentAge");
    input.retirementAge = in.integer("retirementAge");
    input.lifeExpectancy = in.integer("lifeExpectancy");
    input.filingStatus = in.enumeration<TaxFilingStatus>("filingStatus", parseTaxFilingStatus);
    input.effectiveStateTaxRatePct = in.real("effectiveStateTaxRatePct");
    input.taxDeferredBalance = in.money("taxDeferredBalance");
    input.rothTaxFreeBalance = in.money("rothTaxFreeBalance");
    input.taxableBrokerageBalance = in.money("taxableBrokerageBalance");
    input.annualTaxDeferredContribution = in.money("annualTaxDeferredContribution");
    input.annualRothContribution = in.money("annualRothContribution");
    input.annualTaxableContribution = in.money("annualTaxableContribution");
    input.annualEmployerMatch = in.money("annualEmployerMatch");
    input.annualRetirementSpendingTodayDollars = in.money("annualRetirementSpendingTodayDollars");
    // The one read that accepts absence; it mirrors the member that toJson leaves out when there
    // is no payoff age.
    input.mortgagePayoffAge = in.optionalInteger("mortgagePayoffAge");
    input.annualMortgagePIExpense = in.money("annualMortgagePIExpense");
    input.socialSecurityFRAMonthly = in.money("socialSecurityFRAMonthly");
    input.socialSecurityClaimAge = in.integer("socialSecurityClaimAge");
    input.spouseSocialSecurityFRAMonthly = in.money("spouseSocialSecurityFRAMonthly");
    input.spouseClaimAge = in.integer("spouseClaimAge");
    input.annualPensionTodayDollars = in.money("annualPensionTodayDollars");
    input.preRetirementReturnPct = in.real("preRetirementReturnPct");
    input.postRetirementReturnPct = in.real("postRetirementReturnPct");
    input.inflationPct = in.real("inflationPct");
    input.annualVolatilityPct = in.real("annualVolatilityPct");
    input.enableRMDs = in.boolean("enableRMDs");
    input.enableRothConversions = in.boolean("enableRothConversions");
    input.rothConversionCeilingBracketPct = in.real("rothConversionCeilingBracketPct");
    // The reads above are not checked one by one; the reader is asked once, after the last of
    // them. A read placed below this test would go unchecked, and a partly filled plan is never
    // returned.
    if (!in.ok())
        return std::nullopt;
    // Only presence and kind have been checked, so a retirement age below the current age still
    // gets through.
    return input;
}

void PrintTo(const AdvancedRetirementPlanInput& input, std::ostream* out) {
    RecordPrinter printer(out, "AdvancedRetirementPlanInput");
    PrinterSink sink{printer};
    putFields(input, sink);
}

} // namespace ledra
