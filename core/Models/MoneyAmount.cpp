/*
 * Does the checked arithmetic on the raw count of ten-thousandths and converts it to display text
 * and JSON. Each operation computes into a local with an overflow-detecting builtin and builds the
 * amount only if the result fits; otherwise overflow() throws.
 */
#include "Models/MoneyAmount.h"

#include <QJsonObject>

namespace ledra {

namespace {
[[noreturn]] void overflow() { throw std::overflow_error("The amount is too large to calculate with."); }
} // namespace

// One cent is 100 raw units, so 1234 cents becomes 123400.
MoneyAmount MoneyAmount::cents(std::int64_t cents) {
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(cents, std::int64_t{100}, &raw))
        overflow();
    return MoneyAmount(raw);
}

MoneyAmount MoneyAmount::dollars(std::int64_t units) {
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(units, kScale, &raw))
        overflow();
    return MoneyAmount(raw);
}

// Only the smallest 64-bit value overflows here, as it has no positive counterpart.
MoneyAmount MoneyAmount::negated() const {
    std::int64_t raw = 0;
    if (__builtin_sub_overflow(std::int64_t{0}, m_raw, &raw))
        overflow();
    return MoneyAmount(raw);
}

MoneyAmount operator+(MoneyAmount a, MoneyAmount b) {
    std::int64_t raw = 0;
    if (__builtin_add_overflow(a.m_raw, b.m_raw, &raw))
        overflow();
    return MoneyAmount(raw);
}

MoneyAmount operator-(MoneyAmount a, MoneyAmount b) {
    std::int64_t raw = 0;
    if (__builtin_sub_overflow(a.m_raw, b.m_raw, &raw))
        overflow();
    return MoneyAmount(raw);
}

QString MoneyAmount::description() const {
    // Rounded half away from zero to cents, grouped by thousands.
    const bool negative = m_raw < 0;
    // Negating in unsigned arithmetic also gives the right magnitude for the smallest 64-bit
    // value, where signed negation would overflow.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(m_raw)
                                                  : static_cast<unsigned long long>(m_raw);
    // Raw -12345678 has magnitude 12345678: 123456 cents with 78 left over, which rounds to 123457
    // and prints as "-$1,234.57".
    const unsigned long long cents = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    QString whole = QString::number(cents / 100);
    // Works from the right, so earlier insertions do not shift later positions; stopping at 0
    // keeps "123" from becoming ",123".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u',');
    const QString fraction = QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    // An amount that rounds to zero loses its sign: raw -49 prints as "$0.00".
    return (negative && cents != 0 ? QStringLiteral("-$") : QStringLiteral("$")) + whole + u'.' + fraction;
}

QJsonValue MoneyAmount::toJson() const {
    return QJsonObject{{QStringLiteral("rawValue"), static_cast<qint64>(m_raw)}};
}

std::optional<MoneyAmount> MoneyAmount::fromJson(const QJsonValue& value) {
    const QJsonValue raw = value.toObject().value(QStringLiteral("rawValue"));
    if (!raw.isDouble())
        return std::nullopt;
    // QJsonValue keeps integers exactly up to 2^53; the vault's JSON never holds more.
    const double d = raw.toDouble();
    const qint64 i = raw.toInteger();
    // A fraction fails this comparison, so it is rejected and not truncated.
    if (static_cast<double>(i) != d)
        return std::nullopt;
    return MoneyAmount(i);
}

} // namespace ledra
