#pragma once

#include "Models/Values/Decimal.h"
#include "Persistence/SqlValue.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <optional>
#include <stdexcept>

namespace ledra {

class CurrencyFormatter;

// Money as a signed 64-bit count of ten-thousandths of a currency unit (1.00 is 10000). The value
// carries no currency; arithmetic is exact and checked, never wrapping: a result outside the
// 64-bit range throws std::overflow_error with a sentence the screens can show, while text that
// would not fit reads as no amount.
class MoneyAmount {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr MoneyAmount() = default;
    [[nodiscard]] static constexpr MoneyAmount fromRaw(std::int64_t raw) { return MoneyAmount(raw); }
    [[nodiscard]] static MoneyAmount zero() { return MoneyAmount(); }
    // Throws std::overflow_error when the result does not fit.
    [[nodiscard]] static MoneyAmount cents(std::int64_t cents);
    [[nodiscard]] static MoneyAmount dollars(std::int64_t units);
    // Rounded half to even to whole ten-thousandths; throws std::overflow_error when out of range.
    [[nodiscard]] static MoneyAmount decimal(const Decimal& units);
    // Text a user typed: "$1,234.56", "(45.00)", "-5", ".5". Commas always group thousands and a
    // point is always the decimal separator, whatever the locale. Rounded half to even; none for
    // anything else, including an amount outside the range.
    [[nodiscard]] static std::optional<MoneyAmount> parsing(QStringView text);
    // A price that arrives as a binary double (a quote feed's close): its shortest round-trip
    // decimal text rounded half to even to ten-thousandths, so 187.15 is exactly 187.1500. None
    // for NaN, infinities and prices outside the range.
    [[nodiscard]] static std::optional<MoneyAmount> fromQuotePrice(double price);

    [[nodiscard]] constexpr std::int64_t rawValue() const { return m_raw; }
    [[nodiscard]] constexpr bool isZero() const { return m_raw == 0; }
    [[nodiscard]] constexpr bool isPositive() const { return m_raw > 0; }
    [[nodiscard]] constexpr bool isNegative() const { return m_raw < 0; }

    // The exact value in currency units, with four places.
    [[nodiscard]] Decimal decimalValue() const;
    // Whole cents, half away from zero: 12.3450 gives 1235, -12.3450 gives -1235.
    [[nodiscard]] std::int64_t centsRounded() const;
    [[nodiscard]] MoneyAmount roundedToCents() const;
    // The absolute value; the most negative amount gives the most positive one instead of failing.
    [[nodiscard]] MoneyAmount magnitude() const;

    [[nodiscard]] MoneyAmount negated() const;
    friend MoneyAmount operator+(MoneyAmount a, MoneyAmount b);
    friend MoneyAmount operator-(MoneyAmount a, MoneyAmount b);
    [[nodiscard]] MoneyAmount operator-() const { return negated(); }
    MoneyAmount& operator+=(MoneyAmount other) { return *this = *this + other; }
    MoneyAmount& operator-=(MoneyAmount other) { return *this = *this - other; }

    // Zero plus every element in order; throws std::overflow_error when a partial sum overflows.
    template <typename Range> [[nodiscard]] static MoneyAmount sum(const Range& amounts) {
        MoneyAmount total;
        for (const MoneyAmount& amount : amounts)
            total += amount;
        return total;
    }
    [[nodiscard]] static MoneyAmount sum(std::initializer_list<MoneyAmount> amounts) {
        return sum<std::initializer_list<MoneyAmount>>(amounts);
    }

    // Currency text in the user's locale ("$1,234.56", "-$45.00"): two fraction digits, or up to
    // four when sub-cents are allowed and present; otherwise rounded to cents half away from zero.
    // A "+" goes in front of a positive shown value when asked for.
    [[nodiscard]] QString formatted(const QString& currencyCode, bool showPlusSign = false,
                                    bool allowSubCents = false) const;
    [[nodiscard]] QString formatted(const QString& currencyCode, bool showPlusSign, bool allowSubCents,
                                    const QString& localeName) const;
    // The same with a formatter of the currency and locale built beforehand, for many amounts.
    [[nodiscard]] QString formatted(const CurrencyFormatter& formatter, bool showPlusSign, bool allowSubCents) const;
    // "$1,234.56" / "-$1,234.56": US dollars in US English whatever the user's locale, the form
    // used in error sentences.
    [[nodiscard]] QString description() const;
    // Text for an amount field: "-12.34", "12.005", "1234567.89"; never rounded, and it reads
    // back through `parsing` to the same amount.
    [[nodiscard]] QString plainEditString() const;

    // JSON form {"rawValue": n}.
    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<MoneyAmount> fromJson(const QJsonValue& value);

    // Database form: an INTEGER of the raw count. Any other storage class, NULL included, is no
    // amount.
    [[nodiscard]] static std::optional<MoneyAmount> fromSqlValue(const SqlValue& value);
    [[nodiscard]] SqlValue toSqlValue() const { return SqlValue(m_raw); }

    constexpr auto operator<=>(const MoneyAmount&) const = default;

private:
    constexpr explicit MoneyAmount(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

void PrintTo(const MoneyAmount& amount, std::ostream* os);

inline std::size_t qHash(MoneyAmount amount, std::size_t seed = 0) noexcept {
    return ::qHash(static_cast<qint64>(amount.rawValue()), seed);
}

namespace literals {
// Whole currency units written in code: 5_dollars is 5.00. An out-of-range literal does not compile.
consteval MoneyAmount operator""_dollars(unsigned long long units) {
    if (units > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max() / MoneyAmount::kScale))
        throw std::overflow_error("The amount is too large to calculate with.");
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(units) * MoneyAmount::kScale);
}
} // namespace literals

} // namespace ledra

template <> struct std::hash<ledra::MoneyAmount> {
    std::size_t operator()(ledra::MoneyAmount amount) const noexcept {
        return std::hash<std::int64_t>()(amount.rawValue());
    }
};
