#pragma once

#include "Models/Investments/PortfolioSnapshot.h"
#include "Models/Ledger/AccountSummary.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quillfen {

// The colour a figure on the investments screen is drawn in.
enum class GainTint { primary, green, red };

// One summary card of the investments screen.
struct PortfolioKPI {
    QString title;
    QString value;
    QString subtitle;
    GainTint tint = GainTint::primary;

    bool operator==(const PortfolioKPI&) const = default;
};

// The four cards (value, unrealised gain, realised gains, return) for a snapshot. `selectedAccount`
// is the account the screen is narrowed to when it is one of `investmentAccounts`, else none; the
// interest suffix of the value card reads the accounts' rates.
[[nodiscard]] std::array<PortfolioKPI, 4> portfolioKPIs(const ledra::PortfolioSnapshot& snapshot,
                                                        const std::optional<ledra::AccountSummary>& selectedAccount,
                                                        const std::vector<ledra::AccountSummary>& investmentAccounts);

// "+12.34%" / "-1.00%" / "+0.00%": printf's "%+.2f%%" under the C locale.
[[nodiscard]] QString signedPercentText(double percent);
// Green for a gain of zero or more, red below zero.
[[nodiscard]] GainTint gainTint(const ledra::MoneyAmount& gain);

} // namespace quillfen
