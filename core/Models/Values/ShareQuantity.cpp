/*
 * Keeps share counts as one 64-bit integer of hundred-millionths, with the same split as
 * MoneyAmount: arithmetic throws when a result does not fit, and readers of text, JSON and SQL
 * return none. marketValue() is where the two types meet, turning a count and a price into money
 * through a quick 64-bit path or an exact wider one. Display text is rounded here and then written
 * by LocaleFormat, while plainEditString() keeps every digit and follows no locale.
 */
#include "Models/Values/ShareQuantity.h"

#include "Models/Values/LocaleFormat.h"

#include <QJsonObject>

#include <limits>
#include <ostream>
#include <stdexcept>

namespace ledra {

namespace {

[[noreturn]] void overflow() { throw std::overflow_error("The share quantity is too large to calculate with."); }

constexpr int kPlaces = 8;      // kScale is 10^kPlaces

} // namespace

ShareQuantity ShareQuantity::wholeShares(std::int64_t shares) {
    std::int64_t raw = 0;
    // The largest whole count that fits is 92,233,720,368 shares.
    if (__builtin_mul_overflow(shares, kScale, &raw))
        overflow();
    return ShareQuantity(raw);
}

ShareQuantity ShareQuantity::decimal(const Decimal& shares) {
    const auto raw = shares.scaledInteger(kPlaces, RoundingMode::halfEven);
    if (!raw)
        overflow();
    return ShareQuantity(*raw);
}

std::optional<ShareQuantity> ShareQuantity::parsing(QStringView text) {
    QString cleaned;
    // Commas and spaces are dropped wherever they stand. Unlike MoneyAmount::parsing, currency
    // symbols and parentheses stay in the text that Decimal::parse gets.
    for (QChar c : text.trimmed())
        if (c != u',' && c != u' ')
            cleaned.append(c);
    if (cleaned.isEmpty())
        return std::nullopt;
    const auto value = Decimal::parse(cleaned, kPlaces, RoundingMode::halfEven);
    if (!value)
        return std::nullopt;
    const auto raw = value->scaledInteger(kPlaces, RoundingMode::halfEven);
    if (!raw)
        return std::nullopt;
    return ShareQuantity(*raw);
}

Decimal ShareQuantity::decimalValue() const { return Decimal::fromParts(m_raw, kPlaces); }

ShareQuantity ShareQuantity::magnitude() const {
    // The minimum has no positive counterpart in 64 bits, so the nearest count, the maximum,
    // stands in for it.
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        return ShareQuantity(std::numeric_limits<std::int64_t>::max());
    return ShareQuantity(m_raw < 0 ? -m_raw : m_raw);
}

ShareQuantity ShareQuantity::negated() const {
    std::int64_t raw = 0;
    if (__builtin_sub_overflow(std::int64_t{0}, m_raw, &raw))
        overflow();
    return ShareQuantity(raw);
}

ShareQuantity operator+(ShareQuantity a, ShareQuantity b) {
    std::int64_t raw = 0;
    if (__builtin_add_overflow(a.m_raw, b.m_raw, &raw))
        overflow();
    return ShareQuantity(raw);
}

ShareQuantity operator-(ShareQuantity a, ShareQuantity b) {
    std::int64_t raw = 0;
    if (__builtin_sub_overflow(a.m_raw, b.m_raw, &raw))
        overflow();
    return ShareQuantity(raw);
}

// Shares count 10^-8 and prices 10^-4, so dividing the raw product by the share scale leaves
// ten-thousandths of money: 1.5 shares at 187.15 is 150000000 x 1871500 / 10^8 = 2807250, or
// 280.7250.
MoneyAmount ShareQuantity::marketValue(MoneyAmount pricePerShare) const {
    // Most products (shares x price of a holding) fit in 64 bits. Divided here by the constant
    // scale, the division is a multiplication; rounded half to even as multiplyDivideRounded does.
    // The value history takes millions of these.
    std::int64_t product = 0;
    // The minimum is sent to the wide path although it fits, because `-product` below would
    // overflow on it.
    if (!__builtin_mul_overflow(m_raw, pricePerShare.rawValue(), &product) &&
        product != std::numeric_limits<std::int64_t>::min()) {
        const std::uint64_t n = static_cast<std::uint64_t>(product < 0 ? -product : product);
        constexpr std::uint64_t d = kScale;
        std::uint64_t q = n / d;
        const std::uint64_t r = n % d;
        // Comparing r with d - r finds the half without doubling r. A tie goes to the even
        // quotient: 0.5 shares at raw price 1 leaves q at 0, at raw price 3 it lifts q from 1 to
        // 2.
        if (r > d - r || (r == d - r && (q & 1U) != 0))
            ++q;
        return MoneyAmount::fromRaw(product < 0 ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q));
    }
    // The product of the two raw counts needs up to 126 bits; it is held exactly and rounded once.
    try {
        // Reached when the 64-bit product overflows or is the minimum; the final result may still
        // fit after the division.
        return MoneyAmount::fromRaw(multiplyDivideRounded(m_raw, pricePerShare.rawValue(), kScale));
    } catch (const std::overflow_error&) {
        // Rethrown with a sentence that names the market value, since the text may be shown to the
        // user.
        throw std::overflow_error("The market value is too large to calculate with.");
    }
}

ShareQuantity ShareQuantity::scaled(const Decimal& factor) const {
    // The one rounding happens in this multiplication; the conversion below just checks the range.
    const Decimal value = decimalValue().multiplied(factor, kPlaces, RoundingMode::halfEven);
    const auto raw = value.scaledInteger(kPlaces, RoundingMode::halfEven);
    if (!raw)
        overflow();
    return ShareQuantity(*raw);
}

QString ShareQuantity::formattedString() const { return formattedString(LocaleFormat::userLocaleName()); }

QString ShareQuantity::formattedString(const QString& localeName) const {
    // A count divisible by 10000 has nothing past the fourth place, so 1.5 needs at most four
    // digits. Others get six: 0.12345678 shows as 0.123457 in US English.
    const int maxFractionDigits = m_raw % 10000 == 0 ? 4 : 6;
    // Rounded here rather than by the formatter so that a tiny negative count shows "0", not "-0".
    const Decimal shown = decimalValue().rounded(maxFractionDigits, RoundingMode::halfEven);
    return LocaleFormat::formatDecimal(shown, 0, maxFractionDigits, localeName)
        .value_or(shown.normalized().toString());
}

QString ShareQuantity::formattedWithUnit() const { return formattedWithUnit(LocaleFormat::userLocaleName()); }

QString ShareQuantity::formattedWithUnit(const QString& localeName) const {
    // The singular is for a raw count of exactly one share; 0.5 and -1 take the plural.
    return formattedString(localeName) + (m_raw == kScale ? QStringLiteral(" share") : QStringLiteral(" shares"));
}

// No padding to two places as for money: ten shares give "10".
QString ShareQuantity::plainEditString() const { return decimalValue().normalized().toString(); }

QJsonValue ShareQuantity::toJson() const {
    return QJsonObject{{QStringLiteral("rawValue"), static_cast<qint64>(m_raw)}};
}

std::optional<ShareQuantity> ShareQuantity::fromJson(const QJsonValue& value) {
    // MoneyAmount serves only as a reader of the integer here. Its raw count is taken over
    // unchanged, with no conversion between the two scales.
    const auto amount = MoneyAmount::fromJson(value); // the same {"rawValue": n} form
    if (!amount)
        return std::nullopt;
    return ShareQuantity(amount->rawValue());
}

std::optional<ShareQuantity> ShareQuantity::fromSqlValue(const SqlValue& value) {
    // A number stored as floating point is refused, not rounded, since just the integer
    // alternative matches.
    if (const auto* raw = std::get_if<std::int64_t>(&value))
        return ShareQuantity(*raw);
    return std::nullopt;
}

void PrintTo(const ShareQuantity& quantity, std::ostream* os) {
    *os << quantity.plainEditString().toStdString() << " shares (raw " << quantity.rawValue() << ')';
}

} // namespace ledra
