#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The event an investment transaction records, in picker order. Stored as the case name. The
// amounts are sizes: the action, never a sign, gives the direction of the cash.
enum class InvestmentAction {
    buy,
    sell,
    dividend,
    reinvestDividend,
    interest,
    capGainShort,
    capGainLong,
    returnOfCapital,
    stockSplit,
    addShares,
    removeShares,
    cashIn,
    cashOut,
    fee,
};

[[nodiscard]] constexpr std::array<InvestmentAction, 14> allInvestmentActions() {
    using A = InvestmentAction;
    return {A::buy,        A::sell,         A::dividend,     A::reinvestDividend,
            A::interest,   A::capGainShort, A::capGainLong,  A::returnOfCapital,
            A::stockSplit, A::addShares,    A::removeShares, A::cashIn,
            A::cashOut,    A::fee};
}

[[nodiscard]] QString caseName(InvestmentAction value);
// Exact, case-sensitive match of the case name ("buy", never "Buy").
[[nodiscard]] std::optional<InvestmentAction> parseInvestmentAction(QStringView text);
[[nodiscard]] QString displayName(InvestmentAction value);
// Every action but interest and the three cash actions names a security.
[[nodiscard]] bool requiresSecurity(InvestmentAction value);
// Interest may name a security (income of that holding) or none (interest on the cash).
[[nodiscard]] bool allowsOptionalSecurity(InvestmentAction value);
// The share fields count (for a split: the ratio); for the others only the total does.
[[nodiscard]] bool usesShares(InvestmentAction value);

void PrintTo(InvestmentAction value, std::ostream* out);

} // namespace ledra
