#include "Models/Tax/TaxArithmetic.h"

#include "Models/Values/Decimal.h"

#include <charconv>
#include <cmath>

namespace ledra::TaxArithmetic {

MoneyAmount applyRate(MoneyAmount amount, double ratePct) {
    if (!std::isfinite(ratePct) || ratePct == 0.0 || amount.isZero())
        return MoneyAmount::zero();
    // The shortest text of a double has at most 17 significant digits, so only a factor below
    // 1e-21 has more places than a Decimal holds; rounding it there changes no product in cents.
    const std::optional<Decimal> factor =
        Decimal::fromDouble(ratePct / 100.0, Decimal::kMaxScale, RoundingMode::halfEven);
    if (!factor)
        throw std::overflow_error("The amount is too large to calculate with.");
    const Decimal product = amount.decimalValue().multiplied(*factor, 4, RoundingMode::halfEven);
    return MoneyAmount::decimal(product).roundedToCents();
}

double percentage(MoneyAmount numerator, MoneyAmount denominator) {
    if (!denominator.isPositive())
        return 0.0;
    const double den = static_cast<double>(denominator.rawValue()) / MoneyAmount::kScale;
    if (!(den > 0.0))
        return 0.0;
    const double num = static_cast<double>(numerator.rawValue()) / MoneyAmount::kScale;
    return num / den * 100.0;
}

QString rateText(double ratePct) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, ratePct);
    if (result.ec != std::errc())
        return QStringLiteral("0.0");
    QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
    if (std::isfinite(ratePct) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace ledra::TaxArithmetic
