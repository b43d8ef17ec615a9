#pragma once

#include "Models/Planners/AdvancedRetirementAnalysis.h"
#include "Models/Planners/AdvancedRetirementPlanInput.h"
#include "Models/Planners/RetirementPlanInput.h"
#include "Models/Planners/RetirementVaultSeed.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {
class LedraVault;
}

namespace quillfen {

// The plan the retirement tab starts from before anything is read: a 43-year-old couple retiring
// at 65 with 185,000.00 saved.
[[nodiscard]] ledra::AdvancedRetirementPlanInput defaultAdvancedRetirementPlan();

// Copies the live figures into the plan: the three balances when they add up to more than zero,
// always the filing status and the state rate, the detected pre-tax contribution when above zero,
// and the mortgage payoff age and payment when the seed knows the remaining months and a payment
// above zero. The marginal rate and the mortgage's name stay out.
void applyVaultSeed(ledra::AdvancedRetirementPlanInput& plan, const ledra::RetirementVaultSeed& seed);
// Whether the seed's three balances add up to more than zero (added without overflowing).
[[nodiscard]] bool seedHasBalances(const ledra::RetirementVaultSeed& seed);
// The current age plus the remaining months in whole years, rounded up.
[[nodiscard]] std::int64_t payoffAgeAfter(std::int64_t currentAge, std::int64_t remainingMonths);

// The fields the older simple plan shares with the advanced one, its yearly Social Security as a
// monthly benefit (divided by 12 with banker's rounding, then to whole cents). Its portfolio and
// contribution are not read: the balances come from the vault.
void mergeSimplePlan(ledra::AdvancedRetirementPlanInput& plan, const ledra::RetirementPlanInput& simple);
// The simple plan kept beside the advanced one for the screens that read it: totals of the
// balances and contributions, and the household's yearly Social Security.
[[nodiscard]] ledra::RetirementPlanInput simplePlanOf(const ledra::AdvancedRetirementPlanInput& plan);

// The retirement tab's plan, without widgets: it reads the stored plan (or the older simple one)
// when the tab is shown, seeds it from the vault's live figures, stores every change under both
// keys once loaded (in a read-only vault only the user's own changes, which are refused), and
// keeps the one analysis of the current plan, worked out once per change.
//
// A plan that could not be read is never overwritten: after a failed read nothing is stored, and
// the error says so, until a later load reads the vault again and succeeds.
class RetirementPlanSession {
public:
    static constexpr std::int64_t kMonteCarloTrials = 1000;

    RetirementPlanSession(ledra::LedraVault& vault, ledra::LocalDate today);

    [[nodiscard]] const ledra::AdvancedRetirementPlanInput& input() const { return m_input; }
    [[nodiscard]] const std::optional<ledra::RetirementVaultSeed>& vaultSeed() const { return m_vaultSeed; }
    [[nodiscard]] bool hasLoaded() const { return m_hasLoaded; }
    [[nodiscard]] const ledra::AdvancedRetirementAnalysis& analysis() const { return m_analysis; }
    [[nodiscard]] std::int64_t startYear() const { return m_today.year; }
    // Why the plan is not being stored, or why the last store failed; none while all is well.
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // Builds the seed again; the first load that reads the vault successfully also takes the stored
    // plan (or the simple one), seeds it and stores the result when it differs from the plan shown.
    void load();
    // The interview may have stored a new plan: read everything again.
    void reloadAfterInterview();
    // A change of the plan: analysed again and, once loaded, stored. An equal plan changes nothing.
    // Returns whether the plan changed.
    bool setInput(const ledra::AdvancedRetirementPlanInput& next);
    // Rebuilds the seed and applies it; the toast's text, which names a failure as one.
    [[nodiscard]] QString syncFromVault();

private:
    void store();
    void analyse();

    ledra::LedraVault& m_vault;
    ledra::LocalDate m_today;
    ledra::AdvancedRetirementPlanInput m_input = defaultAdvancedRetirementPlan();
    std::optional<ledra::RetirementVaultSeed> m_vaultSeed;
    bool m_hasLoaded = false;
    std::optional<QString> m_errorMessage;
    ledra::AdvancedRetirementAnalysis m_analysis;
};

} // namespace quillfen
