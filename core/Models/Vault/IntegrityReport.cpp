/*
 * Prints a report with its findings as a list; isHealthy is left out because it follows from the
 * printed fields.
 */
#include "Models/Vault/IntegrityReport.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const IntegrityReport& r, std::ostream* out) {
    RecordPrinter(out, "IntegrityReport")
        .field("checkedAt", r.checkedAt)
        .field("sqliteIntegrityOK", r.sqliteIntegrityOK)
        .field("foreignKeysOK", r.foreignKeysOK)
        .list("issues", r.issues);
}

} // namespace ledra
