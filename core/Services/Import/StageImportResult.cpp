/*
 * Writes a staging result to a stream as one named record, handing the nested batch to its own
 * PrintTo and the counts and warnings to RecordPrinter.
 */
#include "Services/Import/StageImportResult.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const StageImportResult& result, std::ostream* out) {
    RecordPrinter(out, "StageImportResult")
        .custom("batch", [&](std::ostream* o) { PrintTo(result.batch, o); })
        .field("stagedCount", result.stagedCount)
        .field("skippedDuplicateCount", result.skippedDuplicateCount)
        .field("autoMatchedCount", result.autoMatchedCount)
        .list("warnings", result.warnings);
}

} // namespace ledra
