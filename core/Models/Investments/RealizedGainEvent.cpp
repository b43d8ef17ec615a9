/*
 * Writes a realised gain event as labelled text to a stream, handing the fields to one
 * RecordPrinter in a single chained call.
 */
#include "Models/Investments/RealizedGainEvent.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

// The security is shown by its symbol alone and accountName is left out, although operator==
// compares both in full, so two unequal events can print alike.
void PrintTo(const RealizedGainEvent& e, std::ostream* out) {
    RecordPrinter(out, "RealizedGainEvent")
        .field("id", e.id)
        .field("accountId", e.accountId)
        .field("symbol", e.security.symbol)
        .field("acquiredDate", e.acquiredDate)
        .field("soldDate", e.soldDate)
        .field("sharesSold", e.sharesSold)
        .field("proceeds", e.proceeds)
        .field("costBasis", e.costBasis)
        .field("realizedGain", e.realizedGain)
        .custom("term", [&](std::ostream* o) { PrintTo(e.term, o); })
        .field("isESPP", e.isESPP)
        .field("esppIsQualifyingDisposition", e.esppIsQualifyingDisposition)
        .field("esppOrdinaryIncome", e.esppOrdinaryIncome)
        .field("esppForm8949BasisAdjustment", e.esppForm8949BasisAdjustment);
}

} // namespace ledra
