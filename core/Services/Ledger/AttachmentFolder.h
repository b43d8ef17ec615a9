#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace ledra {

// The folder that holds one vault's attachment files, and the only way the core touches a file in
// it. A file is reached through its stored name, which comes from the vault and so is untrusted: it
// is used only when it is one plain file name (not empty, not "." or "..", no "/", "\" or NUL), and
// a name that is a symbolic link counts only when it leads to a regular file directly inside the
// folder. Anything else is unusable: nothing is read, written or removed through it, whatever the
// vault holds.
class AttachmentFolder {
public:
    enum class State {
        // A regular file (or a link to one inside the folder) is there.
        present,
        // Nothing is there; the name may be written.
        missing,
        // The name is not a plain file name, or leads somewhere it must not (a link out of the
        // folder, a dangling link, a directory, a device): never read, written or removed.
        unusable,
    };

    struct Entry {
        State state = State::unusable;
        // The absolute location inside the folder; empty when the name is unusable.
        QString path;
    };

    // `trustedRoot` is the vault's own folder when the attachments folder lies inside it: the folder
    // and every step of its path below the root must then be a real directory (or not exist yet).
    // A step that is a symbolic link, or anything but a directory, makes the whole folder unusable:
    // its documents count as missing and nothing is read, written or removed there, since a link
    // would send every write and removal to wherever it points.
    explicit AttachmentFolder(QString path, QString trustedRoot = QString());

    [[nodiscard]] const QString& path() const { return m_path; }
    // True when the folder is there and usable.
    [[nodiscard]] bool exists() const;
    // False when a step of the path below the root (or the folder itself) is a link or not a directory.
    [[nodiscard]] bool isUsable() const;

    [[nodiscard]] static bool isPlainFileName(const QString& name);
    // The name of a file this service writes: "<record id>.<extension>". Files of any other form
    // found in the folder are not ours and are left alone.
    [[nodiscard]] static bool isStoredFileName(const QString& name);

    [[nodiscard]] Entry resolve(const QString& name) const;

    // Creates the folder and any missing parents. Throws DatabaseError (code 0) with the system's
    // description, or when the folder is not usable.
    void create() const;
    // Writes through a temporary file that then replaces the target, so a reader never sees half a
    // document. The name must resolve as missing or present (not a link). Throws DatabaseError
    // (code 0).
    void write(const QString& name, const QByteArray& bytes) const;
    // The file's bytes; none when the name is unusable or the file cannot be read.
    [[nodiscard]] std::optional<QByteArray> read(const QString& name) const;
    // Removes a regular file, or a link itself (never what it leads to), under a plain name; any
    // other name or entry removes nothing. Answers the system's description of a failure.
    [[nodiscard]] std::optional<QString> remove(const QString& name) const;
    // The names in the folder that have the form of stored files, sorted.
    [[nodiscard]] std::vector<QString> storedFileNames() const;

private:
    QString m_path;
    QString m_trustedRoot;
};

} // namespace ledra
