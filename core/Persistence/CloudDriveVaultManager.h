#pragma once

#include "Persistence/VaultMigrationResult.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledra {

class Connection;

class LedraVault;

// The places a vault file can live: the local vault folder in the user's data folder, or the
// Quillfen folder of the user's Cloud Drive, an ordinary folder that a sync client keeps in step
// across the user's machines and whose location is a setting (`cloudFolder` below, by default
// "<home>/Cloud Drive/Quillfen"). Finds the vaults in the cloud folder, including those the sync
// client has announced with a placeholder but not yet downloaded, and copies an open vault with its
// attachments into another folder. Everything is synchronous and keeps no state between calls.
namespace CloudDriveVaultManager {

// A vault the sync client has not downloaded yet is announced by the hidden file "." + the vault's
// name + this suffix in the same folder (.Home.ledramac.icloud for Home.ledramac).
inline constexpr const char* kPlaceholderSuffix = ".icloud";

// The cloud folder, when there is a Cloud Drive: the folder itself if it exists, otherwise, when the
// folder it lies in (the Cloud Drive itself) exists, the cloud folder, created when createIfNeeded
// is set (a failure to create it is ignored). None when neither exists or the setting is empty.
[[nodiscard]] std::optional<QString> cloudDocumentsDirectory(const QString& cloudFolder, bool createIfNeeded);

[[nodiscard]] bool isCloudDriveAvailable(const QString& cloudFolder);

// The local vault folder: "DezaduzuVizEV" in the user's data folder. Throws DatabaseError when there
// is no such folder or it cannot be created.
[[nodiscard]] QString localVaultDirectory(bool createIfNeeded);

// True when the path, made absolute and clean, is the cloud folder or lies inside it. A test on the
// path text only: the file need not exist.
[[nodiscard]] bool isURLInCloudDrive(const QString& path, const QString& cloudFolder);

// The vault files directly in the cloud folder, sorted by file name (case-insensitive, in the user's
// locale). A placeholder stands for the vault it announces, at the path the vault will have once
// downloaded. Names are compared in lower case and the first of a kind wins, so a vault and its
// placeholder, or names differing only in letter case, give one entry. Hidden vault files and other
// files are skipped. Empty when there is no Cloud Drive or the folder cannot be listed.
[[nodiscard]] std::vector<QString> discoverVaultsInCloudDrive(const QString& cloudFolder);

// The placeholder that announces the vault at vaultPath: .Home.ledramac.icloud beside Home.ledramac.
[[nodiscard]] QString placeholderPath(const QString& vaultPath);
// For a placeholder's file name, the name of the vault it announces.
[[nodiscard]] std::optional<QString> vaultNameOfPlaceholder(const QString& fileName);

// Copies the open vault, with its attachments, into destinationDirectory, after a safety backup
// (kept among the maxBackups newest, the user's backup count) and a checkpoint that makes the vault
// file complete. The source stays as it was and the vault object still uses it; open the vault at
// destinationURL afterwards. Moving into the vault's own folder copies nothing.
//
// Refused, with nothing copied: an in-memory vault (LedraError::vaultBackupFailed), a destination
// that already holds a vault (or the placeholder of one) of the same name, and a checkpoint that
// could not fold the whole log into the file. The copy is written under a temporary name and
// renamed into place only when complete, and stale log files at the destination are removed first
// so that they can never be replayed into the moved vault. Attachments already present at the
// destination are left alone and not counted.
//
// A copy of this same vault that an earlier move put there and that was never opened since (the
// move was cut short before the application took it up) is no vault of its own: it is replaced by
// a fresh copy.
[[nodiscard]] VaultMigrationResult migrateVault(LedraVault& vault, const QString& destinationDirectory, int maxBackups);

// Opening a vault takes it up as a vault of its own: the mark of the move that made it goes, so a
// later move of the source never replaces it. Runs on the open's write connection.
void forgetMoveOrigin(Connection& connection);

} // namespace CloudDriveVaultManager

} // namespace ledra
