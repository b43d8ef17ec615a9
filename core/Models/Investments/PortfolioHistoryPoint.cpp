/*
 * Prints the five stored values of a history point; totalValue is printed as held, not recomputed
 * from market value and cash.
 */
#include "Models/Investments/PortfolioHistoryPoint.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const PortfolioHistoryPoint& p, std::ostream* out) {
    RecordPrinter(out, "PortfolioHistoryPoint")
        .field("date", p.date)
        .field("marketValue", p.marketValue)
        .field("costBasis", p.costBasis)
        .field("cashBalance", p.cashBalance)
        .field("totalValue", p.totalValue);
}

} // namespace ledra
