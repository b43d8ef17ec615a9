/*
 * Turns the planners' doubles into money's raw integers and back, and does arithmetic on money
 * that stops at the ends of its range. Doubles are rounded before they are cast. Sums, differences
 * and products are formed in 128 bits, so they stay exact until saturating narrows them.
 */
#include "Services/Planners/PlanningMoney.h"

#include <cmath>
#include <limits>

namespace ledra::PlanningMoney {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// 2^63 as a double; every double below it (and at or above -2^63) converts to int64 exactly.
constexpr double kLimit = 9223372036854775808.0;

// NaN is tested first because every ordering comparison with it is false, so it would fall through
// to a cast that is undefined for it. The upper test includes kLimit itself, one past kMax, while
// -kLimit equals kMin and still converts.
MoneyAmount saturatingRaw(double raw) {
    if (std::isnan(raw))
        return MoneyAmount::zero();
    if (raw >= kLimit)
        return MoneyAmount::fromRaw(kMax);
    if (raw < -kLimit)
        return MoneyAmount::fromRaw(kMin);
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(raw));
}

MoneyAmount saturating(__int128 raw) {
    if (raw > kMax)
        return MoneyAmount::fromRaw(kMax);
    if (raw < kMin)
        return MoneyAmount::fromRaw(kMin);
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

double units(MoneyAmount amount) { return static_cast<double>(amount.rawValue()) / MoneyAmount::kScale; }

MoneyAmount fromUnits(double units) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return saturatingRaw(std::nearbyint(units * MoneyAmount::kScale));
}

MoneyAmount centsFromUnits(double units) {
    const double cents = std::round(units * 100.0);
    if (std::isnan(cents))
        return MoneyAmount::zero();
    if (cents >= kLimit / 100 || cents < -kLimit / 100)
        return saturatingRaw(cents * 100);
    // One cent is 100 raw steps: 0.125 units give 12.5, which rounds to 13 and is stored as raw
    // 1300.
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(cents) * 100);
}

MoneyAmount saturatingAdd(MoneyAmount a, MoneyAmount b) {
    return saturating(static_cast<__int128>(a.rawValue()) + b.rawValue());
}

MoneyAmount saturatingSubtract(MoneyAmount a, MoneyAmount b) {
    return saturating(static_cast<__int128>(a.rawValue()) - b.rawValue());
}

// Two 64-bit factors give at most 2^126 in magnitude, so the product cannot overflow before it is
// clamped.
MoneyAmount saturatingTimes(MoneyAmount amount, std::int64_t factor) {
    return saturating(static_cast<__int128>(amount.rawValue()) * factor);
}

} // namespace ledra::PlanningMoney
