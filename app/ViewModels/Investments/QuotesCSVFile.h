#pragma once

#include <QString>

#include <variant>

namespace quillfen::QuotesCSVFile {

// The largest quotes file the import reads.
inline constexpr qint64 kMaxBytes = 50LL * 1024 * 1024;

// The whole file as text, or the sentence saying why it cannot be read: missing or unreadable,
// larger than 50 MB, or not valid UTF-8 (a leading byte-order mark is allowed).
[[nodiscard]] std::variant<QString, QString> read(const QString& path);
// The text of bytes that are strictly UTF-8, else none.
[[nodiscard]] std::variant<QString, QString> decode(const QByteArray& bytes);

} // namespace quillfen::QuotesCSVFile
