#pragma once

#include "Persistence/DbWriter.h"
#include "Persistence/VaultFiles.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace ledra {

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
                             std::stop_token stop = {}, const DbWriter::BackupProgress& progress = {});

// Removes the hidden temporary copies (and their -journal) that backups of this stem killed midway
// left in `folder`, when no live process is still writing them. Returns how many files went.
int removeLeftovers(const QString& folder, const QString& stem) noexcept;

// Removes this stem's leftovers (removeLeftovers), then deletes this stem's backups in `folder` beyond the `maxBackups` newest by name, never the file
// named `keepName` (the backup just written, which counts as one of the kept). Nothing is deleted
// when maxBackups is below 1. Listing failures are thrown; a deletion that fails is skipped.
// Returns the names deleted.
std::vector<QString> prune(const QString& folder, const QString& stem, int maxBackups, const QString& keepName);

// One backup file as a list shows it.
struct BackupFile {
    QString path;
    QString fileName;
    // From the name: the local time the backup was taken.
    QDateTime takenAt;
    std::int64_t sizeBytes = 0;

    bool operator==(const BackupFile&) const = default;
};

// This stem's backups in `folder`, newest first; none when the folder is missing. Hidden files
// (unfinished copies) are left out.
[[nodiscard]] std::vector<BackupFile> list(const QString& folder, const QString& stem);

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

// A checked copy of a backup beside the vault it will replace, made while that vault is still
// open: the long part of a restore (reading and checking the whole backup) then happens before the
// vault is closed, and finishRestore() only puts it in place. Dropping it removes the copy.
struct PreparedRestore {
    VaultFiles::TemporaryFile copy;
    QString vaultPath;
};

// CopySynced and CopyChecked of restoreFile(); throws the backup's sentence when it cannot be
// restored, with nothing changed beside the vault but a copy that is removed again.
[[nodiscard]] PreparedRestore prepareRestore(const QString& backupPath, const QString& vaultPath,
                                             const std::function<void(RestoreStep)>& reached = {});
// The rest of restoreFile(), once no vault is open on the target.
void finishRestore(PreparedRestore prepared, const std::function<void(RestoreStep)>& reached = {});

// Puts a checked copy of `backupPath` in place of the vault file at `vaultPath` (which need not
// exist) in one rename. A stale log of the old vault is never left to be replayed into the restored
// file: it is folded into the old file and emptied before the rename, or, when the old file is no
// readable database, removed before it. `reached` is told of each step as it is done.
void restoreFile(const QString& backupPath, const QString& vaultPath,
                 const std::function<void(RestoreStep)>& reached = {});

} // namespace VaultBackups

} // namespace ledra
