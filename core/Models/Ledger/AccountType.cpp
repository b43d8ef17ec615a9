/*
 * Holds what the program knows about each kind of account in one constant table, one row per kind.
 * The functions below are single-column lookups into it by value, and parsing searches the same
 * rows by case name, so writing and reading a kind agree. Nothing here is computed or changed at
 * run time.
 */
#include "Models/Ledger/AccountType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

// The initialisers below are positional, so the order of these members is part of the table: two
// neighbouring strings or flags swapped in a row would still compile.
struct TypeCase {
    AccountType value;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
    AccountGroup group;
    // Kept apart from the group because the group does not decide it: asset and loan share
    // assetsAndLoans, yet only loan is a liability.
    bool isLiability;
    bool supportsInterestRate;
    // Filled in even where supportsInterestRate is false, so a caller must test that flag to learn
    // whether a rate applies. For cash the flag is false and the suffix is still "APY".
    const char* rateSuffix;
    const char* rateFieldLabel;
};

// Shared by the rows so that a suffix and its field label are worded alike for all kinds of the
// same sort.
constexpr const char* kApy = "APY";
constexpr const char* kApr = "APR";
constexpr const char* kCashApy = "Cash APY";
constexpr const char* kApyLabel = "Interest Rate (APY %)";
constexpr const char* kAprLabel = "Interest Rate (APR %)";
constexpr const char* kCashApyLabel = "Cash Interest Rate (APY %)";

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

} // namespace

QString caseName(AccountType type) {
    return QString::fromLatin1(rowOf(kCases, type).caseName);
}

// Takes the case name and not the display name: "creditCard" gives a kind, "Credit Card" gives
// none.
std::optional<AccountType> parseAccountType(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(AccountType type) {
    return QString::fromUtf8(rowOf(kCases, type).displayName);
}
QString systemImage(AccountType type) {
    return QString::fromLatin1(rowOf(kCases, type).systemImage);
}
AccountGroup group(AccountType type) {
    return rowOf(kCases, type).group;
}
bool isLiability(AccountType type) {
    return rowOf(kCases, type).isLiability;
}
bool supportsInterestRate(AccountType type) {
    return rowOf(kCases, type).supportsInterestRate;
}
QString interestRateShortSuffix(AccountType type) {
    return QString::fromLatin1(rowOf(kCases, type).rateSuffix);
}
QString interestRateFieldLabel(AccountType type) {
    return QString::fromLatin1(rowOf(kCases, type).rateFieldLabel);
}

void PrintTo(AccountType type, std::ostream* out) {
    *out << rowOf(kCases, type).caseName;
}

} // namespace ledra
