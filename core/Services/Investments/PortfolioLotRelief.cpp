// Tax-lot relief, returns of capital, splits and the holding-period rules of PortfolioEngine.
#include "Services/Investments/PortfolioEngine.h"

#include "Models/Values/Decimal.h"

#include <algorithm>
#include <numeric>

namespace ledra::PortfolioEngine {

namespace {

constexpr int kWorkingPlaces = 18; // per-share figures inside the ESPP rule, before the one rounding

// Both share counts carry the same scale, which cancels, so the result stays in raw money units.
// The early return hands back the amount untouched when everything is taken, and `whole` must be
// nonzero in every other case. An amount of 10 for 1 of 4 shares gives 2.5.
MoneyAmount proportion(MoneyAmount amount, ShareQuantity part, ShareQuantity whole) {
    if (part == whole)
        return amount;
    return MoneyAmount::fromRaw(multiplyDivideRounded(amount.rawValue(), part.rawValue(), whole.rawValue()));
}

// Returns indexes rather than sorting the lots, because the list itself has to stay in acquisition
// order for later calls. First in, first out is the starting order, and it also stands when a
// specific lot was asked for but its id is missing or not found.
std::vector<std::size_t> visitingOrder(const std::vector<MutableLot>& lots, CostBasisMethod method,
                                       const std::optional<QString>& specificLotId) {
    std::vector<std::size_t> order(lots.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (method == CostBasisMethod::lifo) {
        std::reverse(order.begin(), order.end());
    } else if (method == CostBasisMethod::specificId && specificLotId) {
        const auto named =
            std::find_if(lots.begin(), lots.end(), [&](const MutableLot& lot) { return lot.id == *specificLotId; });
        if (named != lots.end()) {
            const auto first = order.begin() + (named - lots.begin());
            // Moves the named lot to the front and keeps the others in acquisition order, so a
            // sale larger than that lot goes on with the oldest ones. With four lots and index 2
            // named, 0 1 2 3 becomes 2 0 1 3.
            std::rotate(order.begin(), first, first + 1);
        }
    }
    return order;
}

// Describes one relieved part of a lot. The amounts are passed in, already apportioned by the
// caller, so that the gain and the ESPP figures rest on the same cost and proceeds.
RealizedGainEvent lotEvent(const MutableLot& lot, int sequence, ShareQuantity take, MoneyAmount proceeds,
                           MoneyAmount cost, const ReliefContext& context) {
    RealizedGainEvent event{
        .id = context.txId + u'_' + QString::number(sequence),
        .accountId = context.accountId,
        .accountName = context.accountName,
        .security = context.security,
        .acquiredDate = lot.acquiredDate,
        .soldDate = context.soldDate,
        .sharesSold = take,
        .proceeds = proceeds,
        .costBasis = cost,
        .realizedGain = proceeds - cost,
        .term = holdingTerm(lot.acquiredDate, context.soldDate),
        .isESPP = lot.isESPP,
    };
    if (lot.isESPP) {
        const ESPPSaleTax tax = computeESPPSaleTax(lot.acquiredDate, context.soldDate, lot.esppOfferingDate,
                                                   lot.esppOfferingFMV, lot.esppPurchaseFMV, take, cost, proceeds);
        event.esppIsQualifyingDisposition = tax.isQualifying;
        event.esppOrdinaryIncome = tax.ordinaryIncome;
        event.esppForm8949BasisAdjustment = tax.form8949BasisAdjustment;
        if (tax.isQualifying)
            event.term = HoldingTerm::longTerm;
    }
    return event;
}

// Works on the raw count, so a lot goes once not even the smallest share fraction is left.
void removeExhausted(std::vector<MutableLot>& lots) {
    std::erase_if(lots, [](const MutableLot& lot) { return lot.remainingShares.rawValue() < 1; });
}

// Lot by lot in the method's order. Each part of the proceeds is the sale's share for the shares
// taken out of the shares requested; the part that completes the sale takes the rest, so a
// covered sale's parts add up to its proceeds exactly.
std::vector<RealizedGainEvent> relieveLotByLot(std::vector<MutableLot>& lots, ShareQuantity requested,
                                               MoneyAmount proceeds, const std::vector<std::size_t>& order,
                                               const ReliefContext& context) {
    std::vector<RealizedGainEvent> events;
    ShareQuantity left = requested;
    MoneyAmount proceedsAssigned;
    int sequence = 0;
    for (std::size_t index : order) {
        if (!left.isPositive())
            break;
        MutableLot& lot = lots[index];
        if (!lot.remainingShares.isPositive())
            continue;
        const ShareQuantity take = std::min(lot.remainingShares, left);
        // Must be worked out before the lot's shares are lowered, since the divisor is what the
        // lot holds now. Taking the whole lot takes its whole basis, leaving no rounding residue
        // behind.
        const MoneyAmount costPart = proportion(lot.remainingCostBasis, take, lot.remainingShares);
        left = left - take;
        // `left` is already lowered here, so zero marks the part that completes the sale. Raw
        // proceeds of 100 for three one-share lots split into 33, 33 and 34. If 10 shares are
        // requested and 6 are held, `left` stays above zero and the events carry about six tenths
        // of the proceeds.
        const MoneyAmount proceedsPart =
            left.isZero() ? proceeds - proceedsAssigned : proportion(proceeds, take, requested);
        proceedsAssigned += proceedsPart;
        if (context.recordRealizedGains)
            events.push_back(lotEvent(lot, ++sequence, take, proceedsPart, costPart, context));
        lot.remainingShares = lot.remainingShares - take;
        lot.remainingCostBasis -= costPart;
    }
    removeExhausted(lots);
    return events;
}

// Spreads `total` over the lots by their shares, the last lot taking the rest.
void spreadBasis(std::vector<MutableLot>& lots, MoneyAmount total) {
    // Runs after the exhausted lots are removed, so the share total used as divisor is positive.
    ShareQuantity shares;
    for (const MutableLot& lot : lots)
        shares += lot.remainingShares;
    MoneyAmount assigned;
    for (std::size_t i = 0; i < lots.size(); ++i) {
        MutableLot& lot = lots[i];
        lot.remainingCostBasis =
            i + 1 == lots.size() ? total - assigned : proportion(total, lot.remainingShares, shares);
        assigned += lot.remainingCostBasis;
    }
}

// Shares leave the lots from the oldest on, but the cost comes from the pooled basis. Take 10
// shares costing 100 and 10 costing 200: selling 5 takes 300 * 5 / 20 = 75, and the remaining 225
// is spread as 75 over the 5 shares left in the first lot and 150 over the second.
std::vector<RealizedGainEvent> relieveAtAverageCost(std::vector<MutableLot>& lots, ShareQuantity requested,
                                                    MoneyAmount proceeds, const ReliefContext& context) {
    ShareQuantity held;
    MoneyAmount basis;
    for (const MutableLot& lot : lots) {
        held += lot.remainingShares;
        basis += lot.remainingCostBasis;
    }
    if (!held.isPositive())
        return {};
    const ShareQuantity sold = std::min(held, requested);
    const MoneyAmount saleBasis = proportion(basis, sold, held);
    // Divided by the shares requested, not those sold, so proceeds for shares beyond the holding
    // are left out of the event.
    const MoneyAmount saleProceeds = proportion(proceeds, sold, requested);

    LocalDate earliest = lots.front().acquiredDate;
    ShareQuantity left = sold;
    for (MutableLot& lot : lots) {
        if (!left.isPositive())
            break;
        if (!lot.remainingShares.isPositive())
            continue;
        const ShareQuantity take = std::min(lot.remainingShares, left);
        // The single event covers several lots, so the earliest acquisition date among them
        // decides the term of the whole sale.
        earliest = std::min(earliest, lot.acquiredDate);
        lot.remainingShares = lot.remainingShares - take;
        left = left - take;
    }
    removeExhausted(lots);
    // What stays is exactly what the holding cost less what the sale took, at the one average.
    if (!lots.empty())
        spreadBasis(lots, basis - saleBasis);
    // Checked after the lots have changed: a transfer out still has to lower shares and basis.
    if (!context.recordRealizedGains)
        return {};
    return {RealizedGainEvent{
        .id = context.txId + QStringLiteral("_avg"),
        .accountId = context.accountId,
        .accountName = context.accountName,
        .security = context.security,
        .acquiredDate = earliest,
        .soldDate = context.soldDate,
        .sharesSold = sold,
        .proceeds = saleProceeds,
        .costBasis = saleBasis,
        .realizedGain = saleProceeds - saleBasis,
        .term = holdingTerm(earliest, context.soldDate),
    }};
}

Decimal perShare(MoneyAmount amount, ShareQuantity shares) {
    return amount.decimalValue().divided(shares.decimalValue(), kWorkingPlaces, RoundingMode::halfEven);
}

// A missing market value and one of zero or less are treated alike, as not known.
bool isPositive(const std::optional<MoneyAmount>& amount) { return amount && amount->isPositive(); }

} // namespace

std::vector<RealizedGainEvent> disposeLots(std::vector<MutableLot>& lots, ShareQuantity sharesToSell,
                                           MoneyAmount totalNetProceeds, CostBasisMethod method,
                                           const std::optional<QString>& specificLotId, const ReliefContext& context) {
    // Also protects the proportions further on, which divide by the shares requested.
    if (!sharesToSell.isPositive() || lots.empty())
        return {};
    if (method == CostBasisMethod::averageCost) {
        // ESPP lots with no shares left do not force lot-by-lot relief.
        const bool hasESPPLots = std::any_of(lots.begin(), lots.end(), [](const MutableLot& lot) {
            return lot.isESPP && lot.remainingShares.isPositive();
        });
        if (!hasESPPLots)
            return relieveAtAverageCost(lots, sharesToSell, totalNetProceeds, context);
        method = CostBasisMethod::fifo;
    }
    return relieveLotByLot(lots, sharesToSell, totalNetProceeds, visitingOrder(lots, method, specificLotId), context);
}

MoneyAmount returnCapital(std::vector<MutableLot>& lots, MoneyAmount amount) {
    if (!amount.isPositive())
        return MoneyAmount::zero();
    ShareQuantity held;
    // Index of the last lot that still has shares. The rest must land on a lot that takes part, or
    // it would be lost from the sum.
    std::size_t last = lots.size();
    for (std::size_t i = 0; i < lots.size(); ++i) {
        if (lots[i].remainingShares.isPositive()) {
            held += lots[i].remainingShares;
            last = i;
        }
    }
    if (!held.isPositive())
        return amount;
    MoneyAmount assigned;
    MoneyAmount absorbed;
    for (std::size_t i = 0; i <= last; ++i) {
        MutableLot& lot = lots[i];
        if (!lot.remainingShares.isPositive())
            continue;
        const MoneyAmount part = i == last ? amount - assigned : proportion(amount, lot.remainingShares, held);
        // Counts the part offered, not the part absorbed, so one lot's shortfall is not pushed
        // onto the last lot. Returning 100 to two lots of 10 shares with bases 30 and 80 offers 50
        // each, lowers them by 30 and 50, and gives back 20.
        assigned += part;
        // The inner maximum keeps the upper bound from falling below zero, as std::clamp requires
        // ordered bounds.
        const MoneyAmount lowered =
            std::clamp(part, MoneyAmount::zero(), std::max(lot.remainingCostBasis, MoneyAmount::zero()));
        lot.remainingCostBasis -= lowered;
        absorbed += lowered;
    }
    return amount - absorbed;
}

void splitLots(std::vector<MutableLot>& lots, ShareQuantity ratio) {
    if (!ratio.isPositive())
        return;
    // The ratio is a raw share count, so multiplying by kScale before dividing by it leaves plain
    // raw money. At two for one, a value of 20 becomes 10, and a missing value stays missing.
    const auto dividedByRatio = [&](std::optional<MoneyAmount>& value) {
        if (value)
            value =
                MoneyAmount::fromRaw(multiplyDivideRounded(value->rawValue(), ShareQuantity::kScale, ratio.rawValue()));
    };
    for (MutableLot& lot : lots) {
        lot.remainingShares = ShareQuantity::fromRaw(
            multiplyDivideRounded(lot.remainingShares.rawValue(), ratio.rawValue(), ShareQuantity::kScale));
        dividedByRatio(lot.esppOfferingFMV);
        dividedByRatio(lot.esppPurchaseFMV);
    }
}

HoldingTerm holdingTerm(const LocalDate& acquired, const LocalDate& sold) {
    // Bought on 10 March, shares sold on 10 March a year later are short term, and on 11 March
    // long term.
    return sold > acquired.addingMonthsClamped(12) ? HoldingTerm::longTerm : HoldingTerm::shortTerm;
}

LocalDate esppQualifyingDate(const LocalDate& acquiredDate, const std::optional<LocalDate>& offeringDate) {
    const LocalDate afterPurchase = acquiredDate.addingMonthsClamped(12);
    // The offering date decides when it lies less than a year before the purchase; with an earlier
    // offering the purchase anniversary is the later one.
    const LocalDate afterOffering = offeringDate.value_or(acquiredDate).addingMonthsClamped(24);
    return std::max(afterPurchase, afterOffering);
}

// Ten shares bought for 170, with a market value of 20 at offering and 25 at purchase, are sold
// for 300. Qualifying, the discount is 15 % of 20, or 3 a share, so income is 30, below the gain
// of 130. Disqualifying, it is 250 - 170 = 80.
ESPPSaleTax computeESPPSaleTax(const LocalDate& acquiredDate, const LocalDate& soldDate,
                               const std::optional<LocalDate>& offeringDate,
                               const std::optional<MoneyAmount>& offeringFMV,
                               const std::optional<MoneyAmount>& purchaseFMV, ShareQuantity sharesSold,
                               MoneyAmount cashCostBasis, MoneyAmount proceeds) {
    if (!sharesSold.isPositive())
        return {};
    const bool qualifying = esppQualifyingDate(acquiredDate, offeringDate) < soldDate;
    MoneyAmount income;
    if (qualifying) {
        const MoneyAmount gain = proceeds - cashCostBasis;
        // A qualifying sale without a gain has no ordinary income but is still reported as
        // qualifying.
        if (gain.isPositive()) {
            const Decimal zero;
            const Decimal cost = perShare(cashCostBasis, sharesSold);
            Decimal discount;
            // Without an offering value the discount falls back to the purchase value less the
            // cost, and to zero when that is unknown too.
            if (!isPositive(offeringFMV)) {
                if (isPositive(purchaseFMV))
                    discount = std::max(purchaseFMV->decimalValue() - cost, zero);
            } else {
                const Decimal offering = offeringFMV->decimalValue();
                Decimal base = offering;
                // The discount rate is measured against the lower of the two values, then applied
                // to the offering value. With 20 at offering, 10 at purchase and a cost of 8.5,
                // the rate is 15 % and the discount 3 a share.
                if (isPositive(purchaseFMV) && *purchaseFMV < *offeringFMV)
                    base = purchaseFMV->decimalValue();
                if (base.isPositive() && cost < base) {
                    const Decimal one(1);
                    const Decimal rate =
                        std::clamp(one - cost.divided(base, kWorkingPlaces, RoundingMode::halfEven), zero, one);
                    discount = offering * rate;
                } else {
                    discount = std::max(offering - cost, zero);
                }
            }
            // The one rounding to money; the per-share figures before it keep the working places.
            const MoneyAmount bargain =
                MoneyAmount::decimal(discount.multiplied(sharesSold.decimalValue(), 4, RoundingMode::halfEven));
            income = std::max(std::min(bargain, gain), MoneyAmount::zero());
        }
    } else if (isPositive(purchaseFMV)) {
        // The proceeds play no part, so a sale at a loss can still carry ordinary income. Without
        // a purchase value the income stays zero.
        income = std::max(sharesSold.marketValue(*purchaseFMV) - cashCostBasis, MoneyAmount::zero());
    }
    return ESPPSaleTax{.isQualifying = qualifying, .ordinaryIncome = income, .form8949BasisAdjustment = income};
}

} // namespace ledra::PortfolioEngine
