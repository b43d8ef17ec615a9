/*
 * Pairs one debt's starting figures with its payoff outcome, as an entry in a reduction plan's
 * results; every field starts empty or zero.
 */
#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>

namespace ledra {

// How one debt fares under the plan.
struct DebtItemPayoffResult {
    QString id{};
    QString name{};
    MoneyAmount startingBalance{};
    double annualInterestRate = 0;
    MoneyAmount minimumPayment{};
    LocalDate payoffDate{};
    std::int64_t monthsToPayoff = 0;
    MoneyAmount totalInterestPaid{};

    // Exact comparison of every field, the floating-point rate included.
    bool operator==(const DebtItemPayoffResult&) const = default;
};

} // namespace ledra
