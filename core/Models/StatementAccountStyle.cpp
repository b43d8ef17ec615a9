/*
 * Maps each statement style to its stored name and its label with switches, and parses a name by
 * trying caseName on every listed style.
 */
#include "Models/StatementAccountStyle.h"

#include <ostream>

namespace ledra {

QString caseName(StatementAccountStyle value) {
    switch (value) {
    case StatementAccountStyle::automatic:
        return QStringLiteral("auto");
    case StatementAccountStyle::checkingOrSavings:
        return QStringLiteral("checkingOrSavings");
    case StatementAccountStyle::creditCard:
        return QStringLiteral("creditCard");
    }
    // Q_ASSERT_X does nothing in release builds by default, where a value outside the enumeration
    // gives an empty string.
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
}

std::optional<StatementAccountStyle> parseStatementAccountStyle(QStringView text) {
    // A style missing from the array could be written but not read back. "auto" parses to
    // automatic; the text "automatic" does not parse.
    for (const StatementAccountStyle value : kAllStatementAccountStyles)
        if (caseName(value) == text) return value;
    return std::nullopt;
}

QString displayName(StatementAccountStyle value) {
    switch (value) {
    case StatementAccountStyle::automatic:
        return QStringLiteral("Auto-Detect");
    case StatementAccountStyle::checkingOrSavings:
        return QStringLiteral("Checking / Savings");
    case StatementAccountStyle::creditCard:
        return QStringLiteral("Credit Card");
    }
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
}

void PrintTo(StatementAccountStyle value, std::ostream* os) {
    *os << caseName(value).toStdString();
}

} // namespace ledra
