/*
 * Translates the storage modes between the enum, their stored text and their label on screen.
 */
#include "Persistence/VaultStorageMode.h"

namespace ledra {

QString rawValue(VaultStorageMode mode) {
    switch (mode) {
    case VaultStorageMode::localOnly:
        return QStringLiteral("localOnly");
    case VaultStorageMode::cloudDrive:
        return QStringLiteral("iCloudDrive");
    }
    Q_UNREACHABLE();
}

std::optional<VaultStorageMode> parseVaultStorageMode(QStringView text) {
    // Reuses rawValue for each mode, so both directions stay in step. A new mode must join
    // allVaultStorageModes and both switches, or its stored text will not parse.
    for (VaultStorageMode mode : allVaultStorageModes()) {
        if (text == rawValue(mode))
            return mode;
    }
    return std::nullopt;
}

QString displayName(VaultStorageMode mode) {
    switch (mode) {
    case VaultStorageMode::localOnly:
        return QStringLiteral("Local Only (This Device)");
    case VaultStorageMode::cloudDrive:
        return QStringLiteral("Cloud Drive (Quillfen Folder)");
    }
    Q_UNREACHABLE();
}

void PrintTo(VaultStorageMode mode, std::ostream* out) { *out << rawValue(mode).toStdString(); }

} // namespace ledra
