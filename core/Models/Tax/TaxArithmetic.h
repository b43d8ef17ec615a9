#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QString>

namespace ledra::TaxArithmetic {

// An amount times a rate in percent (24 means 24 %). The rate is divided by 100 in floating point
// and read back as an exact decimal through its shortest round-trip text, so 22 % is exactly 0.22;
// the exact product is rounded half to even to ten-thousandths and then to whole cents, halves
// away from zero. A rate that is not a finite number counts as 0. Throws std::overflow_error when
// the product does not fit an amount.
[[nodiscard]] MoneyAmount applyRate(MoneyAmount amount, double ratePct);

// numerator / denominator x 100 in floating point; 0 when the denominator is not positive.
[[nodiscard]] double percentage(MoneyAmount numerator, MoneyAmount denominator);

// A rate written as a floating-point number always with a fraction: "10.0", "12.5", "0.0".
[[nodiscard]] QString rateText(double ratePct);

} // namespace ledra::TaxArithmetic
