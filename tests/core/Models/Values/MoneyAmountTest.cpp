/*
 * Pins down an amount of money stored as a signed 64-bit count of ten-thousandths of a unit, from
 * arithmetic and typed text to display, JSON and database values. Arithmetic that leaves the
 * 64-bit range throws, while text or stored values that cannot be read give an empty optional. Two
 * rounding rules are at work: extra decimal places go to the nearest ten-thousandth with ties to
 * even, and ten-thousandths go to cents with ties away from zero. The cases cluster around those
 * ties and around the two ends of the range.
 */
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/LocaleFormat.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using ledra::Decimal;
using ledra::MoneyAmount;

namespace {

// As money this is 922,337,203,685,477.5807.
constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();
// Its size is one more than kMaxRaw, so it has no positive counterpart; negation and magnitude
// need their own answer for it.
constexpr std::int64_t kMinRaw = std::numeric_limits<std::int64_t>::min();

MoneyAmount raw(std::int64_t value) { return MoneyAmount::fromRaw(value); }

// Dereferences without a check, so pass only text that is known to parse.
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

// toObject() gives an empty object for a value that is not one, so a wrong kind of JSON shows up
// as "{}" in the comparison. Compact form keeps whitespace out of the expected text.
std::string jsonText(const QJsonValue& value) {
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(MoneyAmount, CheckedArithmeticNeverWraps) {
    const auto max = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW((void)(max + MoneyAmount::fromRaw(1)), std::overflow_error);
    EXPECT_THROW((void)MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()).negated(), std::overflow_error);
    // One cent is 100 raw and one dollar is 10000.
    EXPECT_EQ(MoneyAmount::cents(5).rawValue(), 500);
    EXPECT_EQ(MoneyAmount::dollars(5).rawValue(), 50000);
}

TEST(MoneyAmount, EveryOverflowThrowsASentence) {
    // Takes the calculation as a callable so that it runs inside the try block. Catching by hand,
    // rather than with EXPECT_THROW, lets the message be compared as well.
    const auto expectOverflow = [](auto operation, const char* what) {
        SCOPED_TRACE(what);
        try {
            (void)operation();
            // Reached only when the operation returned normally.
            ADD_FAILURE() << "no overflow reported";
        } catch (const std::overflow_error& error) {
            EXPECT_STREQ(error.what(), "The amount is too large to calculate with.");
        }
    };
    expectOverflow([] { return raw(kMinRaw) - raw(1); }, "subtraction");
    expectOverflow([] { return -raw(kMinRaw); }, "unary minus");
    // kMaxRaw / 100 is the largest cent count that fits; one more, times 100, ends in 5900 where
    // the limit ends in 5807.
    expectOverflow([] { return MoneyAmount::cents(kMaxRaw / 100 + 1); }, "cents");
    // Division truncates toward zero, so one less than the quotient is the first dollar count
    // below the range.
    expectOverflow([] { return MoneyAmount::dollars(kMinRaw / 10000 - 1); }, "dollars");
    // This is 9223372036854775807.5 raw. The tie goes to the even neighbour, which ends in 8 and
    // lies one past the limit, so the overflow comes from the rounding alone.
    expectOverflow([] { return MoneyAmount::decimal(dec("922337203685477.58075")); }, "decimal");
    // The first two terms still fit; the third takes the total to kMaxRaw + 1.
    expectOverflow([] { return MoneyAmount::sum(std::vector{raw(kMaxRaw - 5), raw(3), raw(3)}); }, "sum");
    expectOverflow(
        [] {
            auto a = raw(kMaxRaw);
            return a += raw(1);
        },
        "add-to");
    expectOverflow(
        [] {
            auto a = raw(kMinRaw);
            return a -= raw(1);
        },
        "subtract-from");
    // The extremes themselves are fine.
    EXPECT_EQ(MoneyAmount::decimal(dec("-922337203685477.5808")), raw(kMinRaw));
    EXPECT_EQ(MoneyAmount::cents(kMaxRaw / 100).rawValue(), kMaxRaw / 100 * 100);
}

TEST(MoneyAmount, ParsingTypedText) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> raw;
    };
    // Commas and spaces between digits are dropped whatever the locale, so "1.234,56" is 1.23456,
    // or 12345.6 raw, and rounds to 12346. "0.00005" and "0.00015" are 0.5 and 1.5 raw, ties that
    // go to the even 0 and 2. Whitespace is trimmed at the ends and inside parentheses, but a tab
    // between digits is refused. A number past the range gives an empty result here, not an
    // exception.
    const Case cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12.5", 125000},
        {"$1,234.56", 12345600},
        {"(1,234.56)", -12345600},
        {"($1,234.56)", -12345600},
        {"( 1,234.56\t)", -12345600},
        {"-$5", -50000},
        {"$-5", -50000},
        {"(-5)", 50000},
        {"+7.25", 72500},
        {"1 000", 10000000},
        {"€10", 100000},
        {"10 £", 100000},
        {"¥3", 30000},
        {" \n12.5\n", 125000},
        {".5", 5000},
        {"5.", 50000},
        {"12.34567", 123457},
        {"0.00005", 0},
        {"0.00015", 2},
        {"-0.00025", -2},
        {"1.234,56", 12346}, // a point is always the decimal separator
        {"922337203685477.5807", kMaxRaw},
        {"-922337203685477.5808", kMinRaw},
        {"922337203685477.5808", std::nullopt},
        {"99999999999999999999999999999999999999999", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"()", std::nullopt},
        {"(5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"5-", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"1e5", std::nullopt},
        {"abc", std::nullopt},
        {"1\t000", std::nullopt},
        {"\u0663", std::nullopt}, // a digit of another script
        {"\u00bd", std::nullopt}, // a vulgar fraction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto amount = MoneyAmount::parsing(QString::fromUtf8(c.text));
        // c.raw is the table's column, while raw(...) is the helper at the top of the file.
        EXPECT_EQ(amount, c.raw ? std::optional(raw(*c.raw)) : std::nullopt);
    }
}

TEST(MoneyAmount, ConstructionFromUnitsCentsAndDecimals) {
    using namespace ledra::literals;
    // Proves that the literal works in constant expressions; the comparison below covers its value
    // at run time.
    static_assert((5_dollars).rawValue() == 50000);
    EXPECT_EQ(5_dollars, MoneyAmount::dollars(5));
    EXPECT_EQ(MoneyAmount::cents(-5).rawValue(), -500);
    EXPECT_EQ(MoneyAmount::decimal(dec("0.00005")).rawValue(), 0);
    EXPECT_EQ(MoneyAmount::decimal(dec("0.00015")).rawValue(), 2);
    EXPECT_EQ(MoneyAmount::decimal(dec("-0.00025")).rawValue(), -2);
    EXPECT_EQ(MoneyAmount::decimal(dec("61.5025")).rawValue(), 615025);
    // Going to a Decimal is exact, so no rounding rule applies in this direction.
    EXPECT_EQ(raw(-123400).decimalValue(), dec("-12.34"));
    EXPECT_EQ(raw(kMinRaw).decimalValue().toString().toStdString(), "-922337203685477.5808");
}

TEST(MoneyAmount, RoundingToCentsIsHalfAwayFromZero) {
    // 123450 raw is 1234.5 cents and becomes 1235, where ties to even would give 1234. The two
    // extremes leave remainders of 7 and 8 raw, far below half a cent, so plain division gives
    // their expected values and rounding cannot overflow.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {50, 1},
        {49, 0},
        {-50, -1},
        {-149, -1},
        {-150, -2},
        {123450, 1235},
        {-123450, -1235},
        {123449, 1234},
        {0, 0},
        {kMaxRaw, kMaxRaw / 100},
        {kMinRaw, kMinRaw / 100},
    };
    for (const auto& [value, cents] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(raw(value).centsRounded(), cents);
        EXPECT_EQ(raw(value).roundedToCents(), raw(cents * 100));
    }
}

TEST(MoneyAmount, MagnitudeAndSum) {
    // The true magnitude does not fit, so the result stops at kMaxRaw, one raw unit short, instead
    // of throwing as negated() does.
    EXPECT_EQ(raw(kMinRaw).magnitude(), raw(kMaxRaw));
    EXPECT_EQ(raw(-5).magnitude(), raw(5));
    EXPECT_EQ(raw(7).magnitude(), raw(7));
    EXPECT_EQ(MoneyAmount::sum(std::vector<MoneyAmount>{}), MoneyAmount::zero());
    // The order keeps the running total in range: adding 5 before taking away 10 would go past
    // kMaxRaw on the way.
    EXPECT_EQ(MoneyAmount::sum({raw(kMaxRaw), raw(-10), raw(5)}), raw(kMaxRaw - 5));
}

TEST(MoneyAmount, FormattedInUsEnglish) {
    struct Case {
        std::int64_t raw;
        bool plus;
        bool subCents;
        const char* expected;
    };
    // Without sub-cent digits the amount is first rounded to cents, ties away from zero: 120050 is
    // 1200.5 cents and shows as $12.01. The sign follows the rounded amount, so 49 raw loses its
    // plus there but keeps it when four digits are allowed. Two digits are the minimum either way,
    // hence $12.00 for 120000.
    const Case cases[] = {
        {120050, false, true, "$12.005"},
        {120050, false, false, "$12.01"},
        {-120050, false, false, "-$12.01"},
        {123456, false, true, "$12.3456"},
        {120000, false, true, "$12.00"},
        {49, true, false, "$0.00"},   // rounds to zero: no plus sign
        {-49, false, false, "$0.00"}, // and no minus sign either
        {49, true, true, "+$0.0049"},
        {10000, true, false, "+$1.00"},
        {-10000, true, false, "-$1.00"},
        {-450000, false, false, "-$45.00"},
        {12345678900, false, false, "$1,234,567.89"},
        {kMinRaw, false, false, "-$922,337,203,685,477.58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(
            raw(c.raw).formatted(QStringLiteral("USD"), c.plus, c.subCents, QStringLiteral("en_US")).toStdString(),
            c.expected);
    }
}

TEST(MoneyAmount, FormattedFollowsTheLocaleAndCurrency) {
    // Fixes both options to false so that only the currency and the locale vary.
    const auto text = [](std::int64_t value, const char* currency, const char* locale) {
        return raw(value)
            .formatted(QString::fromLatin1(currency), false, false, QString::fromLatin1(locale))
            .toStdString();
    };
    EXPECT_EQ(text(-12345000, "EUR", "de_DE"), "-1.234,50\u00a0€");
    EXPECT_EQ(text(12345000, "JPY", "en_US"), "¥1,234.50"); // at least two digits, whatever the currency
    EXPECT_EQ(text(120050, "USD", "C"), "$12.01");          // the C locale counts as US English
    EXPECT_EQ(text(120050, "USD", "POSIX"), "$12.01");
    // Leaving out the locale means the user's own. Comparing two calls, instead of a written text,
    // lets this hold on any machine.
    EXPECT_EQ(raw(120050).formatted(QStringLiteral("USD")),
              raw(120050).formatted(QStringLiteral("USD"), false, false, ledra::LocaleFormat::userLocaleName()));
}

TEST(MoneyAmount, DescriptionIsUsDollarsForSentences) {
    EXPECT_EQ(raw(12345600).description().toStdString(), "$1,234.56");
    // The 49 raw past the cent are below half, so they drop; no currency or locale is passed to
    // choose another form.
    EXPECT_EQ(raw(-12345649).description().toStdString(), "-$1,234.56");
    EXPECT_EQ(raw(120050).description().toStdString(), "$12.01");
    EXPECT_EQ(MoneyAmount().description().toStdString(), "$0.00");
}

TEST(MoneyAmount, PlainEditStringIsExactAndReadsBack) {
    // At least two decimals and at most four, with no grouping and no currency sign, so that
    // nothing is lost or rounded.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-123400, "-12.34"},
        {123456, "12.3456"},
        {120050, "12.005"},
        {12345678900, "1234567.89"},
        {0, "0.00"},
        {1, "0.0001"},
        {-50000, "-5.00"},
        {kMaxRaw, "922337203685477.5807"},
        {kMinRaw, "-922337203685477.5808"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        const MoneyAmount amount = raw(value);
        EXPECT_EQ(amount.plainEditString().toStdString(), text);
        // The round trip has to hold at both extremes too, so reading may not go through a
        // positive value that does not fit.
        EXPECT_EQ(MoneyAmount::parsing(amount.plainEditString()), amount);
    }
}

TEST(MoneyAmount, JsonAndDatabaseForms) {
    EXPECT_EQ(jsonText(raw(-123400).toJson()), R"({"rawValue":-123400})");
    // From 2^53 upward a double can no longer hold every integer. kMaxRaw and kMaxRaw - 1 would
    // both turn into 2^63, so these values prove that the number stays an integer through the JSON
    // text.
    for (std::int64_t value :
         {std::int64_t{-123400}, std::int64_t{0}, std::int64_t{1} << 53, kMaxRaw, kMinRaw, kMaxRaw - 1}) {
        SCOPED_TRACE(value);
        const QByteArray text = QJsonDocument(raw(value).toJson().toObject()).toJson();
        EXPECT_EQ(MoneyAmount::fromJson(QJsonDocument::fromJson(text).object()), raw(value));
    }
    // A fraction, a string, a missing key and a number beyond 64 bits are each refused rather than
    // truncated or converted.
    EXPECT_EQ(MoneyAmount::fromJson(QJsonObject{{"rawValue", 1.5}}), std::nullopt);
    EXPECT_EQ(MoneyAmount::fromJson(QJsonObject{{"rawValue", "5"}}), std::nullopt);
    EXPECT_EQ(MoneyAmount::fromJson(QJsonObject{{"raw", 5}}), std::nullopt);
    EXPECT_EQ(MoneyAmount::fromJson(QJsonObject{{"rawValue", 1e19}}), std::nullopt);

    EXPECT_EQ(raw(-123400).toSqlValue(), ledra::SqlValue(std::int64_t{-123400}));
    EXPECT_EQ(MoneyAmount::fromSqlValue(ledra::SqlValue(std::int64_t{-123400})), raw(-123400));
    EXPECT_EQ(MoneyAmount::fromSqlValue(ledra::SqlValue()), std::nullopt);
    // Only an integer column reads as an amount; 12.5 is not taken as 12 dollars and 50 cents.
    EXPECT_EQ(MoneyAmount::fromSqlValue(ledra::SqlValue(12.5)), std::nullopt);
    EXPECT_EQ(MoneyAmount::fromSqlValue(ledra::SqlValue(QStringLiteral("12"))), std::nullopt);
}
