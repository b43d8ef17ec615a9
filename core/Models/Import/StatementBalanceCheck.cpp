/*
 * Prints the three amounts of a balance check; the isBalanced verdict is left out, as it follows
 * from discrepancy.
 */
#include "Models/Import/StatementBalanceCheck.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const StatementBalanceCheck& check, std::ostream* out) {
    RecordPrinter(out, "StatementBalanceCheck")
        .field("expected", check.expected)
        .field("actual", check.actual)
        .field("discrepancy", check.discrepancy);
}

} // namespace ledra
