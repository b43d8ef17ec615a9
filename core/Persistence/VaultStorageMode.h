#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// Where the open vault lives: on this device only, or in the Cloud Drive folder that a sync client
// keeps in step across the user's machines.
enum class VaultStorageMode { localOnly, cloudDrive };

[[nodiscard]] constexpr std::array<VaultStorageMode, 2> allVaultStorageModes() {
    return {VaultStorageMode::localOnly, VaultStorageMode::cloudDrive};
}

// The stored text: "localOnly", "iCloudDrive". The second keeps the text that earlier vault settings
// were saved with, so a stored choice still reads back.
[[nodiscard]] QString rawValue(VaultStorageMode mode);
// Exact, case-sensitive match of the stored text; any other text is no mode.
[[nodiscard]] std::optional<VaultStorageMode> parseVaultStorageMode(QStringView text);
[[nodiscard]] QString displayName(VaultStorageMode mode);

void PrintTo(VaultStorageMode mode, std::ostream* out);

} // namespace ledra
