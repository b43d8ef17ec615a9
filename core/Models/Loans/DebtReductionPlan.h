#pragma once

#include "Models/Loans/DebtItemPayoffResult.h"
#include "Models/Loans/DebtPayoffStrategy.h"
#include "Models/Loans/DebtTrajectoryPoint.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <vector>

namespace ledra {

// A payoff plan for every debt (minimums plus a fixed extra sent to one debt at a time, in the
// strategy's order) compared with paying the minimums only.
struct DebtReductionPlan {
    DebtPayoffStrategy strategy = DebtPayoffStrategy::avalanche;
    MoneyAmount extraMonthlyPayment{};
    MoneyAmount totalStartingDebt{};
    MoneyAmount totalMinimumPayments{};
    LocalDate debtFreeDate{};
    LocalDate baselineDebtFreeDate{};
    std::int64_t totalMonths = 0;
    std::int64_t baselineTotalMonths = 0;
    MoneyAmount totalInterestPaid{};
    MoneyAmount baselineInterestPaid{};
    // In the plan's payoff priority order.
    std::vector<DebtItemPayoffResult> itemResults{};
    std::vector<DebtTrajectoryPoint> trajectory{};

    // Never negative: a plan no better than minimums saves nothing.
    [[nodiscard]] MoneyAmount interestSaved() const {
        return baselineInterestPaid > totalInterestPaid ? baselineInterestPaid - totalInterestPaid : MoneyAmount::zero();
    }
    [[nodiscard]] std::int64_t monthsSaved() const {
        return baselineTotalMonths > totalMonths ? baselineTotalMonths - totalMonths : 0;
    }

    bool operator==(const DebtReductionPlan&) const = default;
};

} // namespace ledra
