#include "Persistence/VaultFiles.h"

#include "Persistence/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace ledra::VaultFiles {

namespace {

constexpr qint64 kCopyChunkBytes = 1 << 20;

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

[[noreturn]] void fail(const QString& sentence, const QString& reason) {
    throw DatabaseError(0, reason.isEmpty() ? sentence + QLatin1Char('.')
                                            : sentence + QStringLiteral(": ") + reason + QLatin1Char('.'));
}

QString describe(const std::error_code& error) { return QString::fromLocal8Bit(error.message().c_str()); }

// Hidden, so that folder listings (backup pruning, vault discovery) pass over it, and ending in
// random letters, so that it is never mistaken for a vault or a backup.
QString temporaryTemplate(const QString& folder, const QString& nameHint) {
    return QDir(folder).filePath(QStringLiteral(".") + nameHint + QStringLiteral(".XXXXXX"));
}

} // namespace

QString stem(const QString& vaultPath) { return QFileInfo(vaultPath).completeBaseName(); }

void createFolder(const QString& folderPath) {
    std::error_code error;
    std::filesystem::create_directories(fsPath(folderPath), error);
    // create_directories reports no error for a folder that exists, but also none for a file in the way.
    if (error || !QFileInfo(folderPath).isDir())
        fail(QStringLiteral("Could not create the folder %1").arg(QDir::toNativeSeparators(folderPath)),
             error ? describe(error) : QStringLiteral("a file of that name is in the way"));
}

QString createTemporary(const QString& folder, const QString& nameHint) {
    QTemporaryFile file(temporaryTemplate(folder, nameHint));
    file.setAutoRemove(false);
    if (!file.open())
        fail(QStringLiteral("Could not create a file in %1").arg(QDir::toNativeSeparators(folder)), file.errorString());
    return file.fileName();
}

QString copyToTemporary(const QString& sourcePath, const QString& folder, const QString& nameHint) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Could not read %1").arg(QDir::toNativeSeparators(sourcePath)), source.errorString());

    QTemporaryFile target(temporaryTemplate(folder, nameHint));
    target.setAutoRemove(false);
    if (!target.open())
        fail(QStringLiteral("Could not create a file in %1").arg(QDir::toNativeSeparators(folder)),
             target.errorString());
    TemporaryFile guard(target.fileName());

    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunkBytes);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            fail(QStringLiteral("Could not read %1").arg(QDir::toNativeSeparators(sourcePath)), source.errorString());
        if (target.write(chunk) != chunk.size())
            fail(QStringLiteral("Could not write %1").arg(QDir::toNativeSeparators(target.fileName())),
                 target.errorString());
    }
    // The rename that follows must never put a file in place whose bytes are still only in memory.
    if (!target.flush() || ::fsync(target.handle()) != 0)
        fail(QStringLiteral("Could not write %1").arg(QDir::toNativeSeparators(target.fileName())),
             target.errorString());
    // Closed before SQLite opens it: closing any descriptor of a file drops the POSIX locks that
    // SQLite holds on it from the same process.
    target.close();
    const QString path = target.fileName();
    guard.release();
    return path;
}

void removeQuietly(const QString& path) noexcept {
    for (const char* suffix : {"", kLogSuffix, kSharedMemorySuffix, "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

void removeLogCompanions(const QString& databasePath) {
    for (const char* suffix : {kLogSuffix, kSharedMemorySuffix}) {
        const QString companion = databasePath + QLatin1String(suffix);
        QFile file(companion);
        if (!QFileInfo(companion).exists() && !QFileInfo(companion).isSymLink())
            continue;
        if (!file.remove())
            fail(QStringLiteral("Could not remove %1").arg(QDir::toNativeSeparators(companion)), file.errorString());
    }
}

void replace(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    if (error)
        fail(QStringLiteral("Could not put the new file in place of %1").arg(QDir::toNativeSeparators(to)),
             describe(error));
}

void renameWithoutReplacing(const QString& from, const QString& to) {
    const auto alreadyThere = [&] {
        fail(QStringLiteral("%1 already exists and was left as it is").arg(QDir::toNativeSeparators(to)), QString());
    };
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        alreadyThere();
    // Qt renames with RENAME_NOREPLACE (or link and unlink) where it can, so a file that appears at
    // `to` in the meantime is not replaced either.
    QFile file(from);
    if (!file.rename(to)) {
        if (QFileInfo(to).exists())
            alreadyThere();
        fail(QStringLiteral("Could not move the file to %1").arg(QDir::toNativeSeparators(to)), file.errorString());
    }
}

bool isSameFile(const QString& first, const QString& second) {
    std::error_code error;
    return std::filesystem::equivalent(fsPath(first), fsPath(second), error) && !error;
}

} // namespace ledra::VaultFiles
