#pragma once

#include <QString>

namespace ledra {

// File operations on vault files that must never leave a half-written file under a vault's name.
// Every new file is written under a hidden temporary name in its final folder, flushed to disk,
// and only then renamed into place, which the file system does in one step. Failures are thrown
// as DatabaseError with code 0 (a file-system failure) and a sentence naming the file.
namespace VaultFiles {

// The companion files SQLite keeps beside a database in write-ahead-log mode.
inline constexpr const char* kLogSuffix = "-wal";
inline constexpr const char* kSharedMemorySuffix = "-shm";

// The vault file's name without its extension: "Household" for Household.ledramac.
[[nodiscard]] QString stem(const QString& vaultPath);

// Creates the folder with any missing parents; an existing folder is fine.
void createFolder(const QString& folderPath);

// A fresh, empty, hidden file in `folder` whose name begins with `nameHint`, for the caller to fill
// and then rename into place or remove.
[[nodiscard]] QString createTemporary(const QString& folder, const QString& nameHint);

// A fresh hidden file in `folder`, named after `nameHint`, holding a copy of `sourcePath`'s bytes,
// synced to disk and closed. The caller renames it into place or removes it.
[[nodiscard]] QString copyToTemporary(const QString& sourcePath, const QString& folder, const QString& nameHint);

// Removes the file and its -wal, -shm and -journal companions where they exist. Never throws.
void removeQuietly(const QString& path) noexcept;

// Removes the -wal and -shm files beside `databasePath`; a removal that fails is thrown.
void removeLogCompanions(const QString& databasePath);

// Puts `from` in place of `to` in one step, replacing what was there.
void replace(const QString& from, const QString& to);

// Renames `from` to `to` only when nothing exists at `to`; never replaces a file.
void renameWithoutReplacing(const QString& from, const QString& to);

// True when both paths name the same existing file (through links or differently spelled paths).
[[nodiscard]] bool isSameFile(const QString& first, const QString& second);

// Removes a temporary file (and its companions) when it goes out of scope, unless released.
class TemporaryFile {
public:
    explicit TemporaryFile(QString path) : m_path(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!m_path.isEmpty())
            removeQuietly(m_path);
    }

    [[nodiscard]] const QString& path() const { return m_path; }
    // After the file has been renamed into place there is nothing left to remove.
    void release() { m_path.clear(); }

private:
    QString m_path;
};

} // namespace VaultFiles

} // namespace ledra
