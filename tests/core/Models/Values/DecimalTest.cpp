/*
 * Pins down a decimal number made of a 128-bit integer mantissa and a scale, the count of decimal
 * places, from 0 to 38. Most tests build values from text with dec(), run one operation and
 * compare the printed result, because the text also shows the scale, which equality ignores. Plain
 * arithmetic must be exact or throw, while operations given a number of places must round the
 * exact result a single time. Parsing and conversion to a 64-bit integer report unusable input as
 * null, whereas arithmetic reports it by exception.
 */
#include "Models/Values/Decimal.h"

#include <gtest/gtest.h>

#include <limits>

using ledra::Decimal;
using ledra::RoundingMode;

namespace {

// Builds a value from a literal that is expected to parse. A mistyped literal throws with its own
// text as the message, instead of reading an empty optional.
Decimal dec(const char* text) {
    const auto value = Decimal::parse(QString::fromLatin1(text));
    if (!value)
        throw std::invalid_argument(text);
    return *value;
}

// 2^127 - 1, or 170141183460469231731687303715884105727, the largest mantissa and so the largest
// whole number a Decimal holds.
const Decimal::Mantissa kMaxMantissa = std::numeric_limits<Decimal::Mantissa>::max();

} // namespace

TEST(Decimal, ParsesPlainPosixTextExactly) {
    struct Case {
        const char* text;
        std::optional<QString> expected; // toString of the result, keeping the written places
    };
    // The written places are kept, so 1.50 stays 1.50, but leading zeros and a plus sign go. The
    // sign lives in an integer mantissa, which has no negative zero, so -0 prints as 0. Spaces,
    // exponents and group separators are refused rather than skipped.
    const Case cases[] = {
        {"12.5", QStringLiteral("12.5")},
        {"-0.25", QStringLiteral("-0.25")},
        {"+3", QStringLiteral("3")},
        {"1.50", QStringLiteral("1.50")},
        {"5.", QStringLiteral("5")},
        {".5", QStringLiteral("0.5")},
        {"007", QStringLiteral("7")},
        {"-0", QStringLiteral("0")},
        // Trailing zeros beyond 38 places say nothing more about the value.
        {"1.00000000000000000000000000000000000000000000000000", QStringLiteral("1")},
        {"170141183460469231731687303715884105727", QStringLiteral("170141183460469231731687303715884105727")},
        {"170141183460469231731687303715884105728", std::nullopt},
        {"0.000000000000000000000000000000000000001", std::nullopt}, // 39 significant places
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"1,000", std::nullopt},
        {"0x10", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = Decimal::parse(QString::fromLatin1(c.text));
        // This must be an ASSERT: it leaves the test on a mismatch, so the expected text below is
        // not read when there is none.
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_EQ(value->toString().toStdString(), c.expected->toStdString());
        }
    }
    // Unicode counts this character as a digit, so a general digit test would accept it; the
    // parser takes ASCII digits alone.
    EXPECT_EQ(Decimal::parse(u"\u0663"), std::nullopt); // ARABIC-INDIC DIGIT THREE
}

TEST(Decimal, ParsingWithPlacesRoundsAnyNumberOfDigitsOnce) {
    struct Case {
        const char* text;
        int places;
        RoundingMode mode;
        const char* expected;
    };
    // In 0.00015 the cut falls exactly between 0.0001 and 0.0002, and halfEven picks the even 2.
    // The long 0.0000499... lies just below a tie: rounding it first to fewer digits would make it
    // 0.00005, and a second rounding would then wrongly give 0.0001. Hence all digits must count
    // in a single rounding.
    const Case cases[] = {
        {"0.00005", 4, RoundingMode::halfEven, "0.0000"},
        {"0.00015", 4, RoundingMode::halfEven, "0.0002"},
        {"-0.00025", 4, RoundingMode::halfEven, "-0.0002"},
        {"-0.00025", 4, RoundingMode::halfAwayFromZero, "-0.0003"},
        {"0.00004999999999999999999999999999999999999999999999", 4, RoundingMode::halfAwayFromZero, "0.0000"},
        // A non-zero digit far beyond the tie breaks it.
        {"0.00005000000000000000000000000000000000000000000001", 4, RoundingMode::halfEven, "0.0001"},
        {"2.5", 0, RoundingMode::halfEven, "2"},
        {"3.5", 0, RoundingMode::halfEven, "4"},
        {"9.99995", 4, RoundingMode::halfEven, "10.0000"},
        {"12", 2, RoundingMode::halfEven, "12.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = Decimal::parse(QString::fromLatin1(c.text), c.places, c.mode);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toString().toStdString(), c.expected);
        // The result carries exactly the places asked for, even where that means adding zeros, as
        // from 12 to 12.00.
        EXPECT_EQ(value->scale(), c.places);
    }
    EXPECT_EQ(Decimal::parse(u"1e5", 4, RoundingMode::halfEven), std::nullopt);
    // The digits alone would fit, but the four extra places push the mantissa past its maximum.
    // Parsing answers with null here, where arithmetic would throw.
    EXPECT_EQ(Decimal::parse(u"99999999999999999999999999999999999", 4, RoundingMode::halfEven), std::nullopt);
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    // A sum takes the larger scale of its operands, and a product the sum of both: one place and
    // two places give the three of -3.375.
    EXPECT_EQ((dec("0.1") + dec("0.20")).toString().toStdString(), "0.30");
    EXPECT_EQ(dec("5") - dec("7.25"), dec("-2.25"));
    EXPECT_EQ((dec("1.5") * dec("-2.25")).toString().toStdString(), "-3.375");
    EXPECT_EQ(-dec("-4.5"), dec("4.5"));
    // A default Decimal is zero. Ten additions of 0.1 give exactly 1, which binary doubles would
    // miss.
    Decimal total;
    for (int i = 0; i < 10; ++i)
        total += dec("0.1");
    EXPECT_EQ(total, Decimal(1));
    // Trailing zeros that would overflow the alignment or the scale are dropped, not rounded.
    EXPECT_EQ(dec("1.0000000000000000000000000000000000000") * dec("2.50"), dec("2.5"));
    // Bringing the large operand to the other one's full scale would overflow. Once the zeros
    // after 0.1 are dropped, one place is enough: the mantissa is kMaxMantissa / 10 * 10 + 1,
    // which ends in 21 where the maximum ends in 27, and so still fits.
    const Decimal sum = Decimal::fromParts(kMaxMantissa / 10, 0) + dec("0.1000000000000000000000000000000000000");
    EXPECT_EQ(sum, Decimal::fromParts(kMaxMantissa / 10 * 10 + 1, 1));
}

TEST(Decimal, OverflowThrowsInsteadOfWrapping) {
    const Decimal max = Decimal::fromParts(kMaxMantissa, 0);
    EXPECT_THROW((void)(max + Decimal(1)), std::overflow_error);
    EXPECT_THROW((void)(-max - Decimal(1)), std::overflow_error);
    EXPECT_THROW((void)(max * Decimal(2)), std::overflow_error);
    // The product is a single 1 with more than 38 places. It has no trailing zeros to drop, so it
    // can't be held exactly, and throwing is preferred to a silent zero.
    EXPECT_THROW((void)(dec("0.0000000000000000000001") * dec("0.00000000000000000001")), std::overflow_error);
    // Rounding to more places than the value has multiplies the mantissa, here by ten, so even
    // rounding can overflow.
    EXPECT_THROW((void)max.rounded(1, RoundingMode::halfEven), std::overflow_error);
    EXPECT_THROW((void)max.divided(dec("0.5"), 0, RoundingMode::halfEven), std::overflow_error);
    // The lowest mantissa, -2^127, fits the integer type but has no positive counterpart, so it is
    // kept out and any held value can be negated.
    EXPECT_THROW((void)Decimal::fromParts(std::numeric_limits<Decimal::Mantissa>::min(), 0), std::overflow_error);
    EXPECT_THROW((void)Decimal::fromParts(1, 39), std::overflow_error);
    EXPECT_EQ(-max, Decimal::fromParts(-kMaxMantissa, 0)); // the range is symmetric
}

TEST(Decimal, RoundingModesDifferOnlyOnTies) {
    struct Case {
        const char* value;
        int places;
        const char* halfEven;
        const char* halfAway;
    };
    // 2.345 is a tie at two places: halfEven goes to the even 4, halfAwayFromZero to 5. 2.3451 is
    // past the tie and both agree on 2.35. Rounding -0.5 to even gives 0 without a minus sign, and
    // 99.995 carries through to a new leading digit.
    const Case cases[] = {
        {"2.345", 2, "2.34", "2.35"},  {"-2.345", 2, "-2.34", "-2.35"}, {"2.355", 2, "2.36", "2.36"},
        {"2.3451", 2, "2.35", "2.35"}, {"2.3449", 2, "2.34", "2.34"},   {"0.5", 0, "0", "1"},
        {"-0.5", 0, "0", "-1"},        {"1.5", 3, "1.500", "1.500"},    {"99.995", 2, "100.00", "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dec(c.value).rounded(c.places, RoundingMode::halfEven).toString().toStdString(),
                  std::string(c.halfEven));
        EXPECT_EQ(dec(c.value).rounded(c.places, RoundingMode::halfAwayFromZero).toString().toStdString(),
                  std::string(c.halfAway));
    }
}

TEST(Decimal, MultipliedAndDividedRoundTheExactResultOnce) {
    EXPECT_EQ(dec("0.125").multiplied(Decimal(1), 2, RoundingMode::halfEven).toString().toStdString(), "0.12");
    EXPECT_EQ(dec("0.125").multiplied(Decimal(-1), 2, RoundingMode::halfAwayFromZero).toString().toStdString(),
              "-0.13");
    // 0.4525 times 292 is exactly 132.13, so the two last places are filled with zeros.
    EXPECT_EQ(dec("0.4525").multiplied(dec("292.0000"), 4, RoundingMode::halfEven).toString().toStdString(),
              "132.1300");
    // The exact square has 76 places, far more than a Decimal holds; the rounded one is fine.
    const Decimal nearOne = dec("1.0000000000000000000000000000000000005");
    EXPECT_EQ(nearOne.multiplied(nearOne, 2, RoundingMode::halfEven).toString().toStdString(), "1.00");
    // The square of 1 + d is 1 + 2d + d squared. Doubling turns the final 5 into 10, and d squared
    // lies far below the last place kept.
    EXPECT_EQ(nearOne.multiplied(nearOne, 37, RoundingMode::halfEven).toString().toStdString(),
              "1.0000000000000000000000000000000000010");
    EXPECT_EQ(dec("3").multiplied(dec("0.5"), 3, RoundingMode::halfEven).toString().toStdString(), "1.500");

    struct Case {
        const char* dividend;
        const char* divisor;
        int places;
        RoundingMode mode;
        const char* expected;
    };
    // -1 / 8 is -0.125, a tie at two places, so the mode decides between -0.12 and -0.13. The
    // minus sign does not affect which neighbour is even. A quotient that goes on for ever, such
    // as 1 / 3, is cut by its remainder, which is never exactly half.
    const Case cases[] = {
        {"1", "3", 8, RoundingMode::halfEven, "0.33333333"},
        {"2", "3", 8, RoundingMode::halfEven, "0.66666667"},
        {"-1", "8", 2, RoundingMode::halfEven, "-0.12"},
        {"-1", "8", 2, RoundingMode::halfAwayFromZero, "-0.13"},
        {"10", "0.5", 0, RoundingMode::halfEven, "20"},
        {"1234.5678", "-12", 4, RoundingMode::halfEven, "-102.8806"}, // exactly -102.88065
        {"1234.5678", "-12", 4, RoundingMode::halfAwayFromZero, "-102.8807"},
        {"0.0001", "7", 38, RoundingMode::halfEven, "0.00001428571428571428571428571428571429"},
        {"1", "3", 38, RoundingMode::halfEven, "0.33333333333333333333333333333333333333"},
        {"0.00000000000000000000000000000000000001", "100000000000000000000000000000000000000", 2,
         RoundingMode::halfAwayFromZero, "0.00"},
        // Scaled dividends beyond 128 bits, divided the long way.
        {"99999999999999999999", "100000000000000000000", 37, RoundingMode::halfEven,
         "0.9999999999999999999900000000000000000"},
        {"100000000000000000000", "300000000000000000001", 38, RoundingMode::halfEven,
         "0.33333333333333333333222222222222222222"},
        {"-7", "300000000000000000000000000000000000", 38, RoundingMode::halfEven,
         "-0.00000000000000000000000000000000002333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dividend) + " / " + c.divisor);
        EXPECT_EQ(dec(c.dividend).divided(dec(c.divisor), c.places, c.mode).toString().toStdString(),
                  std::string(c.expected));
    }
    // A zero divisor, too many places and a result out of range throw three different exception
    // types, so a caller can tell them apart.
    EXPECT_THROW((void)Decimal(1).divided(Decimal(), 2, RoundingMode::halfEven), std::domain_error);
    EXPECT_THROW((void)Decimal(1).divided(Decimal(3), 39, RoundingMode::halfEven), std::invalid_argument);
}

TEST(Decimal, ComparesByValueAcrossScales) {
    EXPECT_EQ(dec("1.5"), dec("1.50000"));
    EXPECT_LT(dec("-2"), dec("-1.5"));
    EXPECT_LT(dec("-0.001"), Decimal());
    EXPECT_GT(dec("0.30"), dec("0.299999999999999999999999999999999999"));
    // Aligning these scales would overflow 128 bits; the comparison must still be right.
    const Decimal huge = Decimal::fromParts(kMaxMantissa, 0);
    // This is about 1.70, with all 38 places in use. Giving huge the same scale would multiply its
    // mantissa by 10^38.
    const Decimal tiny = Decimal::fromParts(kMaxMantissa, 38);
    EXPECT_GT(huge, tiny);
    // The order turns round for negative values, so comparing magnitudes is not enough.
    EXPECT_LT(-huge, -tiny);
    EXPECT_EQ(dec("12.3400").normalized().toString().toStdString(), "12.34");
    // Normalizing drops zeros after the point but leaves those of a whole number, as the scale
    // doesn't go below zero.
    EXPECT_EQ(dec("100").normalized().toString().toStdString(), "100");
}

TEST(Decimal, ScaledIntegerStopsAtTheSixtyFourBitRange) {
    // Multiplies by 10^4, rounds to an integer and gives null if that does not fit in 64 bits.
    const auto raw = [](const char* text) { return dec(text).scaledInteger(4, RoundingMode::halfEven); };
    EXPECT_EQ(raw("922337203685477.5807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(raw("922337203685477.5808"), std::nullopt);
    // Unlike the mantissa, the 64-bit range is not symmetric: it reaches one further on the
    // negative side.
    EXPECT_EQ(raw("-922337203685477.5808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(raw("-922337203685477.5809"), std::nullopt);
    // Scaled, this is the maximum plus 0.4. The range is judged after rounding, so it still fits.
    EXPECT_EQ(raw("922337203685477.58074"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(raw("0.00015"), 2);
    // More than 38 places are allowed here, since the result has no scale. One times 10^60 is out
    // of range and gives null, while zero stays zero.
    EXPECT_EQ(Decimal(1).scaledInteger(60, RoundingMode::halfEven), std::nullopt);
    EXPECT_EQ(Decimal().scaledInteger(60, RoundingMode::halfEven), 0);
}

TEST(Decimal, ToDoubleIsTheDoubleNearestItsText) {
    // Ties between two doubles, digits beyond double precision, the extremes of the mantissa and
    // of the scale: each gives what reading its own text as a double gives.
    const Decimal cases[] = {dec("0"),
                             dec("-0.000"),
                             dec("0.1"),
                             dec("-2.5"),
                             dec("9007199254740993"),
                             dec("9007199254740995"),
                             dec("0.30000000000000000000"),
                             dec("12.34567890123456789012"),
                             dec("-99.99999999999999999999"),
                             dec("0.000000000000000000001"),
                             Decimal::fromParts(kMaxMantissa, 0),
                             Decimal::fromParts(-kMaxMantissa, 38),
                             Decimal::fromParts(kMaxMantissa, 20)};
    for (const Decimal& value : cases) {
        SCOPED_TRACE(value.toString().toStdString());
        bool ok = false;
        const double expected = value.toString().toDouble(&ok);
        ASSERT_TRUE(ok);
        // Compared without tolerance, so an error in the last bit of the double fails.
        EXPECT_EQ(value.toDouble(), expected);
    }
    // The value is 2^53 + 1, halfway between the neighbouring doubles 2^53 and 2^53 + 2.
    EXPECT_EQ(dec("9007199254740993").toDouble(), 9007199254740992.0); // a tie goes to the even one
}
