#include "ViewModels/Wizards/WizardNumberText.h"

#include "Models/Values/Decimal.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace quillfen {

std::optional<double> parseWizardNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The locale reader takes "nan" and "inf"; a number field never does.
    for (const QChar c : trimmed)
        if (c.isLetter())
            return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<ledra::MoneyAmount> parseWizardMoney(const QString& text) {
    const std::optional<double> value = parseWizardNumber(text);
    if (!value || std::fabs(*value) > 9.0e14)
        return std::nullopt;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", *value);
    const std::optional<ledra::Decimal> decimal =
        ledra::Decimal::parse(QString::fromLatin1(buffer), 4, ledra::RoundingMode::halfEven);
    if (!decimal)
        return std::nullopt;
    try {
        return ledra::MoneyAmount::decimal(*decimal).roundedToCents();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString wizardNumberText(double value, int maxFractionDigits) {
    QString text = QLocale().toString(value, 'f', maxFractionDigits);
    const QString point = QLocale().decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString wizardMoneyText(ledra::MoneyAmount amount) {
    const double units = static_cast<double>(amount.roundedToCents().rawValue()) / ledra::MoneyAmount::kScale;
    return wizardNumberText(units, 2);
}

} // namespace quillfen
