/*
 * Prints a statement under its type name: the format through its own PrintTo, then the header
 * facts, and last the transactions and warnings as lists.
 */
#include "Models/Import/ParsedStatement.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ParsedStatement& s, std::ostream* out) {
    RecordPrinter(out, "ParsedStatement")
        .custom("format", [&](std::ostream* o) { PrintTo(s.format, o); })
        .field("accountIdentifier", s.accountIdentifier)
        .field("currencyCode", s.currencyCode)
        .field("statementBalance", s.statementBalance)
        .field("statementAsOfDate", s.statementAsOfDate)
        .list("transactions", s.transactions)
        .list("warnings", s.warnings);
}

} // namespace ledra
