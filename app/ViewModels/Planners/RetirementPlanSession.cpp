/*
 * Holds the retirement plan being edited and keeps its analysis and its stored copies in step with
 * it. The constructor analyses the default plan, load() then replaces it with the stored or seeded
 * one, and later edits and vault syncs go through setInput(), which stores first and analyses
 * after. m_hasLoaded is the gate for writing: until a load has read the vault, changes stay in
 * memory. The free functions above the class methods translate between the vault seed, the simple
 * plan and the advanced plan.
 */
#include "ViewModels/Planners/RetirementPlanSession.h"

#include "Persistence/LedraVault.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Planners/RetirementPlannerEngine.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <cmath>
#include <exception>
#include <vector>

namespace quillfen {

using ledra::AdvancedRetirementPlanInput;
using ledra::MoneyAmount;

// Also the initial value of m_input, so the constructor has a complete plan to analyse before the
// vault is read. Rates are in percent, 7.0 and not 0.07. Roth conversions start off, but the
// ceiling is filled in so that switching them on has a bracket to work with.
AdvancedRetirementPlanInput defaultAdvancedRetirementPlan() {
    AdvancedRetirementPlanInput plan;
    plan.currentAge = 43;
    plan.retirementAge = 65;
    plan.lifeExpectancy = 92;
    plan.filingStatus = ledra::TaxFilingStatus::marriedFilingJointly;
    plan.effectiveStateTaxRatePct = 4.95;
    plan.taxDeferredBalance = MoneyAmount::dollars(150'000);
    plan.rothTaxFreeBalance = MoneyAmount::dollars(25'000);
    plan.taxableBrokerageBalance = MoneyAmount::dollars(10'000);
    plan.annualTaxDeferredContribution = MoneyAmount::dollars(15'000);
    plan.annualRothContribution = MoneyAmount::dollars(3'000);
    plan.annualTaxableContribution = MoneyAmount::zero();
    plan.annualEmployerMatch = MoneyAmount::dollars(4'500);
    plan.annualRetirementSpendingTodayDollars = MoneyAmount::dollars(75'000);
    plan.mortgagePayoffAge = std::nullopt;
    plan.annualMortgagePIExpense = MoneyAmount::zero();
    plan.socialSecurityFRAMonthly = MoneyAmount::dollars(2'500);
    plan.socialSecurityClaimAge = 67;
    plan.spouseSocialSecurityFRAMonthly = MoneyAmount::zero();
    plan.spouseClaimAge = 67;
    plan.annualPensionTodayDollars = MoneyAmount::zero();
    plan.preRetirementReturnPct = 7.0;
    plan.postRetirementReturnPct = 5.5;
    plan.inflationPct = 2.5;
    plan.annualVolatilityPct = 13.5;
    plan.enableRMDs = true;
    plan.enableRothConversions = false;
    plan.rothConversionCeilingBracketPct = 22.0;
    return plan;
}

bool seedHasBalances(const ledra::RetirementVaultSeed& seed) {
    // Casting the first operand widens the whole chain, since the additions run left to right. The
    // sum decides, not the single balances: 100 and -100 with nothing else count as no balances.
    const __int128 total = static_cast<__int128>(seed.taxDeferredBalance.rawValue()) +
                           seed.rothTaxFreeBalance.rawValue() + seed.taxableBrokerageBalance.rawValue();
    return total > 0;
}

// A part of a year counts as a full one: at age 43, 24 months give 45 and 25 months give 46.
std::int64_t payoffAgeAfter(std::int64_t currentAge, std::int64_t remainingMonths) {
    return currentAge + static_cast<std::int64_t>(std::ceil(static_cast<double>(remainingMonths) / 12.0));
}

void applyVaultSeed(AdvancedRetirementPlanInput& plan, const ledra::RetirementVaultSeed& seed) {
    // The balances are replaced as a group. If only the Roth balance is zero in the seed, the
    // plan's Roth balance becomes zero too rather than keeping its old figure.
    if (seedHasBalances(seed)) {
        plan.taxDeferredBalance = seed.taxDeferredBalance;
        plan.rothTaxFreeBalance = seed.rothTaxFreeBalance;
        plan.taxableBrokerageBalance = seed.taxableBrokerageBalance;
    }
    plan.filingStatus = seed.detectedFilingStatus;
    // A rate that is no number could not be stored; the plan keeps its own.
    if (std::isfinite(seed.detectedStateTaxRatePct))
        plan.effectiveStateTaxRatePct = seed.detectedStateTaxRatePct;
    if (seed.detectedPreTaxContribution.isPositive())
        plan.annualTaxDeferredContribution = seed.detectedPreTaxContribution;
    // The payoff age is counted from plan.currentAge, so that age must be final before this runs.
    // Without a usable mortgage in the seed, the plan's own payoff age and payment stay.
    if (seed.mortgageRemainingMonths && seed.annualMortgagePIExpense.isPositive()) {
        plan.mortgagePayoffAge = payoffAgeAfter(plan.currentAge, *seed.mortgageRemainingMonths);
        plan.annualMortgagePIExpense = seed.annualMortgagePIExpense;
    }
}

namespace {

// raw / divisor with banker's rounding of the ten-thousandths.
MoneyAmount dividedHalfEven(MoneyAmount amount, std::int64_t divisor) {
    const std::int64_t raw = amount.rawValue();
    // Division truncates toward zero and the remainder takes the sign of raw, hence the absolute
    // value below and the signed step at the end. The divisor must be positive.
    std::int64_t quotient = raw / divisor;
    const std::int64_t remainder = raw % divisor;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    // A tie goes to the even quotient. With divisor 12, raw 30 leaves 6 and stays at 2, raw 18
    // leaves 6 and moves from 1 to 2, and raw -18 moves from -1 to -2.
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += raw < 0 ? -1 : 1;
    return MoneyAmount::fromRaw(quotient);
}

} // namespace

void mergeSimplePlan(AdvancedRetirementPlanInput& plan, const ledra::RetirementPlanInput& simple) {
    plan.currentAge = simple.currentAge;
    plan.retirementAge = simple.retirementAge;
    plan.lifeExpectancy = simple.lifeExpectancy;
    plan.annualRetirementSpendingTodayDollars = simple.annualRetirementSpendingTodayDollars;
    // 10,000.00 a year becomes 833.3333 and then 833.33 a month. The spouse's benefit is not
    // touched.
    plan.socialSecurityFRAMonthly = dividedHalfEven(simple.annualSocialSecurityTodayDollars, 12).roundedToCents();
    plan.preRetirementReturnPct = simple.preRetirementReturn;
    plan.postRetirementReturnPct = simple.postRetirementReturn;
    plan.inflationPct = simple.inflationRate;
}

ledra::RetirementPlanInput simplePlanOf(const AdvancedRetirementPlanInput& plan) {
    ledra::RetirementPlanInput simple;
    simple.currentAge = plan.currentAge;
    simple.retirementAge = plan.retirementAge;
    simple.lifeExpectancy = plan.lifeExpectancy;
    simple.currentPortfolio = plan.totalStartingPortfolio();
    simple.annualContribution = plan.totalAnnualContribution();
    simple.annualRetirementSpendingTodayDollars = plan.annualRetirementSpendingTodayDollars;
    // Twelve months of both benefits; std::overflow_error beyond the money range.
    const MoneyAmount monthly = plan.socialSecurityFRAMonthly + plan.spouseSocialSecurityFRAMonthly;
    // Adding twelve copies goes through the checked sum instead of a raw multiplication. With the
    // default plan, 2,500.00 a month gives 30,000.00.
    simple.annualSocialSecurityTodayDollars = MoneyAmount::sum(std::vector<MoneyAmount>(12, monthly)).roundedToCents();
    simple.preRetirementReturn = plan.preRetirementReturnPct;
    simple.postRetirementReturn = plan.postRetirementReturnPct;
    simple.inflationRate = plan.inflationPct;
    return simple;
}

// The vault is kept by reference and must outlive the session. Nothing is read from it here.
RetirementPlanSession::RetirementPlanSession(ledra::LedraVault& vault, ledra::LocalDate today)
    : m_vault(vault), m_today(today) {
    analyse();
}

void RetirementPlanSession::load() {
    try {
        m_vaultSeed = m_vault.planning().buildRetirementVaultSeed(m_vault.investments(), m_vault.taxHub());
    } catch (const std::exception&) {
        // Without live figures the plan is seeded with nothing; the banner says the plan is the
        // vault's own.
        m_vaultSeed.reset();
    }
    // Later loads refresh the seed for the banner but leave the plan alone, so edits made since
    // the first load survive.
    if (m_hasLoaded)
        return;
    // Work goes on in a copy, so a read that throws halfway leaves the shown plan as it was.
    AdvancedRetirementPlanInput next = m_input;
    try {
        if (const auto saved = m_vault.planning().fetchSavedAdvancedRetirementPlanInput()) {
            // A saved plan wins over the live figures; the seed steps in only when the saved
            // portfolio is zero.
            next = *saved;
            if (m_vaultSeed && seedHasBalances(*m_vaultSeed) && next.totalStartingPortfolio().isZero())
                applyVaultSeed(next, *m_vaultSeed);
        } else {
            // The simple plan is merged first because it sets the current age from which the
            // seed's payoff age is counted.
            if (const auto simple = m_vault.planning().fetchSavedRetirementPlanInput())
                mergeSimplePlan(next, *simple);
            if (m_vaultSeed)
                applyVaultSeed(next, *m_vaultSeed);
        }
    } catch (const std::exception& error) {
        // Storing now would replace a plan nobody has seen: nothing is stored until a read works.
        m_errorMessage = QStringLiteral("Could not read the saved retirement plan: ") + errorDescription(error) +
                         QStringLiteral(" Changes are not saved until it can be read.");
        return;
    }
    m_errorMessage.reset();
    // Must be set before setInput() below, which would otherwise skip storing the seeded plan.
    m_hasLoaded = true;
    // A read-only vault shows the plan seeded from its figures without storing it: nobody asked
    // for that write, and it would only be refused.
    if (m_vault.isReadOnly()) {
        if (next != m_input) {
            m_input = next;
            analyse();
        }
        return;
    }
    setInput(next);
}

// If the new read fails, the flag stays false: the old plan remains on show and edits to it are
// not stored until a load succeeds.
void RetirementPlanSession::reloadAfterInterview() {
    m_hasLoaded = false;
    load();
}

bool RetirementPlanSession::setInput(const AdvancedRetirementPlanInput& next) {
    if (next == m_input)
        return false;
    // Both store() and analyse() read m_input, so it is assigned before either runs.
    m_input = next;
    if (m_hasLoaded)
        store();
    analyse();
    return true;
}

QString RetirementPlanSession::syncFromVault() {
    ledra::RetirementVaultSeed seed;
    try {
        seed = m_vault.planning().buildRetirementVaultSeed(m_vault.investments(), m_vault.taxHub());
    } catch (const std::exception& error) {
        return QStringLiteral("Could not read balances from the vault: ") + errorDescription(error);
    }
    // Reached only after a successful read. A failed sync keeps the previous seed, whereas load()
    // clears it.
    m_vaultSeed = seed;
    AdvancedRetirementPlanInput next = m_input;
    applyVaultSeed(next, seed);
    setInput(next);
    return QStringLiteral("Synced balances, tax profile & mortgage payoff from vault");
}

// The two writes are tried independently and the first failure is the one reported. An earlier
// message is cleared only when both succeed.
void RetirementPlanSession::store() {
    std::optional<QString> failure;
    try {
        m_vault.planning().saveAdvancedRetirementPlanInput(m_input);
    } catch (const std::exception& error) {
        failure = errorDescription(error);
    }
    // The simple plan is stored even when the advanced one was refused.
    try {
        // simplePlanOf() can throw on overflow, so it is called inside the try and counts as a
        // failed store.
        m_vault.planning().saveRetirementPlanInput(simplePlanOf(m_input));
    } catch (const std::exception& error) {
        if (!failure)
            failure = errorDescription(error);
    }
    if (failure)
        m_errorMessage = QStringLiteral("Could not save the retirement plan: ") + *failure;
    else
        m_errorMessage.reset();
}

void RetirementPlanSession::analyse() {
    m_analysis = ledra::RetirementPlannerEngine::runAnalysis(m_input, startYear(), kMonteCarloTrials);
}

} // namespace quillfen
