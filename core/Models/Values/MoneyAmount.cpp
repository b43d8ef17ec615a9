/*
 * Converts amounts between the raw 64-bit count of ten-thousandths and cents, Decimal, typed text,
 * JSON, SQL and currency text. Results reach the private constructor only after a range check: the
 * factories for code values and the operators throw through overflow(), while the readers of
 * outside input return none. Text for display is rounded to whole cents on the raw count before a
 * CurrencyFormatter sees it, unless sub-cents are allowed. The objects hold nothing but the count,
 * so each operation yields a new amount.
 */
#include "Models/Values/MoneyAmount.h"

#include "Models/Values/LocaleFormat.h"

#include <QJsonObject>

#include <algorithm>
#include <limits>
#include <ostream>

namespace ledra {

namespace {

// It never returns, so callers use their result right after the check without an else branch.
[[noreturn]] void overflow() { throw std::overflow_error("The amount is too large to calculate with."); }

// The literal 100 (raw counts per cent) in cents(), centsRounded() and formatted() rests on four
// places too, so they must change together.
constexpr int kPlaces = 4; // kScale is 10^kPlaces

// The point, the signs and the parentheses are left out because parsing() gives each of them a
// meaning.
bool isSymbolOrGrouping(QChar c) { return c == u'$' || c == u'€' || c == u'£' || c == u'¥' || c == u',' || c == u' '; }

} // namespace

MoneyAmount MoneyAmount::cents(std::int64_t cents) {
    std::int64_t raw = 0;
    // One cent is 100 raw counts: 1235 cents become 123500, which is 12.35.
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

MoneyAmount MoneyAmount::decimal(const Decimal& units) {
    const auto raw = units.scaledInteger(kPlaces, RoundingMode::halfEven);
    if (!raw)
        overflow();
    return MoneyAmount(*raw);
}

std::optional<MoneyAmount> MoneyAmount::parsing(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    // Accountants write negative amounts in parentheses: "(1,234.56)".
    bool negative = false;
    // One pair is taken off. "((5))" keeps an inner pair and fails the digit check below; "()"
    // leaves nothing and is no amount.
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        text = text.mid(1, text.size() - 2);
        while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
            text = text.mid(1);
        while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
            text.chop(1);
        negative = true;
    }

    // Symbols, thousands commas and spaces go wherever they are; other white space (a tab inside
    // the number) stays and makes the text unreadable below.
    QString cleaned;
    // `number` may come to view `cleaned`, so `cleaned` is declared outside the block that fills
    // it and lives until the parse.
    QStringView number = text;
    if (std::any_of(text.begin(), text.end(), isSymbolOrGrouping)) {
        cleaned.reserve(text.size());
        for (QChar c : text)
            if (!isSymbolOrGrouping(c))
                cleaned.append(c);
        number = cleaned;
    }
    // Symbols are gone by now, so "-$5" and "$-5" read alike. The minus flips the flag instead of
    // setting it: inside parentheses it cancels them, and "(-5)" reads as 5.
    if (number.startsWith(u'-')) {
        negative = !negative;
        number = number.mid(1);
    } else if (number.startsWith(u'+')) {
        number = number.mid(1);
    }
    if (number.isEmpty())
        return std::nullopt;

    const qsizetype point = number.indexOf(u'.');
    if (point >= 0 && number.indexOf(u'.', point + 1) >= 0)
        return std::nullopt;
    // Without a point `point` is -1, which no index equals, so every character must then be
    // numeric.
    for (qsizetype i = 0; i < number.size(); ++i)
        if (i != point && !number[i].isNumber()) // a second sign, a letter, an exponent, a tab
            return std::nullopt;
    // A lone "." passes the loop above but has no digit.
    if (point >= 0 && number.size() == 1)
        return std::nullopt;

    // The reader takes ASCII digits only, so digits of other scripts end here as no amount.
    // Half to even is symmetric, so rounding before applying the sign gives the same count.
    const auto value = Decimal::parse(number, kPlaces, RoundingMode::halfEven);
    if (!value)
        return std::nullopt;
    // The sign goes on before the conversion to 64 bits because the most negative count has no
    // positive counterpart there. The value already has at most four places, so nothing is rounded
    // again.
    const auto raw = (negative ? -*value : *value).scaledInteger(kPlaces, RoundingMode::halfEven);
    if (!raw)
        return std::nullopt;
    return MoneyAmount(*raw);
}

std::optional<MoneyAmount> MoneyAmount::fromQuotePrice(double price) {
    const std::optional<Decimal> value = Decimal::fromDouble(price);
    if (!value)
        return std::nullopt;
    // Finite prices can still be too large for the raw count; those end here as none.
    const auto raw = value->scaledInteger(kPlaces, RoundingMode::halfEven);
    if (!raw)
        return std::nullopt;
    return MoneyAmount(*raw);
}

Decimal MoneyAmount::decimalValue() const { return Decimal::fromParts(m_raw, kPlaces); }

std::int64_t MoneyAmount::centsRounded() const {
    // Division truncates toward zero, so both signs mirror each other: 123450 gives 1234 rest 50
    // and becomes 1235, -123450 gives -1234 rest -50 and becomes -1235.
    const std::int64_t whole = m_raw / 100;
    const std::int64_t rest = m_raw % 100; // carries the sign of m_raw
    if (rest >= 50)
        return whole + 1;
    if (rest <= -50)
        return whole - 1;
    return whole;
}

// This cannot overflow: at the ends of the 64-bit range the rest is 7 or -8, so rounding there
// moves toward zero.
MoneyAmount MoneyAmount::roundedToCents() const { return cents(centsRounded()); }

MoneyAmount MoneyAmount::magnitude() const {
    // Negating the minimum would overflow a signed integer, which is undefined behaviour, so it is
    // caught first.
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        return MoneyAmount(std::numeric_limits<std::int64_t>::max());
    return MoneyAmount(m_raw < 0 ? -m_raw : m_raw);
}

MoneyAmount MoneyAmount::negated() const {
    std::int64_t raw = 0;
    // Overflows for the minimum count alone; unlike magnitude(), this then throws.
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

QString MoneyAmount::formatted(const QString& currencyCode, bool showPlusSign, bool allowSubCents) const {
    return formatted(currencyCode, showPlusSign, allowSubCents, LocaleFormat::userLocaleName());
}

QString MoneyAmount::formatted(const QString& currencyCode, bool showPlusSign, bool allowSubCents,
                               const QString& localeName) const {
    // The borrowed formatter is used up within this expression, before another call on the thread
    // could end its validity.
    return formatted(CurrencyFormatter::ofThisThread(currencyCode, localeName), showPlusSign, allowSubCents);
}

QString MoneyAmount::formatted(const CurrencyFormatter& formatter, bool showPlusSign, bool allowSubCents) const {
    // Rounding to cents first (half away from zero) means the formatter never rounds, so its
    // own half-even rule cannot turn 12.005 into 12.00.
    const MoneyAmount shown = allowSubCents ? *this : roundedToCents();
    // With sub-cents allowed, 12.0050 (raw 120050, rest 50) may show up to four digits and 12.3400
    // (rest 0) just two.
    const int maxFractionDigits = allowSubCents && m_raw % 100 != 0 ? 4 : 2;
    const Decimal value = shown.decimalValue();
    // If ICU gives no text, the plain decimal digits stand in, without currency symbol or
    // grouping.
    QString text = formatter.format(value, 2, maxFractionDigits).value_or(value.normalized().toString());
    // The test is on the shown value: 0.0049 rounded to 0.00 gets no plus.
    if (showPlusSign && shown.isPositive() && !text.startsWith(u'+'))
        text.prepend(u'+');
    return text;
}

QString MoneyAmount::description() const {
    return formatted(QStringLiteral("USD"), false, false, QStringLiteral("en_US"));
}

QString MoneyAmount::plainEditString() const {
    // Normalizing drops trailing zeros and the padding restores two places: 12.0050 gives
    // "12.005", 5.0000 gives "5.00".
    Decimal value = decimalValue().normalized();
    if (value.scale() < 2)
        value = value.rounded(2, RoundingMode::halfEven); // only pads: no digits are dropped
    return value.toString();
}

QJsonValue MoneyAmount::toJson() const { return QJsonObject{{QStringLiteral("rawValue"), static_cast<qint64>(m_raw)}}; }

std::optional<MoneyAmount> MoneyAmount::fromJson(const QJsonValue& value) {
    // A value that is not an object turns into an empty one, so the lookup finds nothing and the
    // type check below refuses it.
    const QJsonValue raw = value.toObject().value(QStringLiteral("rawValue"));
    if (!raw.isDouble())
        return std::nullopt;
    // QJsonValue keeps integers exactly up to 2^53; the vault's JSON never holds more.
    const double d = raw.toDouble();
    // toInteger() gives 0 for a number with a fraction, so 1.5 fails the comparison and is
    // refused, not truncated.
    const qint64 i = raw.toInteger();
    if (static_cast<double>(i) != d)
        return std::nullopt;
    return MoneyAmount(i);
}

std::optional<MoneyAmount> MoneyAmount::fromSqlValue(const SqlValue& value) {
    if (const auto* raw = std::get_if<std::int64_t>(&value))
        return MoneyAmount(*raw);
    return std::nullopt;
}

void PrintTo(const MoneyAmount& amount, std::ostream* os) {
    *os << amount.plainEditString().toStdString() << " (raw " << amount.rawValue() << ')';
}

} // namespace ledra
