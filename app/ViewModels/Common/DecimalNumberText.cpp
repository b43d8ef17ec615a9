#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/Decimal.h"
#include "Models/Values/FixedDecimalText.h"
#include "Models/Values/LocaleFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace quillfen {

namespace {

std::optional<QString> plainText(QStringView text) {
    return ledra::LocaleFormat::plainNumberText(text, ledra::LocaleFormat::userLocaleName());
}

QString localized(const QString& plain) {
    return ledra::LocaleFormat::editNumberText(plain, ledra::LocaleFormat::userLocaleName());
}

} // namespace

std::optional<double> readDecimalNumber(const QString& text) {
    // A power of ten may follow the number ("1e6", "2,5E-3" under de_DE).
    static const QRegularExpression exponent(QStringLiteral("[eE]([+-]?[0-9]+)[ \\t]*$"));
    const QRegularExpressionMatch power = exponent.match(text);
    const std::optional<QString> plain = plainText(power.hasMatch() ? text.left(power.capturedStart()) : text);
    // An exponent with no number before it, such as "e5", is refused here.
    if (!plain || (power.hasMatch() && plain->isEmpty()))
        return std::nullopt;
    bool ok = false;
    const double value =
        (power.hasMatch() ? *plain + u'e' + power.captured(1) : *plain).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

// The number of a rate's text: blanks and one percent sign after it taken off. None when nothing
// is left.
std::optional<QString> rateNumber(QStringView text) {
    QStringView number = text.trimmed();
    // One sign at most is removed, and the second trim drops the blank before it: "4,5 %" becomes
    // "4,5", while "5%%" still carries a sign into the number reader.
    if (number.endsWith(u'%'))
        number = number.chopped(1).trimmed();
    if (number.isEmpty())
        return std::nullopt;
    return number.toString();
}

} // namespace

std::optional<double> readTypedRate(const QString& text) {
    const std::optional<QString> number = rateNumber(text);
    return number ? readDecimalNumber(*number) : std::nullopt;
}

std::optional<ledra::MoneyAmount> readTypedAmount(QStringView text) {
    const std::optional<QString> plain = plainText(text);
    return plain ? ledra::MoneyAmount::parsing(*plain) : std::nullopt;
}

std::optional<ledra::ShareQuantity> readTypedShares(QStringView text) {
    const std::optional<QString> plain = plainText(text);
    return plain ? ledra::ShareQuantity::parsing(*plain) : std::nullopt;
}

QString fieldText(ledra::MoneyAmount amount) { return localized(amount.plainEditString()); }

QString fieldText(ledra::ShareQuantity shares) { return localized(shares.plainEditString()); }

QString numberFieldText(const QString& plain) { return localized(plain); }

QString shownDecimal(double value, int fractionDigits) {
    return localized(ledra::fixedDecimalText(value, fractionDigits));
}

QString typedNumberProblem(QStringView text) {
    if (text.trimmed().isEmpty() || plainText(text))
        return {};
    const QString locale = ledra::LocaleFormat::userLocaleName();
    const QString example =
        ledra::LocaleFormat::formatDecimal(*ledra::Decimal::parse(u"1234.56"), 2, 2, locale).value_or(QStringLiteral("1,234.56"));
    return QStringLiteral("\u201C%1\u201D is not a number here: type numbers as in %2, with \u201C%3\u201D before the "
                          "decimals.")
        .arg(text.trimmed().toString(), example, QString(ledra::LocaleFormat::decimalSign(locale)));
}

QString typedRateProblem(QStringView text) {
    if (text.trimmed().isEmpty() || readTypedRate(text.toString()))
        return {};
    // The sentence names the text as typed, percent sign and all.
    if (QString problem = typedNumberProblem(text); !problem.isEmpty())
        return problem;
    return QStringLiteral("\u201C%1\u201D is not a rate.").arg(text.trimmed().toString());
}

QString rateFieldText(double value) {
    // Ten digits are written first and surplus zeros removed after: 6.25 goes from "6.2500000000"
    // to "6.25", and 7 from "7.0000000000" through "7." to "7". The check for a point keeps the
    // zeros of a whole number from being stripped.
    QString plain = ledra::fixedDecimalText(value, 10);
    if (plain.contains(u'.')) {
        while (plain.endsWith(u'0'))
            plain.chop(1);
        if (plain.endsWith(u'.'))
            plain.chop(1);
    }
    // A tiny negative rate such as -0.000000000001 rounds to "-0.0000000000" and is stripped to
    // "-0", so the sign is dropped here.
    if (plain == QStringLiteral("-0"))
        plain = QStringLiteral("0");
    return localized(plain);
}

QString typedAmountProblem(QStringView text) {
    if (QString problem = typedNumberProblem(text); !problem.isEmpty())
        return problem;
    // The order matters: text that is no number has already returned above, so a failed read here
    // is reported as a matter of size.
    if (text.trimmed().isEmpty() || readTypedAmount(text))
        return {};
    return QStringLiteral("\u201C%1\u201D is too large for an amount.").arg(text.trimmed().toString());
}

} // namespace quillfen
