/*
 * Does the arithmetic of a reconciliation in progress. The member functions pass the state's own
 * fields to the two static functions, which hold the rules, and nothing is cached, so a changed
 * tick or balance shows in the next call.
 */
#include "Models/Ledger/ReconciliationState.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

MoneyAmount ReconciliationState::clearedTotal(const std::vector<ReconciliationCandidate>& candidates,
                                              const std::set<QString>& tickedIds) {
    MoneyAmount total;
    // Walks the candidates, not the ticks, so nothing ticked gives zero and an id without a
    // candidate adds nothing.
    for (const ReconciliationCandidate& candidate : candidates)
        if (tickedIds.count(candidate.id()) > 0)
            total += candidate.transaction.effectiveAmount();
    return total;
}

MoneyAmount ReconciliationState::differenceOf(MoneyAmount endingBalance, MoneyAmount startingBalance,
                                              MoneyAmount clearedTotal) {
    // With a starting balance of 100, ticked lines of -30 and an ending balance of 90, this gives
    // 90 - 70 = 20.
    return endingBalance - (startingBalance + clearedTotal);
}

MoneyAmount ReconciliationState::clearedTransactionsTotal() const {
    return clearedTotal(candidates, selectedTransactionIds);
}

MoneyAmount ReconciliationState::clearedBalance() const {
    return startingBalance + clearedTransactionsTotal();
}

MoneyAmount ReconciliationState::difference() const {
    return differenceOf(endingBalance, startingBalance, clearedTransactionsTotal());
}

// Exactly zero is required; there is no tolerance for a small remainder.
bool ReconciliationState::isBalanced() const { return difference().isZero(); }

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
