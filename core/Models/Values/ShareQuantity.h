#pragma once

#include "Models/Values/Decimal.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>

namespace ledra {

// A number of shares or fund units as a signed 64-bit count of hundred-millionths (1 share is
// 100000000), so fractional shares add up exactly. Arithmetic is checked like MoneyAmount's: a
// result outside the range throws std::overflow_error with a sentence, text that would not fit
// reads as no count.
class ShareQuantity {
public:
    static constexpr std::int64_t kScale = 100'000'000;

    constexpr ShareQuantity() = default;
    [[nodiscard]] static constexpr ShareQuantity fromRaw(std::int64_t raw) { return ShareQuantity(raw); }
    [[nodiscard]] static ShareQuantity zero() { return ShareQuantity(); }
    [[nodiscard]] static ShareQuantity wholeShares(std::int64_t shares);
    // Rounded half to even to whole hundred-millionths.
    [[nodiscard]] static ShareQuantity decimal(const Decimal& shares);
    // "1,234.5", "-3", "0.4525"; commas and spaces are ignored, no currency symbols or
    // parentheses. Rounded half to even; none for anything else or a count out of range.
    [[nodiscard]] static std::optional<ShareQuantity> parsing(QStringView text);

    [[nodiscard]] constexpr std::int64_t rawValue() const { return m_raw; }
    [[nodiscard]] constexpr bool isZero() const { return m_raw == 0; }
    [[nodiscard]] constexpr bool isPositive() const { return m_raw > 0; }
    [[nodiscard]] constexpr bool isNegative() const { return m_raw < 0; }
    [[nodiscard]] Decimal decimalValue() const;

    // The absolute value; the most negative count gives the most positive one instead of failing,
    // as MoneyAmount::magnitude does.
    [[nodiscard]] ShareQuantity magnitude() const;
    [[nodiscard]] ShareQuantity negated() const;
    friend ShareQuantity operator+(ShareQuantity a, ShareQuantity b);
    friend ShareQuantity operator-(ShareQuantity a, ShareQuantity b);
    [[nodiscard]] ShareQuantity operator-() const { return negated(); }
    ShareQuantity& operator+=(ShareQuantity other) { return *this = *this + other; }

    // Shares times the price per share, exact until one half-to-even rounding to ten-thousandths.
    [[nodiscard]] MoneyAmount marketValue(MoneyAmount pricePerShare) const;
    // The count times `factor` (a split ratio, say), rounded half to even.
    [[nodiscard]] ShareQuantity scaled(const Decimal& factor) const;

    // The count as screens and sentences show it, in the display locale (LocaleFormat::userLocaleName)
    // as amounts are: "1,234.5678", "0.123457" in US English, "1.234,5678" in German; up to four
    // fraction digits, six when the count has digits beyond the fourth place.
    [[nodiscard]] QString formattedString() const;
    [[nodiscard]] QString formattedString(const QString& localeName) const;
    // "1 share", "2.5 shares", "0 shares" ("2,5 shares" in German).
    [[nodiscard]] QString formattedWithUnit() const;
    [[nodiscard]] QString formattedWithUnit(const QString& localeName) const;
    // Every digit, no grouping: "0.12345678", "1234567".
    [[nodiscard]] QString plainEditString() const;

    // JSON form {"rawValue": n}.
    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<ShareQuantity> fromJson(const QJsonValue& value);

    // Database form: an INTEGER of the raw count; any other storage class is no count.
    [[nodiscard]] static std::optional<ShareQuantity> fromSqlValue(const SqlValue& value);
    [[nodiscard]] SqlValue toSqlValue() const { return SqlValue(m_raw); }

    constexpr auto operator<=>(const ShareQuantity&) const = default;

private:
    constexpr explicit ShareQuantity(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

void PrintTo(const ShareQuantity& quantity, std::ostream* os);

inline std::size_t qHash(ShareQuantity quantity, std::size_t seed = 0) noexcept {
    return ::qHash(static_cast<qint64>(quantity.rawValue()), seed);
}

} // namespace ledra

template <> struct std::hash<ledra::ShareQuantity> {
    std::size_t operator()(ledra::ShareQuantity quantity) const noexcept {
        return std::hash<std::int64_t>()(quantity.rawValue());
    }
};
