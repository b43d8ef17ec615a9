/*
 * Prints the summary as one named record. Equality takes in a new member by itself, but this chain
 * prints only what it lists, so add the member here too.
 */
#include "Models/Vault/VaultStorageSummary.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const VaultStorageSummary& s, std::ostream* out) {
    RecordPrinter(out, "VaultStorageSummary")
        .field("vaultFileSizeBytes", s.vaultFileSizeBytes)
        .field("attachmentCount", s.attachmentCount)
        .field("attachmentsTotalBytes", s.attachmentsTotalBytes)
        .field("backupCount", s.backupCount)
        .field("totalTransactions", s.totalTransactions)
        .field("totalAccounts", s.totalAccounts);
}

} // namespace ledra
