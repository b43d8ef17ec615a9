#include "Models/Values/DoubleMoney.h"

#include <cmath>
#include <limits>

namespace ledra::DoubleMoney {

namespace {

// The largest whole-cent amounts: roundedToCents of either never leaves the range.
constexpr std::int64_t kLargestCents =
    std::numeric_limits<std::int64_t>::max() - std::numeric_limits<std::int64_t>::max() % 100;
constexpr MoneyAmount kHighest = MoneyAmount::fromRaw(kLargestCents);
constexpr MoneyAmount kLowest = MoneyAmount::fromRaw(-kLargestCents);

MoneyAmount held(bool negative) { return negative ? kLowest : kHighest; }

MoneyAmount clampedToCents(std::int64_t raw) {
    if (raw > kLargestCents)
        return kHighest;
    if (raw < -kLargestCents)
        return kLowest;
    return MoneyAmount::fromRaw(raw).roundedToCents();
}

} // namespace

MoneyAmount toCents(double units) {
    if (std::isnan(units))
        return MoneyAmount::zero();
    // A value whose integer part no Decimal holds reads as none: far beyond the range of money.
    const std::optional<Decimal> decimal = Decimal::fromDouble(units, 4, RoundingMode::halfEven);
    if (!decimal)
        return held(units < 0);
    return toCents(*decimal);
}

MoneyAmount toCents(const Decimal& units) {
    const std::optional<std::int64_t> raw = units.scaledInteger(4, RoundingMode::halfEven);
    if (!raw)
        return held(units.isNegative());
    return clampedToCents(*raw);
}

double units(MoneyAmount amount) { return amount.decimalValue().toDouble(); }

} // namespace ledra::DoubleMoney
