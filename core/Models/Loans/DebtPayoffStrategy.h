#pragma once

#include <QString>

#include <ostream>

namespace ledra {

// The order in which a debt plan sends the extra money: the highest rate first, or the smallest
// balance first. Chosen per plan, never stored.
enum class DebtPayoffStrategy { avalanche, snowball };

// "Avalanche (Highest APR First)", "Snowball (Smallest Balance First)".
[[nodiscard]] QString displayName(DebtPayoffStrategy strategy);

void PrintTo(DebtPayoffStrategy strategy, std::ostream* out);

} // namespace ledra
