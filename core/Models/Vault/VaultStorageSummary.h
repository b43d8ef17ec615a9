#pragma once

#include <cstdint>
#include <ostream>

namespace ledra {

// Sizes and counts of one vault for the vault tools and the home dashboard. Not stored.
struct VaultStorageSummary {
    // The vault file alone, without its write-ahead log; 0 for a vault without a file.
    std::int64_t vaultFileSizeBytes = 0;
    std::int64_t attachmentCount = 0;
    // The recorded sizes of the attachment rows: a file named by several rows counts once per row.
    std::int64_t attachmentsTotalBytes = 0;
    // Backups in the shared Backups folder beside the vault file, other vaults' included.
    std::int64_t backupCount = 0;
    std::int64_t totalTransactions = 0;
    std::int64_t totalAccounts = 0;

    bool operator==(const VaultStorageSummary&) const = default;
};

void PrintTo(const VaultStorageSummary& summary, std::ostream* out);

} // namespace ledra
