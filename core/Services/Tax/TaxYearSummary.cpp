#include "Services/Tax/TaxIntelligenceService.h"

#include "Models/Tax/TaxArithmetic.h"

#include <algorithm>

// The year summary: income by kind, AGI, deductions, bracket tax with preferential gains stacked on
// the ordinary income, state and payroll tax, withholding and the refund. Pure functions; every sum
// goes through MoneyAmount's checked arithmetic.

namespace ledra {

namespace {

using TaxArithmetic::applyRate;
using TaxArithmetic::percentage;

// Ascending bound, the open tiers last (lower rate first); stable, so equal bounds keep their order.
void sortTiers(std::vector<TaxBracketTier>& tiers) {
    std::stable_sort(tiers.begin(), tiers.end(), [](const TaxBracketTier& a, const TaxBracketTier& b) {
        if (a.upperBound && b.upperBound)
            return *a.upperBound < *b.upperBound;
        if (a.upperBound != b.upperBound)
            return a.upperBound.has_value();
        return a.ratePct < b.ratePct;
    });
}

MoneyAmount maxAmount(MoneyAmount a, MoneyAmount b) {
    return std::max(a, b);
}

MoneyAmount minAmount(MoneyAmount a, MoneyAmount b) {
    return std::min(a, b);
}

const MoneyAmount kZero = MoneyAmount::zero();

} // namespace

TaxIntelligenceService::OrdinaryBracketResult
TaxIntelligenceService::evaluateOrdinaryBrackets(MoneyAmount taxableIncome, std::vector<TaxBracketTier> tiers) {
    OrdinaryBracketResult result;
    if (tiers.empty())
        return result;
    sortTiers(tiers);
    const MoneyAmount income = taxableIncome;
    // Only the first open tier takes the income above the bounded tiers; without any open tier
    // the last bounded tier takes it, at its rate, rather than leaving it untaxed.
    const bool hasOpenTier = !tiers.back().upperBound.has_value();
    std::optional<std::size_t> firstOpen;
    MoneyAmount lower = kZero;
    MoneyAmount lastBound = kZero;
    std::optional<std::size_t> marginal;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const TaxBracketTier& tier = tiers[i];
        TaxBracketSlice slice{.ratePct = tier.ratePct};
        if (tier.upperBound) {
            const MoneyAmount upper = *tier.upperBound;
            const bool takesRest = !hasOpenTier && i + 1 == tiers.size();
            slice.lowerBound = lower;
            slice.upperBound = upper;
            if (lower < income) {
                const MoneyAmount top = takesRest ? income : minAmount(upper, income);
                slice.incomeInBracket = maxAmount(top - lower, kZero);
                slice.remainingRoom = maxAmount(upper - minAmount(upper, income), kZero);
                marginal = i;
            } else {
                slice.remainingRoom = maxAmount(upper - lower, kZero);
            }
            lower = upper;
            lastBound = upper;
        } else {
            slice.lowerBound = lastBound;
            if (!firstOpen) {
                firstOpen = i;
                if (lastBound < income) {
                    slice.incomeInBracket = income - lastBound;
                    marginal = i;
                }
            }
        }
        slice.taxInBracket = applyRate(slice.incomeInBracket, slice.ratePct);
        result.totalTax += slice.taxInBracket;
        result.slices.push_back(slice);
    }
    // With no taxable income (or none above zero) the first bracket is where the next dollar goes.
    const std::size_t index = income.isPositive() && marginal ? *marginal : 0;
    result.slices[index].isMarginalBracket = true;
    result.marginalRatePct = result.slices[index].ratePct;
    result.headroom = result.slices[index].remainingRoom;
    if (index + 1 < result.slices.size())
        result.nextBracketRatePct = result.slices[index + 1].ratePct;
    return result;
}

MoneyAmount TaxIntelligenceService::evaluatePreferentialCapitalGains(MoneyAmount ordinaryTaxableIncome,
                                                                     MoneyAmount preferentialIncome,
                                                                     std::vector<TaxBracketTier> tiers) {
    if (!preferentialIncome.isPositive() || tiers.empty())
        return kZero;
    sortTiers(tiers);
    MoneyAmount filled = ordinaryTaxableIncome;
    MoneyAmount remaining = preferentialIncome;
    MoneyAmount tax = kZero;
    for (const TaxBracketTier& tier : tiers) {
        if (!remaining.isPositive())
            break;
        if (!tier.upperBound) {
            tax += applyRate(remaining, tier.ratePct);
            remaining = kZero;
            break;
        }
        if (filled >= *tier.upperBound)
            continue;
        const MoneyAmount part = minAmount(*tier.upperBound - filled, remaining);
        tax += applyRate(part, tier.ratePct);
        filled += part;
        remaining -= part;
    }
    // A list without an open tier taxes what is left above its last bound at its last rate.
    if (remaining.isPositive())
        tax += applyRate(remaining, tiers.back().ratePct);
    return tax;
}

TaxYearComputedSummary TaxIntelligenceService::computeYearSummary(
    std::int64_t taxYear, const TaxYearProfile& profile, const TaxBracketSchedule& schedule,
    const std::vector<TaxFormRecord>& forms, MoneyAmount vaultPropertyTaxes, MoneyAmount vaultMortgageInterest,
    bool ignoreForm1040TaxOverride, MoneyAmount simulatedAdditionalPreTax) {
    const TaxFormRecord* filed = nullptr;
    bool hasInformationForms = false;
    MoneyAmount wages, investment, selfEmployment, qualifiedDividends, shortTerm, longTerm;
    MoneyAmount preTaxTotal, federalWithheld, stateWithheld, fica, formMortgageInterest, formPropertyTaxes;
    for (const TaxFormRecord& form : forms) {
        if (form.formType == TaxFormType::form1040) {
            if (!filed)
                filed = &form;
            continue;
        }
        hasInformationForms = true;
        switch (form.formType) {
        case TaxFormType::w2:
            wages += form.grossIncome;
            break;
        case TaxFormType::form1099INT:
            investment += form.grossIncome;
            break;
        case TaxFormType::form1099DIV:
            // Ordinary dividends; the capital-gain distributions join the year's long-term net.
            investment += form.grossIncome;
            qualifiedDividends += form.qualifiedDividends;
            longTerm += form.longTermGains;
            break;
        case TaxFormType::form1099B:
            shortTerm += form.shortTermGains;
            longTerm += form.longTermGains;
            break;
        case TaxFormType::form1099NEC:
        case TaxFormType::form1099R:
        case TaxFormType::other:
            selfEmployment += form.grossIncome;
            break;
        case TaxFormType::form1098:
        case TaxFormType::form1040:
            break;
        }
        preTaxTotal += form.preTaxContributions;
        federalWithheld += form.federalTaxWithheld;
        stateWithheld += form.stateTaxWithheld;
        fica += form.socialSecurityTax + form.medicareTax;
        formMortgageInterest += form.mortgageInterest;
        formPropertyTaxes += form.propertyTaxes;
    }

    // Gains and losses net across every form of the year, as on Schedule D: one loss floor for
    // the year, and only long-term gain that survives the netting is taxed at the preferential
    // rates.
    const MoneyAmount netCapital = shortTerm + longTerm;
    const MoneyAmount lossFloor = MoneyAmount::dollars(
        profile.filingStatus == TaxFilingStatus::marriedFilingSeparately ? -1'500 : -3'000);
    investment += maxAmount(netCapital, lossFloor);
    const MoneyAmount netLongTerm = maxAmount(minAmount(longTerm, netCapital), kZero);
    const MoneyAmount preferentialIncome = qualifiedDividends + netLongTerm;

    if (filed) {
        if (!hasInformationForms) {
            if (filed->grossIncome.isPositive())
                wages = filed->grossIncome;
            else if (filed->agi)
                wages = *filed->agi;
        }
        if (federalWithheld.isZero() && filed->federalTaxWithheld.isPositive())
            federalWithheld = filed->federalTaxWithheld;
        if (stateWithheld.isZero())
            stateWithheld = maxAmount(filed->stateTaxWithheld, kZero);
        if (preTaxTotal.isZero() && filed->preTaxContributions.isPositive())
            preTaxTotal = filed->preTaxContributions;
    }

    const MoneyAmount computedGross = wages + investment + selfEmployment;
    const MoneyAmount simulated = simulatedAdditionalPreTax.magnitude();
    const bool simulating = !simulated.isZero();
    const MoneyAmount profilePreTax = profile.preTaxRetirement401k + profile.preTaxHSA + profile.traditionalIRA;
    const MoneyAmount preTaxDeductions = maxAmount(preTaxTotal, profilePreTax) + simulated;

    // A deductible IRA contribution is an adjustment to income: it lowers an AGI computed from the
    // forms (wages are already net of 401(k) and HSA deferrals), never a stated or filed AGI.
    MoneyAmount agiBase;
    if (profile.overrideAGI)
        agiBase = *profile.overrideAGI;
    else if (filed && filed->agi && (!ignoreForm1040TaxOverride || !hasInformationForms))
        agiBase = *filed->agi;
    else
        agiBase = computedGross - profile.traditionalIRA;
    const MoneyAmount agi = maxAmount(agiBase - simulated, kZero);

    const MoneyAmount mortgageInterest = formMortgageInterest.isPositive() ? formMortgageInterest : vaultMortgageInterest;
    const MoneyAmount propertyTaxes = formPropertyTaxes.isPositive() ? formPropertyTaxes : vaultPropertyTaxes;
    const MoneyAmount stateEstimate = applyRate(agi, profile.usableStateRatePct());
    const MoneyAmount stateIncomeTax = stateWithheld.isPositive() ? stateWithheld : stateEstimate;

    const MoneyAmount rawSALT = propertyTaxes + stateIncomeTax;
    const MoneyAmount cappedSALT = minAmount(rawSALT, schedule.saltCap);
    const MoneyAmount medicalFloor = applyRate(agi, 7.5);
    const MoneyAmount deductibleMedical = maxAmount(profile.medicalExpenses - medicalFloor, kZero);
    const MoneyAmount totalItemized = mortgageInterest + cappedSALT + profile.charitableContributions +
                                      deductibleMedical + profile.otherItemizedDeductions;
    const ItemizedDeductionBreakdown breakdown = ItemizedDeductionBreakdown::make(
        mortgageInterest, rawSALT, schedule.saltCap, cappedSALT, profile.charitableContributions, deductibleMedical,
        profile.otherItemizedDeductions, totalItemized, schedule.standardDeduction);
    const MoneyAmount appliedDeduction = maxAmount(schedule.standardDeduction, totalItemized);

    MoneyAmount taxableFigure;
    if (!ignoreForm1040TaxOverride && profile.overrideTaxableIncome)
        taxableFigure = *profile.overrideTaxableIncome;
    else if (!ignoreForm1040TaxOverride && !simulating && filed && filed->taxableIncome)
        taxableFigure = *filed->taxableIncome;
    else
        taxableFigure = agi - appliedDeduction;
    const MoneyAmount taxableIncome = maxAmount(taxableFigure, kZero);

    const MoneyAmount preferentialPart = minAmount(maxAmount(preferentialIncome, kZero), taxableIncome);
    const MoneyAmount ordinaryTaxable = maxAmount(taxableIncome - preferentialPart, kZero);
    const OrdinaryBracketResult ordinary = evaluateOrdinaryBrackets(ordinaryTaxable, schedule.decodedBrackets());
    const MoneyAmount preferentialTax =
        evaluatePreferentialCapitalGains(ordinaryTaxable, preferentialPart, schedule.decodedCapitalGainsBrackets());

    MoneyAmount totalFederalTax;
    bool hasOverride = false;
    if (!ignoreForm1040TaxOverride && profile.overrideTotalFederalTax) {
        totalFederalTax = *profile.overrideTotalFederalTax;
        hasOverride = true;
    } else if (!ignoreForm1040TaxOverride && !simulating && filed && filed->totalFederalTax) {
        totalFederalTax = *filed->totalFederalTax;
        hasOverride = true;
    } else {
        totalFederalTax = ordinary.totalTax + preferentialTax;
    }

    MoneyAmount estimatedStateTax;
    if (filed && filed->totalStateTax)
        estimatedStateTax = *filed->totalStateTax;
    else
        estimatedStateTax = stateWithheld.isPositive() ? stateWithheld : stateEstimate;
    const MoneyAmount totalCombined = totalFederalTax + estimatedStateTax + fica;
    const MoneyAmount rateBase = maxAmount(agi, computedGross);

    MoneyAmount refundOrOwed;
    if (!ignoreForm1040TaxOverride && !simulating && filed && filed->refundOrOwed)
        refundOrOwed = *filed->refundOrOwed;
    else
        refundOrOwed = federalWithheld - totalFederalTax;

    const double totalRate = percentage(totalCombined, rateBase);
    return TaxYearComputedSummary{
        .taxYear = taxYear,
        .profile = profile,
        .schedule = schedule,
        .forms = forms,
        .hasForm1040Override = hasOverride,
        .wagesIncome = wages,
        .investmentIncome = investment,
        .selfEmploymentAndOtherIncome = selfEmployment,
        .qualifiedAndLTCGIncome = preferentialPart,
        .grossIncome = rateBase,
        .preTaxDeductions = preTaxDeductions,
        .agi = agi,
        .vaultPropertyTaxes = vaultPropertyTaxes,
        .vaultMortgageInterest = vaultMortgageInterest,
        .itemizedBreakdown = breakdown,
        .appliedDeduction = appliedDeduction,
        .taxableIncome = taxableIncome,
        .federalOrdinaryTax = ordinary.totalTax,
        .federalPreferentialCapGainsTax = preferentialTax,
        .totalFederalTax = totalFederalTax,
        .estimatedStateTax = estimatedStateTax,
        .ficaTaxes = fica,
        .totalCombinedTax = totalCombined,
        .federalWithheld = federalWithheld,
        .stateWithheld = stateWithheld,
        .estimatedFederalRefundOrOwed = refundOrOwed,
        .federalEffectiveRatePct = percentage(totalFederalTax, rateBase),
        .totalEffectiveRatePct = totalRate,
        .incomeToTaxRatioPct = totalRate,
        .marginalBracketRatePct = ordinary.marginalRatePct,
        .nextBracketRatePct = ordinary.nextBracketRatePct,
        .headroomInMarginalBracket = ordinary.headroom,
        .bracketSlices = ordinary.slices,
    };
}

} // namespace ledra
