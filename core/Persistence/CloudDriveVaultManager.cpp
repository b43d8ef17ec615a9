#include "Persistence/CloudDriveVaultManager.h"

#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"
#include "Persistence/VaultFiles.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace ledra::CloudDriveVaultManager {

namespace {

constexpr const char* kLocalFolderName = "DezaduzuVizEV";
constexpr const char* kAttachmentsFolderName = "Attachments";
// The key of vault_metadata under which a moved copy keeps the path it was copied from until it is
// first opened.
constexpr const char* kMovedFromKey = "moved_from";

QString cleanAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool isVaultName(const QString& name) {
    return !name.startsWith(QLatin1Char('.')) &&
           QFileInfo(name).suffix().compare(QLatin1String(LedraVault::kFileExtension), Qt::CaseInsensitive) == 0;
}

// Copies the files of the vault's attachment folder that the destination does not have yet, each
// under a hidden temporary name first and renamed into place when complete, so that a copy cut short
// never leaves a partial document under a stored name. Failures of single files only mean fewer
// files copied; a document that is missing shows as such where it is used.
int copyAttachments(const QString& sourceFolder, const QString& destinationFolder) {
    if (!QFileInfo(sourceFolder).isDir() || QFileInfo(sourceFolder).isSymLink())
        return 0;
    // Hidden files are passed over: they are the attachment service's unfinished writes.
    const QFileInfoList entries = QDir(sourceFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    try {
        VaultFiles::createFolder(destinationFolder);
    } catch (const DatabaseError&) {
        qWarning("Could not create the attachments folder %s", qUtf8Printable(destinationFolder));
    }
    // The unfinished copies of an earlier move that was cut short.
    VaultFiles::removeLeftovers(destinationFolder, [](const QString&) { return true; });
    int copied = 0;
    for (const QFileInfo& entry : entries) {
        const QString target = QDir(destinationFolder).filePath(entry.fileName());
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        try {
            VaultFiles::TemporaryFile copy =
                VaultFiles::copyToTemporary(entry.absoluteFilePath(), destinationFolder, entry.fileName());
            VaultFiles::renameWithoutReplacing(copy.path(), target);
            copy.release();
            ++copied;
        } catch (const DatabaseError& error) {
            qWarning("Could not copy the attachment %s: %s", qUtf8Printable(entry.absoluteFilePath()),
                     qUtf8Printable(error.description()));
        }
    }
    return copied;
}

// True when `target` is a copy an earlier move made of the vault at `source` and nobody has opened
// it since.
bool isUnopenedCopyOf(const QString& target, const QString& source) {
    if (!QFileInfo(target).isFile() || QFileInfo(target).isSymLink())
        return false;
    try {
        Connection connection = Connection::open(target, Connection::Mode::ReadOnly);
        const std::optional<SqlRow> row = connection.fetchOne(
            "SELECT value FROM vault_metadata WHERE key = ?1", {QString::fromLatin1(kMovedFromKey)});
        return row && row->text(u"value") == source;
    } catch (const DatabaseError&) {
        return false;
    }
}

} // namespace

void forgetMoveOrigin(Connection& connection) {
    if (connection.fetchOne("SELECT 1 AS found FROM vault_metadata WHERE key = ?1", {QString::fromLatin1(kMovedFromKey)}))
        connection.execute("DELETE FROM vault_metadata WHERE key = ?1", {QString::fromLatin1(kMovedFromKey)});
}

std::optional<QString> cloudDocumentsDirectory(const QString& cloudFolder, bool createIfNeeded) {
    if (cloudFolder.trimmed().isEmpty())
        return std::nullopt;
    const QString folder = cleanAbsolute(cloudFolder);
    if (QFileInfo(folder).isDir())
        return folder;
    // The folder it lies in is the Cloud Drive itself: when that exists, the sync client is there
    // and the application's own folder can be made in it.
    if (!QFileInfo(QFileInfo(folder).absolutePath()).isDir())
        return std::nullopt;
    if (createIfNeeded && !QDir().mkpath(folder))
        qWarning("Could not create the Cloud Drive folder %s", qUtf8Printable(folder));
    return folder;
}

bool isCloudDriveAvailable(const QString& cloudFolder) {
    return cloudDocumentsDirectory(cloudFolder, false).has_value();
}

QString localVaultDirectory(bool createIfNeeded) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        throw DatabaseError(0, QStringLiteral("Could not find the folder for application data."));
    const QString folder = QDir(base).filePath(QLatin1String(kLocalFolderName));
    if (createIfNeeded)
        VaultFiles::createFolder(folder);
    return folder;
}

bool isURLInCloudDrive(const QString& path, const QString& cloudFolder) {
    if (cloudFolder.trimmed().isEmpty() || path.isEmpty())
        return false;
    const QString folder = cleanAbsolute(cloudFolder);
    const QString file = cleanAbsolute(path);
    if (file == folder)
        return true;
    // Compared by whole path components, so that ".../Quillfen Old/x" is not inside ".../Quillfen".
    return file.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

std::vector<QString> discoverVaultsInCloudDrive(const QString& cloudFolder) {
    const std::optional<QString> folder = cloudDocumentsDirectory(cloudFolder, false);
    if (!folder)
        return {};
    const QDir dir(*folder);
    // A folder that cannot be listed gives no entries, which is what it should give.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QSet<QString> taken;
    std::vector<QString> vaults;
    for (const QString& name : names) {
        const std::optional<QString> vaultName =
            isVaultName(name) ? std::optional<QString>(name) : vaultNameOfPlaceholder(name);
        if (!vaultName)
            continue;
        const QString key = vaultName->toLower();
        if (taken.contains(key))
            continue;
        taken.insert(key);
        vaults.push_back(dir.filePath(*vaultName));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(vaults.begin(), vaults.end(), [&](const QString& a, const QString& b) {
        return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    return vaults;
}

QString placeholderPath(const QString& vaultPath) {
    const QFileInfo info(vaultPath);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(kPlaceholderSuffix));
}

std::optional<QString> vaultNameOfPlaceholder(const QString& fileName) {
    const QString suffix =
        QLatin1Char('.') + QLatin1String(LedraVault::kFileExtension) + QLatin1String(kPlaceholderSuffix);
    if (!fileName.startsWith(QLatin1Char('.')) || !fileName.endsWith(suffix, Qt::CaseInsensitive))
        return std::nullopt;
    const QString vaultName = fileName.mid(1, fileName.size() - 1 - qsizetype(qstrlen(kPlaceholderSuffix)));
    if (!isVaultName(vaultName))
        return std::nullopt;
    return vaultName;
}

VaultMigrationResult migrateVault(LedraVault& vault, const QString& destinationDirectory, int maxBackups) {
    if (!vault.fileURL())
        throw LedraError::vaultBackupFailed(QStringLiteral("In-memory vaults cannot be migrated."));
    const QString source = *vault.fileURL();
    VaultFiles::createFolder(destinationDirectory);
    const QDir destination(cleanAbsolute(destinationDirectory));

    // The move is a copy and the source stays in place, so a move without a safety backup risks
    // nothing the backup would have saved; the result tells the caller there is none.
    std::optional<QString> safetyBackup;
    try {
        safetyBackup = vault.createRollingBackup(maxBackups);
    } catch (const DatabaseError& error) {
        qWarning("The safety backup before moving the vault failed: %s", qUtf8Printable(error.description()));
    }

    // Throws when a reader holds the log: a vault file that lacks committed writes is never copied.
    vault.checkpointForSingleFileSync();

    const QString fileName = QFileInfo(source).fileName();
    const QString target = destination.filePath(fileName);
    if (cleanAbsolute(target) == cleanAbsolute(source) || VaultFiles::isSameFile(target, source))
        return {target, safetyBackup, 0};

    const bool replacesEarlierCopy = isUnopenedCopyOf(target, cleanAbsolute(source));
    if (!replacesEarlierCopy &&
        (QFileInfo::exists(target) || QFileInfo(target).isSymLink() || QFileInfo::exists(placeholderPath(target))))
        throw DatabaseError(0, QStringLiteral("A vault named \"%1\" is already in %2. It was left as it is; move or "
                                              "rename it before moving this vault there.")
                                   .arg(fileName, QDir::toNativeSeparators(destination.path())));
    // The unfinished copy of an earlier move of this vault that was cut short.
    VaultFiles::removeLeftovers(destination.path(), [&](const QString& hint) { return hint == fileName; });

    // The documents go first and the vault file last: a move cut short leaves no vault at the
    // destination (only documents, which the next attempt keeps and completes), never a vault
    // without its documents. Until the vault file is in place the source is the one vault.
    const QString attachmentsTarget =
        destination.filePath(QLatin1String(kAttachmentsFolderName) + QLatin1Char('/') + VaultFiles::stem(source));
    const int copiedAttachments = copyAttachments(vault.attachmentsDirectory(), attachmentsTarget);

    // The copy comes from the vault's own backup rather than from reading the file: it is a
    // consistent snapshot even if a write lands after the checkpoint, and it reads through SQLite's
    // own file handle. Opening and closing a second descriptor of the open vault file would drop the
    // POSIX locks SQLite holds on it.
    VaultFiles::TemporaryFile partial = VaultFiles::createTemporary(destination.path(), fileName);
    vault.dbWriter().backup(partial.path(), target);
    {
        Connection copy = Connection::open(partial.path(), Connection::Mode::ReadWrite);
        copy.execute("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES (?1, ?2)",
                     {QString::fromLatin1(kMovedFromKey), cleanAbsolute(source)});
    }
    // Log files left at the destination by an earlier vault of this name would be replayed into the
    // moved file when it is opened, and corrupt it.
    VaultFiles::removeLogCompanions(target);
    if (replacesEarlierCopy)
        VaultFiles::replace(partial.path(), target);
    else
        VaultFiles::renameWithoutReplacing(partial.path(), target);
    partial.release();
    return {target, safetyBackup, copiedAttachments};
}

} // namespace ledra::CloudDriveVaultManager
