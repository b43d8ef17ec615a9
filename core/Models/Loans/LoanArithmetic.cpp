#include "Models/Loans/LoanArithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ledra::LoanArithmetic {

namespace {

// The largest cent count whose raw value (cents x 100) fits in 64 bits, as a double that is
// itself exactly representable and below the limit.
constexpr double kMaxCents = 92233720368547000.0;

} // namespace

std::optional<MoneyAmount> fromCents(double cents) {
    if (!std::isfinite(cents))
        return std::nullopt;
    const double rounded = std::round(cents); // half away from zero, unlike rint's half to even
    if (rounded > kMaxCents || rounded < -kMaxCents)
        return std::nullopt;
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(rounded) * 100);
}

std::optional<MoneyAmount> fromUnitsToCents(double units) {
    return fromCents(units * 100.0);
}

double units(MoneyAmount amount) {
    return static_cast<double>(amount.rawValue()) / static_cast<double>(MoneyAmount::kScale);
}

MoneyAmount monthlyInWholeCents(MoneyAmount annual) {
    const double cents = static_cast<double>(annual.rawValue()) / 100.0;
    // |cents / 12| is far inside the range, so the conversion cannot fail.
    return fromCents(cents / 12.0).value_or(MoneyAmount::zero());
}

MoneyAmount scaledInWholeCents(MoneyAmount amount, double factor) {
    const double cents = static_cast<double>(amount.rawValue()) / 100.0;
    return fromCents(cents * factor).value_or(MoneyAmount::zero());
}

MoneyAmount saturatingSum(MoneyAmount a, MoneyAmount b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.rawValue(), b.rawValue(), &sum))
        sum = a.isNegative() ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return MoneyAmount::fromRaw(sum);
}

MoneyAmount saturatingDifference(MoneyAmount a, MoneyAmount b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a.rawValue(), b.rawValue(), &difference))
        difference = b.isNegative() ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return MoneyAmount::fromRaw(difference);
}

MoneyAmount saturatingTimes(MoneyAmount amount, std::int64_t factor) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(amount.rawValue(), factor, &product))
        product = (amount.isNegative() != (factor < 0)) ? std::numeric_limits<std::int64_t>::min()
                                                        : std::numeric_limits<std::int64_t>::max();
    return MoneyAmount::fromRaw(product);
}

} // namespace ledra::LoanArithmetic
