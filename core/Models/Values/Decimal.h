#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>

namespace ledra {

// How a value is rounded to a number of decimal places. Both modes only differ on exact ties.
enum class RoundingMode {
    halfEven,         // banker's rounding: 0.125 -> 0.12, 0.135 -> 0.14
    halfAwayFromZero, // 0.125 -> 0.13, -0.125 -> -0.13
};

// An exact decimal number: a signed 128-bit mantissa and a count of decimal places (0 to 38),
// value = mantissa / 10^scale. Addition, subtraction and multiplication are exact; division and
// the rounded operations round the exact result once. A result that cannot be held exactly (or,
// for the rounded operations, after rounding) throws std::overflow_error; nothing wraps.
// The mantissa range is symmetric, so negation always succeeds.
class Decimal {
public:
    using Mantissa = __int128;
    static constexpr int kMaxScale = 38;

    constexpr Decimal() = default;
    constexpr explicit Decimal(std::int64_t integer) : m_mantissa(integer) {}
    // mantissa / 10^scale; throws std::overflow_error for a scale outside 0...kMaxScale or the
    // one mantissa (-2^127) outside the symmetric range.
    [[nodiscard]] static Decimal fromParts(Mantissa mantissa, int scale);

    // Plain POSIX decimal text: an optional "+" or "-", ASCII digits with at most one ".", at
    // least one digit ("5.", ".5" and "-0.25" read; " 5", "1e5", "1,000" and "" do not).
    // Exact: keeps the written places ("1.50" has scale 2); none when the value cannot be held.
    [[nodiscard]] static std::optional<Decimal> parse(QStringView text);
    // The same text rounded to `places` decimal places while reading, so any number of fraction
    // digits is accepted; none when the integer part does not fit.
    [[nodiscard]] static std::optional<Decimal> parse(QStringView text, int places, RoundingMode mode);

    [[nodiscard]] constexpr Mantissa mantissa() const { return m_mantissa; }
    [[nodiscard]] constexpr int scale() const { return m_scale; }
    [[nodiscard]] constexpr bool isZero() const { return m_mantissa == 0; }
    [[nodiscard]] constexpr bool isNegative() const { return m_mantissa < 0; }
    [[nodiscard]] constexpr bool isPositive() const { return m_mantissa > 0; }

    [[nodiscard]] Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    // The exact product rounded once to `places` (0...kMaxScale): no intermediate overflow even
    // when the exact product has more digits than a Decimal holds.
    [[nodiscard]] Decimal multiplied(const Decimal& factor, int places, RoundingMode mode) const;
    // The exact quotient rounded once to `places` (0...kMaxScale). Throws std::domain_error for a
    // zero divisor.
    [[nodiscard]] Decimal divided(const Decimal& divisor, int places, RoundingMode mode) const;
    // Rounded to `places` (0...kMaxScale); more places than the value has pads with zeros.
    [[nodiscard]] Decimal rounded(int places, RoundingMode mode) const;
    // The same value with trailing fraction zeros removed ("12.3400" -> "12.34", "10.0" -> "10").
    [[nodiscard]] Decimal normalized() const;

    // value x 10^places rounded to a whole number, when that fits in 64 bits. This is how the
    // fixed-point types take their raw counts out of a Decimal.
    [[nodiscard]] std::optional<std::int64_t> scaledInteger(int places, RoundingMode mode) const;

    // POSIX text with exactly `scale` fraction digits: "-12.3400", "0.5", "7".
    [[nodiscard]] QString toString() const;

    // A binary floating-point number (a quote from a price feed, a number read from statement
    // text) taken at its shortest round-trip decimal text, so 0.1 becomes exactly 0.1 rather than
    // 0.1000000000000000055...; none for NaN, infinities and magnitudes a Decimal cannot hold.
    [[nodiscard]] static std::optional<Decimal> fromDouble(double value);
    // The same shortest text rounded to `places` while reading, so a tiny value such as 1e-300
    // becomes zero instead of none; none only for NaN, infinities and magnitudes too large.
    [[nodiscard]] static std::optional<Decimal> fromDouble(double value, int places, RoundingMode mode);
    // The nearest double, for percentages and rates, which are floating point by design.
    [[nodiscard]] double toDouble() const;

    // Numeric comparison: 1.5 and 1.50 are equal.
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    constexpr Decimal(Mantissa mantissa, int scale) : m_mantissa(mantissa), m_scale(scale) {}

    Mantissa m_mantissa = 0;
    int m_scale = 0;
};

// round(a x b / divisor) half to even, exact: the product of two 64-bit counts is held in 128 bits
// and divided once. This is the one rounding step of every fixed-point proportion (a lot's share of
// a sale's cost or proceeds, a return of capital spread over lots, an amount per share). Throws
// std::domain_error for a zero divisor and std::overflow_error when the result leaves 64 bits.
[[nodiscard]] std::int64_t multiplyDivideRounded(std::int64_t a, std::int64_t b, std::int64_t divisor);

void PrintTo(const Decimal& value, std::ostream* os);

} // namespace ledra
