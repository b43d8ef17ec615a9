/*
 * Writes an accept-all result to a stream as a named record of its two counts.
 */
#include "Services/Import/AcceptAllPendingResult.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const AcceptAllPendingResult& result, std::ostream* out) {
    RecordPrinter(out, "AcceptAllPendingResult").field("accepted", result.accepted).field("merged", result.merged);
}

} // namespace ledra
