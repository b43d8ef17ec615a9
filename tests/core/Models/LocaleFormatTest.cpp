/*
 * Checks that user-facing text falls back to US English when the system locale is plain C, and
 * that decimals keep their digits on the way to text. The first test depends on the process locale
 * and skips its exact checks elsewhere; the second passes en_US explicitly.
 */
#include "Models/LocaleFormat.h"

#include "Models/Decimal.h"
#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"

#include <QLocale>

#include <gtest/gtest.h>

using ledra::Decimal;
using ledra::LocaleFormat;

TEST(LocaleFormat, TheCLocaleCountsAsUsEnglish) {
    const QString name = LocaleFormat::userLocaleName();
    EXPECT_NE(name, u"C");
    EXPECT_NE(name, u"POSIX");
    EXPECT_FALSE(name.isEmpty());
    // The tests' main() sets LC_ALL=C.UTF-8, the state of a bare build machine.
    if (QLocale::system().name() != u"C")
        GTEST_SKIP() << "not running under the C locale";
    EXPECT_EQ(name.toStdString(), "en_US");
    // One dollar is 10000 raw units, so 120050 is 12.005 and the third decimal has to show.
    EXPECT_EQ(ledra::MoneyAmount::fromRaw(120050).formatted(QStringLiteral("USD"), false, true).toStdString(),
              "$12.005");
    EXPECT_EQ(ledra::MoneyAmount::fromRaw(10000).formatted(QStringLiteral("USD"), true).toStdString(), "+$1.00");
    EXPECT_EQ(ledra::LocalDate(2024, 3, 7).formattedMedium().toStdString(), "Mar 7, 2024");
    EXPECT_EQ(ledra::LocalDate(2024, 3, 7).formattedShort().toStdString(), "3/7/2024");
}

TEST(LocaleFormat, NumbersKeepEveryDigitOfTheDecimal) {
    // Far beyond what a double holds exactly.
    const Decimal big = *Decimal::parse(u"12345678901234567890.1234");
    EXPECT_EQ(LocaleFormat::formatDecimal(big, 0, 4, QStringLiteral("en_US")), u"12,345,678,901,234,567,890.1234");
    EXPECT_EQ(LocaleFormat::formatCurrency(big, QStringLiteral("USD"), 2, 4, QStringLiteral("en_US")),
              u"$12,345,678,901,234,567,890.1234");
    // A day number this far out gives nullopt, so callers must handle a missing text.
    EXPECT_EQ(LocaleFormat::formatDay(100'000'001, ledra::DateStyle::mediumDate, QStringLiteral("en_US")),
              std::nullopt);
}
