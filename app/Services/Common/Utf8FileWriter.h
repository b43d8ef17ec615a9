#pragma once

#include <QString>

#include <optional>

namespace quillfen {

// Writes text as UTF-8 through a temporary file that replaces the target only when complete, so a
// failed export never leaves half a file in place of an earlier one. None on success, else the
// file system's description.
[[nodiscard]] std::optional<QString> writeUtf8File(const QString& path, const QString& text);

} // namespace quillfen
