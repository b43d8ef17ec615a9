#pragma once

#include <QString>

#include <stdexcept>

namespace ledra {

// A failure reported by SQLite or the file system, carrying SQLite's own description. Callers
// add their prefix ("Could not open vault: ") before showing it.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString& description)
        : std::runtime_error(description.toStdString()), m_code(code), m_description(description) {}

    // The SQLite result code (extended where available), or 0 for a file-system failure.
    [[nodiscard]] int code() const { return m_code; }
    [[nodiscard]] const QString& description() const { return m_description; }

private:
    int m_code;
    QString m_description;
};

} // namespace ledra
