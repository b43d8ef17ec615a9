#pragma once

#include <QJsonValue>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace ledra {

// Money as a signed 64-bit count of ten-thousandths of a currency unit (1.00 is 10000). The value
// carries no currency; arithmetic is exact and checked, never wrapping.
class MoneyAmount {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr MoneyAmount() = default;
    [[nodiscard]] static constexpr MoneyAmount fromRaw(std::int64_t raw) { return MoneyAmount(raw); }
    [[nodiscard]] static MoneyAmount zero() { return MoneyAmount(); }
    // Throws std::overflow_error when the result does not fit.
    [[nodiscard]] static MoneyAmount cents(std::int64_t cents);
    [[nodiscard]] static MoneyAmount dollars(std::int64_t units);

    [[nodiscard]] constexpr std::int64_t rawValue() const { return m_raw; }
    [[nodiscard]] constexpr bool isZero() const { return m_raw == 0; }
    [[nodiscard]] constexpr bool isPositive() const { return m_raw > 0; }
    [[nodiscard]] constexpr bool isNegative() const { return m_raw < 0; }

    [[nodiscard]] MoneyAmount negated() const;
    friend MoneyAmount operator+(MoneyAmount a, MoneyAmount b);
    friend MoneyAmount operator-(MoneyAmount a, MoneyAmount b);
    [[nodiscard]] MoneyAmount operator-() const { return negated(); }
    MoneyAmount& operator+=(MoneyAmount other) { return *this = *this + other; }
    MoneyAmount& operator-=(MoneyAmount other) { return *this = *this - other; }

    // "$1,234.56" / "-$1,234.56": the en_US currency text used in error sentences.
    [[nodiscard]] QString description() const;

    // JSON form {"rawValue": n}.
    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<MoneyAmount> fromJson(const QJsonValue& value);

    constexpr auto operator<=>(const MoneyAmount&) const = default;

private:
    constexpr explicit MoneyAmount(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

} // namespace ledra
