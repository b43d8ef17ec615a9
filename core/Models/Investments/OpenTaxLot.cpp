/*
 * Computes per-share cost and the ESPP-adjusted basis of an open lot, and prints lots. The
 * per-share division is a free function, shared with the parsed holding rows.
 */
#include "Models/Investments/OpenTaxLot.h"

#include "Models/Records/RecordPrinter.h"

#include <algorithm>

namespace ledra {

MoneyAmount amountPerShare(MoneyAmount amount, ShareQuantity shares) {
    // Also keeps a zero share count from reaching the division below.
    if (!shares.isPositive())
        return MoneyAmount::zero();
    // Scaling before dividing keeps the fraction: 100.00 over 3 shares gives 33.3333.
    return MoneyAmount::fromRaw(multiplyDivideRounded(amount.rawValue(), ShareQuantity::kScale, shares.rawValue()));
}

MoneyAmount OpenTaxLot::costPerShare() const { return amountPerShare(costBasis, remainingShares); }

MoneyAmount OpenTaxLot::esppAdjustedTaxBasis() const {
    if (!isESPP || !esppPurchaseFMV || !esppPurchaseFMV->isPositive())
        return costBasis;
    // With 10 shares and a basis of 170.00, an FMV of 20.00 gives 200.00, while an FMV of 15.00
    // leaves 170.00.
    return std::max(costBasis, remainingShares.marketValue(*esppPurchaseFMV));
}

void PrintTo(const OpenTaxLot& l, std::ostream* out) {
    RecordPrinter(out, "OpenTaxLot")
        .field("id", l.id)
        .field("accountId", l.accountId)
        .field("symbol", l.security.symbol)
        .field("acquiredDate", l.acquiredDate)
        .field("remainingShares", l.remainingShares)
        .field("costBasis", l.costBasis)
        .field("marketPrice", l.marketPrice)
        .field("marketValue", l.marketValue)
        .custom("holdingTerm", [&](std::ostream* o) { PrintTo(l.holdingTerm, o); })
        .field("isESPP", l.isESPP)
        .field("esppDiscountSavings", l.esppDiscountSavings)
        .field("esppQualifyingDate", l.esppQualifyingDate)
        .field("esppIsQualifying", l.esppIsQualifying);
}

} // namespace ledra
