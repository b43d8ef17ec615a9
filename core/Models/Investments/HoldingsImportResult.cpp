/*
 * Writes an import result as a labelled record of its four values, in declaration order, so a
 * differing count can be traced by name.
 */
#include "Models/Investments/HoldingsImportResult.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const HoldingsImportResult& r, std::ostream* out) {
    RecordPrinter(out, "HoldingsImportResult")
        .field("securitiesCreated", r.securitiesCreated)
        .field("holdingsImported", r.holdingsImported)
        .field("pricesRecorded", r.pricesRecorded)
        .field("cashDepositRecorded", r.cashDepositRecorded);
}

} // namespace ledra
