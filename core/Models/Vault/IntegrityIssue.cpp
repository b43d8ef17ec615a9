/*
 * Prints one finding as a named record of its four members, so unequal findings can be told apart.
 */
#include "Models/Vault/IntegrityIssue.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const IntegrityIssue& i, std::ostream* out) {
    RecordPrinter(out, "IntegrityIssue")
        .field("id", i.id)
        .field("severity", i.severity)
        .field("description", i.description)
        .field("autoFixable", i.autoFixable);
}

} // namespace ledra
