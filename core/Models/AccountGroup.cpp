/*
 * Keeps one row per account group and answers lookups from it: value to names through caseOf(),
 * case name back to value through parseAccountGroup().
 */
#include "Models/AccountGroup.h"

namespace ledra {

namespace {

struct GroupCase {
    AccountGroup group;
    const char* caseName;
    const char* displayName;
};

constexpr GroupCase kCases[] = {
    {AccountGroup::banking, "banking", "Banking"},
    {AccountGroup::credit, "credit", "Credit & Debt"},
    {AccountGroup::investments, "investments", "Investments"},
    {AccountGroup::assetsAndLoans, "assetsAndLoans", "Assets & Loans"},
};

const GroupCase& caseOf(AccountGroup group) {
    for (const GroupCase& c : kCases)
        if (c.group == group) return c;
    // A value without a row in kCases ends here, which is undefined behaviour, so a new group
    // needs its row too.
    Q_UNREACHABLE();
}

} // namespace

QString caseName(AccountGroup group) {
    return QString::fromLatin1(caseOf(group).caseName);
}

// Exact, case-sensitive match: "credit" is found, "Credit" gives no value.
std::optional<AccountGroup> parseAccountGroup(QStringView text) {
    for (const GroupCase& c : kCases)
        if (text == QLatin1String(c.caseName)) return c.group;
    return std::nullopt;
}

QString displayName(AccountGroup group) {
    return QString::fromUtf8(caseOf(group).displayName);
}

void PrintTo(AccountGroup group, std::ostream* out) {
    *out << caseOf(group).caseName;
}

} // namespace ledra
