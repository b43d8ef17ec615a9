#pragma once

#include <QString>

#include <functional>

namespace ledra {

// File operations on vault files that must never leave a half-written file under a vault's name.
// Every new file is written under a hidden temporary name in its final folder, flushed to disk,
// and only then renamed into place, which the file system does in one step. Failures are thrown
// as DatabaseError with code 0 (a file-system failure) and a sentence naming the file.
//
// A temporary file is held locked (flock) by the process writing it for as long as it exists, so
// that the leftovers of a process that was killed can be told apart from the work of a live one and
// removed (removeLeftovers).
namespace VaultFiles {

// The companion files SQLite keeps beside a database in write-ahead-log mode.
inline constexpr const char* kLogSuffix = "-wal";
inline constexpr const char* kSharedMemorySuffix = "-shm";
inline constexpr const char* kJournalSuffix = "-journal";

// The vault file's name without its extension: "Household" for Household.ledramac.
[[nodiscard]] QString stem(const QString& vaultPath);

// Creates the folder with any missing parents, each readable by its owner alone (0700) whatever
// the umask; an existing folder is fine and keeps its mode.
void createFolder(const QString& folderPath);

// Creates an empty file that only its owner may read and write (0600) whatever the umask, for
// SQLite to fill: SQLite gives the companion files it makes (-wal, -shm, -journal) the mode of the
// database file. An existing file is left as it is.
void createPrivateFile(const QString& path);

// A temporary file, removed with its companions when it goes out of scope unless released.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(QString path, int lockDescriptor) : m_path(std::move(path)), m_lockDescriptor(lockDescriptor) {}
    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    [[nodiscard]] const QString& path() const { return m_path; }
    // After the file has been renamed into place there is nothing left to remove; the lock goes too.
    // Release before SQLite opens the file under its new name: closing a descriptor of a file drops
    // every POSIX lock the process holds on it, SQLite's included.
    void release() noexcept;

private:
    QString m_path;
    int m_lockDescriptor = -1;
};

// A fresh, empty, hidden file in `folder` named "." + nameHint + "." + six random letters, for the
// caller to fill and then rename into place or remove.
[[nodiscard]] TemporaryFile createTemporary(const QString& folder, const QString& nameHint);

// A fresh hidden file in `folder`, named after `nameHint`, holding a copy of `sourcePath`'s bytes,
// synced to disk and closed. The caller renames it into place or removes it.
[[nodiscard]] TemporaryFile copyToTemporary(const QString& sourcePath, const QString& folder, const QString& nameHint);

// Removes the temporary files (and their companions) that createTemporary made in `folder` for a name
// hint `matchesHint` accepts, when no live process holds them: the leftovers of a backup, move or
// restore that was killed. Companions whose temporary file is gone go too. Never throws; returns how
// many files were removed.
int removeLeftovers(const QString& folder, const std::function<bool(const QString& nameHint)>& matchesHint) noexcept;

// Removes the file and its -wal, -shm and -journal companions where they exist. Never throws.
void removeQuietly(const QString& path) noexcept;

// Removes the -wal and -shm files beside `databasePath`; a removal that fails is thrown.
void removeLogCompanions(const QString& databasePath);

// Puts `from` in place of `to` in one step, replacing what was there, and syncs the folder so that
// the new name survives a power loss.
void replace(const QString& from, const QString& to);

// Renames `from` to `to` only when nothing exists at `to`; never replaces a file. Syncs the folder.
void renameWithoutReplacing(const QString& from, const QString& to);

// True when both paths name the same existing file (through links or differently spelled paths).
[[nodiscard]] bool isSameFile(const QString& first, const QString& second);

// fsync of an open file, told to the step observer below: true when the bytes are on disk.
[[nodiscard]] bool syncToDisk(int descriptor, const QString& path);

// The steps that make a file survive a power loss, for tests to check their order: a file's bytes
// synced, a rename into place, the folder that holds the new name synced. One observer for the
// process; none by default. It is told on the thread that took the step.
struct DurabilityStep {
    enum class Kind { fileSynced, renamed, folderSynced };
    Kind kind;
    // The file synced, the rename's source, or the folder synced.
    QString path;
    // The rename's target; empty for the others.
    QString target{};
};
void setDurabilityObserver(std::function<void(const DurabilityStep&)> observer);

// Throws the sentence for a failed step on `file` with the system's error number: the disk's
// failures (full, read-only, I/O) get StorageFailure's sentence, others "<what>: <system text>.".
[[noreturn]] void throwSystemError(const QString& what, const QString& file, int errorNumber);

} // namespace VaultFiles

} // namespace ledra
