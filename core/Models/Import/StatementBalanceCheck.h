#pragma once

#include "Models/Values/MoneyAmount.h"

#include <optional>
#include <ostream>

namespace ledra {

// Whether the included rows of an extracted statement explain the move from its opening to its
// ending balance, all amounts in the register's sign (a card balance owed is negative). An amount
// is absent when it falls outside the range of MoneyAmount (garbage read from a document, say);
// such a check has failed and never balances.
struct StatementBalanceCheck {
    // Opening balance plus the included rows.
    std::optional<MoneyAmount> expected;
    // The ending balance.
    std::optional<MoneyAmount> actual;
    // expected minus actual; zero when the statement balances.
    std::optional<MoneyAmount> discrepancy;

    [[nodiscard]] bool isBalanced() const { return discrepancy && discrepancy->isZero(); }

    bool operator==(const StatementBalanceCheck&) const = default;
};

void PrintTo(const StatementBalanceCheck& check, std::ostream* out);

} // namespace ledra
