#include "Persistence/LedraVault.h"

#include "Persistence/CloudDriveVaultManager.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Persistence/Migrator.h"
#include "Persistence/VaultBackups.h"
#include "Persistence/VaultFiles.h"
#include "Persistence/VaultLock.h"
#include "Persistence/VaultMigrations.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>

namespace ledra {

namespace {

constexpr const char* kDefaultVaultFileName = "PersonalZozozirs.ledramac";
constexpr const char* kAttachmentsFolderName = "Attachments";
constexpr const char* kInMemoryAttachmentsFolderName = "LedraCoreInMemoryAttachments";

[[noreturn]] void refuseUndownloaded(const QString& vaultName) {
    throw DatabaseError(SQLITE_CANTOPEN,
                        QStringLiteral("The vault \"%1\" has not finished downloading from Cloud Drive. Open it "
                                       "again once it has arrived.")
                            .arg(vaultName));
}

// Opening a missing file creates a new vault, which is right for a new vault but wrong for one that
// the Cloud Drive client has announced and not yet delivered: the empty vault would take its name
// and then clash with, or be overwritten by, the real one when it arrives.
void refuseCloudPlaceholder(const QString& path) {
    const QFileInfo info(path);
    if (const std::optional<QString> vaultName = CloudDriveVaultManager::vaultNameOfPlaceholder(info.fileName()))
        refuseUndownloaded(*vaultName);
    if (!info.exists() && QFileInfo::exists(CloudDriveVaultManager::placeholderPath(path)))
        refuseUndownloaded(info.fileName());
}

// DbWriter::open switches the file to write-ahead logging, which rewrites its header. A vault written
// by a newer build must be refused before that, so its bookkeeping table is read first on a
// connection of its own that changes nothing (SQLite removes the log files such a connection makes
// when it closes).
void refuseNewerVault(const QString& path, bool readOnly) {
    // A vault opened read-only is checked on its own read-only connection instead.
    if (!QFileInfo::exists(path) || readOnly)
        return;
    Connection connection = Connection::open(path, Connection::Mode::ReadWrite);
    const std::vector<QString> applied = Migrator::appliedNames(connection);
    const std::vector<QString> knownList = VaultMigrations::knownNames();
    const QSet<QString> known(knownList.begin(), knownList.end());
    // The migrator refuses such a vault with its own sentence before it runs a single statement that
    // writes.
    if (std::any_of(applied.begin(), applied.end(), [&](const QString& name) { return !known.contains(name); }))
        VaultMigrations::migrate(connection);
}

// The hidden copies of this vault's restores and moves, and of its backups in the default folder,
// that a process killed midway left behind.
void removeLeftovers(const QString& vaultPath) {
    const QString fileName = QFileInfo(vaultPath).fileName();
    VaultFiles::removeLeftovers(QFileInfo(vaultPath).absolutePath(),
                                [&](const QString& hint) { return hint == fileName; });
    VaultBackups::removeLeftovers(VaultBackups::defaultFolder(vaultPath), VaultFiles::stem(vaultPath));
}

// A read-only vault is opened as it is; one that still needs migrations cannot be, since they would
// have to write to it.
void refuseReadOnlyWithPendingMigrations(DbWriter& writer) {
    const std::vector<QString> applied =
        writer.read([](Connection& connection) { return Migrator::appliedNames(connection); });
    const QSet<QString> done(applied.begin(), applied.end());
    const std::vector<QString> knownList = VaultMigrations::knownNames();
    const QSet<QString> known(knownList.begin(), knownList.end());
    for (const QString& name : applied)
        if (!known.contains(name))
            throw DatabaseError(SQLITE_ERROR, Migrator::newerVaultSentence());
    for (const QString& name : knownList)
        if (!done.contains(name))
            throw DatabaseError(SQLITE_READONLY,
                                QStringLiteral("This vault is read-only, and this version of Quillfen must update it "
                                               "before it can be opened. Make the file writable and open it again."));
}

} // namespace

LedraVault::LedraVault(std::optional<VaultLock> lock, std::unique_ptr<DbWriter> dbWriter,
                       std::optional<QString> fileURL, std::function<LocalDate()> today)
    : m_lock(std::move(lock)), m_dbWriter(std::move(dbWriter)), m_fileURL(std::move(fileURL)),
      m_privateFolder(m_fileURL ? nullptr : std::make_unique<QTemporaryDir>()), m_accounts(*m_dbWriter),
      m_categories(*m_dbWriter), m_payees(*m_dbWriter), m_ledger(*m_dbWriter),
      m_reconciliations(*m_dbWriter), m_imports(*m_dbWriter, m_ledger),
      m_bills(*m_dbWriter),
      m_attachments(*m_dbWriter, m_fileURL, attachmentsDirectory()),
      m_budgets(*m_dbWriter),
      m_investments(*m_dbWriter),
      m_loans(*m_dbWriter, today),
      m_expenses(*m_dbWriter),
      m_news(*m_dbWriter),
      m_planning(*m_dbWriter),
      m_taxHub(*m_dbWriter, std::move(today)),
      m_reports(*m_dbWriter, m_investments, m_expenses, m_taxHub),
      m_maintenance(*m_dbWriter, m_fileURL, m_attachments),
      m_wizards(*m_dbWriter, m_accounts, m_loans, m_budgets, m_investments, m_planning, m_taxHub),
      m_stockGrants(*m_dbWriter, m_investments, m_taxHub),
      m_espp(*m_dbWriter, m_investments) {
    if (m_privateFolder && !m_privateFolder->isValid())
        throw DatabaseError(0, QStringLiteral("Could not create a temporary folder for the vault: %1.")
                                   .arg(m_privateFolder->errorString()));
}

LedraVault::~LedraVault() = default;

std::unique_ptr<LedraVault> LedraVault::open(const QString& path) { return open(path, DbWriter::Configuration()); }

std::unique_ptr<LedraVault> LedraVault::open(const QString& path, const DbWriter::Configuration& configuration) {
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    refuseCloudPlaceholder(absolutePath);
    VaultFiles::createFolder(QFileInfo(absolutePath).absolutePath());
    removeLeftovers(absolutePath);
    const bool readOnly = configuration.readOnly || DbWriter::isReadOnlyLocation(absolutePath);
    // Held from before the first write until the writer has closed; a read-only open writes nothing
    // and needs none.
    std::optional<VaultLock> lock;
    if (!readOnly) {
        auto [outcome, taken] = VaultLock::tryTake(absolutePath);
        if (outcome == VaultLock::Outcome::heldElsewhere)
            throw VaultInUseError(absolutePath);
        lock = std::move(taken);
    }
    const bool created = !QFileInfo::exists(absolutePath) && !QFileInfo(absolutePath).isSymLink();
    try {
        // Made here rather than by SQLite, whose files follow the umask (world-readable under the
        // usual 022): the vault and the companions SQLite gives its mode are the user's alone.
        if (created)
            VaultFiles::createPrivateFile(absolutePath);
        else
            refuseNewerVault(absolutePath, readOnly);
        // Every connection the writer opens, readers included, runs "PRAGMA foreign_keys = ON" first.
        DbWriter::Configuration settings = configuration;
        settings.readOnly = readOnly;
        std::unique_ptr<DbWriter> writer = DbWriter::open(absolutePath, settings);
        if (writer->isReadOnly())
            refuseReadOnlyWithPendingMigrations(*writer);
        else
            writer->withWriteConnection([](Connection& connection) {
                VaultMigrations::migrate(connection);
                CloudDriveVaultManager::forgetMoveOrigin(connection);
            });
        return std::unique_ptr<LedraVault>(new LedraVault(std::move(lock), std::move(writer), absolutePath));
    } catch (...) {
        // A new vault that could not be made (a full disk, say) leaves no empty file behind to be
        // taken for a vault later.
        if (created)
            VaultFiles::removeQuietly(absolutePath);
        throw;
    }
}

std::unique_ptr<LedraVault> LedraVault::openExisting(const QString& path) {
    return openExisting(path, DbWriter::Configuration());
}

std::unique_ptr<LedraVault> LedraVault::openExisting(const QString& path, const DbWriter::Configuration& configuration) {
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    refuseCloudPlaceholder(absolutePath);
    if (!QFileInfo(absolutePath).isFile())
        throw DatabaseError(SQLITE_CANTOPEN, missingVaultSentence(absolutePath));
    return open(absolutePath, configuration);
}

QString LedraVault::missingVaultSentence(const QString& path) {
    return QStringLiteral("The vault file %1 could not be found. It may have been moved, renamed or deleted; open it "
                          "from where it is now.")
        .arg(QDir::toNativeSeparators(path));
}

bool LedraVault::hasMoved() const { return m_dbWriter->hasMoved(); }

bool LedraVault::isReadOnly() const { return m_dbWriter->isReadOnly(); }

std::unique_ptr<LedraVault> LedraVault::makeInMemory() { return makeInMemory(&LocalDate::today); }

std::unique_ptr<LedraVault> LedraVault::makeInMemory(std::function<LocalDate()> today) {
    std::unique_ptr<DbWriter> writer = DbWriter::makeInMemory();
    writer->withWriteConnection([](Connection& connection) { VaultMigrations::migrate(connection); });
    return std::unique_ptr<LedraVault>(new LedraVault(std::nullopt, std::move(writer), std::nullopt, std::move(today)));
}

QString LedraVault::defaultVaultURL() {
    return QDir(CloudDriveVaultManager::localVaultDirectory(true)).filePath(QLatin1String(kDefaultVaultFileName));
}

std::unique_ptr<LedraVault> LedraVault::restoreBackup(const QString& backupPath, const QString& vaultPath) {
    return finishRestore(prepareRestore(backupPath, vaultPath));
}

VaultBackups::PreparedRestore LedraVault::prepareRestore(const QString& backupPath, const QString& vaultPath) {
    const QFileInfo target(vaultPath);
    if (target.absoluteFilePath() == QFileInfo(backupPath).absoluteFilePath() ||
        VaultFiles::isSameFile(backupPath, vaultPath))
        throw DatabaseError(0, QStringLiteral("A backup cannot be restored onto itself. Choose another vault file "
                                              "to restore it to."));
    VaultFiles::createFolder(target.absolutePath());
    // Never replaced under another process that has it open: its saves would go to the file taken
    // away. Refused here, before the copy, and looked at again as the copy goes in place.
    if (VaultLock::tryTake(target.absoluteFilePath()).first == VaultLock::Outcome::heldElsewhere)
        throw VaultInUseError(target.absoluteFilePath());
    return VaultBackups::prepareRestore(backupPath, target.absoluteFilePath());
}

std::unique_ptr<LedraVault> LedraVault::finishRestore(VaultBackups::PreparedRestore prepared) {
    const QString path = prepared.vaultPath;
    // Held until the restored vault is open and holds the lock itself.
    auto [outcome, lock] = VaultLock::tryTake(path);
    if (outcome == VaultLock::Outcome::heldElsewhere)
        throw VaultInUseError(path);  // the prepared copy is removed as it goes
    VaultBackups::finishRestore(std::move(prepared));
    return open(path);
}

void LedraVault::checkpointForSingleFileSync() { m_dbWriter->checkpointTruncate(); }

QString LedraVault::createRollingBackup(int maxBackups, const std::optional<QString>& destinationDirectory,
                                       std::stop_token stop, const DbWriter::BackupProgress& progress) {
    if (!m_fileURL)
        throw LedraError::vaultBackupFailed(QStringLiteral("In-memory vaults cannot be backed up to disk."));
    // The default folder lies beside a file that is no longer there: making it would bring back a
    // folder the user removed, with a backup nobody would look for.
    m_dbWriter->refuseIfMoved();
    return VaultBackups::create(*m_dbWriter, *m_fileURL, maxBackups, destinationDirectory,
                                QDateTime::currentDateTime(), std::move(stop), progress);
}

QString LedraVault::attachmentsDirectory() const {
    if (!m_fileURL)
        return QDir(m_privateFolder->path()).filePath(QLatin1String(kInMemoryAttachmentsFolderName));
    const QFileInfo file(*m_fileURL);
    return file.absoluteDir().filePath(QLatin1String(kAttachmentsFolderName) + QLatin1Char('/') +
                                       VaultFiles::stem(*m_fileURL));
}

} // namespace ledra
