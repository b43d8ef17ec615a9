/*
 * Checks how typed numbers are read and how stored ones are written back in the display locale,
 * which the functions take from Qt's process-wide default. Each test therefore sets that default
 * through the DisplayLocale guard before it calls anything. The reading functions return an empty
 * optional for text they refuse, and the matching problem functions give the sentence to show for
 * the same text. The field functions go the other way, and what they write has to read back to the
 * same value.
 */
#include "ViewModels/Common/DecimalNumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using ledra::MoneyAmount;
using ledra::ShareQuantity;
using namespace quillfen;

// Makes `locale` the display locale for one test.
class DisplayLocale {
public:
    // m_previous is default-constructed before this body runs, so it already holds the old default
    // when setDefault replaces it. Saving it after the call would keep the new locale instead.
    explicit DisplayLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DisplayLocale() { QLocale::setDefault(m_previous); }
    // A copy would restore the old locale a second time, perhaps while another guard is still in
    // force.
    DisplayLocale(const DisplayLocale&) = delete;
    DisplayLocale& operator=(const DisplayLocale&) = delete;

private:
    QLocale m_previous;
};

// Built from language and country, so the tests do not depend on the locale of the machine they
// run on.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// The raw counts are ten-thousandths: 12.50 is 125000.
TEST(DecimalNumberTextTest, TypedAmountsReadInTheDisplayLocale) {
    struct Case {
        const char* typed;
        std::optional<std::int64_t> us;
        std::optional<std::int64_t> german;
    };
    // "1.250" is valid in both locales with different values: 1.25 in US form, raw 12500, and 1250
    // in German, raw 12500000. Brackets mean a negative amount. "0,00005" is half a ten-thousandth
    // and reads as zero. The sixteen nines are a valid number, but times 10,000 they pass the
    // range of a 64-bit integer, so they are refused.
    const Case cases[] = {
        {"12,50", std::nullopt, 125000},
        {"1.250,00", std::nullopt, 12500000},
        {"1,250.00", 12500000, std::nullopt},
        {"1.250", 12500, 12500000},
        {"-0,5", std::nullopt, -5000},
        {"12.5", 125000, std::nullopt},
        {"12.50", 125000, std::nullopt},
        {"1.250,5", std::nullopt, 12505000},
        {"(1.234,56 \u20AC)", std::nullopt, -12345600},
        {"($1,234.56)", -12345600, std::nullopt},
        {"0,00005", std::nullopt, 0},
        {"9999999999999999", std::nullopt, std::nullopt},
        {"lots", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        // Compares raw counts, so a failure prints plain integers and a refusal stays distinct
        // from zero.
        const auto raw = [](std::optional<MoneyAmount> amount) {
            return amount ? std::optional<std::int64_t>(amount->rawValue()) : std::nullopt;
        };
        {
            // The inner blocks end each guard before the next begins, so the German pass starts
            // from the original default.
            const DisplayLocale us(kUs);
            EXPECT_EQ(raw(readTypedAmount(typed)), c.us);
        }
        {
            const DisplayLocale german(kGerman);
            EXPECT_EQ(raw(readTypedAmount(typed)), c.german);
        }
    }
}

TEST(DecimalNumberTextTest, RatesAndSharesReadInTheDisplayLocale) {
    const DisplayLocale german(kGerman);
    // Blanks and tabs around the number are dropped, and an exponent in either case is accepted.
    EXPECT_EQ(readDecimalNumber(QStringLiteral(" 4,25\t")), 4.25);
    EXPECT_EQ(readDecimalNumber(QStringLiteral("1e6")), 1e6);
    EXPECT_EQ(readDecimalNumber(QStringLiteral("2,5E-1")), 0.25);
    // "nan", "inf" and "0x10" are refused although some C parsers take them, and 1e999 because it
    // overflows a double. "4.25" fails since a German point groups three digits.
    for (const char* bad : {"4.25", "nan", "inf", "0x10", "1e999", "5%", "e5", ""})
        EXPECT_EQ(readDecimalNumber(QString::fromLatin1(bad)), std::nullopt) << bad;
    // Shares are counted in hundred-millionths, so 12.5 is 1,250,000,000.
    EXPECT_EQ(readTypedShares(u"12,5"), ShareQuantity::fromRaw(1'250'000'000));
    EXPECT_EQ(readTypedShares(u"12.5"), std::nullopt);
}

// What a field shows reads back to the same value, and figures use the locale's decimal sign.
TEST(DecimalNumberTextTest, FieldsShowNumbersInTheDisplayLocale) {
    const struct {
        QLocale locale;
        const char* amount;
        const char* shares;
        const char* rate;
        const char* example;
    } cases[] = {
        {kUs, "-1250.50", "12.5", "4.25", "0.00"},
        {kGerman, "-1250,50", "12,5", "4,25", "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const DisplayLocale display(c.locale);
        // Fields show no thousands separators: "-1250.50", not "-1,250.50".
        EXPECT_EQ(fieldText(MoneyAmount::fromRaw(-12505000)), QString::fromLatin1(c.amount));
        EXPECT_EQ(readTypedAmount(fieldText(MoneyAmount::fromRaw(-12505000))), MoneyAmount::fromRaw(-12505000));
        // 123.4567 uses all four stored decimals; a field rounded to cents would read back as
        // another amount.
        EXPECT_EQ(readTypedAmount(fieldText(MoneyAmount::fromRaw(1234567))), MoneyAmount::fromRaw(1234567));
        EXPECT_EQ(fieldText(ShareQuantity::fromRaw(1'250'000'000)), QString::fromLatin1(c.shares));
        EXPECT_EQ(shownDecimal(4.25, 2), QString::fromLatin1(c.rate));
        EXPECT_EQ(numberFieldText(QStringLiteral("0.00")), QString::fromLatin1(c.example));
    }
}

TEST(DecimalNumberTextTest, UnreadableTextIsNamedWithTheFormToUse) {
    {
        const DisplayLocale german(kGerman);
        // The sentence quotes the text without its outer blanks.
        EXPECT_EQ(typedNumberProblem(u" 12.50 "), QStringLiteral("\u201C12.50\u201D is not a number here: type numbers "
                                                                 "as in 1.234,56, with \u201C,\u201D before the "
                                                                 "decimals."));
        // Empty text is no problem to report, although reading it gives no value.
        EXPECT_EQ(typedNumberProblem(u"12,50"), QString());
        EXPECT_EQ(typedNumberProblem(u""), QString());
        EXPECT_EQ(typedAmountProblem(u"9999999999999999"),
                  QStringLiteral("\u201C9999999999999999\u201D is too large for an amount."));
    }
    const DisplayLocale us(kUs);
    EXPECT_EQ(typedAmountProblem(u"12,50"), QStringLiteral("\u201C12,50\u201D is not a number here: type numbers as "
                                                           "in 1,234.56, with \u201C.\u201D before the decimals."));
}

// A rate field takes the number as a rate field of any screen does: in the display locale, with
// blanks around it and one percent sign after it; the sentence names the text as typed.
TEST(DecimalNumberTextTest, TypedRatesMayCarryAPercentSign) {
    const char* const german = "is not a number here: type numbers as in 1.234,56, with \u201C,\u201D before the "
                               "decimals.";
    const char* const us = "is not a number here: type numbers as in 1,234.56, with \u201C.\u201D before the "
                           "decimals.";
    const struct {
        QLocale locale;
        const char* typed;
        std::optional<double> rate;
        const char* problem; // after the typed text in quotes; none when it reads
    } cases[] = {
        {kGerman, "12,50", 12.5, nullptr},
        {kGerman, " 4,5 % ", 4.5, nullptr},
        {kGerman, "-2%", -2.0, nullptr},
        {kGerman, "", std::nullopt, nullptr},
        {kGerman, "12.50", std::nullopt, german},
        {kGerman, "abc", std::nullopt, german},
        {kGerman, "4,5%%", std::nullopt, german},
        {kGerman, "%", std::nullopt, german},
        {kUs, "12.50", 12.5, nullptr},
        {kUs, "4.5%", 4.5, nullptr},
        {kUs, "12,50", std::nullopt, us},
        {kUs, "nan", std::nullopt, us},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const DisplayLocale display(c.locale);
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(readTypedRate(typed), c.rate);
        // The expected sentence is built from the row, with the percent sign kept in the
        // quotation: "4,5%%" is quoted whole.
        const QString problem = c.problem ? QStringLiteral("\u201C") + typed.trimmed() + QStringLiteral("\u201D ") +
                                                QString::fromUtf8(c.problem)
                                          : QString();
        EXPECT_EQ(typedRateProblem(typed), problem);
    }
    const DisplayLocale display(kGerman);
    EXPECT_EQ(rateFieldText(6.25), QStringLiteral("6,25"));
    EXPECT_EQ(rateFieldText(7), QStringLiteral("7"));
    // Negative zero must not appear as "-0".
    EXPECT_EQ(rateFieldText(-0.0), QStringLiteral("0"));
    // 2.375 needs three decimals, so the field may not round to two.
    EXPECT_EQ(readTypedRate(rateFieldText(2.375)), 2.375);
}

} // namespace
