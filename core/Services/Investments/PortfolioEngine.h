#pragma once

#include "Models/Investments/CostBasisMethod.h"
#include "Models/Investments/HoldingTerm.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/PortfolioSnapshot.h"
#include "Models/Investments/RealizedGainEvent.h"
#include "Models/Investments/Security.h"
#include "Models/Investments/SecurityPrice.h"
#include "Models/Ledger/Account.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ledra {

// The pure portfolio evaluation: investment transactions replayed into tax lots, realised gains
// and income, valued at the given prices, with allocation, watchlist and return measures. No
// state and no database; every function may run on any thread. Money and share results are
// exact fixed-point values, each proportion rounded once half to even (multiplyDivideRounded);
// sums are checked and throw std::overflow_error with a sentence rather than wrap.
namespace PortfolioEngine {

struct EvaluationInput {
    std::vector<Account> accounts;                                 // label holdings, lots and gains
    std::vector<Security> securities;                              // every security the transactions may name
    QHash<QString, std::vector<SecurityPrice>> pricesBySecurityId; // any order
    std::vector<InvestmentTransaction> transactions;               // any order; all of them count
    QHash<QString, MoneyAmount> cashBalancesByAccountId;
    LocalDate asOfDate; // terms, ESPP status, the closing flow and the history span
};

// One open tax lot while transactions are replayed.
struct MutableLot {
    QString id{}; // the opening transaction
    LocalDate acquiredDate{};
    ShareQuantity remainingShares{};
    MoneyAmount remainingCostBasis{};
    bool isESPP = false;
    std::optional<LocalDate> esppOfferingDate{};
    std::optional<MoneyAmount> esppOfferingFMV{};
    std::optional<MoneyAmount> esppPurchaseFMV{};

    bool operator==(const MutableLot&) const = default;
};

// Who and what a relief belongs to, for the gain events it records.
struct ReliefContext {
    QString txId{};
    LocalDate soldDate{};
    QString accountId{};
    QString accountName{};
    Security security{};
    bool recordRealizedGains = true; // false for a transfer out and for the value history
};

struct ESPPSaleTax {
    bool isQualifying = false;
    MoneyAmount ordinaryIncome{};
    MoneyAmount form8949BasisAdjustment{}; // always equal to the ordinary income

    bool operator==(const ESPPSaleTax&) const = default;
};

// A dated cash flow in currency units: money put in negative, money taken out positive.
struct CashFlow {
    LocalDate date{};
    double amount = 0;
};

[[nodiscard]] PortfolioSnapshot evaluate(const EvaluationInput& input);
// The same, letting go of the transactions once they are replayed, before the snapshot is built:
// tens of thousands of them are the largest part of what a snapshot holds at its peak.
[[nodiscard]] PortfolioSnapshot evaluate(EvaluationInput&& input);

// Where a transaction falls in the replay: by day, then by the instant it was entered (none
// first); transactions of one key apply by id.
struct ReplayKey {
    std::int64_t day = 0;
    qint64 entered = 0;

    auto operator<=>(const ReplayKey&) const = default;
};
[[nodiscard]] ReplayKey replayKey(const InvestmentTransaction& t);
// Hands over transactions one at a time: the next, valid until the following call, or null after
// the last.
using TransactionFeed = std::function<const InvestmentTransaction*()>;
// evaluate(input) for the transactions the feed hands over instead of input.transactions, given in
// the replay's order (replayKey, then id). The input's prices
// and cash balances are read only after the feed has ended, so the feed may fill them in as it
// goes. Nothing when a transaction comes before the one handed over ahead of it: the caller then
// evaluates the whole list.
[[nodiscard]] std::optional<PortfolioSnapshot> evaluateInOrder(const EvaluationInput& input,
                                                               const TransactionFeed& feed);
// evaluate(input).totalMarketValue, without the rest of the snapshot: the same replay and
// valuation, with no gain events, lots, measures or watchlist built. The account balances need
// only this for every investment account.
[[nodiscard]] MoneyAmount totalMarketValue(const EvaluationInput& input);
// The same value split by account: each input account with a valued holding maps to the market
// value of its holdings, exactly what totalMarketValue gives for an input of that account and its
// transactions alone (holdings never mix accounts). The account balances value every investment
// account from one input.
[[nodiscard]] QHash<QString, MoneyAmount> marketValuesByAccount(const EvaluationInput& input);

// Relieves `sharesToSell` from the holding's lots (acquisition order) by `method`, changing the list
// in place, and returns the gain events in creation order. The proceeds are spread over the shares
// requested; when the lots cover the whole sale the parts sum exactly to `totalNetProceeds` (the
// last part takes the rest). Shares beyond those held are not relieved and raise nothing.
// Average cost reports one "_avg" event at the holding's average cost and leaves the remaining
// lots with exactly the holding's basis less the sale's, spread over their shares; a holding with
// ESPP lots is relieved lot by lot instead (first in, first out), so each ESPP part keeps its
// disposition and its ordinary income.
[[nodiscard]] std::vector<RealizedGainEvent> disposeLots(std::vector<MutableLot>& lots, ShareQuantity sharesToSell,
                                                         MoneyAmount totalNetProceeds, CostBasisMethod method,
                                                         const std::optional<QString>& specificLotId,
                                                         const ReliefContext& context);

// Lowers the lots' bases by a return of capital: each lot's part is its share of the amount by
// shares, the last lot taking the rest so the parts sum exactly to the amount; a lot's basis never
// goes below zero. Returns what the bases could not absorb (the whole amount without lots).
[[nodiscard]] MoneyAmount returnCapital(std::vector<MutableLot>& lots, MoneyAmount amount);

// Multiplies every lot's shares by the ratio (new shares per old share, itself held as a share
// count: 2 for two-for-one) and divides the ESPP fair market values by it; bases stay. A ratio
// that is not positive does nothing.
void splitLots(std::vector<MutableLot>& lots, ShareQuantity ratio);

// Long term only when sold after the first anniversary of the acquisition ("more than one year");
// the anniversary of 29 February is 28 February. The one rule for every caller.
[[nodiscard]] HoldingTerm holdingTerm(const LocalDate& acquired, const LocalDate& sold);

// The later of acquisition + 12 months and offering (or, without one, acquisition) + 24 months,
// each day lowered to the length of its month. A sale after this date, not on it, qualifies.
[[nodiscard]] LocalDate esppQualifyingDate(const LocalDate& acquiredDate, const std::optional<LocalDate>& offeringDate);

// The ordinary-income part of an ESPP sale: qualifying, the smaller of the gain and the offering
// discount; disqualifying, the bargain element at purchase (shares at the purchase FMV less the
// cost) whatever the sale price.
[[nodiscard]] ESPPSaleTax computeESPPSaleTax(const LocalDate& acquiredDate, const LocalDate& soldDate,
                                             const std::optional<LocalDate>& offeringDate,
                                             const std::optional<MoneyAmount>& offeringFMV,
                                             const std::optional<MoneyAmount>& purchaseFMV, ShareQuantity sharesSold,
                                             MoneyAmount cashCostBasis, MoneyAmount proceeds);

// The money-weighted annual return in percent: the rate r at which sum(amount / (1 + r)^(days/365))
// over the flows is zero, found by Newton's method from 10 % and, failing that, by bisection
// between -95 % and 1,000 %. None with fewer than two flows, without flows of both signs, without a
// flow at least 0.01 years after the first, or when no rate is found in the bracket.
[[nodiscard]] std::optional<double> computeXIRR(const std::vector<CashFlow>& cashFlows);

} // namespace PortfolioEngine

} // namespace ledra
