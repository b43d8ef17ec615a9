#pragma once

#include "Models/Ledger/AccountGroup.h"

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The eleven account kinds, in declaration order (also the order offered to the user). Stored in
// the database and in JSON as the case name; any other text reads as no kind.
enum class AccountType {
    checking,
    savings,
    cash,
    creditCard,
    lineOfCredit,
    investment,
    retirement,
    education,
    asset,
    liability,
    loan,
};

[[nodiscard]] constexpr std::array<AccountType, 11> allAccountTypes() {
    return {AccountType::checking,   AccountType::savings,      AccountType::cash,
            AccountType::creditCard, AccountType::lineOfCredit, AccountType::investment,
            AccountType::retirement, AccountType::education,    AccountType::asset,
            AccountType::liability,  AccountType::loan};
}

[[nodiscard]] QString caseName(AccountType type);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<AccountType> parseAccountType(QStringView text);

[[nodiscard]] QString displayName(AccountType type);
// The name of the symbol image shown beside accounts of the kind ("building.columns").
[[nodiscard]] QString systemImage(AccountType type);
// The kinds of the investments group are the ones whose balances include their holdings.
[[nodiscard]] AccountGroup group(AccountType type);
// True for kinds whose balance is money owed.
[[nodiscard]] bool isLiability(AccountType type);
[[nodiscard]] bool supportsInterestRate(AccountType type);
// The largest yearly rate, in percent, an account's rate field takes. A stored rate above it
// (a damaged row, an edit from outside) earns no estimated interest.
inline constexpr double kLargestInterestRatePercent = 100;
// "APY", "APR" or "Cash APY"; answered for every kind, also those without a rate field.
[[nodiscard]] QString interestRateShortSuffix(AccountType type);
[[nodiscard]] QString interestRateFieldLabel(AccountType type);

void PrintTo(AccountType type, std::ostream* out);

} // namespace ledra
