#pragma once

#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

class QLocale;

namespace ledra {

// The metadata of one stored document (bill, receipt, statement, tax form) attached to a register
// transaction, a recurring series or a property-cost record. The bytes live in the attachments
// folder under relativePath, and possibly also in the row's embedded_data column, which this record
// never maps: only the attachment service reads or writes that copy. fileExtension is always lower
// case.
struct DocumentAttachment {
    static constexpr const char* kTableName = "document_attachments";
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* transactionId = "transaction_id";
        static constexpr const char* recurringSeriesId = "recurring_series_id";
        static constexpr const char* propertyCostRecordId = "property_cost_record_id";
        static constexpr const char* originalFileName = "original_file_name";
        static constexpr const char* relativePath = "relative_path";
        static constexpr const char* fileExtension = "file_extension";
        static constexpr const char* fileSizeBytes = "file_size_bytes";
        static constexpr const char* sha256 = "sha256";
        static constexpr const char* extractedText = "extracted_text";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* embeddedData = "embedded_data";
        // The mapped columns in declaration order; embedded_data is not among them.
        static constexpr std::array<const char*, 11> all{id,
                                                         transactionId,
                                                         recurringSeriesId,
                                                         propertyCostRecordId,
                                                         originalFileName,
                                                         relativePath,
                                                         fileExtension,
                                                         fileSizeBytes,
                                                         sha256,
                                                         extractedText,
                                                         createdAt};
    };

    QString id;
    std::optional<QString> transactionId;
    std::optional<QString> recurringSeriesId;
    std::optional<QString> propertyCostRecordId;
    QString originalFileName;
    // The stored file's plain name inside the attachments folder: "<id of the writing row>.<ext>".
    // Rows copied from a series keep their source's value, so several rows may name one file.
    QString relativePath;
    QString fileExtension;
    std::int64_t fileSizeBytes = 0;
    // 64 lower-case hexadecimal digits.
    std::optional<QString> sha256;
    std::optional<QString> extractedText;
    QDateTime createdAt;

    // Builds a record from all eleven fields, lower-casing the extension on the way in.
    [[nodiscard]] static DocumentAttachment
    make(QString id, std::optional<QString> transactionId, std::optional<QString> recurringSeriesId,
         std::optional<QString> propertyCostRecordId, QString originalFileName, QString relativePath,
         const QString& fileExtension, std::int64_t fileSizeBytes, std::optional<QString> sha256,
         std::optional<QString> extractedText, QDateTime createdAt);

    [[nodiscard]] bool isPDF() const;
    // The size in decimal units ("532 bytes", "1.2 MB") in the given locale's number format.
    [[nodiscard]] QString formattedFileSize(const QLocale& locale) const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored document attachment could not be read." when a required
    // column is NULL or a column is unreadable.
    [[nodiscard]] static DocumentAttachment fromRow(const SqlRow& row);

    // Keyed by the column names, the instant as the stored timestamp text.
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<DocumentAttachment> fromJson(const QJsonObject& object);

    bool operator==(const DocumentAttachment&) const = default;
};

void PrintTo(const DocumentAttachment& attachment, std::ostream* out);

} // namespace ledra
