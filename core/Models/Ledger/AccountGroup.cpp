/*
 * Keeps the stored names and the shown names of account groups in one constant table, read in both
 * directions: by value for naming and printing, by case name for parsing.
 */
#include "Models/Ledger/AccountGroup.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct GroupCase {
    AccountGroup value;
    const char* caseName;
    const char* displayName;
};

// A new group needs a row here and an entry in allAccountGroups(); changing a caseName changes
// which stored text parses.
constexpr GroupCase kCases[] = {
    {AccountGroup::banking, "banking", "Banking"},
    {AccountGroup::credit, "credit", "Credit & Debt"},
    {AccountGroup::investments, "investments", "Investments"},
    {AccountGroup::assetsAndLoans, "assetsAndLoans", "Assets & Loans"},
};

} // namespace

QString caseName(AccountGroup group) {
    return QString::fromLatin1(rowOf(kCases, group).caseName);
}

std::optional<AccountGroup> parseAccountGroup(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(AccountGroup group) {
    return QString::fromUtf8(rowOf(kCases, group).displayName);
}

void PrintTo(AccountGroup group, std::ostream* out) {
    *out << rowOf(kCases, group).caseName;
}

} // namespace ledra
