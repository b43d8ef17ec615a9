#include "Models/Values/FixedDecimalText.h"

#include <charconv>
#include <cmath>

namespace ledra {

QString fixedDecimalText(double value, int fractionDigits) {
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // 309 integer digits at most for a double, the fraction digits and the sign.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, fractionDigits);
    if (result.ec != std::errc()) return QString();
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace ledra
