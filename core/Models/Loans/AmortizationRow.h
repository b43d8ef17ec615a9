#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>

namespace ledra {

// One scheduled payment of a loan. `totalPayment` is principal, extra principal, interest, escrow
// and mortgage insurance together; association dues are never part of a row.
struct AmortizationRow {
    // 1 for the first row of a schedule.
    std::int64_t paymentNumber = 0;
    LocalDate date{};
    MoneyAmount totalPayment{};
    MoneyAmount principalPaid{};
    MoneyAmount interestPaid{};
    MoneyAmount escrowPaid{};
    MoneyAmount propertyTaxPaid{};
    MoneyAmount insurancePaid{};
    MoneyAmount pmiPaid{};
    MoneyAmount extraPrincipalPaid{};
    MoneyAmount remainingBalance{};
    // Interest of this row and every earlier row of the same schedule.
    MoneyAmount cumulativeInterest{};
    // Balance after the payment in percent of the mortgage-insurance baseline; none without one.
    std::optional<double> ltvPercent{};

    bool operator==(const AmortizationRow&) const = default;
};

} // namespace ledra
