/*
 * Prints a statement in brief: holdings appear only as a count, while warnings are joined in full,
 * so differing rows can print alike.
 */
#include "Models/Investments/ParsedHoldingsStatement.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ParsedHoldingsStatement& s, std::ostream* out) {
    RecordPrinter(out, "ParsedHoldingsStatement")
        .field("sourceFormat", s.sourceFormat)
        .field("asOfDate", s.asOfDate)
        .field("detectedCashBalance", s.detectedCashBalance)
        .field("holdings", static_cast<std::int64_t>(s.holdings.size()))
        .field("warnings", s.warnings.join(u" | "));
}

} // namespace ledra
