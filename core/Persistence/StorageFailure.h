#pragma once

#include <QString>

class QFileDevice;

namespace ledra {

// Sentences for the failures of the disk under a vault: a full disk, a read-only file or folder, a
// device that fails to read or write, a file that cannot be opened. SQLite's own texts ("database or
// disk is full", "disk I/O error") and the system's ("No space left on device") say neither which file
// was involved nor what became of the change, so these name the file, say that nothing was saved and
// what to do. Every other failure keeps its own text.
namespace StorageFailure {

// The sentence for an SQLite result code (primary or extended) on `file`, or an empty text when the
// code is not one of the disk's failures. `systemErrorNumber` is the errno SQLite met, when known.
[[nodiscard]] QString forSqliteCode(int code, const QString& file, int systemErrorNumber = 0);

// The same for a system error number (errno) met while working on `file`; empty for other errors.
[[nodiscard]] QString forSystemError(int errorNumber, const QString& file);

// The sentence for a write of `file` through `device` (a QSaveFile or QFile) that failed or wrote
// fewer bytes than it was given: a failure of the disk (full, read-only, failing) gets the sentence
// above, naming the file; any other keeps the device's text. A short write that reports no error is
// a full disk: the file engine returns the count it managed and sets no error when the disk fills
// part-way, and the system's error number is recovered from the device's text, which is the
// system's text for it.
[[nodiscard]] QString forFileWrite(const QFileDevice& device, const QString& file);

// The sentence for a vault whose file was moved, renamed or deleted while it was open.
[[nodiscard]] QString vaultMoved(const QString& file);

// The sentence for a change refused because the vault was opened read-only.
[[nodiscard]] QString readOnlyVault();

} // namespace StorageFailure

} // namespace ledra
