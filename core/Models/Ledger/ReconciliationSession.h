#pragma once

#include "Models/Ledger/ReconciliationState.h"

#include <QString>

#include <ostream>
#include <vector>

namespace ledra {

// A reconciliation just begun: the state the wizard works on, and the ids of the statement interest
// and service-charge lines that beginning it posted. Those lines are in the register from then on,
// so a wizard that is cancelled hands this back to have exactly them removed again; otherwise a
// second attempt at the same statement would book them twice.
struct ReconciliationSession {
    ReconciliationState state{};
    std::vector<QString> postedTransactionIds{};

    bool operator==(const ReconciliationSession&) const = default;
};

void PrintTo(const ReconciliationSession& session, std::ostream* out);

} // namespace ledra
