#include "ViewModels/Common/DecimalNumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace quillfen {

std::optional<double> readDecimalNumber(const QString& text) {
    static const QRegularExpression plain(
        QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)[ \\t]*$"));
    const auto match = plain.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace quillfen
