#pragma once

#include "Models/Values/MoneyAmount.h"

namespace ledra::DoubleMoney {

// The planners and calculators work in double-precision currency units and turn a figure into
// money at the edge, in one way everywhere: the double's shortest round-trip decimal text, rounded
// half to even to ten-thousandths, then to whole cents half away from zero. A figure that is not a
// number gives zero; one beyond the range of money (infinities included) is held at the largest
// whole-cent amount of its sign, so a projection that runs away never wraps or aborts.
[[nodiscard]] MoneyAmount toCents(double units);

// The amount in currency units as the nearest double (raw value / 10000 taken as a decimal).
[[nodiscard]] double units(MoneyAmount amount);

// An exact decimal figure turned into money the same way: half to even to ten-thousandths, then
// to whole cents; held at the range's ends instead of overflowing.
[[nodiscard]] MoneyAmount toCents(const Decimal& units);

} // namespace ledra::DoubleMoney
