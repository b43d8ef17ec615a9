/*
 * Does exact decimal arithmetic on a 128-bit mantissa and a scale. Sums align both mantissas
 * within 128 bits, while products, quotients and comparisons go through the 256-bit Wide. Rounding
 * of digits, text and quotients is decided in one place, roundsAway. Helpers report a result that
 * does not fit as an empty optional; the arithmetic operators turn that into std::overflow_error,
 * while parse and scaledInteger hand it on as none. Doubles enter and leave as decimal text, so
 * the parser and plainText determine their values.
 */
#include "Models/Values/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace ledra {

namespace {

using U128 = unsigned __int128;
using I128 = __int128;

// 2^127 - 1, the largest signed 128-bit value. The magnitude 2^127 would fit only as a negative
// number and is refused for both signs, which is what lets negation go unchecked.
constexpr U128 kMaxMagnitude = (U128{1} << 127) - 1;

// Being noreturn, it can end a function such as operator+ that has no value left to return.
[[noreturn]] void overflow() { throw std::overflow_error("The number is too large to calculate with."); }

void checkPlaces(int places) {
    if (places < 0 || places > Decimal::kMaxScale)
        throw std::invalid_argument("Decimal places must lie between 0 and 38.");
}

// The last entry, 10^38, is still below 2^127 (about 1.7 x 10^38), so rescaled can cast any entry
// to a signed 128-bit integer. 10^39 would not fit even unsigned.
constexpr std::array<U128, Decimal::kMaxScale + 1> kPowersOfTen = [] {
    std::array<U128, Decimal::kMaxScale + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// Subtracts in unsigned arithmetic because negating -2^127 as a signed number would overflow; here
// it gives 2^127, which the range checks then reject.
U128 magnitudeOf(I128 value) { return value < 0 ? U128{0} - static_cast<U128>(value) : static_cast<U128>(value); }

// An unsigned 256-bit integer in 64-bit limbs, least significant first: wide enough for the exact
// product of two mantissas and for a mantissa shifted by up to 38 further decimal places.
struct Wide {
    std::array<std::uint64_t, 4> limb{};

    static Wide from(U128 v) {
        return Wide{{static_cast<std::uint64_t>(v), static_cast<std::uint64_t>(v >> 64), 0, 0}};
    }

    // Gives none when the value needs more than 128 bits. A result may still exceed kMaxMagnitude,
    // so callers that build a mantissa check that as well.
    [[nodiscard]] std::optional<U128> narrow() const {
        if (limb[2] != 0 || limb[3] != 0)
            return std::nullopt;
        return (U128{limb[1]} << 64) | limb[0];
    }
    [[nodiscard]] bool bit(int index) const { return (limb[index / 64] >> (index % 64)) & 1U; }
    void setBit(int index) { limb[index / 64] |= std::uint64_t{1} << (index % 64); }

    // False when the product needs more than 256 bits.
    [[nodiscard]] bool multiplyBy(std::uint64_t factor) {
        U128 carry = 0;
        for (auto& l : limb) {
            // Cannot overflow: (2^64 - 1)^2 plus a carry of at most 2^64 - 1 stays below 2^128.
            const U128 t = U128{l} * factor + carry;
            l = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        return carry == 0;
    }
    // Divides in place and returns the remainder.
    std::uint64_t divideBy(std::uint64_t divisor) {
        // Long division from the top limb down. The rest is always smaller than the divisor, so
        // each partial quotient fits in one 64-bit limb. The divisor must not be zero.
        U128 rest = 0;
        for (int i = 3; i >= 0; --i) {
            const U128 cur = (rest << 64) | limb[i];
            limb[i] = static_cast<std::uint64_t>(cur / divisor);
            rest = cur % divisor;
        }
        return static_cast<std::uint64_t>(rest);
    }
    // The carry moves on only while a limb wraps to zero; false means that all four wrapped and
    // the value is now 0.
    [[nodiscard]] bool increment() {
        for (auto& l : limb)
            if (++l != 0)
                return true;
        return false;
    }
    friend std::strong_ordering operator<=>(const Wide& a, const Wide& b) {
        for (int i = 3; i >= 0; --i)
            if (a.limb[i] != b.limb[i])
                return a.limb[i] <=> b.limb[i];
        return std::strong_ordering::equal;
    }
};

// Schoolbook multiplication on two 64-bit halves per factor. The full product of two 128-bit
// numbers always fits in 256 bits, so there is no failure to report.
Wide multiplyFull(U128 a, U128 b) {
    const std::uint64_t x[2] = {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(a >> 64)};
    const std::uint64_t y[2] = {static_cast<std::uint64_t>(b), static_cast<std::uint64_t>(b >> 64)};
    Wide r;
    for (int i = 0; i < 2; ++i) {
        U128 carry = 0;
        for (int j = 0; j < 2; ++j) {
            // The worst case, (2^64 - 1)^2 + 2 x (2^64 - 1), is exactly 2^128 - 1, so limb and
            // carry can both be added without overflow.
            const U128 t = U128{x[i]} * y[j] + r.limb[i + j] + carry;
            r.limb[i + j] = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        // Assigned rather than added, because no earlier round has written this limb: round 0 ends
        // at limb 2 and round 1 at limb 3.
        r.limb[i + 2] = static_cast<std::uint64_t>(carry);
    }
    return r;
}

// Whether a quotient moves one unit away from zero. `versusHalf` compares the dropped remainder
// with one half of the unit.
bool roundsAway(std::strong_ordering versusHalf, bool quotientIsOdd, RoundingMode mode) {
    // The mode matters only on an exact tie. Half to even then moves an odd quotient: 13 and a
    // half becomes 14, while 12 and a half stays 12.
    if (versusHalf != std::strong_ordering::equal)
        return versusHalf == std::strong_ordering::greater;
    return mode == RoundingMode::halfAwayFromZero || quotientIsOdd;
}

// value / 10^digits rounded to a whole number; none when the result exceeds the mantissa range.
std::optional<U128> shiftRightRounded(Wide value, int digits, RoundingMode mode) {
    // Digits drop from the least significant end, so the last one dropped is the leading digit of
    // the remainder and sticky tells whether anything below it was non-zero. 1250 shifted by 2
    // drops 0 then 5, a tie, and stays 12 under half to even; 1251 drops 1 then 5, more than half,
    // and becomes 13.
    std::uint64_t lastDropped = 0;
    bool sticky = false;
    for (int i = 0; i < digits; ++i) {
        sticky = sticky || lastDropped != 0;
        lastDropped = value.divideBy(10);
    }
    if (digits > 0) {
        const auto versusHalf = lastDropped != 5 ? lastDropped <=> std::uint64_t{5}
                                : sticky         ? std::strong_ordering::greater
                                                 : std::strong_ordering::equal;
        if (roundsAway(versusHalf, value.limb[0] & 1U, mode) && !value.increment())
            return std::nullopt;
    }
    const auto narrow = value.narrow();
    if (!narrow || *narrow > kMaxMagnitude)
        return std::nullopt;
    return narrow;
}

// Builds the value, throwing when the magnitude is outside the symmetric mantissa range.
Decimal make(bool negative, std::optional<U128> magnitude, int scale) {
    // Takes the optional as the helpers return it, so an empty one becomes the overflow error
    // here. A magnitude rounded to 0 gives plain zero even when negative is set.
    if (!magnitude || *magnitude > kMaxMagnitude)
        overflow();
    const I128 m = static_cast<I128>(*magnitude);
    return Decimal::fromParts(negative ? -m : m, scale);
}

// Multiplies the mantissa by 10^extraPlaces, or gives none when it leaves the range. extraPlaces
// must not be negative. Beyond 38 the power table ends, but any non-zero mantissa would overflow
// there anyway, and zero stays zero.
std::optional<I128> rescaled(I128 mantissa, int extraPlaces) {
    if (extraPlaces > Decimal::kMaxScale)
        return mantissa == 0 ? std::optional<I128>(0) : std::nullopt;
    I128 result = 0;
    if (__builtin_mul_overflow(mantissa, static_cast<I128>(kPowersOfTen[extraPlaces]), &result) ||
        magnitudeOf(result) > kMaxMagnitude)
        return std::nullopt;
    return result;
}

std::optional<Decimal> tryAdd(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale(), b.scale());
    const auto x = rescaled(a.mantissa(), scale - a.scale());
    const auto y = rescaled(b.mantissa(), scale - b.scale());
    I128 sum = 0;
    // A sum of exactly -2^127 passes the overflow builtin, so the magnitude check is what turns it
    // into none instead of letting fromParts throw before operator+ has tried again.
    if (!x || !y || __builtin_add_overflow(*x, *y, &sum) || magnitudeOf(sum) > kMaxMagnitude)
        return std::nullopt;
    return Decimal::fromParts(sum, scale);
}

// The views point into the text that was split, so that text must outlive this value.
struct DecimalText {
    bool negative = false;
    QStringView integerDigits;
    QStringView fractionDigits;
};

// Takes off one sign and cuts at the first point. A second sign or point is left among the digits
// and fails the digit check; "-" and "." leave both pieces empty and are refused.
std::optional<DecimalText> splitDecimalText(QStringView text) {
    DecimalText parts;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        parts.negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    parts.integerDigits = point < 0 ? text : text.left(point);
    parts.fractionDigits = point < 0 ? QStringView() : text.mid(point + 1);
    if (parts.integerDigits.isEmpty() && parts.fractionDigits.isEmpty())
        return std::nullopt;
    for (QStringView piece : {parts.integerDigits, parts.fractionDigits})
        for (QChar c : piece)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    return parts;
}

// Reads the digits as one whole number with exactly `places` fraction digits, padding with zeros:
// "1.5" at 3 places gives 1500. Expects pieces already checked by splitDecimalText and places
// within 0 to 38.
std::optional<Decimal> buildFromText(const DecimalText& parts, int places, RoundingMode mode) {
    U128 magnitude = 0;
    const auto append = [&magnitude](std::uint32_t digit) {
        // Tests before multiplying, so magnitude x 10 + digit never passes kMaxMagnitude.
        if (magnitude > (kMaxMagnitude - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
        return true;
    };
    for (QChar c : parts.integerDigits)
        if (!append(c.unicode() - u'0'))
            return std::nullopt;
    const QStringView fraction = parts.fractionDigits;
    for (int i = 0; i < places; ++i)
        if (!append(i < fraction.size() ? fraction[i].unicode() - u'0' : 0))
            return std::nullopt;
    // Rounds from the first unread digit and whether anything non-zero follows it. At 2 places
    // "0.135" holds 13 with a 5 alone, a tie on an odd number, so 0.14; "0.1250001" holds 12 with
    // more than half, so 0.13.
    if (fraction.size() > places) {
        const int first = fraction[places].unicode() - u'0';
        const bool sticky =
            std::any_of(fraction.begin() + places + 1, fraction.end(), [](QChar c) { return c != u'0'; });
        const auto versusHalf = first != 5 ? first <=> 5
                                : sticky   ? std::strong_ordering::greater
                                           : std::strong_ordering::equal;
        if (roundsAway(versusHalf, magnitude & 1U, mode)) {
            if (magnitude == kMaxMagnitude)
                return std::nullopt;
            ++magnitude;
        }
    }
    const I128 m = static_cast<I128>(magnitude);
    return Decimal::fromParts(parts.negative ? -m : m, places);
}

} // namespace

// The private constructor checks nothing. Helpers outside the class come through here, while
// members call the constructor directly once they know the mantissa and scale are in range.
Decimal Decimal::fromParts(Mantissa mantissa, int scale) {
    if (scale < 0 || scale > kMaxScale || mantissa == std::numeric_limits<Mantissa>::min())
        overflow();
    return Decimal(mantissa, scale);
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    const auto parts = splitDecimalText(text);
    if (!parts)
        return std::nullopt;
    // Keep the written places; trailing zeros beyond what a Decimal holds are dropped, as they
    // do not change the value.
    const int written = static_cast<int>(std::min<qsizetype>(parts->fractionDigits.size(), kMaxScale + 1));
    int significant = static_cast<int>(parts->fractionDigits.size());
    while (significant > 0 && parts->fractionDigits[significant - 1] == u'0')
        --significant;
    if (significant > kMaxScale)
        return std::nullopt;
    if (written <= kMaxScale)
        if (auto exact = buildFromText(*parts, written, RoundingMode::halfEven))
            return exact;
    // Second attempt without the trailing zeros. "2." followed by 38 zeros would need the mantissa
    // 2 x 10^38, above the limit, yet reads as 2 at scale 0. No non-zero digit is cut, so the
    // rounding mode has no effect.
    return buildFromText(*parts, significant, RoundingMode::halfEven);
}

std::optional<Decimal> Decimal::parse(QStringView text, int places, RoundingMode mode) {
    checkPlaces(places);
    const auto parts = splitDecimalText(text);
    if (!parts)
        return std::nullopt;
    return buildFromText(*parts, places, mode);
}

Decimal Decimal::operator-() const { return Decimal(-m_mantissa, m_scale); }

Decimal operator+(const Decimal& a, const Decimal& b) {
    if (auto sum = tryAdd(a, b))
        return *sum;
    // Trailing zeros can make the alignment overflow although the exact sum fits.
    if (auto sum = tryAdd(a.normalized(), b.normalized()))
        return *sum;
    overflow();
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
    Wide product = multiplyFull(magnitudeOf(a.m_mantissa), magnitudeOf(b.m_mantissa));
    // May reach 76, so even a product with a small mantissa can need shortening. A product that
    // fits at once keeps all its places: 1.5 x 1.50 is 2250 at scale 3.
    int scale = a.m_scale + b.m_scale;
    const auto fits = [&] {
        const auto narrow = product.narrow();
        return scale <= Decimal::kMaxScale && narrow && *narrow <= kMaxMagnitude;
    };
    // Dropping trailing zeros keeps the product exact.
    while (!fits() && scale > 0) {
        // Divides a copy, so that a non-zero remainder leaves the product untouched. The loop then
        // ends and the product, which cannot be held exactly, overflows.
        Wide shorter = product;
        if (shorter.divideBy(10) != 0)
            break;
        product = shorter;
        --scale;
    }
    if (!fits())
        overflow();
    return make(a.isNegative() != b.isNegative(), product.narrow(), scale);
}

Decimal Decimal::multiplied(const Decimal& factor, int places, RoundingMode mode) const {
    checkPlaces(places);
    Wide product = multiplyFull(magnitudeOf(m_mantissa), magnitudeOf(factor.m_mantissa));
    const bool negative = isNegative() != factor.isNegative();
    // Decimal places the exact product has beyond those asked for. 1.25 x 0.5 is 625 at scale 3;
    // at 2 places one digit is dropped, a tie on 62, giving 0.62 half to even and 0.63 half away
    // from zero.
    const int excess = m_scale + factor.m_scale - places;
    if (excess >= 0)
        return make(negative, shiftRightRounded(product, excess, mode), places);
    for (int i = 0; i < -excess; ++i)
        if (!product.multiplyBy(10))
            overflow();
    return make(negative, product.narrow(), places);
}

Decimal Decimal::divided(const Decimal& divisor, int places, RoundingMode mode) const {
    checkPlaces(places);
    if (divisor.isZero())
        throw std::domain_error("Cannot divide by zero.");
    // quotient mantissa = |a| x 10^(scale_b + places - scale_a) / |b|, with the power of ten on
    // whichever side keeps it non-negative.
    const int exponent = divisor.m_scale + places - m_scale;
    Wide numerator = Wide::from(magnitudeOf(m_mantissa));
    for (int i = 0; i < exponent; ++i)
        if (!numerator.multiplyBy(10))
            overflow();
    const Wide wideDivisor = exponent >= 0 ? Wide::from(magnitudeOf(divisor.m_mantissa))
                                           : multiplyFull(magnitudeOf(divisor.m_mantissa), kPowersOfTen[-exponent]);
    const bool negative = isNegative() != divisor.isNegative();
    const auto d = wideDivisor.narrow();
    if (!d) // the divisor exceeds 2^128 while the numerator is below 2^127: less than half a unit
        return Decimal(0, places);

    Wide quotient;
    U128 rest = 0;
    if (const auto n = numerator.narrow()) {
        // The usual case, a scaled dividend within 128 bits: one native division.
        quotient = Wide::from(*n / *d);
        rest = *n % *d;
    } else {
        // Binary long division from the top bit: each round brings down one numerator bit and
        // subtracts the divisor if it goes in, so rest is below the divisor again before the next
        // round.
        for (int bit = 255; bit >= 0; --bit) {
            const bool carry = (rest >> 127) != 0;
            rest = (rest << 1) | (numerator.bit(bit) ? 1U : 0U);
            if (carry || rest >= *d) {
                rest -= *d; // modulo 2^128, correct because the true value is below 2 x d
                quotient.setBit(bit);
            }
        }
    }
    // Comparing rest with d - rest is the same as comparing twice the rest with d, without a
    // doubling that could leave 128 bits. For 200 / 3 it compares 2 with 1, more than half.
    if (roundsAway(rest <=> *d - rest, quotient.limb[0] & 1U, mode) && !quotient.increment())
        overflow();
    return make(negative, quotient.narrow(), places);
}

Decimal Decimal::rounded(int places, RoundingMode mode) const {
    checkPlaces(places);
    if (places >= m_scale) {
        const auto padded = rescaled(m_mantissa, places - m_scale);
        if (!padded)
            overflow();
        return Decimal(*padded, places);
    }
    return make(isNegative(), shiftRightRounded(Wide::from(magnitudeOf(m_mantissa)), m_scale - places, mode), places);
}

Decimal Decimal::normalized() const {
    Mantissa m = m_mantissa;
    int scale = m_scale;
    // Stops at scale 0, so 100 keeps its zeros, while a zero of any scale becomes 0 at scale 0.
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    return Decimal(m, scale);
}

// Unlike the other rounded operations, places has no upper limit here: rescaled handles more than
// 38 extra places. A value out of range gives none rather than throwing. 12.345 at 2 places is a
// tie on 1234 and stays 1234 under half to even.
std::optional<std::int64_t> Decimal::scaledInteger(int places, RoundingMode mode) const {
    if (places < 0)
        throw std::invalid_argument("Decimal places must not be negative.");
    std::optional<U128> magnitude;
    if (places >= m_scale) {
        const auto padded = rescaled(m_mantissa, places - m_scale);
        if (padded)
            magnitude = magnitudeOf(*padded);
    } else {
        magnitude = shiftRightRounded(Wide::from(magnitudeOf(m_mantissa)), m_scale - places, mode);
    }
    // The 64-bit range is asymmetric: -2^63 fits, +2^63 does not.
    const U128 limit = U128{std::numeric_limits<std::int64_t>::max()} + (isNegative() ? 1 : 0);
    if (!magnitude || *magnitude > limit)
        return std::nullopt;
    const U128 m = *magnitude;
    // Negating before the cast lets the magnitude 2^63 become -2^63; cast to a signed integer
    // first, it could not be negated.
    return isNegative() ? static_cast<std::int64_t>(U128{0} - m) : static_cast<std::int64_t>(m);
}

namespace {

// The plain decimal text of a mantissa at a scale: "-12.3400" for -123400 at 4.
std::string plainText(Decimal::Mantissa mantissa, int scale) {
    U128 m = magnitudeOf(mantissa);
    std::string digits;
    // Digits come out last first and are reversed below. The do loop makes sure that zero still
    // yields one digit.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    // Pads to at least scale + 1 digits so that one always stands before the point: 5 at scale 2
    // becomes 005 and then "0.05".
    while (digits.size() <= static_cast<std::size_t>(scale))
        digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (scale > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
    if (mantissa < 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

} // namespace

QString Decimal::toString() const { return QString::fromLatin1(plainText(m_mantissa, m_scale)); }

namespace {

// Fixed notation: the shortest digits that read back as the same double, without an exponent,
// which the decimal reader does not take. 1e300 gives 301 digits, which no Decimal holds.
std::optional<QString> shortestFixedText(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // Long enough for any finite double: the largest has 309 integer digits, and the smallest,
    // 5e-324, takes 326 characters. to_chars adds no terminating zero, so the length is taken from
    // end.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return std::nullopt;
    return QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
}

} // namespace

std::optional<Decimal> Decimal::fromDouble(double value) {
    const std::optional<QString> text = shortestFixedText(value);
    return text ? parse(*text) : std::nullopt;
}

std::optional<Decimal> Decimal::fromDouble(double value, int places, RoundingMode mode) {
    const std::optional<QString> text = shortestFixedText(value);
    return text ? parse(*text, places, mode) : std::nullopt;
}

// The double nearest the text, as reading toString() would give; from_chars rounds correctly too.
double Decimal::toDouble() const {
    const std::string text = plainText(m_mantissa, m_scale);
    double value = 0;
    // The result code needs no check: plainText always gives a readable number, and non-zero
    // magnitudes from 10^-38 to about 1.7 x 10^38 lie well inside the range of a double.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::int64_t multiplyDivideRounded(std::int64_t a, std::int64_t b, std::int64_t divisor) {
    if (divisor == 0)
        throw std::domain_error("Cannot divide by zero.");
    const bool negative = a != 0 && b != 0 && (((a < 0) != (b < 0)) != (divisor < 0));
    // Most products (shares x price of a holding) fit in 64 bits, where the division is much cheaper.
    std::int64_t product = 0;
    // The two -2^63 cases go to the 128-bit path because negating them in 64 bits would overflow.
    if (!__builtin_mul_overflow(a, b, &product) && product != std::numeric_limits<std::int64_t>::min() &&
        divisor != std::numeric_limits<std::int64_t>::min()) {
        const std::uint64_t n = static_cast<std::uint64_t>(product < 0 ? -product : product);
        const std::uint64_t d = static_cast<std::uint64_t>(divisor < 0 ? -divisor : divisor);
        std::uint64_t q = n / d;
        const std::uint64_t r = n % d;
        // 5 x 2 / 4 gives q = 2 and r = 2, a tie, and stays 2; 7 x 2 / 4 gives q = 3 and r = 2 and
        // becomes 4.
        if (roundsAway(r <=> d - r, q & 1U, RoundingMode::halfEven))
            ++q; // q <= 2^63 - 1 here, as n is
        return negative ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
    }
    const U128 n = magnitudeOf(I128{a}) * magnitudeOf(I128{b}); // below 2^126
    const U128 d = magnitudeOf(I128{divisor});
    U128 q = n / d;
    const U128 r = n % d;
    if (roundsAway(r <=> d - r, q & 1U, RoundingMode::halfEven))
        ++q;
    // A negative result may reach 2^63 in magnitude, a positive one only 2^63 - 1.
    const U128 limit = U128{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
    if (q > limit)
        overflow();
    return negative ? static_cast<std::int64_t>(U128{0} - q) : static_cast<std::int64_t>(q);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Different signs settle the order without scaling. operator== relies on this function too, so
    // 1.5 and 1.50, both aligned to 150, must come out equal here.
    const int signA = a.isNegative() ? -1 : a.isPositive() ? 1 : 0;
    const int signB = b.isNegative() ? -1 : b.isPositive() ? 1 : 0;
    if (signA != signB)
        return signA <=> signB;
    // Align both magnitudes in 256 bits, where no shift by up to 38 places can overflow.
    const int scale = std::max(a.scale(), b.scale());
    const Wide x = multiplyFull(magnitudeOf(a.mantissa()), kPowersOfTen[scale - a.scale()]);
    const Wide y = multiplyFull(magnitudeOf(b.mantissa()), kPowersOfTen[scale - b.scale()]);
    // Both are magnitudes, so for two negative values the larger one is the smaller number and the
    // operands are swapped.
    return signA < 0 ? y <=> x : x <=> y;
}

void PrintTo(const Decimal& value, std::ostream* os) { *os << "Decimal(" << value.toString().toStdString() << ')'; }

} // namespace ledra
