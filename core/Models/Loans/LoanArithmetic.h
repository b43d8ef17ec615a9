#pragma once

#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>

namespace ledra::LoanArithmetic {

// The roundings the loan calculations share. Lenders work interest and payments in currency
// units and round to whole cents half away from zero; these helpers do that in double precision,
// in the order written, and refuse any figure that is not finite or leaves the range of money
// rather than converting it into a wrapped or saturated raw count.

// A count of cents (as a double, possibly fractional) rounded half away from zero to a whole
// cent; none when it is not finite or the result leaves the range of money.
[[nodiscard]] std::optional<MoneyAmount> fromCents(double cents);
// A figure in currency units rounded half away from zero to a whole cent; none as above.
[[nodiscard]] std::optional<MoneyAmount> fromUnitsToCents(double units);
// The amount in currency units as a double (raw value / 10000), for rates and ratios only.
[[nodiscard]] double units(MoneyAmount amount);
// The amount divided by 12 in whole cents: its cents divided by 12 in double precision, rounded
// half away from zero (an annual 1,000.02 gives 83.34). Always representable.
[[nodiscard]] MoneyAmount monthlyInWholeCents(MoneyAmount annual);
// The amount in cents times `factor`, rounded half away from zero to whole cents; the 80 % and
// 78 % loan-to-value thresholds. Factors here are below one, so the result always fits.
[[nodiscard]] MoneyAmount scaledInWholeCents(MoneyAmount amount, double factor);

// a + b, held at the ends of the range of money instead of overflowing: for totals of amounts
// read from documents or stored rows, which a calculation that never fails still has to add.
[[nodiscard]] MoneyAmount saturatingSum(MoneyAmount a, MoneyAmount b);
// a - b, held at the ends of the range likewise.
[[nodiscard]] MoneyAmount saturatingDifference(MoneyAmount a, MoneyAmount b);
// amount x factor for a small whole factor, held at the ends of the range.
[[nodiscard]] MoneyAmount saturatingTimes(MoneyAmount amount, std::int64_t factor);

} // namespace ledra::LoanArithmetic
