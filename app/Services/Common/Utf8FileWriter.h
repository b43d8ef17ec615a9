#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillfen {

// Writes the bytes through a temporary file that replaces the target only when complete, so a
// failed export never leaves half a file in place of an earlier one. None on success, else the
// sentence for the failure: a full disk (a write that stopped part-way, which the file system
// reports as no error at all), a read-only one and a failing one are said naming the file; others
// keep the file system's description. The file keeps the mode the umask gives: it is the user's
// export, not the vault's.
[[nodiscard]] std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes);

// The same for text, as UTF-8.
[[nodiscard]] std::optional<QString> writeUtf8File(const QString& path, const QString& text);

} // namespace quillfen
