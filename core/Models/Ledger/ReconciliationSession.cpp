/*
 * Prints a reconciliation session in readable form: the nested state first, then the ids of the
 * posted lines.
 */
#include "Models/Ledger/ReconciliationSession.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ReconciliationSession& s, std::ostream* out) {
    RecordPrinter(out, "ReconciliationSession")
        .custom("state", [&](std::ostream* o) { PrintTo(s.state, o); })
        .list("postedTransactionIds", s.postedTransactionIds);
}

} // namespace ledra
