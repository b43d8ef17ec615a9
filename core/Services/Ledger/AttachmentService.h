#pragma once

#include "Models/Ledger/AttachmentOwner.h"
#include "Models/Ledger/DocumentAttachment.h"
#include "Persistence/ObservationToken.h"
#include "Services/Ledger/AttachmentFolder.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QTemporaryDir;

namespace ledra {

class Connection;
class DbWriter;

// The documents attached to transactions, recurring series and property-cost records. Each
// document's bytes are a file in the vault's attachments folder, named after the row that wrote
// it, and may also be kept inside that row (embedded_data) as a second copy from which a missing
// file is written back. Several rows may name one file (a series document linked to the
// transactions entered from it); a file goes when the last row naming it does.
//
// The folder is Attachments/<vault file name without extension> beside the vault file. An
// in-memory vault gets a private folder of its own instead: made for this service with owner-only
// access and removed with it, so its documents are never in a place other users or processes share.
//
// Stored names come from the vault and are used only through AttachmentFolder, which refuses any
// name that could reach outside the folder. Database failures throw DatabaseError; file-system
// failures throw DatabaseError with code 0 and the system's description.
class AttachmentService {
public:
    // `attachmentsDirectory` is for the vault, which may choose the folder itself (and own an
    // in-memory vault's private folder); without it the folder is derived as described above.
    AttachmentService(DbWriter& writer, std::optional<QString> vaultFilePath,
                      std::optional<QString> attachmentsDirectory = std::nullopt);
    AttachmentService(const AttachmentService&) = delete;
    AttachmentService& operator=(const AttachmentService&) = delete;
    ~AttachmentService();

    // The folder location; computing it creates nothing. None only for an in-memory vault whose
    // private folder could not be made.
    [[nodiscard]] std::optional<QString> attachmentsDirectoryURL() const;

    // Stores the bytes as "<new id>.<lower-case extension of the name, or bin>" and records the
    // row (with the bytes embedded as well when asked). The file is written inside the row's write
    // transaction, so that removeUnreferencedFiles, which also holds the writer, never sees a
    // finished file whose row is still to come; when the row cannot be written the file is removed
    // again. No de-duplication: the same bytes twice make two rows and two files.
    [[nodiscard]] DocumentAttachment attachFileData(const QByteArray& data, const QString& originalFileName,
                                                    const std::optional<QString>& transactionId,
                                                    const std::optional<QString>& recurringSeriesId,
                                                    const std::optional<QString>& propertyCostRecordId,
                                                    const std::optional<QString>& extractedText, bool embedInVault);
    // Writes the record the document belongs to with `writeOwner` and attaches the bytes to it in
    // the same write, without embedding: either both are stored or neither, and the file written
    // is removed again when the write fails.
    [[nodiscard]] DocumentAttachment attachFileData(const QByteArray& data, const QString& originalFileName,
                                                    const std::optional<QString>& extractedText,
                                                    const std::function<AttachmentOwner(Connection&)>& writeOwner);
    // Reads the whole file first (an unreadable file throws before anything is written), then
    // attaches its bytes under its own file name, without embedding.
    [[nodiscard]] DocumentAttachment attachFile(const QString& path, const std::optional<QString>& transactionId,
                                                const std::optional<QString>& recurringSeriesId,
                                                const std::optional<QString>& propertyCostRecordId,
                                                const std::optional<QString>& extractedText);

    // The location of the attachment's file, writing embedded bytes back first when the file is
    // missing (that write's failures only leave it missing). Never fails: the file may still be
    // missing at the location returned. None when the stored name is unusable, so no caller can
    // open a place outside the folder. Opens a read of its own: not for use inside another read
    // or write of the vault.
    [[nodiscard]] std::optional<QString> fileURL(const DocumentAttachment& attachment);
    // The bytes at fileURL; none when there is no readable file.
    [[nodiscard]] std::optional<QByteArray> fetchFileData(const DocumentAttachment& attachment);

    [[nodiscard]] std::optional<DocumentAttachment> fetchAttachment(const QString& id);
    // The owner's rows, newest first.
    [[nodiscard]] std::vector<DocumentAttachment> fetchAttachments(const AttachmentOwner& owner);

    // The ids of the owners of one kind that have at least one attachment, delivered on
    // `context`'s thread now and again after each commit that changes document_attachments.
    [[nodiscard]] ObservationToken observeAttachedTransactionIds(QObject* context,
                                                                 std::function<void(const QSet<QString>&)> onValue,
                                                                 std::function<void(const QString&)> onError);
    [[nodiscard]] ObservationToken observeAttachedSeriesIds(QObject* context,
                                                            std::function<void(const QSet<QString>&)> onValue,
                                                            std::function<void(const QString&)> onError);
    [[nodiscard]] ObservationToken observeAttachedPropertyCostIds(QObject* context,
                                                                  std::function<void(const QSet<QString>&)> onValue,
                                                                  std::function<void(const QString&)> onError);

    // Gives the transaction a copy of the series' newest attachment that no transaction holds yet:
    // a new row naming the same file, without embedded bytes. A series without one changes
    // nothing; calling twice makes two copies.
    void linkSeriesAttachments(const QString& seriesId, const QString& transactionId);

    // Deletes the row; when no other row names its file, removes the file after the commit. An id
    // that names no row does nothing. The row stays deleted when the file cannot be removed, but
    // that failure is raised (code 0) rather than passed over: the document would still be on disk.
    void deleteAttachment(const QString& id);

    // Removes the files in the folder that no row names: those whose rows went with their owner
    // (a deleted transaction, series, property-cost record or account takes its attachment rows
    // with it through the schema's cascades, but cannot take files) or were left by a failed
    // removal. Only names of the stored form are considered; anything else in the folder is left
    // alone. Returns the number removed; a file that cannot be removed is raised (code 0) after the
    // others are done.
    int removeUnreferencedFiles();

    // ---- for the integrity tools, inside their own transaction ----

    enum class StoredFileState {
        present,
        // No file, and nothing to write back.
        missing,
        // No usable file, but the row still holds the document's bytes.
        missingButEmbedded,
    };
    // The state of the row's file, after writing the row's embedded bytes back (read through
    // `connection`) when the file is missing. Throws DatabaseError: code 0 when the bytes could not
    // be written back.
    [[nodiscard]] StoredFileState restoreStoredFile(const QString& attachmentId, const QString& relativePath,
                                                    Connection& connection) const;
    // The stored files in the folder that no row names; the caller removes them with
    // removeStoredFiles after its transaction has committed.
    [[nodiscard]] std::vector<QString> unreferencedStoredFiles(Connection& connection) const;
    // Removes the named files; the descriptions of those that could not be removed.
    [[nodiscard]] std::vector<QString> removeStoredFiles(const std::vector<QString>& names) const;
    // The folder, or none when it has no location.
    [[nodiscard]] std::optional<AttachmentFolder> folder() const;

private:
    struct Owners {
        std::optional<QString> transactionId;
        std::optional<QString> recurringSeriesId;
        std::optional<QString> propertyCostRecordId;
    };
    DocumentAttachment storeFileData(const QByteArray& data, const QString& originalFileName,
                                     const std::optional<QString>& extractedText, bool embedInVault,
                                     const std::function<Owners(Connection&)>& owners);
    [[nodiscard]] AttachmentFolder requireFolder() const;
    [[nodiscard]] ObservationToken observeIds(const char* sql, QObject* context,
                                              std::function<void(const QSet<QString>&)> onValue,
                                              std::function<void(const QString&)> onError);

    DbWriter& m_writer;
    const std::optional<QString> m_vaultFilePath;
    const std::optional<QString> m_chosenFolder;
    // The in-memory vault's folder; none for a vault with a file.
    std::unique_ptr<QTemporaryDir> m_privateFolder;
};

} // namespace ledra
