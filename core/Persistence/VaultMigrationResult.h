#pragma once

#include <QHashFunctions>
#include <QString>

#include <iosfwd>
#include <optional>

namespace ledra {

// What a vault move did: where the moved file is, the safety backup taken first (none when it could
// not be made) and how many attachment files were copied.
struct VaultMigrationResult {
    QString destinationURL;
    std::optional<QString> safetyBackupURL;
    int copiedAttachmentCount = 0;

    bool operator==(const VaultMigrationResult&) const = default;
};

[[nodiscard]] size_t qHash(const VaultMigrationResult& result, size_t seed = 0) noexcept;

void PrintTo(const VaultMigrationResult& result, std::ostream* out);

} // namespace ledra
