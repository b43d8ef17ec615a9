#pragma once

#include <QString>

namespace ledra {

// printf's "%.Nf" for the texts that prescribe it ("4.50", "30.0"): C rounding of the exact binary
// value, a "." separator and no grouping, whatever the user's or the process's locale. A value
// that is not finite gives "nan", "inf" or "-inf".
[[nodiscard]] QString fixedDecimalText(double value, int fractionDigits);

} // namespace ledra
