#include "Persistence/VaultBackups.h"

#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/Migrator.h"
#include "Persistence/VaultFiles.h"
#include "Persistence/VaultMigrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <filesystem>
#include <system_error>

namespace ledra::VaultBackups {

namespace {

// Fixed-width fields from the largest unit down, so that names sort in time order. Qt formats the
// digits the same in every locale.
constexpr const char* kTimeStampPattern = "yyyyMMdd-HHmmss-zzz";

std::vector<QString> listNames(const QString& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    std::vector<QString> names;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        names.push_back(QFile::decodeName(QByteArray::fromStdString(it->path().filename().string())));
    if (error)
        throw DatabaseError(
            0, QStringLiteral("Could not list the backups in %1: %2.")
                   .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(error.message().c_str())));
    return names;
}

} // namespace

QString defaultFolder(const QString& vaultPath) {
    return QFileInfo(vaultPath).absoluteDir().filePath(QLatin1String(kDefaultFolderName));
}

QString fileName(const QString& stem, const QDateTime& localTime) {
    return stem + QLatin1Char('-') + localTime.toString(QLatin1String(kTimeStampPattern)) + QLatin1Char('.') +
           QLatin1String(kExtension);
}

bool isBackupName(const QString& name, const QString& stem) {
    const QRegularExpression pattern(QStringLiteral("\\A") + QRegularExpression::escape(stem) +
                                     QStringLiteral("-[0-9]{8}-[0-9]{6}-[0-9]{3}\\.") + QLatin1String(kExtension) +
                                     QStringLiteral("\\z"));
    return pattern.match(name).hasMatch();
}

QString create(DbWriter& writer, const QString& vaultPath, int maxBackups,
               const std::optional<QString>& destinationFolder, const QDateTime& localTime, std::stop_token stop,
               const DbWriter::BackupProgress& progress) {
    const QString folder = destinationFolder.value_or(defaultFolder(vaultPath));
    VaultFiles::createFolder(folder);
    const QString stem = VaultFiles::stem(vaultPath);
    const QString name = fileName(stem, localTime);
    const QString path = QDir(folder).filePath(name);

    // The leftovers of backups that were killed before they finished go first.
    removeLeftovers(folder, stem);
    VaultFiles::TemporaryFile partial = VaultFiles::createTemporary(folder, name);
    writer.backup(partial.path(), path, std::move(stop), progress);
    // Two backups in the same millisecond share a name; the later one replaces the earlier.
    VaultFiles::replace(partial.path(), path);
    partial.release();

    if (maxBackups >= 1)
        (void)prune(folder, stem, maxBackups, name);
    return path;
}

int removeLeftovers(const QString& folder, const QString& stem) noexcept {
    return VaultFiles::removeLeftovers(folder, [&](const QString& hint) { return isBackupName(hint, stem); });
}

std::vector<QString> prune(const QString& folder, const QString& stem, int maxBackups, const QString& keepName) {
    std::vector<QString> deleted;
    removeLeftovers(folder, stem);
    if (maxBackups < 1)
        return deleted;
    std::vector<QString> older;
    for (const QString& name : listNames(folder)) {
        if (!name.startsWith(QLatin1Char('.')) && name != keepName && isBackupName(name, stem))
            older.push_back(name);
    }
    // Newest first. The file just written is kept whatever its name sorts as: in the hour that repeats
    // when clocks go back, its local time stamp can sort below an older backup's.
    std::sort(older.begin(), older.end(), std::greater<>());
    const std::size_t keepOlder = static_cast<std::size_t>(maxBackups - 1);
    for (std::size_t i = keepOlder; i < older.size(); ++i) {
        QFile file(QDir(folder).filePath(older[i]));
        if (file.remove())
            deleted.push_back(older[i]);
        else
            qWarning("Could not delete the old backup %s: %s", qUtf8Printable(file.fileName()),
                     qUtf8Printable(file.errorString()));
    }
    return deleted;
}

std::vector<BackupFile> list(const QString& folder, const QString& stem) {
    std::vector<BackupFile> backups;
    if (!QFileInfo(folder).isDir())
        return backups;
    const int stampLength = static_cast<int>(std::char_traits<char>::length(kTimeStampPattern));
    for (const QString& name : listNames(folder)) {
        if (name.startsWith(QLatin1Char('.')) || !isBackupName(name, stem))
            continue;
        const QFileInfo file(QDir(folder).filePath(name));
        if (!file.isFile())
            continue;
        const QString stamp = name.mid(stem.size() + 1, stampLength);
        backups.push_back(BackupFile{file.absoluteFilePath(), name,
                                     QDateTime::fromString(stamp, QLatin1String(kTimeStampPattern)), file.size()});
    }
    // The names sort in time order.
    std::sort(backups.begin(), backups.end(),
              [](const BackupFile& a, const BackupFile& b) { return a.fileName > b.fileName; });
    return backups;
}

void checkRestorable(const QString& databasePath) {
    Connection connection = Connection::open(databasePath, Connection::Mode::ReadOnly);
    const auto notABackup = [] {
        return DatabaseError(SQLITE_NOTADB, QStringLiteral("The chosen file is not a Quillfen vault backup."));
    };
    std::vector<QString> applied;
    try {
        applied = Migrator::appliedNames(connection);
    } catch (const DatabaseError& error) {
        // SQLite's own "file is not a database" names no file and no remedy.
        if ((error.code() & 0xff) == SQLITE_NOTADB)
            throw notABackup();
        throw;
    }
    if (applied.empty())
        throw notABackup();
    const std::vector<QString> knownList = VaultMigrations::knownNames();
    const QSet<QString> known(knownList.begin(), knownList.end());
    const bool fromNewerBuild =
        std::any_of(applied.begin(), applied.end(), [&](const QString& name) { return !known.contains(name); });
    // The migrator refuses such a vault, with its own sentence, before it writes anything, and the
    // connection is read-only besides.
    if (fromNewerBuild)
        VaultMigrations::migrate(connection);

    const std::vector<SqlRow> findings = connection.integrityCheck();
    const bool intact =
        findings.size() == 1 && findings.front().text(u"integrity_check").value_or(QString()) == QLatin1String("ok");
    if (!intact)
        throw DatabaseError(SQLITE_CORRUPT, QStringLiteral("The backup file is damaged and cannot be restored."));
}

namespace {

// Folds the vault's log into its file and empties it; closing the only connection then removes the
// log. Returns false when there is no old file or it cannot be read as a database, in which case it
// is no whole vault to keep. A vault another program is writing is refused: its log cannot be
// folded, and replacing the file under it would lose what it writes.
bool foldLogIntoFile(const QString& vaultPath) {
    if (!QFileInfo(vaultPath).isFile())
        return false;
    try {
        Connection connection = Connection::open(vaultPath, Connection::Mode::ReadWrite);
        const std::optional<SqlRow> result = connection.fetchOne("PRAGMA wal_checkpoint(TRUNCATE)");
        if (result && result->integer(u"busy").value_or(0) != 0)
            throw DatabaseError(SQLITE_BUSY, QStringLiteral("The vault is open in another program. Close it there "
                                                            "and restore the backup again."));
        return true;
    } catch (const DatabaseError& error) {
        if ((error.code() & 0xff) == SQLITE_BUSY || (error.code() & 0xff) == SQLITE_LOCKED)
            throw;
        return false;
    }
}

} // namespace

PreparedRestore prepareRestore(const QString& backupPath, const QString& vaultPath,
                               const std::function<void(RestoreStep)>& reached) {
    const QFileInfo target(vaultPath);
    PreparedRestore prepared{
        VaultFiles::copyToTemporary(backupPath, target.absolutePath(), target.fileName()), target.absoluteFilePath()};
    if (reached)
        reached(RestoreStep::CopySynced);
    // The copy is checked, not the backup: opening a database can leave log files beside it, and the
    // checked bytes are then exactly the ones put in place.
    checkRestorable(prepared.copy.path());
    VaultFiles::removeLogCompanions(prepared.copy.path());
    if (reached)
        reached(RestoreStep::CopyChecked);
    return prepared;
}

void finishRestore(PreparedRestore prepared, const std::function<void(RestoreStep)>& reached) {
    const auto step = [&](RestoreStep done) {
        if (reached)
            reached(done);
    };
    const QString& targetPath = prepared.vaultPath;
    if (!foldLogIntoFile(targetPath))
        VaultFiles::removeLogCompanions(targetPath);
    step(RestoreStep::OldVaultFolded);
    VaultFiles::replace(prepared.copy.path(), targetPath);
    prepared.copy.release();
    step(RestoreStep::PutInPlace);
    VaultFiles::removeLogCompanions(targetPath);
    step(RestoreStep::LogsRemoved);
}

void restoreFile(const QString& backupPath, const QString& vaultPath, const std::function<void(RestoreStep)>& reached) {
    finishRestore(prepareRestore(backupPath, vaultPath, reached), reached);
}

} // namespace ledra::VaultBackups
