#include "ViewModels/Wizards/WizardNumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

using ledra::MoneyAmount;
using quillfen::parseWizardMoney;
using quillfen::parseWizardNumber;
using quillfen::wizardMoneyText;
using quillfen::wizardNumberText;

namespace {

// Makes the display locale German for one test and puts the previous one back.
struct GermanDisplayLocale {
    QLocale previous;
    GermanDisplayLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanDisplayLocale() { QLocale::setDefault(previous); }
};

} // namespace

// The set-up wizards read and show their numbers in the display locale, never in the C locale: under
// de_DE "1.250" is twelve hundred and fifty and "4,5" four and a half; text written for another
// locale reads as no number rather than as a different one. Amounts show back with both cents.
TEST(WizardNumberTextTest, FieldsReadAndShowTheDisplayLocale) {
    const GermanDisplayLocale german;
    const struct {
        const char* text;
        std::optional<double> number;
        std::optional<std::int64_t> cents;
    } cases[] = {
        {"1.250", 1250.0, 125000},
        {"4,5", 4.5, 450},
        {"1.250,75", 1250.75, 125075},
        {"450,10", 450.1, 45010},
        {"-3", -3.0, -300},
        {"12.50", std::nullopt, std::nullopt},
        {"1,250.75", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseWizardNumber(QString::fromUtf8(c.text)), c.number);
        const std::optional<MoneyAmount> money = parseWizardMoney(QString::fromUtf8(c.text));
        EXPECT_EQ(money ? std::optional(money->rawValue() / 100) : std::nullopt, c.cents);
    }
    EXPECT_EQ(wizardMoneyText(MoneyAmount::cents(45010)), QStringLiteral("450,10"));
    EXPECT_EQ(wizardMoneyText(MoneyAmount::cents(125000)), QStringLiteral("1250,00"));
    EXPECT_EQ(wizardMoneyText(MoneyAmount::cents(-5)), QStringLiteral("-0,05"));
    EXPECT_EQ(wizardNumberText(4.5), QStringLiteral("4,5"));
    EXPECT_EQ(wizardNumberText(6.125, 3), QStringLiteral("6,125"));
}
