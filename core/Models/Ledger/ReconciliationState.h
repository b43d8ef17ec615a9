#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/ReconciliationCandidate.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <ostream>
#include <set>
#include <vector>

namespace ledra {

// A reconciliation in progress with the arithmetic the wizard shows live; not stored. The derived
// values are computed afresh from the fields with checked money arithmetic, so a sum that does not
// fit throws std::overflow_error instead of showing a wrapped balance.
struct ReconciliationState {
    Account account{};
    // The account's reconciled balance when the reconciliation began.
    MoneyAmount startingBalance{};
    LocalDate statementDate{};
    // The statement's ending balance.
    MoneyAmount endingBalance{};
    // By date, then creation time.
    std::vector<ReconciliationCandidate> candidates{};
    // The ticked transactions; ids that belong to no candidate count for nothing.
    std::set<QString> selectedTransactionIds{};

    // The effective amounts (zero for a void line) of the ticked candidates.
    [[nodiscard]] MoneyAmount clearedTransactionsTotal() const;
    // startingBalance + clearedTransactionsTotal().
    [[nodiscard]] MoneyAmount clearedBalance() const;
    // endingBalance - clearedBalance(): positive when the statement shows more than the ticked
    // transactions explain.
    [[nodiscard]] MoneyAmount difference() const;
    [[nodiscard]] bool isBalanced() const;

    // The reckoning itself, shared by the wizard while the user ticks lines and by the service that
    // finishes the reconciliation, so that what the screen calls balanced is what finishing accepts.
    // The effective amounts of the candidates whose ids are ticked.
    [[nodiscard]] static MoneyAmount clearedTotal(const std::vector<ReconciliationCandidate>& candidates,
                                                  const std::set<QString>& tickedIds);
    // endingBalance - (startingBalance + clearedTotal).
    [[nodiscard]] static MoneyAmount differenceOf(MoneyAmount endingBalance, MoneyAmount startingBalance,
                                                  MoneyAmount clearedTotal);

    bool operator==(const ReconciliationState&) const = default;
};

void PrintTo(const ReconciliationState& state, std::ostream* out);

} // namespace ledra
