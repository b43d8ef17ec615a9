/*
 * Exercises a share count stored as a signed 64-bit number of hundred-millionths of a share, and
 * its product with a price. Parsing, arithmetic, scaling and market value meet the same two
 * limits: ties round to even, and a calculated result beyond 64 bits throws. Text for display is
 * rounded and follows the locale, whereas the edit form keeps all eight places and must parse back
 * to the same count. The JSON and database forms carry the raw integer.
 */
#include "Models/Values/ShareQuantity.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using ledra::Decimal;
using ledra::MoneyAmount;
using ledra::ShareQuantity;

namespace {

// As a count this is 92,233,720,368.54775807 shares.
constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinRaw = std::numeric_limits<std::int64_t>::min();

ShareQuantity raw(std::int64_t value) { return ShareQuantity::fromRaw(value); }
// This helper and the two below dereference the parse result unchecked, so a literal that fails to
// parse breaks the test itself, not the code under test.
ShareQuantity shares(const char* text) { return *ShareQuantity::parsing(QString::fromLatin1(text)); }
MoneyAmount price(const char* text) { return *MoneyAmount::parsing(QString::fromLatin1(text)); }
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

} // namespace

TEST(ShareQuantity, ParsingText) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> raw;
    };
    // Stricter than the parsing of money: a currency sign or parentheses make the text invalid.
    // Grouping commas and spaces still pass. "0.000000005" is 0.5 raw and goes to the even 0,
    // "0.000000015" is 1.5 raw and goes to 2.
    const Case cases[] = {
        {"1,234.5", 123450000000},
        {"0.4525", 45250000},
        {"-3", -300000000},
        {"+2.5", 250000000},
        {" 1 000 ", 100000000000},
        {"\t12\n", 1200000000},
        {"0.000000005", 0},
        {"0.000000015", 2},
        {"92233720368.54775807", kMaxRaw},
        {"-92233720368.54775808", kMinRaw},
        {"92233720368.54775808", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"$5", std::nullopt},
        {"(5)", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e5", std::nullopt},
        {"12abc", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShareQuantity::parsing(QString::fromLatin1(c.text)),
                  c.raw ? std::optional(raw(*c.raw)) : std::nullopt);
    }
}

TEST(ShareQuantity, MarketValueRoundsTheExactProductOnce) {
    struct Case {
        const char* shares;
        const char* price;
        std::int64_t expectedRaw;
    };
    // A raw count times a raw price is 10^8 too large, so it is divided once: 40 shares are
    // 4,000,000,000 raw, times 2,650,000 for $265.00, over 10^8 gives 106,000,000. Dividing the
    // count down before multiplying would lose the fraction of a share that rows such as "0.4525"
    // depend on.
    const Case cases[] = {
        {"40", "265.00", 106000000},
        {"0.4525", "292.00", 1321300},
        {"0.00001", "0.01", 0},
        {"25", "210.00", 52500000},
        {"-10", "5.00", -500000},
        {"0.5", "0.0001", 0}, // 0.00005: a tie, to even
        {"1.5", "0.0001", 2}, // 0.00015: a tie, to even
        {"-1.5", "0.0001", -2},
        {"3.33333333", "61.5025", 2050083},                // 205.00833312...
        {"92233720368.54775807", "1.00", 922337203685478}, // the largest count, 128-bit intermediate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shares) + " at " + c.price);
        EXPECT_EQ(shares(c.shares).marketValue(price(c.price)), MoneyAmount::fromRaw(c.expectedRaw));
    }
    // Here the product is far beyond 64 bits even after the division.
    EXPECT_THROW((void)raw(kMaxRaw).marketValue(MoneyAmount::fromRaw(kMaxRaw)), std::overflow_error);
    // Both operands fit with room to spare, but a billion shares at a million dollars make 10^19
    // raw, just over the limit of about 9.22 * 10^18.
    EXPECT_THROW((void)ShareQuantity::wholeShares(1'000'000'000).marketValue(MoneyAmount::dollars(1'000'000)),
                 std::overflow_error);
}

TEST(ShareQuantity, ScaledByAnExactFactor) {
    EXPECT_EQ(ShareQuantity::wholeShares(1).scaled(dec("1.5")), shares("1.5"));
    // 33333333.33 raw rounds down to eight threes.
    EXPECT_EQ(ShareQuantity::wholeShares(1).scaled(dec("0.333333333333333333333333333333")), shares("0.33333333"));
    EXPECT_EQ(shares("-1").scaled(dec("0.000000005")), raw(0)); // -0.5 raw, to even
    EXPECT_EQ(shares("3").scaled(dec("0.000000005")), raw(2));  // 1.5 raw, to even
    // A factor with 38 places times a count with 8 needs more digits than a Decimal holds exactly.
    const Decimal third = Decimal(1).divided(Decimal(3), 38, ledra::RoundingMode::halfEven);
    // The factor is slightly under a third, so the product falls just short of 50,000,000 raw.
    // Rounding to the nearest gives exactly 0.5; cutting off would give 0.49999999.
    EXPECT_EQ(shares("1.5").scaled(third), shares("0.5"));
    EXPECT_EQ(raw(kMaxRaw).scaled(third), raw(3074457345618258602)); // 9223372036854775807 / 3
    EXPECT_THROW((void)raw(kMaxRaw).scaled(Decimal(2)), std::overflow_error);
}

TEST(ShareQuantity, ArithmeticIsChecked) {
    // Exact because both counts are integers; as doubles, 0.1 + 0.2 is not equal to 0.3.
    EXPECT_EQ(shares("0.1") + shares("0.2"), shares("0.3"));
    EXPECT_EQ(shares("1") - shares("1.25"), shares("-0.25"));
    ShareQuantity total;
    total += shares("1.00000001");
    EXPECT_EQ(total, raw(100000001));
    EXPECT_EQ(ShareQuantity::decimal(dec("0.000000015")), raw(2));
    // -2.5 raw is a tie and goes to the even -2.
    EXPECT_EQ(ShareQuantity::decimal(dec("-0.000000025")), raw(-2));
    EXPECT_EQ(ShareQuantity::wholeShares(-7).rawValue(), -700000000);
    EXPECT_EQ(shares("0.4525").decimalValue(), dec("0.4525"));

    EXPECT_THROW((void)(raw(kMaxRaw) + raw(1)), std::overflow_error);
    EXPECT_THROW((void)(raw(kMinRaw) - raw(1)), std::overflow_error);
    EXPECT_THROW((void)raw(kMinRaw).negated(), std::overflow_error);
    EXPECT_THROW((void)-raw(kMinRaw), std::overflow_error);
    // One more than the largest whole number of shares that fits.
    EXPECT_THROW((void)ShareQuantity::wholeShares(92233720369), std::overflow_error);
    // This is 9223372036854775807.5 raw, and the tie to even lifts it one past the limit.
    EXPECT_THROW((void)ShareQuantity::decimal(dec("92233720368.547758075")), std::overflow_error);
    ShareQuantity full = raw(kMaxRaw);
    EXPECT_THROW(full += raw(1), std::overflow_error);
    EXPECT_EQ(full, raw(kMaxRaw)); // a failed add-to leaves the count as it was
}

TEST(ShareQuantity, DisplayTextFollowsTheLocaleAsAmountsDo) {
    // Shown counts take the display locale as amounts do, so "2,5 shares @ 240,00 $" reads as one
    // sentence under de_DE; the edit form keeps the plain digits that files and fields store.
    struct Case {
        std::int64_t raw;
        const char* us;
        const char* usWithUnit;
        const char* german;
        const char* edit;
    };
    // Display keeps at most six places, so 12345678 raw shows as 0.123457 while the edit text
    // holds all eight. The unit is singular for 1 alone; -1 and 0 take "shares". A count of -50
    // raw rounds to zero at six places and loses its minus sign in display but not in the edit
    // text.
    const Case cases[] = {
        {1000000000, "10", "10 shares", "10", "10"},
        {45250000, "0.4525", "0.4525 shares", "0,4525", "0.4525"},
        {5045250000, "50.4525", "50.4525 shares", "50,4525", "50.4525"},
        {12345678, "0.123457", "0.123457 shares", "0,123457", "0.12345678"},
        {100000000, "1", "1 share", "1", "1"},
        {200000000, "2", "2 shares", "2", "2"},
        {250000000, "2.5", "2.5 shares", "2,5", "2.5"},
        {0, "0", "0 shares", "0", "0"},
        {-100000000, "-1", "-1 shares", "-1", "-1"},
        {-50, "0", "0 shares", "0", "-0.0000005"},
        {123456700000000, "1,234,567", "1,234,567 shares", "1.234.567", "1234567"},
        {123456750000000, "1,234,567.5", "1,234,567.5 shares", "1.234.567,5", "1234567.5"},
        {kMinRaw, "-92,233,720,368.547758", "-92,233,720,368.547758 shares", "-92.233.720.368,547758",
         "-92233720368.54775808"},
    };
    const QString us = QStringLiteral("en_US");
    const QString german = QStringLiteral("de_DE");
    for (const Case& c : cases) {
        // The edit text differs in every row, unlike the display text, so it identifies the
        // failing one.
        SCOPED_TRACE(c.edit);
        const ShareQuantity quantity = raw(c.raw);
        EXPECT_EQ(quantity.formattedString(us).toStdString(), c.us);
        EXPECT_EQ(quantity.formattedWithUnit(us).toStdString(), c.usWithUnit);
        EXPECT_EQ(quantity.formattedString(german).toStdString(), c.german);
        EXPECT_EQ(quantity.plainEditString().toStdString(), c.edit);
        // Only the edit form is read back; display text may have lost places.
        EXPECT_EQ(ShareQuantity::parsing(quantity.plainEditString()), quantity);
    }
    // A trade line as the activity list writes it: count and price in the same locale.
    const auto tradeLine = [&](const QString& locale) {
        // The locale moves the signs and the currency symbol, but the word "shares" stays English
        // under de_DE.
        return (raw(250000000).formattedWithUnit(locale) + QStringLiteral(" @ ") +
                price("240").formatted(QStringLiteral("USD"), false, false, locale))
            .toStdString();
    };
    EXPECT_EQ(tradeLine(us), "2.5 shares @ $240.00");
    EXPECT_EQ(tradeLine(german), "2,5 shares @ 240,00\u00a0$");
}

TEST(ShareQuantity, JsonAndDatabaseForms) {
    const QJsonValue json = raw(45250000).toJson();
    // The stored number is the raw count, not 0.4525.
    EXPECT_EQ(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact).toStdString(), R"({"rawValue":45250000})");
    EXPECT_EQ(ShareQuantity::fromJson(json), raw(45250000));
    EXPECT_EQ(ShareQuantity::fromJson(QJsonObject{{"rawValue", 0.5}}), std::nullopt);
    EXPECT_EQ(ShareQuantity::fromJson(QJsonObject{}), std::nullopt);
    EXPECT_EQ(raw(-300000000).toSqlValue(), ledra::SqlValue(std::int64_t{-300000000}));
    EXPECT_EQ(ShareQuantity::fromSqlValue(ledra::SqlValue(std::int64_t{45250000})), raw(45250000));
    // A floating-point column is refused even when its value would be a valid count.
    EXPECT_EQ(ShareQuantity::fromSqlValue(ledra::SqlValue(0.4525)), std::nullopt);
    EXPECT_EQ(ShareQuantity::fromSqlValue(ledra::SqlValue()), std::nullopt);
}
