#include "Services/Ledger/AttachmentFolder.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/StorageFailure.h"
#include "Persistence/VaultFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>


namespace ledra {

namespace {

// Length of an id in canonical UUID text form.
constexpr qsizetype kIdLength = 36;

[[noreturn]] void throwFileError(const QString& description) {
    // Code 0 marks a file-system failure rather than one of SQLite's.
    throw DatabaseError(0, description);
}

} // namespace

AttachmentFolder::AttachmentFolder(QString path, QString trustedRoot)
    : m_path(QDir::cleanPath(std::move(path))), m_trustedRoot(QDir::cleanPath(std::move(trustedRoot))) {}

bool AttachmentFolder::exists() const { return isUsable() && QFileInfo(m_path).isDir(); }

bool AttachmentFolder::isUsable() const {
    const auto isRealDirectoryOrAbsent = [](const QString& step) {
        const QFileInfo info(step);
        if (info.isSymLink())
            return false;
        return !info.exists() || info.isDir();
    };
    QString step = m_trustedRoot;
    if (m_trustedRoot.isEmpty() || !m_path.startsWith(m_trustedRoot + u'/'))
        return isRealDirectoryOrAbsent(m_path);
    const QStringList below = m_path.mid(m_trustedRoot.size() + 1).split(u'/', Qt::SkipEmptyParts);
    for (const QString& name : below) {
        step += u'/' + name;
        if (!isRealDirectoryOrAbsent(step))
            return false;
        // Nothing further down can exist under a step that does not.
        if (!QFileInfo::exists(step))
            return true;
    }
    return true;
}

bool AttachmentFolder::isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        // The backslash is an ordinary character here, but a separator where the vault may have
        // been made; a name that holds one is not a plain name anywhere.
        if (c == u'/' || c == u'\\' || c == QChar(u'\0'))
            return false;
    }
    return true;
}

bool AttachmentFolder::isStoredFileName(const QString& name) {
    if (!isPlainFileName(name) || name.size() <= kIdLength + 1 || name.at(kIdLength) != u'.')
        return false;
    if (name.indexOf(u'.', kIdLength + 1) >= 0)
        return false;
    return !QUuid::fromString(QStringView(name).left(kIdLength)).isNull();
}

AttachmentFolder::Entry AttachmentFolder::resolve(const QString& name) const {
    if (!isPlainFileName(name) || !isUsable())
        return {State::unusable, {}};
    const QString path = m_path + u'/' + name;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // A link is followed only to a regular file directly in this folder: compared in canonical
        // form, so neither "../" in the target nor a chain of links can lead out.
        const QString target = info.canonicalFilePath();
        const QString folder = QFileInfo(m_path).canonicalFilePath();
        const QFileInfo targetInfo(target);
        if (target.isEmpty() || folder.isEmpty() || targetInfo.absolutePath() != folder || !targetInfo.isFile())
            return {State::unusable, {}};
        return {State::present, path};
    }
    if (!info.exists())
        return {State::missing, path};
    // Only regular files: reading a pipe or a device found under a stored name could block or
    // never end.
    return info.isFile() ? Entry{State::present, path} : Entry{State::unusable, {}};
}

void AttachmentFolder::create() const {
    if (!isUsable())
        throwFileError(QStringLiteral("The attachments folder %1 is a link, or lies behind one, so documents cannot "
                                      "be kept there. Make it an ordinary folder inside the vault's folder.")
                           .arg(QDir::toNativeSeparators(m_path)));
    // Private to the user, like the vault itself.
    VaultFiles::createFolder(m_path);
    if (!exists())
        throwFileError(QStringLiteral("The attachments folder could not be created."));
}

void AttachmentFolder::write(const QString& name, const QByteArray& bytes) const {
    const Entry entry = resolve(name);
    // Writing replaces the target; through a link it would write wherever the link leads.
    if (entry.state == State::unusable || QFileInfo(entry.path).isSymLink())
        throwFileError(QStringLiteral("The document cannot be stored under the name \"%1\".").arg(name));
    QSaveFile file(entry.path);
    if (!file.open(QIODevice::WriteOnly))
        throwFileError(StorageFailure::forFileWrite(file, entry.path));
    // The user's alone whatever the umask, like the vault; set on the file before it takes its name.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString sentence = StorageFailure::forFileWrite(file, entry.path);
        file.cancelWriting();
        throwFileError(sentence);
    }
    if (!file.commit())
        throwFileError(StorageFailure::forFileWrite(file, entry.path));
}

std::optional<QByteArray> AttachmentFolder::read(const QString& name) const {
    const Entry entry = resolve(name);
    if (entry.state != State::present)
        return std::nullopt;
    QFile file(entry.path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QString> AttachmentFolder::remove(const QString& name) const {
    if (!isPlainFileName(name) || !isUsable())
        return std::nullopt;
    const QString path = m_path + u'/' + name;
    const QFileInfo info(path);
    // Unlinking a link removes the link alone, so any link may go; of everything else only
    // regular files are removed.
    if (!info.isSymLink() && !(info.exists() && info.isFile()))
        return std::nullopt;
    QFile file(path);
    if (!file.remove())
        return file.errorString();
    return std::nullopt;
}

std::vector<QString> AttachmentFolder::storedFileNames() const {
    std::vector<QString> names;
    if (!isUsable())
        return names;
    // System lists dangling links too, so that a link left behind is seen like any other file.
    const QStringList entries =
        QDir(m_path).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries)
        if (isStoredFileName(name))
            names.push_back(name);
    return names;
}

} // namespace ledra
