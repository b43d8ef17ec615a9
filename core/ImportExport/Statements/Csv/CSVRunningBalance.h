#pragma once

#include "Models/Values/MoneyAmount.h"

#include <cstddef>
#include <optional>
#include <vector>

// How far a statement's running balance follows its lines' amounts: the arithmetic that confirms a
// reading of the columns, or says it is wrong.
namespace ledra::CSVParser {

struct BalanceFit {
    // Lines with a balance after an earlier line with one: the steps the amounts must carry.
    std::size_t steps = 0;
    // The steps the amounts carry at their signs, and against them, oldest line first or newest
    // first, whichever carries more.
    std::size_t withAmounts = 0;
    std::size_t againstAmounts = 0;
    // The steps the amounts carry neither way.
    [[nodiscard]] std::size_t unsettled() const { return steps - std::max(withAmounts, againstAmounts); }
};

// One amount and one balance per line, in file order; none where the line has none. Where lines
// between two balances have none (a balance written once a day), their amounts together make the step.
[[nodiscard]] BalanceFit balanceFit(const std::vector<std::optional<MoneyAmount>>& amounts,
                                    const std::vector<std::optional<MoneyAmount>>& balances);

} // namespace ledra::CSVParser
