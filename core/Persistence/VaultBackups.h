#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace ledra {

class DbWriter;

// Rolling backups of a file vault: complete copies taken with SQLite's online backup while the vault
// stays open, named <stem>-yyyyMMdd-HHmmss-SSS.ledrabackup after the local time they were taken, so
// that one vault's backups sort by name in time order. LedraVault::createRollingBackup and
// LedraVault::restoreBackup are the entry points; the pieces are here so each can be checked alone.
namespace VaultBackups {

inline constexpr const char* kExtension = "ledrabackup";
inline constexpr const char* kDefaultFolderName = "Backups";

// "Backups" in the folder that holds the vault file.
[[nodiscard]] QString defaultFolder(const QString& vaultPath);

// The backup's file name for a vault stem and a local time: PersonalZozozirs-20240307-140509-042.ledrabackup.
[[nodiscard]] QString fileName(const QString& stem, const QDateTime& localTime);

// True for exactly the names fileName() makes for this stem: the stem, a hyphen, a complete time
// stamp and the extension. The backups of a vault whose name merely begins with this stem and a
// hyphen ("PersonalZozozirs-Old") do not match.
[[nodiscard]] bool isBackupName(const QString& name, const QString& stem);

// Writes a backup of the vault behind `writer` into `folder` (created if missing) under fileName(),
// then prunes. The copy is written under a temporary name and renamed only once complete, so a
// backup that fails or is stopped leaves no file that pruning would count. Returns the backup's path.
[[nodiscard]] QString create(DbWriter& writer, const QString& vaultPath, int maxBackups,
                             const std::optional<QString>& destinationFolder, const QDateTime& localTime,
                             std::stop_token stop = {});

// Removes the hidden temporary copies (and their -journal) that backups of this stem killed midway
// left in `folder`, when no live process is still writing them. Returns how many files went.
int removeLeftovers(const QString& folder, const QString& stem) noexcept;

// Removes this stem's leftovers (removeLeftovers), then deletes this stem's backups in `folder` beyond the `maxBackups` newest by name, never the file
// named `keepName` (the backup just written, which counts as one of the kept). Nothing is deleted
// when maxBackups is below 1. Listing failures are thrown; a deletion that fails is skipped.
// Returns the names deleted.
std::vector<QString> prune(const QString& folder, const QString& stem, int maxBackups, const QString& keepName);

// Throws unless the file is an intact vault that this build can open: SQLite can read it, its
// bookkeeping table records at least one migration and only migrations this build knows, and
// SQLite's integrity check finds nothing. Opens the file read-write (SQLite removes the log files
// it makes when it closes), so check a copy, never the backup itself.
void checkRestorable(const QString& databasePath);

// The points a restore passes, in order; after each, the files on disk are either the old vault,
// whole, or the restored one, whole.
enum class RestoreStep {
    CopySynced,     // the backup's bytes are on disk under a hidden name beside the vault
    CopyChecked,    // the copy is an intact vault this build can open
    OldVaultFolded, // the old vault's log is folded into its file, so the file alone is the old vault
    PutInPlace,     // the copy has the vault's name
    LogsRemoved,    // the old vault's companion files are gone
};

// Puts a checked copy of `backupPath` in place of the vault file at `vaultPath` (which need not
// exist) in one rename. A stale log of the old vault is never left to be replayed into the restored
// file: it is folded into the old file and emptied before the rename, or, when the old file is no
// readable database, removed before it. `reached` is told of each step as it is done.
void restoreFile(const QString& backupPath, const QString& vaultPath,
                 const std::function<void(RestoreStep)>& reached = {});

} // namespace VaultBackups

} // namespace ledra
