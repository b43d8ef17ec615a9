/*
 * Converts between the text of wizard fields and numbers or money, with an empty optional for
 * money text that cannot be read or is too large.
 */
#include "ViewModels/Wizards/WizardNumberText.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/Decimal.h"

#include <QLocale>

#include <cmath>

namespace quillfen {

std::optional<double> parseWizardNumber(const QString& text) { return readDecimalNumber(text); }

std::optional<ledra::MoneyAmount> parseWizardMoney(const QString& text) {
    // The limit below works on the magnitude, so it holds for both signs, and exactly
    // 900,000,000,000,000 still passes.
    const std::optional<ledra::MoneyAmount> amount = readTypedAmount(text);
    // Past nine hundred trillion the rounding to cents below could leave the range of money.
    if (!amount || amount->magnitude() > ledra::MoneyAmount::dollars(900'000'000'000'000))
        return std::nullopt;
    return amount->roundedToCents();
}

QString wizardNumberText(double value, int maxFractionDigits) {
    QString text = QLocale().toString(value, 'f', maxFractionDigits);
    const QString point = QLocale().decimalPoint();
    // With two fraction digits, 2.5 goes from "2.50" to "2.5", and 3 from "3.00" through "3." to
    // "3". Text without a decimal point is left alone, or 100 would lose its zeros.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString wizardMoneyText(ledra::MoneyAmount amount) { return fieldText(amount.roundedToCents()); }

} // namespace quillfen
