/*
 * Fills in a cost for an imported position from whichever figures its source gave. Both methods
 * try the cost total first and skip missing, zero or negative amounts, but they rank market price
 * and market value differently.
 */
#include "Models/Investments/ParsedHoldingRow.h"

#include "Models/Investments/OpenTaxLot.h"
#include "Models/Records/RecordPrinter.h"

namespace ledra {

namespace {

bool positive(const std::optional<MoneyAmount>& amount) { return amount && amount->isPositive(); }

} // namespace

MoneyAmount ParsedHoldingRow::effectiveCostPerShare() const {
    if (!shares.isPositive())
        return marketPrice.value_or(MoneyAmount::zero());
    if (positive(costBasisTotal))
        return amountPerShare(*costBasisTotal, shares);
    // A quoted price wins over a division here. With 3 shares, price 33.33 and value 100.00, this
    // gives 33.33 while effectiveTotalCostBasis() gives 100.00, so multiplying the per-share cost
    // back need not match the total.
    if (positive(marketPrice))
        return *marketPrice;
    if (positive(marketValue))
        return amountPerShare(*marketValue, shares);
    return MoneyAmount::zero();
}

MoneyAmount ParsedHoldingRow::effectiveTotalCostBasis() const {
    if (positive(costBasisTotal))
        return *costBasisTotal;
    if (positive(marketValue))
        return *marketValue;
    if (positive(marketPrice))
        return shares.marketValue(*marketPrice);
    return MoneyAmount::zero();
}

void PrintTo(const ParsedHoldingRow& r, std::ostream* out) {
    RecordPrinter(out, "ParsedHoldingRow")
        .field("symbol", r.symbol)
        .field("name", r.name)
        .custom("securityType", [&](std::ostream* o) { PrintTo(r.securityType, o); })
        .custom("assetClass", [&](std::ostream* o) { PrintTo(r.assetClass, o); })
        .field("shares", r.shares)
        .field("marketPrice", r.marketPrice)
        .field("marketValue", r.marketValue)
        .field("costBasisTotal", r.costBasisTotal)
        .field("acquiredDate", r.acquiredDate);
}

} // namespace ledra
