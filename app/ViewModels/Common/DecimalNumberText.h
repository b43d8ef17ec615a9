#pragma once

#include <QString>

#include <optional>

namespace quillfen {

// A number typed as plain decimal digits ("7.5", "-3", ".25", "1e2") with blanks and tabs around it:
// a point is the decimal separator, there is no grouping and no percent sign. "nan", "inf",
// hexadecimal forms and anything past the range of a double give none.
[[nodiscard]] std::optional<double> readDecimalNumber(const QString& text);

} // namespace quillfen
