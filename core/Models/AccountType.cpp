/*
 * Holds the fixed facts about each account type in one table and answers questions from it. The
 * getters and PrintTo() find their row through caseOf() and return one column of it.
 * parseAccountType() searches the same table the other way, by case name, so it reads back what
 * caseName() writes.
 */
#include "Models/AccountType.h"

namespace ledra {

namespace {

struct TypeCase {
    AccountType type;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
    AccountGroup group;
    // Set per type, not derived from the group: within assetsAndLoans, asset is false while
    // liability and loan are true.
    bool isLiability;
    bool supportsInterestRate;
    // Filled in even where supportsInterestRate is false: cash and asset carry "APY", so a caller
    // has to ask supportsInterestRate() before showing a rate.
    const char* rateSuffix;
    const char* rateFieldLabel;
};

constexpr const char* kApy = "APY";
constexpr const char* kApr = "APR";
constexpr const char* kCashApy = "Cash APY";
constexpr const char* kApyLabel = "Interest Rate (APY %)";
constexpr const char* kAprLabel = "Interest Rate (APR %)";
constexpr const char* kCashApyLabel = "Cash Interest Rate (APY %)";

// Rows are filled by position, and neighbouring columns share a type, so two swapped strings or
// flags still compile.
constexpr TypeCase kCases[] = {
    {AccountType::checking, "checking", "Checking", "building.columns", AccountGroup::banking, false, true,
     kApy, kApyLabel},
    {AccountType::savings, "savings", "Savings", "banknote", AccountGroup::banking, false, true, kApy,
     kApyLabel},
    {AccountType::cash, "cash", "Cash", "wallet.bifold", AccountGroup::banking, false, false, kApy,
     kApyLabel},
    {AccountType::creditCard, "creditCard", "Credit Card", "creditcard", AccountGroup::credit, true, true,
     kApr, kAprLabel},
    {AccountType::lineOfCredit, "lineOfCredit", "Line of Credit", "creditcard.and.123", AccountGroup::credit,
     true, true, kApr, kAprLabel},
    {AccountType::investment, "investment", "Investment", "chart.line.uptrend.xyaxis",
     AccountGroup::investments, false, true, kCashApy, kCashApyLabel},
    {AccountType::retirement, "retirement", "Retirement", "leaf", AccountGroup::investments, false, true,
     kCashApy, kCashApyLabel},
    {AccountType::education, "education", "Education", "graduationcap", AccountGroup::investments, false,
     true, kCashApy, kCashApyLabel},
    {AccountType::asset, "asset", "Asset", "house", AccountGroup::assetsAndLoans, false, false, kApy,
     kApyLabel},
    {AccountType::liability, "liability", "Liability", "doc.text", AccountGroup::assetsAndLoans, true, true,
     kApr, kAprLabel},
    {AccountType::loan, "loan", "Loan", "percent", AccountGroup::assetsAndLoans, true, true, kApr, kAprLabel},
};

const TypeCase& caseOf(AccountType type) {
    for (const TypeCase& c : kCases)
        if (c.type == type) return c;
    // Every enumerator needs a row above: running past the table is undefined behaviour, not an
    // error the caller can catch.
    Q_UNREACHABLE();
}

} // namespace

QString caseName(AccountType type) {
    return QString::fromLatin1(caseOf(type).caseName);
}

// Compares with the case name only, and exactly: "creditCard" is found, while "Credit Card" and
// "creditcard" give no value.
std::optional<AccountType> parseAccountType(QStringView text) {
    for (const TypeCase& c : kCases)
        if (text == QLatin1String(c.caseName)) return c.type;
    return std::nullopt;
}

// Read as UTF-8, so a display name may hold non-ASCII letters; the columns read as Latin-1 must
// stay ASCII.
QString displayName(AccountType type) {
    return QString::fromUtf8(caseOf(type).displayName);
}
QString systemImage(AccountType type) {
    return QString::fromLatin1(caseOf(type).systemImage);
}
AccountGroup group(AccountType type) {
    return caseOf(type).group;
}
bool isLiability(AccountType type) {
    return caseOf(type).isLiability;
}
bool supportsInterestRate(AccountType type) {
    return caseOf(type).supportsInterestRate;
}
QString interestRateShortSuffix(AccountType type) {
    return QString::fromLatin1(caseOf(type).rateSuffix);
}
QString interestRateFieldLabel(AccountType type) {
    return QString::fromLatin1(caseOf(type).rateFieldLabel);
}

void PrintTo(AccountType type, std::ostream* out) {
    *out << caseOf(type).caseName;
}

} // namespace ledra
