#pragma once

#include "Models/Planners/AdvancedRetirementPlanInput.h"
#include "Models/Planners/GoalProjection.h"
#include "Models/Planners/RetirementPlanInput.h"
#include "Models/Planners/RetirementProjection.h"
#include "Models/Planners/RetirementVaultSeed.h"
#include "Models/Planners/SavingsGoal.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

class Connection;
class DbWriter;
class InvestmentService;
class TaxIntelligenceService;

// The vault's planning inputs and projections: the simple and the advanced retirement plan inputs
// (kept as JSON in the vault's key/value table), the advanced planner's starting figures found in
// the vault, savings goals with their month-by-month projections, a simple
// year-by-year retirement projection and the what-if calculators.
//
// Planning arithmetic runs in floating point (rates are percent per year); every result becomes
// money through one conversion that rounds as each figure asks and holds a value beyond the range
// of money at the range's end, so the static projections and calculators never throw. A rate that
// is not a finite number is refused before anything is stored.
class PlanningService {
public:
    struct CompoundInterestResult {
        MoneyAmount futureValue{};
        MoneyAmount totalContributions{};
        MoneyAmount interestEarned{};
        bool operator==(const CompoundInterestResult&) const = default;
    };
    struct RefinanceResult {
        MoneyAmount currentMonthly{};
        MoneyAmount newMonthly{};
        // Negative when the new rate is higher.
        MoneyAmount monthlySavings{};
        // None when nothing is saved.
        std::optional<std::int64_t> breakEvenMonths{};
        bool operator==(const RefinanceResult&) const = default;
    };
    struct SavingsWithdrawalResult {
        MoneyAmount oneYearForgoneInterest{};
        MoneyAmount fiveYearOpportunityCost{};
        std::optional<MoneyAmount> monthlyReplenishAmount{};
        bool operator==(const SavingsWithdrawalResult&) const = default;
    };
    struct LumpSumOptionResult {
        QString id{};
        QString label{};
        double ratePercent = 0;
        MoneyAmount projectedGain{};
        MoneyAmount endingValue{};
        bool operator==(const LumpSumOptionResult&) const = default;
    };
    struct EmergencyRunwayResult {
        double monthsCovered = 0;
        MoneyAmount targetAmount{};
        // Negative is a gap.
        MoneyAmount surplusOrGap{};
        bool operator==(const EmergencyRunwayResult&) const = default;
    };
    struct APYUpgradeResult {
        MoneyAmount oneYearExtraInterest{};
        MoneyAmount fiveYearExtraInterest{};
        bool operator==(const APYUpgradeResult&) const = default;
    };

    static constexpr const char* kRetirementPlanInputKey = "retirement_plan_input";
    static constexpr const char* kAdvancedRetirementPlanInputKey = "advanced_retirement_plan_input";
    // Where a stored advanced input that no longer decodes is kept when a save replaces it.
    static constexpr const char* kUnreadableAdvancedRetirementPlanInputKey =
        "advanced_retirement_plan_input.unreadable";

    explicit PlanningService(DbWriter& writer);

    // None when nothing is stored or the stored text does not decode.
    [[nodiscard]] std::optional<RetirementPlanInput> fetchSavedRetirementPlanInput();
    // Replaces the stored input. std::invalid_argument for a rate that is not a finite number.
    void saveRetirementPlanInput(const RetirementPlanInput& input);
    // None when nothing is stored or the stored text does not decode.
    [[nodiscard]] std::optional<AdvancedRetirementPlanInput> fetchSavedAdvancedRetirementPlanInput();
    // Replaces the stored input; a stored text that does not decode is first copied, in the same
    // write, to kUnreadableAdvancedRetirementPlanInputKey, so nothing the user once saved is lost
    // unseen. std::invalid_argument for a rate that is not a finite number.
    void saveAdvancedRetirementPlanInput(const AdvancedRetirementPlanInput& input);
    // The same reads and saves inside a caller's transaction, for a wizard that writes its
    // answers to several services in one write.
    [[nodiscard]] static std::optional<AdvancedRetirementPlanInput>
    storedAdvancedRetirementPlanInput(Connection& connection);
    static void saveAdvancedRetirementPlanInput(const AdvancedRetirementPlanInput& input, Connection& connection);
    static void saveRetirementPlanInput(const RetirementPlanInput& input, Connection& connection);
    // The advanced planner's starting figures: the open accounts' balances by tax bucket, the
    // newest tax year's filing status and rates (defaults without one; a failing tax read counts
    // as none), and the first mortgage with a balance. `investments` is not consulted.
    [[nodiscard]] RetirementVaultSeed buildRetirementVaultSeed(InvestmentService& investments,
                                                               TaxIntelligenceService& taxHub);
    // The tax part of that seed alone (filing status, state and marginal rates, pre-tax
    // contribution; balances and mortgage left empty), for a screen that shows only the rates: it
    // reads the tax hub and nothing of the accounts.
    [[nodiscard]] static RetirementVaultSeed buildRetirementTaxSeed(TaxIntelligenceService& taxHub);

    // Trims the name and the notes (blank notes are none), then inserts or updates by id. Returns
    // what was stored. std::invalid_argument for a rate that is not a finite number.
    SavingsGoal saveGoal(const SavingsGoal& goal);
    // An unknown id deletes nothing.
    void deleteGoal(const QString& id);
    // Every goal by target date, each projected from its linked open account's balance when it has
    // one, else from its own saved amount.
    [[nodiscard]] std::vector<GoalProjectionSummary> fetchGoalProjections(const LocalDate& asOf);

    [[nodiscard]] static GoalProjectionSummary
    projectGoal(const SavingsGoal& goal, const std::optional<MoneyAmount>& linkedAccountBalance, const LocalDate& asOf);
    // The money runs out only in a retired year whose spending need (after benefits) it cannot
    // cover; a portfolio of zero whose benefits cover the spending is on track.
    [[nodiscard]] static RetirementProjectionSummary projectRetirement(const RetirementPlanInput& input,
                                                                       std::int64_t startYear);

    [[nodiscard]] static CompoundInterestResult compoundInterest(MoneyAmount initialDeposit,
                                                                 MoneyAmount monthlyContribution,
                                                                 double annualRatePercent, std::int64_t years);
    [[nodiscard]] static RefinanceResult refinanceBreakEven(MoneyAmount currentBalance, double currentAPR,
                                                            double newAPR, std::int64_t termMonths,
                                                            MoneyAmount closingCosts);
    [[nodiscard]] static SavingsWithdrawalResult savingsWithdrawalImpact(MoneyAmount withdrawalAmount,
                                                                         double annualAPYPercent,
                                                                         std::optional<std::int64_t> replenishMonths);
    // "debt" (only with a debt rate above zero), "hysa", "invest", in that order.
    [[nodiscard]] static std::vector<LumpSumOptionResult> compareLumpSumAllocation(MoneyAmount amount, double debtAPR,
                                                                                   double hysaAPY,
                                                                                   double investingReturnPercent,
                                                                                   std::int64_t years);
    [[nodiscard]] static EmergencyRunwayResult
    emergencyFundRunway(MoneyAmount liquidCash, MoneyAmount monthlyEssentialSpending, std::int64_t targetMonths);
    [[nodiscard]] static APYUpgradeResult apyUpgradeImpact(MoneyAmount balance, double currentAPY, double targetAPY);

private:
    DbWriter& m_writer;
};

} // namespace ledra
