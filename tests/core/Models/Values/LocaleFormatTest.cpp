/*
 * Checks how numbers, currency amounts, percentages and days become text in a given locale, and
 * how typed text becomes a plain number whose decimal sign is a point. The expected texts are
 * written out by hand, down to the no-break spaces, so they rest on the locale data as much as on
 * the code. Most calls name their locale; the first test reads the user's own and skips its exact
 * texts unless the system runs under C. Two tests mix styles, currencies and digit limits in one
 * sequence, because a setting left in a reused formatter shows only in the text of a later call.
 */
#include "Models/Values/LocaleFormat.h"

#include "Models/Values/Decimal.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using ledra::CurrencyFormatter;
using ledra::Decimal;
using ledra::LocaleFormat;

TEST(LocaleFormat, TheCLocaleCountsAsUsEnglish) {
    // These checks hold whatever the user's locale is, so they stand before the skip; the exact
    // texts after it need the C locale.
    const QString name = LocaleFormat::userLocaleName();
    EXPECT_NE(name, u"C");
    EXPECT_NE(name, u"POSIX");
    EXPECT_FALSE(name.isEmpty());
    // The tests' main() sets LC_ALL=C.UTF-8, the state of a bare build machine.
    if (QLocale::system().name() != u"C")
        GTEST_SKIP() << "not running under the C locale";
    EXPECT_EQ(name.toStdString(), "en_US");
    // Raw amounts count ten-thousandths, so 120050 is 12.005. The last argument lets digits past
    // the cent show; without it the text would be rounded to two places.
    EXPECT_EQ(ledra::MoneyAmount::fromRaw(120050).formatted(QStringLiteral("USD"), false, true).toStdString(),
              "$12.005");
    EXPECT_EQ(ledra::MoneyAmount::fromRaw(10000).formatted(QStringLiteral("USD"), true).toStdString(), "+$1.00");
    EXPECT_EQ(ledra::LocalDate(2024, 3, 7).formattedMedium().toStdString(), "Mar 7, 2024");
    EXPECT_EQ(ledra::LocalDate(2024, 3, 7).formattedShort().toStdString(), "3/7/2024");
}

TEST(LocaleFormat, NumbersKeepEveryDigitOfTheDecimal) {
    // Far beyond what a double holds exactly.
    const Decimal big = *Decimal::parse(u"12345678901234567890.1234");
    // The value has 24 significant digits and a double keeps about 17, so any detour through a
    // double would change the tail of this text.
    EXPECT_EQ(LocaleFormat::formatDecimal(big, 0, 4, QStringLiteral("en_US")), u"12,345,678,901,234,567,890.1234");
    EXPECT_EQ(LocaleFormat::formatCurrency(big, QStringLiteral("USD"), 2, 4, QStringLiteral("en_US")),
              u"$12,345,678,901,234,567,890.1234");
    // A day count some 273,790 years after 1970 gives no text at all, so callers have to handle an
    // empty result.
    EXPECT_EQ(LocaleFormat::formatDay(100'000'001, ledra::DateStyle::mediumDate, QStringLiteral("en_US")),
              std::nullopt);
}

// One formatter used for amount after amount gives each amount its own text, whatever fraction
// digits the amount before it asked for (the texts written out from each locale's currency form).
TEST(LocaleFormat, AFormatterBuiltOnceFormatsEachAmountByItsOwnDigits) {
    struct Call {
        const char* value;
        int minDigits;
        int maxDigits;
    };
    // The digit limits widen and narrow from row to row on purpose. "12.3456" with no fraction
    // digits follows a call that allowed four, and "-98765.4321" with four follows one that
    // allowed none, so limits kept from the call before would give a wrong text in either
    // direction.
    const Call calls[] = {{"1234.5", 2, 2}, {"-0.05", 0, 4}, {"12.3456", 0, 0},
                          {"-98765.4321", 2, 4}, {"0", 2, 2}, {"7.125", 0, 1}};
    // The texts run parallel to the calls above: a call added there needs one more text in each
    // case, or the loop reads past the end of the vector.
    struct Case {
        const char* code;
        const char* locale;
        std::vector<const char*> texts; // one per call, in order
    };
    // The yen rows show that the caller's digit limits win over the currency's own habit: 1234.5
    // with at least two digits keeps its ".50". The C row expects the same texts as en_US.
    const std::vector<Case> cases = {
        {"USD", "en_US", {"$1,234.50", "-$0.05", "$12", "-$98,765.4321", "$0.00", "$7.1"}},
        {"EUR", "de_DE", {"1.234,50\u00a0\u20ac", "-0,05\u00a0\u20ac", "12\u00a0\u20ac", "-98.765,4321\u00a0\u20ac",
                          "0,00\u00a0\u20ac", "7,1\u00a0\u20ac"}},
        {"JPY", "ja_JP", {"\uffe51,234.50", "-\uffe50.05", "\uffe512", "-\uffe598,765.4321", "\uffe50.00", "\uffe57.1"}},
        {"USD", "C", {"$1,234.50", "-$0.05", "$12", "-$98,765.4321", "$0.00", "$7.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.locale);
        // Built outside the inner loop so that one formatter serves all six amounts; building it
        // per amount would leave nothing for this test to find.
        const CurrencyFormatter formatter(QString::fromLatin1(c.code), QString::fromLatin1(c.locale));
        for (std::size_t i = 0; i < std::size(calls); ++i) {
            SCOPED_TRACE(calls[i].value);
            const Decimal value = *Decimal::parse(QString::fromLatin1(calls[i].value));
            // Read as UTF-8, not Latin-1 like the codes, because the texts hold the euro and yen
            // signs.
            const std::optional<QString> expected = QString::fromUtf8(c.texts[i]);
            EXPECT_EQ(formatter.format(value, calls[i].minDigits, calls[i].maxDigits), expected);
            // The static call must give the same text as the formatter object, so the two ways in
            // cannot drift apart.
            EXPECT_EQ(LocaleFormat::formatCurrency(value, QString::fromLatin1(c.code), calls[i].minDigits,
                                                   calls[i].maxDigits, QString::fromLatin1(c.locale)),
                      expected);
        }
    }
}

// Each thread keeps the formatters it opened: calls that alternate styles, currencies, locales and
// fraction digits each get the text of their own arguments, never a setting left by the call
// before, on the thread that keeps the formatters and on another alike.
TEST(LocaleFormat, KeptFormattersFormatEachCallByItsOwnArguments) {
    const QString us = QStringLiteral("en_US");
    const QString german = QStringLiteral("de_DE");
    const QString usd = QStringLiteral("USD");
    const Decimal amount = *Decimal::parse(u"1234.5678");
    const Decimal half = *Decimal::parse(u"1234.5");
    constexpr std::int64_t march7th2024 = 19789; // days from 1970-01-01
    // Runs the whole sequence and returns its texts in call order. The order matters: neighbouring
    // calls differ in one or more arguments, so each one would expose what the call before it left
    // behind.
    const auto formatAll = [&] {
        std::vector<std::optional<QString>> texts;
        texts.push_back(LocaleFormat::formatCurrency(amount, usd, 2, 4, us));
        // Same currency and locale as the line above but at most two digits: a kept limit of four
        // would give $1,234.5678 again instead of $1,234.57.
        texts.push_back(LocaleFormat::formatCurrency(amount, usd, 2, 2, us));
        texts.push_back(LocaleFormat::formatCurrency(half, QStringLiteral("EUR"), 2, 2, german));
        texts.push_back(LocaleFormat::formatDecimal(half, 0, 1, us));
        texts.push_back(LocaleFormat::formatPercent(*Decimal::parse(u"0.125"), 1, 1, us));
        // Returns to dollars in en_US after euros, a plain number and a percentage.
        texts.push_back(LocaleFormat::formatCurrency(half, usd, 2, 2, us));
        texts.push_back(LocaleFormat::formatDay(march7th2024, ledra::DateStyle::shortDate, us));
        // The medium style sits between two short ones, so a mix-up of the date styles shows in
        // either direction.
        texts.push_back(LocaleFormat::formatDay(march7th2024, ledra::DateStyle::mediumDate, us));
        texts.push_back(LocaleFormat::formatDay(march7th2024, ledra::DateStyle::shortDate, us));
        // Raw 123456789 is 12,345.6789. This call asks for a plus sign and whole cents, the next
        // for no plus sign and all four digits, so neither option may carry over.
        texts.push_back(ledra::MoneyAmount::fromRaw(123456789).formatted(usd, true, false, us));
        texts.push_back(ledra::MoneyAmount::fromRaw(123456789).formatted(usd, false, true, us));
        // The first sign is wrapped in a QString so that the sum is text: ",." for German and then
        // US English.
        texts.push_back(QString(LocaleFormat::decimalSign(german)) + LocaleFormat::decimalSign(us));
        return texts;
    };
    const std::vector<std::optional<QString>> expected = {
        QStringLiteral("$1,234.5678"), QStringLiteral("$1,234.57"),    QStringLiteral("1.234,50\u00a0\u20ac"),
        QStringLiteral("1,234.5"),     QStringLiteral("12.5%"),        QStringLiteral("$1,234.50"),
        QStringLiteral("3/7/2024"),    QStringLiteral("Mar 7, 2024"),  QStringLiteral("3/7/2024"),
        QStringLiteral("+$12,345.68"), QStringLiteral("$12,345.6789"), QStringLiteral(",.")};
    EXPECT_EQ(formatAll(), expected);
    // The second run starts with whatever formatters the first one left on this thread, so even
    // its first call meets used ones.
    EXPECT_EQ(formatAll(), expected);
    std::vector<std::optional<QString>> elsewhere;
    // The new thread writes into a local vector by reference; join() has to come before the
    // comparison, or both threads would touch it at once.
    std::thread other([&] { elsewhere = formatAll(); });
    other.join();
    EXPECT_EQ(elsewhere, expected);
}

// Typed text reads with the locale's own decimal and grouping signs; text written for the other
// locale is refused rather than read as a different number.
TEST(LocaleFormat, TypedNumbersReadInTheLocalesOwnForm) {
    // An empty optional means that the locale refuses the text.
    struct Case {
        const char* typed;
        std::optional<const char*> us;
        std::optional<const char*> german;
    };
    // The "1.250" row shows why the locale decides: US English reads a decimal point and keeps the
    // zero, German reads a grouping point and gives 1250. A group needs its full three digits, so
    // "12,50" is refused in US English. Parentheses negate, and a minus inside them negates again,
    // so "(-5)" gives 5. The result is text, not a rounded value: "12.50" stays "12.50", while
    // ",5" gains a leading zero and "5." loses its point.
    const Case cases[] = {
        {"12,50", std::nullopt, "12.50"},
        {"1.250,00", std::nullopt, "1250.00"},
        {"1,250.00", "1250.00", std::nullopt},
        {"1.250", "1.250", "1250"},
        {"-0,5", std::nullopt, "-0.5"},
        {"12.5", "12.5", std::nullopt},
        {"12.50", "12.50", std::nullopt},
        {"1.250,5", std::nullopt, "1250.5"},
        {"1.234.567,89", std::nullopt, "1234567.89"},
        {"1,234,567.89", "1234567.89", std::nullopt},
        {"(1.234,56 \u20AC)", std::nullopt, "-1234.56"},
        {"$1,234.56", "1234.56", std::nullopt},
        {"-$5", "-5", "-5"},
        {"(-5)", "5", "5"},
        {"+7", "7", "7"},
        {"\u22123", "-3", "-3"},
        {",5", std::nullopt, "0.5"},
        {".5", "0.5", std::nullopt},
        {"5.", "5", std::nullopt},
        {"1,25", std::nullopt, "1.25"},
        {"12,500", "12500", "12.500"},
        {"1,2,3", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"1 000", std::nullopt, std::nullopt},
        {"12,50.3", std::nullopt, std::nullopt},
        {"1e5", std::nullopt, std::nullopt},
        {"--5", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // UTF-8, because some rows hold the euro sign or the minus sign U+2212, which Latin-1
        // cannot carry.
        const QString typed = QString::fromUtf8(c.typed);
        const auto expected = [](std::optional<const char*> text) {
            return text ? std::optional<QString>(QString::fromLatin1(*text)) : std::nullopt;
        };
        EXPECT_EQ(LocaleFormat::plainNumberText(typed, QStringLiteral("en_US")), expected(c.us));
        EXPECT_EQ(LocaleFormat::plainNumberText(typed, QStringLiteral("de_DE")), expected(c.german));
    }
    // Where the locale groups with a space or an apostrophe, those group; the point stays the decimal
    // sign in Swiss German.
    EXPECT_EQ(LocaleFormat::plainNumberText(u"1 234,5", QStringLiteral("fr_FR")), u"1234.5");
    // U+202F is the narrow no-break space; it and the ordinary space typed above both group in
    // French.
    EXPECT_EQ(LocaleFormat::plainNumberText(u"1\u202F234,5", QStringLiteral("fr_FR")), u"1234.5");
    EXPECT_EQ(LocaleFormat::plainNumberText(u"1'234.50", QStringLiteral("de_CH")), u"1234.50");
    // The typographic apostrophe U+2019 groups just like the straight one.
    EXPECT_EQ(LocaleFormat::plainNumberText(u"1\u2019234.50", QStringLiteral("de_CH")), u"1234.50");
    // Indian English groups the first three digits and then by two: its own form reads, the
    // three-digit form of other English locales does not.
    EXPECT_EQ(LocaleFormat::plainNumberText(u"12,34,567.89", QStringLiteral("en_IN")), u"1234567.89");
    EXPECT_EQ(LocaleFormat::plainNumberText(u"1,00,000", QStringLiteral("en_IN")), u"100000");
    EXPECT_EQ(LocaleFormat::plainNumberText(u"1,234,567.89", QStringLiteral("en_IN")), std::nullopt);
    EXPECT_EQ(LocaleFormat::plainNumberText(u"12,34,567.89", QStringLiteral("en_US")), std::nullopt);
}

TEST(LocaleFormat, EditTextUsesTheLocalesDecimalSign) {
    EXPECT_EQ(LocaleFormat::editNumberText(QStringLiteral("-1250.5"), QStringLiteral("en_US")), u"-1250.5");
    // Only the decimal sign changes. No grouping is added, so the field shows -1250,5 and not
    // -1.250,5.
    EXPECT_EQ(LocaleFormat::editNumberText(QStringLiteral("-1250.5"), QStringLiteral("de_DE")), u"-1250,5");
    EXPECT_EQ(LocaleFormat::decimalSign(QStringLiteral("de_DE")), u',');
    EXPECT_EQ(LocaleFormat::groupingSign(QStringLiteral("de_DE")), u'.');
    EXPECT_EQ(LocaleFormat::decimalSign(QStringLiteral("C")), u'.');
}

TEST(LocaleFormat, CompactCurrencyAndPercentFollowTheLocale) {
    const QString nbsp(QChar(0x00A0));
    const Decimal million = *Decimal::parse(u"1250000");
    EXPECT_EQ(LocaleFormat::formatCompactCurrency(million, QStringLiteral("USD"), 2, QStringLiteral("en_US")),
              QStringLiteral("$1.25M"));
    // 1.25 million to one place: half to even.
    EXPECT_EQ(LocaleFormat::formatCompactCurrency(million, QStringLiteral("EUR"), 1, QStringLiteral("de_DE")),
              QStringLiteral("1,2") + nbsp + QStringLiteral("Mio.") + nbsp + QStringLiteral("€"));
    // 15000 is shown in thousands, and zero fraction digits leave "15".
    EXPECT_EQ(LocaleFormat::formatCompactCurrency(*Decimal::parse(u"15000"), QStringLiteral("USD"), 0,
                                                  QStringLiteral("en_US")),
              QStringLiteral("$15K"));
    // The code goes into a formatter's pattern, so only a plain code is taken.
    EXPECT_EQ(LocaleFormat::formatCompactCurrency(million, QStringLiteral("US D"), 2, QStringLiteral("en_US")),
              std::nullopt);
    // The value is a fraction, not a count of percent: 0.035 times 100 gives 3.5.
    EXPECT_EQ(LocaleFormat::formatPercent(*Decimal::parse(u"0.035"), 1, 1, QStringLiteral("en_US")),
              QStringLiteral("3.5%"));
    EXPECT_EQ(LocaleFormat::formatPercent(*Decimal::parse(u"-0.035"), 1, 1, QStringLiteral("de_DE")),
              QStringLiteral("-3,5") + nbsp + QStringLiteral("%"));
}
