#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The four groups in which accounts are listed; declaration order is the display order.
// Stored and encoded as the case name.
enum class AccountGroup { banking, credit, investments, assetsAndLoans };

[[nodiscard]] constexpr std::array<AccountGroup, 4> allAccountGroups() {
    return {AccountGroup::banking, AccountGroup::credit, AccountGroup::investments,
            AccountGroup::assetsAndLoans};
}

[[nodiscard]] QString caseName(AccountGroup group);
// Exact, case-sensitive match of the case name; none for any other text.
[[nodiscard]] std::optional<AccountGroup> parseAccountGroup(QStringView text);
// "Banking", "Credit & Debt", "Investments", "Assets & Loans".
[[nodiscard]] QString displayName(AccountGroup group);

void PrintTo(AccountGroup group, std::ostream* out);

} // namespace ledra
