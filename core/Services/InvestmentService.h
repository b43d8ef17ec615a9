#pragma once

#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"
#include "Models/PortfolioSnapshot.h"

#include <QString>

#include <optional>

namespace ledra {

class Connection;

// The investment figures that account balances are built from, computed inside the caller's
// transaction. Amounts are exact: every product and share of a lot is rounded once, half to even,
// and every sum is checked (std::overflow_error, never a wrapped value).
class InvestmentService {
public:
    // The net cash that the account's investment transactions have added or taken away, over all
    // dates: income and deposits add their total, withdrawals and fees subtract it, a buy costs its
    // total (or shares x price + commission when no positive total is stored) and a sale brings its
    // total (or shares x price - commission, not below zero). Share movements change nothing.
    [[nodiscard]] static MoneyAmount investmentCashDelta(const QString& accountId, Connection& connection);

    // The account's holdings replayed from its investment transactions as tax lots (buys,
    // reinvested dividends and transfers in open lots; sales and transfers out relieve them by
    // their cost-basis method; splits scale every lot; returns of capital lower the bases), each
    // holding valued at its security's latest price on or before `asOf`, or at its average cost
    // per share when no such price exists. Every transaction counts whatever its date; the date
    // only chooses the prices. Without an account id: every open investment-type account together.
    [[nodiscard]] static PortfolioSnapshot buildSnapshot(const std::optional<QString>& accountId, const LocalDate& asOf,
                                                         Connection& connection);
};

} // namespace ledra
