/*
 * Works out how far the ticked transactions of an account go towards explaining a statement's
 * ending balance. The sums build on each other and are computed afresh on each call, so a changed
 * selection shows at once.
 */
#include "Models/ReconciliationState.h"

#include "Models/RecordPrinter.h"

namespace ledra {

// Walks the candidates rather than the selection, so a selected ID that matches no candidate adds
// nothing.
MoneyAmount ReconciliationState::clearedTransactionsTotal() const {
    MoneyAmount total;
    for (const ReconciliationCandidate& candidate : candidates)
        if (selectedTransactionIds.count(candidate.id()) > 0)
            total += candidate.transaction.effectiveAmount();
    return total;
}

MoneyAmount ReconciliationState::clearedBalance() const {
    return startingBalance + clearedTransactionsTotal();
}

// Starting at 100 with +50 and -20 selected, the cleared balance is 130; an ending balance of 150
// leaves 20 to explain.
MoneyAmount ReconciliationState::difference() const {
    return endingBalance - clearedBalance();
}

bool ReconciliationState::isBalanced() const {
    return endingBalance == clearedBalance();
}

void PrintTo(const ReconciliationState& s, std::ostream* out) {
    RecordPrinter(out, "ReconciliationState")
        .custom("account", [&](std::ostream* o) { PrintTo(s.account, o); })
        .field("startingBalance", s.startingBalance)
        .field("statementDate", s.statementDate)
        .field("endingBalance", s.endingBalance)
        .list("candidates", s.candidates)
        .list("selectedTransactionIds", s.selectedTransactionIds);
}

} // namespace ledra
