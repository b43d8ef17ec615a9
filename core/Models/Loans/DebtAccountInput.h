#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QString>

namespace ledra {

// One debt handed to the payoff simulation.
struct DebtAccountInput {
    // The debt's account id.
    QString id{};
    QString name{};
    // Owed, positive.
    MoneyAmount currentBalance{};
    // Annual percent, not negative.
    double annualInterestRate = 0;
    MoneyAmount minimumMonthlyPayment{};
    // A loan's level payments still due on its term (its last one takes what the rounding of the
    // payment leaves); zero for a debt without a term.
    std::int64_t scheduledPaymentsLeft = 0;

    // The balance and minimum as magnitudes, a negative or non-numeric rate as 0.
    [[nodiscard]] static DebtAccountInput make(QString id, QString name, MoneyAmount currentBalance,
                                               double annualInterestRate, MoneyAmount minimumMonthlyPayment) {
        return DebtAccountInput{std::move(id), std::move(name), currentBalance.magnitude(),
                                annualInterestRate >= 0 ? annualInterestRate : 0.0, minimumMonthlyPayment.magnitude()};
    }

    bool operator==(const DebtAccountInput&) const = default;
};

} // namespace ledra
