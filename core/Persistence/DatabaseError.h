#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

namespace ledra {

// A failure reported by SQLite or the file system, carrying SQLite's own description. Callers
// add their prefix ("Could not open vault: ") before showing it.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString& description)
        : std::runtime_error(description.toStdString()), m_code(code), m_description(description) {}

    // The SQLite result code (extended where available), or 0 for a file-system failure.
    [[nodiscard]] int code() const { return m_code; }
    // A stored row that the records cannot decode (a date like 2024-13-01, an amount stored as text,
    // an unknown kind) fails with SQLITE_MISMATCH. Lists skip such rows rather than fail whole; the
    // vault check counts them and its repair removes them.
    static constexpr int kUnreadableRowCode = 20; // SQLITE_MISMATCH
    [[nodiscard]] bool isUnreadableRow() const { return m_code == kUnreadableRowCode; }
    [[nodiscard]] const QString& description() const { return m_description; }

private:
    int m_code;
    QString m_description;
};

// The record `decode` reads, or none when the stored row cannot be decoded; other failures pass.
template <class F> auto readableOrNone(F&& decode) -> std::optional<decltype(decode())> {
    try {
        return std::forward<F>(decode)();
    } catch (const DatabaseError& error) {
        if (!error.isUnreadableRow())
            throw;
        return std::nullopt;
    }
}

} // namespace ledra
