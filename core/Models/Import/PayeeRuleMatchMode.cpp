/*
 * Maps each match mode to its stored name and its display text through one table, which the
 * functions below search in either direction. PrintTo writes the stored name, not the display
 * text.
 */
#include "Models/Import/PayeeRuleMatchMode.h"

#include "Models/Values/EnumCases.h"

#include <ostream>

namespace ledra {

namespace {

struct ModeCase {
    PayeeRuleMatchMode value;
    const char* caseName;
    const char* displayName;
};

// Changing a caseName makes rules already stored under it unreadable, while a displayName can
// change freely. A new mode needs a row here.
constexpr ModeCase kCases[] = {
    {PayeeRuleMatchMode::contains, "contains", "Contains"},
    {PayeeRuleMatchMode::startsWith, "startsWith", "Starts With"},
    {PayeeRuleMatchMode::exact, "exact", "Exact Match"},
    {PayeeRuleMatchMode::regex, "regex", "Regex"},
};

} // namespace

QString caseName(PayeeRuleMatchMode mode) {
    return QString::fromLatin1(rowOf(kCases, mode).caseName);
}

std::optional<PayeeRuleMatchMode> parsePayeeRuleMatchMode(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(PayeeRuleMatchMode mode) {
    return QString::fromUtf8(rowOf(kCases, mode).displayName);
}

void PrintTo(PayeeRuleMatchMode mode, std::ostream* out) {
    *out << rowOf(kCases, mode).caseName;
}

} // namespace ledra
