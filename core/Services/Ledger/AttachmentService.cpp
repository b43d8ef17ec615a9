/*
 * Stores a vault's documents as files in a folder, with rows of document_attachments that name
 * them, and keeps the two in step. Attaching writes the file and then its row inside one database
 * write, and takes the file away again when that write fails; deleting removes the row first and
 * the file after the commit. Several rows may name one file, so a file goes only when no row names
 * it. A row may also hold the bytes themselves, from which a missing file is written again. The
 * folder is worked out on each call from the paths given at construction, or is a private
 * temporary one.
 */
#include "Services/Ledger/AttachmentService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ledra {

namespace {

// One list for the insert and the selects. Its order is also the order of the placeholders ?1 to
// ?11 in kInsert, so a column added here needs another placeholder there. embedded_data is left
// out on purpose of size: reading or listing attachments this way does not load the documents'
// bytes.
#define LEDRA_ATTACHMENT_COLUMNS                                                                                       \
    "id, transaction_id, recurring_series_id, property_cost_record_id, original_file_name, relative_path, "            \
    "file_extension, file_size_bytes, sha256, extracted_text, created_at"

constexpr const char* kInsert = "INSERT INTO document_attachments (" LEDRA_ATTACHMENT_COLUMNS
                                ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
// Sets the one column the shared list leaves out; kEmbeddedBytes is its counterpart for reading.
constexpr const char* kEmbed = "UPDATE document_attachments SET embedded_data = ?1 WHERE id = ?2";
constexpr const char* kEmbeddedBytes =
    "SELECT embedded_data FROM document_attachments WHERE id = ?1 AND embedded_data IS NOT NULL";
constexpr const char* kById = "SELECT " LEDRA_ATTACHMENT_COLUMNS " FROM document_attachments WHERE id = ?1";
// Newest first; the id breaks ties so equal timestamps always list the same way.
constexpr const char* kByTransaction =
    "SELECT " LEDRA_ATTACHMENT_COLUMNS " FROM document_attachments WHERE transaction_id = ?1"
    " ORDER BY created_at DESC, id DESC";
constexpr const char* kBySeries =
    "SELECT " LEDRA_ATTACHMENT_COLUMNS " FROM document_attachments WHERE recurring_series_id = ?1"
    " ORDER BY created_at DESC, id DESC";
constexpr const char* kByPropertyCost =
    "SELECT " LEDRA_ATTACHMENT_COLUMNS " FROM document_attachments WHERE property_cost_record_id = ?1"
    " ORDER BY created_at DESC, id DESC";
// Rows that already carry a transaction are passed over, so the source for linkSeriesAttachments
// is a document attached to the series itself.
constexpr const char* kNewestUnlinkedOfSeries =
    "SELECT " LEDRA_ATTACHMENT_COLUMNS " FROM document_attachments"
    " WHERE recurring_series_id = ?1 AND transaction_id IS NULL ORDER BY created_at DESC, id DESC LIMIT 1";
constexpr const char* kRelativePathById = "SELECT relative_path FROM document_attachments WHERE id = ?1";
constexpr const char* kDeleteById = "DELETE FROM document_attachments WHERE id = ?1";
// Run after a row is deleted, to learn whether other rows still need the file it named.
constexpr const char* kRowsNamingFile = "SELECT COUNT(*) FROM document_attachments WHERE relative_path = ?1";
constexpr const char* kNamedFiles = "SELECT DISTINCT relative_path FROM document_attachments";
constexpr const char* kAttachedTransactionIds =
    "SELECT DISTINCT transaction_id FROM document_attachments WHERE transaction_id IS NOT NULL";
constexpr const char* kAttachedSeriesIds =
    "SELECT DISTINCT recurring_series_id FROM document_attachments WHERE recurring_series_id IS NOT NULL";
constexpr const char* kAttachedPropertyCostIds =
    "SELECT DISTINCT property_cost_record_id FROM document_attachments WHERE property_cost_record_id IS NOT NULL";

#undef LEDRA_ATTACHMENT_COLUMNS

// QTemporaryDir replaces the six X with random characters, so each service gets a folder of its
// own.
constexpr const char* kInMemoryFolderTemplate = "LedraCoreInMemoryAttachments-XXXXXX";

// The lower-case extension of a document's name, or "bin" when it has none. Only letters, digits,
// "-" and "_" make an extension: the stored file is named with it, so it must never bring a
// separator, a NUL or a control character into that name.
QString extensionOf(const QString& fileName) {
    // Everything up to the last "/" is dropped first, so a full stop in a directory name is not
    // taken for the start of an extension: "a.b/scan" gives "bin".
    const QStringView component = QStringView(fileName).mid(fileName.lastIndexOf(u'/') + 1);
    // The last full stop counts: "backup.tar.gz" gives "gz". The extension therefore holds no full
    // stop itself, which isStoredFileName relies on when it accepts just one after the id. A name
    // that ends in a full stop, such as "report.", gives "bin".
    const qsizetype dot = component.lastIndexOf(u'.');
    // A name that only starts with a full stop (".profile") is a hidden name, not an extension.
    if (dot <= 0 || dot + 1 >= component.size())
        return QStringLiteral("bin");
    const QString extension = component.mid(dot + 1).toString().toLower();
    for (const QChar c : extension) {
        // One character outside the set rejects the whole extension rather than being dropped:
        // "scan.p df" gives "bin", not "pdf". Letters and digits of any script pass, since QChar
        // goes by Unicode.
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            return QStringLiteral("bin");
    }
    return extension;
}

// The values in the row's own column order, without the names. kInsert binds them by position, so
// toRow has to give its columns in the order of LEDRA_ATTACHMENT_COLUMNS; a different order would
// store values in the wrong columns.
std::vector<SqlValue> valuesOf(const SqlRow& row) {
    std::vector<SqlValue> values;
    values.reserve(row.size());
    for (const auto& [column, value] : row.columns())
        values.push_back(value);
    return values;
}

void insertRow(Connection& connection, const DocumentAttachment& attachment) {
    connection.execute(kInsert, valuesOf(attachment.toRow()));
}

// None both for an unknown id and for a row without an embedded copy, because the query leaves out
// rows where the column is NULL. Callers need not tell the two apart.
std::optional<QByteArray> embeddedBytes(Connection& connection, const QString& id) {
    const std::optional<SqlRow> row = connection.fetchOne(kEmbeddedBytes, {id});
    if (!row)
        return std::nullopt;
    return row->blob(u"embedded_data");
}

std::vector<DocumentAttachment> fetchList(Connection& connection, const char* sql, const QString& id) {
    std::vector<DocumentAttachment> attachments;
    for (DocumentAttachment& record : readableRecords<DocumentAttachment>(connection.fetchAll(sql, {id})))
        attachments.push_back(std::move(record));
    return attachments;
}

// Takes the first column whatever its name, so that one function serves the three queries for
// attached ids. Each of them selects a single column.
QSet<QString> idsOf(Connection& connection, const char* sql) {
    QSet<QString> ids;
    for (const SqlRow& row : connection.fetchAll(sql)) {
        const SqlValue& value = row.columns().front().second;
        // A value that is not text is skipped instead of failing the whole set.
        if (const auto* text = std::get_if<QString>(&value))
            ids.insert(*text);
    }
    return ids;
}

// File failures are thrown as the same type as database failures, so a caller of this service can
// handle both with one catch.
[[noreturn]] void throwFileError(const QString& description) { throw DatabaseError(0, description); }

} // namespace

// With neither a vault file nor a chosen folder the vault lives in memory, and its documents go to
// a temporary folder made here. A failure to make it is only logged: the service still works for
// everything that needs no folder, attaching throws through requireFolder, and fileURL answers
// none.
AttachmentService::AttachmentService(DbWriter& writer, std::optional<QString> vaultFilePath,
                                     std::optional<QString> attachmentsDirectory)
    : m_writer(writer), m_vaultFilePath(std::move(vaultFilePath)), m_chosenFolder(std::move(attachmentsDirectory)) {
    if (m_vaultFilePath || m_chosenFolder)
        return;
    // A fixed name in the shared temporary folder could be taken over, or read, by another user;
    // a fresh folder made here is this process's alone.
    m_privateFolder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(kInMemoryFolderTemplate));
    // Set explicitly to owner read, write and enter, so that the folder's mode does not depend on
    // how it was created.
    if (m_privateFolder->isValid())
        QFile::setPermissions(m_privateFolder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    else
        qWarning("No private folder could be made for the documents of an in-memory vault: %s",
                 qUtf8Printable(m_privateFolder->errorString()));
}

// Destroying the QTemporaryDir removes the private folder with its files, so documents of an
// in-memory vault last no longer than this service.
AttachmentService::~AttachmentService() = default;

// Chooses in a fixed order: the chosen folder, then one derived from the vault's path, then the
// private one, else none. A vault at "/data/home.ledramac" gives "/data/Attachments/home" with the
// root "/data", so both "Attachments" and "home" must be real directories or absent. Nothing is
// created here, and the answer may be a folder that does not exist yet or is unusable.
std::optional<AttachmentFolder> AttachmentService::folder() const {
    // The vault's folder is where the user put the vault; below it only real folders are used.
    const QString root = m_vaultFilePath ? QFileInfo(*m_vaultFilePath).absolutePath() : QString();
    // A chosen folder that lies outside the vault's folder is still accepted; AttachmentFolder
    // then checks only the folder itself for being a link, not the steps that lead to it.
    if (m_chosenFolder)
        return AttachmentFolder(QFileInfo(*m_chosenFolder).absoluteFilePath(), root);
    if (m_vaultFilePath) {
        const QFileInfo vault(*m_vaultFilePath);
        // The complete base name drops only the last suffix: "home.2.ledramac" keeps "home.2", so
        // it does not share a folder with "home.ledramac".
        QString name = vault.completeBaseName();
        // "..ledramac" has the base name "."; such a name would put the folder somewhere else.
        if (!AttachmentFolder::isPlainFileName(name))
            name = vault.fileName();
        return AttachmentFolder(vault.absolutePath() + QStringLiteral("/Attachments/") + name, root);
    }
    if (m_privateFolder && m_privateFolder->isValid())
        return AttachmentFolder(m_privateFolder->path());
    return std::nullopt;
}

// For operations that cannot go on without a folder; the others call folder() and treat none as
// nothing to do or nothing found.
AttachmentFolder AttachmentService::requireFolder() const {
    if (std::optional<AttachmentFolder> found = folder())
        return *std::move(found);
    throwFileError(QStringLiteral("No private folder could be made for the documents of this vault."));
}

// A plain file-system path, given whether or not the folder has been created.
std::optional<QString> AttachmentService::attachmentsDirectoryURL() const {
    if (const std::optional<AttachmentFolder> found = folder())
        return found->path();
    return std::nullopt;
}

DocumentAttachment AttachmentService::attachFileData(const QByteArray& data, const QString& originalFileName,
                                                     const std::optional<QString>& transactionId,
                                                     const std::optional<QString>& recurringSeriesId,
                                                     const std::optional<QString>& propertyCostRecordId,
                                                     const std::optional<QString>& extractedText, bool embedInVault) {
    // The owners are known beforehand, so the callback ignores the connection and hands them on as
    // they came.
    return storeFileData(data, originalFileName, extractedText, embedInVault, [&](Connection&) {
        return Owners{transactionId, recurringSeriesId, propertyCostRecordId};
    });
}

// For a document whose owner is written together with it. writeOwner runs in the same database
// write as the attachment's row, so either both are committed or neither is. No copy is embedded
// in the vault.
DocumentAttachment AttachmentService::attachFileData(const QByteArray& data, const QString& originalFileName,
                                                     const std::optional<QString>& extractedText,
                                                     const std::function<AttachmentOwner(Connection&)>& writeOwner) {
    return storeFileData(data, originalFileName, extractedText, false, [&](Connection& connection) {
        const AttachmentOwner owner = writeOwner(connection);
        Owners owners;
        // Exactly one of the three ids is set; the other two stay empty and are stored as NULL.
        switch (owner.kind) {
        case AttachmentOwner::Kind::transaction:
            owners.transactionId = owner.id;
            break;
        case AttachmentOwner::Kind::recurringSeries:
            owners.recurringSeriesId = owner.id;
            break;
        case AttachmentOwner::Kind::propertyCostRecord:
            owners.propertyCostRecordId = owner.id;
            break;
        }
        return owners;
    });
}

// The common path of both attachFileData overloads and attachFile. The folder, id, stored name and
// digest are settled before the write starts, so the vault is not held while the digest is
// computed.
DocumentAttachment AttachmentService::storeFileData(const QByteArray& data, const QString& originalFileName,
                                                    const std::optional<QString>& extractedText, bool embedInVault,
                                                    const std::function<Owners(Connection&)>& owners) {
    const AttachmentFolder dir = requireFolder();
    const QString id = newRecordId();
    const QString extension = extensionOf(originalFileName);
    // The stored name comes from the new id and the filtered extension, never from the user's file
    // name, so two documents called "scan.pdf" do not collide. The original name is kept only in
    // the row.
    const QString storedName = id + u'.' + extension;
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());

    // Set once the file is complete, so that the handler below removes just what this call wrote.
    bool fileWritten = false;
    DocumentAttachment attachment;
    try {
        // Inside the write: the writer first refuses a vault whose file has moved or is read-only, so
        // the folder is never made again beside a vault that is no longer there.
        m_writer.write([&](Connection& connection) {
            // Owners come first: when the callback throws, neither folder nor file has been
            // touched yet.
            const Owners owner = owners(connection);
            attachment = DocumentAttachment::make(id, owner.transactionId, owner.recurringSeriesId,
                                                  owner.propertyCostRecordId, originalFileName, storedName, extension,
                                                  data.size(), digest, nilIfBlank(extractedText), currentTimestamp());
            // The folder is made on first use, so a vault without documents has none.
            dir.create();
            dir.write(storedName, data);
            fileWritten = true;
            // The row follows the file, so a file that cannot be written leaves no row that names
            // it.
            insertRow(connection, attachment);
            // A second statement, because the insert does not cover embedded_data. The row and its
            // copy are still committed together.
            if (embedInVault)
                connection.execute(kEmbed, {data, id});
        });
    } catch (...) {
        // No row names the new file, and none ever will: its name is the id of the row that failed.
        if (fileWritten)
            (void)dir.remove(storedName);
        // The original failure goes on to the caller; the outcome of removing the file is ignored
        // so that it cannot hide it.
        throw;
    }
    return attachment;
}

// Reads the whole file into memory and stores a copy; the source file is neither moved nor
// changed. Only the last component of the path is kept as the original name.
DocumentAttachment AttachmentService::attachFile(const QString& path, const std::optional<QString>& transactionId,
                                                 const std::optional<QString>& recurringSeriesId,
                                                 const std::optional<QString>& propertyCostRecordId,
                                                 const std::optional<QString>& extractedText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(file.errorString());
    const QByteArray data = file.readAll();
    // readAll returns whatever it got before a failure. Without this check a truncated document
    // would be stored with a size and digest that match the truncated bytes.
    if (file.error() != QFileDevice::NoError)
        throwFileError(file.errorString());
    return attachFileData(data, QFileInfo(path).fileName(), transactionId, recurringSeriesId, propertyCostRecordId,
                          extractedText, false);
}

// Where the document's file is, after trying to put a missing one back from its embedded copy.
// None means there is no folder or the stored name is unusable. A path does not promise a file:
// when there was nothing to restore, or restoring failed, it points at the place where the file
// would be.
std::optional<QString> AttachmentService::fileURL(const DocumentAttachment& attachment) {
    const std::optional<AttachmentFolder> dir = folder();
    if (!dir)
        return std::nullopt;
    const AttachmentFolder::Entry entry = dir->resolve(attachment.relativePath);
    if (entry.state == AttachmentFolder::State::unusable)
        return std::nullopt;
    if (entry.state == AttachmentFolder::State::missing) {
        // Both failures only leave the file missing, which the caller sees when it opens it.
        std::optional<QByteArray> bytes;
        try {
            // The embedded bytes are fetched only on this branch, so a file that is present costs
            // no database read.
            bytes = m_writer.read([&](Connection& connection) { return embeddedBytes(connection, attachment.id); });
        } catch (const DatabaseError& error) {
            qWarning("The embedded copy of an attachment could not be read: %s", qUtf8Printable(error.description()));
        }
        // Nothing is written beside a vault that is open read-only or whose file has moved, even
        // when the bytes are at hand.
        if (bytes && !m_writer.isReadOnly() && !m_writer.hasMoved()) {
            try {
                // The folder may be gone along with the file, and the write needs it to exist.
                dir->create();
                dir->write(attachment.relativePath, *bytes);
            } catch (const DatabaseError& error) {
                qWarning("The embedded copy of an attachment could not be written back: %s",
                         qUtf8Printable(error.description()));
            }
        }
    }
    return entry.path;
}

std::optional<QByteArray> AttachmentService::fetchFileData(const DocumentAttachment& attachment) {
    // Called for its effect as much as its answer: it restores a missing file before the read
    // below.
    if (!fileURL(attachment))
        return std::nullopt;
    // fileURL answers a path only when folder() gave a folder, so there is one to dereference
    // here. A file that is still missing reads as none.
    return folder()->read(attachment.relativePath);
}

std::optional<DocumentAttachment> AttachmentService::fetchAttachment(const QString& id) {
    return m_writer.read([&](Connection& connection) -> std::optional<DocumentAttachment> {
        if (const std::optional<SqlRow> row = connection.fetchOne(kById, {id}))
            return DocumentAttachment::fromRow(*row);
        return std::nullopt;
    });
}

std::vector<DocumentAttachment> AttachmentService::fetchAttachments(const AttachmentOwner& owner) {
    // The last branch takes whatever is not a transaction or a series, so a new owner kind would
    // need a case of its own here.
    const char* sql = owner.kind == AttachmentOwner::Kind::transaction       ? kByTransaction
                      : owner.kind == AttachmentOwner::Kind::recurringSeries ? kBySeries
                                                                             : kByPropertyCost;
    return m_writer.read([&](Connection& connection) { return fetchList(connection, sql, owner.id); });
}

// The shared body of the three observers below. The query runs again for later deliveries, so sql
// is kept as a pointer and must outlive the token, as the string constants passed here do.
ObservationToken AttachmentService::observeIds(const char* sql, QObject* context,
                                               std::function<void(const QSet<QString>&)> onValue,
                                               std::function<void(const QString&)> onError) {
    return m_writer.observe<QSet<QString>>([sql](Connection& connection) { return idsOf(connection, sql); }, context,
                                           std::move(onValue), std::move(onError));
}

ObservationToken AttachmentService::observeAttachedTransactionIds(QObject* context,
                                                                  std::function<void(const QSet<QString>&)> onValue,
                                                                  std::function<void(const QString&)> onError) {
    return observeIds(kAttachedTransactionIds, context, std::move(onValue), std::move(onError));
}

ObservationToken AttachmentService::observeAttachedSeriesIds(QObject* context,
                                                             std::function<void(const QSet<QString>&)> onValue,
                                                             std::function<void(const QString&)> onError) {
    return observeIds(kAttachedSeriesIds, context, std::move(onValue), std::move(onError));
}

ObservationToken AttachmentService::observeAttachedPropertyCostIds(QObject* context,
                                                                   std::function<void(const QSet<QString>&)> onValue,
                                                                   std::function<void(const QString&)> onError) {
    return observeIds(kAttachedPropertyCostIds, context, std::move(onValue), std::move(onError));
}

// Gives the transaction the newest document attached to its series but not yet to a transaction.
// No file is copied: a new row with its own id names the same stored file. The source row stays as
// it is and can serve later transactions too. The new row carries no series id, so it never
// becomes a source itself. A series without such a document changes nothing.
void AttachmentService::linkSeriesAttachments(const QString& seriesId, const QString& transactionId) {
    m_writer.write([&](Connection& connection) {
        const std::optional<SqlRow> row = connection.fetchOne(kNewestUnlinkedOfSeries, {seriesId});
        if (!row)
            return;
        const DocumentAttachment source = DocumentAttachment::fromRow(*row);
        insertRow(connection, DocumentAttachment::make(newRecordId(), transactionId, std::nullopt, std::nullopt,
                                                       source.originalFileName, source.relativePath,
                                                       source.fileExtension, source.fileSizeBytes, source.sha256,
                                                       source.extractedText, currentTimestamp()));
    });
}

// An unknown id deletes nothing and raises no error. The write answers the file name only when the
// deleted row was the last to name it: with two rows sharing a file, the first deletion counts one
// left and keeps the file, the second counts none and releases it.
void AttachmentService::deleteAttachment(const QString& id) {
    const std::optional<QString> released = m_writer.write([&](Connection& connection) -> std::optional<QString> {
        const std::optional<SqlRow> row = connection.fetchOne(kRelativePathById, {id});
        if (!row)
            return std::nullopt;
        // Read before the row is deleted, since the name is gone with it.
        const QString relativePath = row->text(u"relative_path").value_or(QString());
        connection.execute(kDeleteById, {id});
        // Counted after the deletion and in the same write, so the row itself is not counted and
        // no other write can add a reference in between.
        if (connection.fetchInt(kRowsNamingFile, {relativePath}).value_or(0) > 0)
            return std::nullopt;
        return relativePath;
    });
    // Removed only after the commit: a deletion that rolled back must still find its file.
    if (!released)
        return;
    if (const std::optional<AttachmentFolder> dir = folder()) {
        // A file that is already gone is no failure. When removal does fail, the exception reports
        // it although the row's deletion is committed; the file left behind is one that
        // removeUnreferencedFiles can pick up later.
        if (const std::optional<QString> failure = dir->remove(*released))
            throwFileError(
                QStringLiteral("The attachment was deleted, but its file could not be removed: %1").arg(*failure));
    }
}

// Removes stored files that no row names and answers how many were listed for removal. Files whose
// names do not have the stored form are left alone.
int AttachmentService::removeUnreferencedFiles() {
    const std::optional<AttachmentFolder> dir = folder();
    if (!dir || !dir->exists())
        return 0;
    // Listed while holding the writer: a document being attached has its file and its row written
    // in one write, so no file seen here can be one whose row is on its way.
    const std::vector<QString> names =
        m_writer.write([&](Connection& connection) { return unreferencedStoredFiles(connection); });
    // The files are removed after the write has ended. A document attached meanwhile gets a fresh
    // id and so a name that is not in this list.
    const std::vector<QString> failures = removeStoredFiles(names);
    // Thrown after every name has been tried, so the other files are already gone. The message
    // gives the number of failures and the first of them only.
    if (!failures.empty())
        throwFileError(QStringLiteral("%1 %2 that no record names could not be removed: %3")
                           .arg(failures.size())
                           .arg(failures.size() == 1 ? QStringLiteral("stored file") : QStringLiteral("stored files"),
                                failures.front()));
    return static_cast<int>(names.size());
}

// Like fileURL it puts a missing file back from the embedded copy, but it uses the caller's
// connection, and a failure to create the folder or write the file reaches the caller as
// DatabaseError instead of a log line.
AttachmentService::StoredFileState AttachmentService::restoreStoredFile(const QString& attachmentId,
                                                                        const QString& relativePath,
                                                                        Connection& connection) const {
    const std::optional<AttachmentFolder> dir = folder();
    // No folder is treated like an unusable name. The steps below return for both before they use
    // dir, so it is set wherever it is dereferenced after this.
    const AttachmentFolder::Entry entry =
        dir ? dir->resolve(relativePath) : AttachmentFolder::Entry{AttachmentFolder::State::unusable, {}};
    if (entry.state == AttachmentFolder::State::present)
        return StoredFileState::present;
    // Asked before the unusable case is decided, because the answer differs: without a copy the
    // document is missing, with one it is missing but embedded.
    const std::optional<QByteArray> bytes = embeddedBytes(connection, attachmentId);
    if (!bytes)
        return StoredFileState::missing;
    // The bytes exist, but there is no place they may be written to, so the name is reported and
    // nothing is stored.
    if (entry.state == AttachmentFolder::State::unusable)
        return StoredFileState::missingButEmbedded;
    dir->create();
    dir->write(relativePath, *bytes);
    return StoredFileState::present;
}

// Compares the folder with the rows as the given connection sees them. Inside a write that
// includes rows not committed yet, so a document attached earlier in the same write is not listed.
std::vector<QString> AttachmentService::unreferencedStoredFiles(Connection& connection) const {
    const std::optional<AttachmentFolder> dir = folder();
    if (!dir || !dir->exists())
        return {};
    QSet<QString> named;
    for (const SqlRow& row : connection.fetchAll(kNamedFiles))
        if (const std::optional<QString> name = row.text(u"relative_path"))
            named.insert(*name);
    std::vector<QString> unreferenced;
    // storedFileNames returns sorted names, and that order carries over into the result.
    for (const QString& name : dir->storedFileNames())
        if (!named.contains(name))
            unreferenced.push_back(name);
    return unreferenced;
}

// Removes the files without looking at the rows, so the names should come from
// unreferencedStoredFiles. One failure does not stop the rest; each is answered as the name, a
// colon and the system's description. An empty answer means that no removal failed, including when
// there is no folder.
std::vector<QString> AttachmentService::removeStoredFiles(const std::vector<QString>& names) const {
    std::vector<QString> failures;
    const std::optional<AttachmentFolder> dir = folder();
    if (!dir)
        return failures;
    for (const QString& name : names)
        if (const std::optional<QString> failure = dir->remove(name))
            failures.push_back(name + QStringLiteral(": ") + *failure);
    return failures;
}

} // namespace ledra
