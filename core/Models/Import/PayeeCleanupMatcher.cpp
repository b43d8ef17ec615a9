#include "Models/Import/PayeeCleanupMatcher.h"

#include <algorithm>

namespace ledra {

namespace {

// PCRE2 start-of-pattern settings, which can only lower the library's own limits. A payee is a
// short line; honest patterns need a few hundred steps on it, so the step limit only ever stops
// catastrophic backtracking (the library default of ten million steps costs tens of milliseconds
// per line and rule). The heap limit is in KiB.
constexpr QStringView kLimits = u"(*LIMIT_MATCH=100000)(*LIMIT_HEAP=20000)";

} // namespace

PayeeCleanupMatcher::PayeeCleanupMatcher(PayeeCleanupRule rule)
    : m_rule(std::move(rule)), m_lowerPattern(m_rule.matchPattern.toLower()) {
    if (m_rule.matchMode == PayeeRuleMatchMode::regex && !m_rule.matchPattern.isEmpty()) {
        QRegularExpression compiled = compileRegex(m_rule.matchPattern);
        if (compiled.isValid()) {
            // Compile (and JIT) now rather than on the first line.
            compiled.optimize();
            m_regex = std::move(compiled);
        }
    }
}

QRegularExpression PayeeCleanupMatcher::compileRegex(const QString& pattern) {
    return QRegularExpression(kLimits.toString() + pattern,
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

qsizetype PayeeCleanupMatcher::errorOffset(const QRegularExpression& compiled) {
    const qsizetype offset = compiled.patternErrorOffset();
    return offset < 0 ? offset : std::max<qsizetype>(0, offset - kLimits.size());
}

bool PayeeCleanupMatcher::matches(QStringView rawPayee) const {
    if (!m_rule.isEnabled || m_rule.matchPattern.isEmpty()) return false;
    const QStringView payee = rawPayee.trimmed();
    switch (m_rule.matchMode) {
    case PayeeRuleMatchMode::contains:
        return payee.contains(m_rule.matchPattern, Qt::CaseInsensitive);
    case PayeeRuleMatchMode::startsWith:
        return payee.toString().toLower().startsWith(m_lowerPattern);
    case PayeeRuleMatchMode::exact:
        return payee.compare(m_rule.matchPattern, Qt::CaseInsensitive) == 0;
    case PayeeRuleMatchMode::regex:
        // A match that hits a limit or any other run-time error reports no match, which is
        // exactly how a rule must treat it.
        return m_regex && m_regex->match(payee.toString()).hasMatch();
    }
    return false;
}

} // namespace ledra
