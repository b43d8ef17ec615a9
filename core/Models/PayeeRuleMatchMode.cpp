/*
 * Converts match modes to their stored names, back again, and to display labels. Parsing and
 * PrintTo both go through caseName, so changing a string there also changes which stored text can
 * be read.
 */
#include "Models/PayeeRuleMatchMode.h"

#include <ostream>

namespace ledra {

QString caseName(PayeeRuleMatchMode value) {
    switch (value) {
    case PayeeRuleMatchMode::contains:
        return QStringLiteral("contains");
    case PayeeRuleMatchMode::startsWith:
        return QStringLiteral("startsWith");
    case PayeeRuleMatchMode::exact:
        return QStringLiteral("exact");
    case PayeeRuleMatchMode::regex:
        return QStringLiteral("regex");
    }
    // Reached only by a value cast from outside the enumeration: debug builds stop here, release
    // builds return a null string.
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
}

std::optional<PayeeRuleMatchMode> parsePayeeRuleMatchMode(QStringView text) {
    // A mode missing from the table would print but never parse. "startsWith" matches at the
    // second entry, "StartsWith" at none.
    for (const PayeeRuleMatchMode value : kAllPayeeRuleMatchModes)
        if (caseName(value) == text) return value;
    return std::nullopt;
}

QString displayName(PayeeRuleMatchMode value) {
    switch (value) {
    case PayeeRuleMatchMode::contains:
        return QStringLiteral("Contains");
    case PayeeRuleMatchMode::startsWith:
        return QStringLiteral("Starts With");
    case PayeeRuleMatchMode::exact:
        return QStringLiteral("Exact Match");
    case PayeeRuleMatchMode::regex:
        return QStringLiteral("Regex");
    }
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
}

void PrintTo(PayeeRuleMatchMode value, std::ostream* os) {
    *os << caseName(value).toStdString();
}

} // namespace ledra
