#pragma once

#include "Models/Import/PayeeCleanupRule.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace ledra {

// One payee clean-up rule prepared for testing many payees: a regex pattern is compiled once, here,
// instead of once per statement line. Matching never fails and never runs away: a pattern that
// does not compile matches nothing, and every match runs under a step and memory limit, so a
// pathological pattern such as "(a+)+$" gives up on a line (counting as no match) instead of
// stalling an import.
class PayeeCleanupMatcher {
public:
    explicit PayeeCleanupMatcher(PayeeCleanupRule rule);

    [[nodiscard]] const PayeeCleanupRule& rule() const { return m_rule; }
    [[nodiscard]] bool matches(QStringView rawPayee) const;

    // The user's pattern compiled as rules use it: letter case ignored, \s, \w and \b meaning
    // Unicode white space, letters and word edges, and the run-time limits in force. errorOffset
    // counts in the user's pattern.
    [[nodiscard]] static QRegularExpression compileRegex(const QString& pattern);
    [[nodiscard]] static qsizetype errorOffset(const QRegularExpression& compiled);

private:
    PayeeCleanupRule m_rule;
    QString m_lowerPattern;
    // Only for regex rules whose pattern compiled.
    std::optional<QRegularExpression> m_regex;
};

} // namespace ledra
