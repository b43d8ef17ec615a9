/*
 * Turns a payoff strategy into text: a full label for display and a short name for printing.
 */
#include "Models/Loans/DebtPayoffStrategy.h"

namespace ledra {

QString displayName(DebtPayoffStrategy strategy) {
    switch (strategy) {
    case DebtPayoffStrategy::avalanche: return QStringLiteral("Avalanche (Highest APR First)");
    case DebtPayoffStrategy::snowball: return QStringLiteral("Snowball (Smallest Balance First)");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

void PrintTo(DebtPayoffStrategy strategy, std::ostream* out) {
    *out << (strategy == DebtPayoffStrategy::avalanche ? "avalanche" : "snowball");
}

} // namespace ledra
