#pragma once

#include "Models/Values/MoneyAmount.h"

// The one road between the planning arithmetic's doubles and money. Values beyond the range of
// money are held at its ends and a value that is not a number counts as zero, so a projection of
// absurd inputs shows the largest amount instead of wrapping or aborting.
namespace ledra::PlanningMoney {

// The amount in currency units.
[[nodiscard]] double units(MoneyAmount amount);
// Units to whole ten-thousandths, halves to even.
[[nodiscard]] MoneyAmount fromUnits(double units);
// Units to whole cents, halves away from zero.
[[nodiscard]] MoneyAmount centsFromUnits(double units);
[[nodiscard]] MoneyAmount saturatingAdd(MoneyAmount a, MoneyAmount b);
[[nodiscard]] MoneyAmount saturatingSubtract(MoneyAmount a, MoneyAmount b);
// The exact product, held at the range's ends.
[[nodiscard]] MoneyAmount saturatingTimes(MoneyAmount amount, std::int64_t factor);

} // namespace ledra::PlanningMoney
