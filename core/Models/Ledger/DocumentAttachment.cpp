/*
 * Builds attachment metadata records, converts them to and from database rows and JSON objects,
 * and answers small questions about them for display. Reading from either form ends in make(), so
 * a loaded record gets the same lower-cased extension as a newly built one. Writing takes the
 * fields as they stand.
 */
#include "Models/Ledger/DocumentAttachment.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

#include <QLocale>

namespace ledra {

using C = DocumentAttachment::Columns;

DocumentAttachment DocumentAttachment::make(QString id, std::optional<QString> transactionId,
                                            std::optional<QString> recurringSeriesId,
                                            std::optional<QString> propertyCostRecordId,
                                            QString originalFileName, QString relativePath,
                                            const QString& fileExtension, std::int64_t fileSizeBytes,
                                            std::optional<QString> sha256,
                                            std::optional<QString> extractedText, QDateTime createdAt) {
    // The values are positional and must match the member order in the struct. The three owner ids
    // have the same type, so swapping two of them would compile and attach the document to the
    // wrong sort of record.
    return DocumentAttachment{std::move(id),
                              std::move(transactionId),
                              std::move(recurringSeriesId),
                              std::move(propertyCostRecordId),
                              std::move(originalFileName),
                              std::move(relativePath),
                              fileExtension.toLower(),
                              fileSizeBytes,
                              std::move(sha256),
                              std::move(extractedText),
                              std::move(createdAt)};
}

bool DocumentAttachment::isPDF() const {
    // Lower-cases again because the field is public and can be set without make(); an extension
    // assigned directly as "PDF" still counts.
    return fileExtension.toLower() == u"pdf";
}

QString DocumentAttachment::formattedFileSize(const QLocale& locale) const {
    // Qt counts every size below a kilobyte in "bytes", a single one too.
    if (fileSizeBytes == 1)
        return locale.toString(1) + QStringLiteral(" byte");
    // SI units step by 1000 and one decimal is kept, so 1234567 bytes come out as "1.2 MB" in an
    // English locale.
    return locale.formattedDataSize(fileSizeBytes, 1, QLocale::DataSizeSIFormat);
}

namespace {

// Rows and JSON objects are written by the same field list so the two forms cannot drift apart.
template <typename Writer> void writeFields(const DocumentAttachment& a, Writer& w) {
    w.put(C::id, a.id);
    w.put(C::transactionId, a.transactionId);
    w.put(C::recurringSeriesId, a.recurringSeriesId);
    w.put(C::propertyCostRecordId, a.propertyCostRecordId);
    w.put(C::originalFileName, a.originalFileName);
    w.put(C::relativePath, a.relativePath);
    // Written unchanged: an extension set directly to "PDF" is stored that way and reads back as
    // "pdf", so the two records compare unequal.
    w.put(C::fileExtension, a.fileExtension);
    w.put(C::fileSizeBytes, a.fileSizeBytes);
    w.put(C::sha256, a.sha256);
    w.put(C::extractedText, a.extractedText);
    w.put(C::createdAt, a.createdAt);
}

// C++ leaves the evaluation order of function arguments open, so the columns may be read in any
// order. That is harmless while each read names its column, but a reader relying on sequence would
// not work here.
template <typename Reader> DocumentAttachment readFields(Reader& r) {
    return DocumentAttachment::make(
        r.text(C::id), r.optionalText(C::transactionId), r.optionalText(C::recurringSeriesId),
        r.optionalText(C::propertyCostRecordId), r.text(C::originalFileName), r.text(C::relativePath),
        r.text(C::fileExtension), r.integer(C::fileSizeBytes), r.optionalText(C::sha256),
        r.optionalText(C::extractedText), r.timestamp(C::createdAt));
}

} // namespace

// The row holds only the eleven mapped columns and says nothing about embedded_data.
SqlRow DocumentAttachment::toRow() const {
    RecordRowWriter w;
    writeFields(*this, w);
    return w.row();
}

DocumentAttachment DocumentAttachment::fromRow(const SqlRow& row) {
    const RecordRowReader r(row, "A stored document attachment could not be read.");
    return readFields(r);
}

QJsonObject DocumentAttachment::toJson() const {
    RecordJsonWriter w;
    writeFields(*this, w);
    return w.object();
}

std::optional<DocumentAttachment> DocumentAttachment::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    DocumentAttachment value = readFields(r);
    // A record has been built by now even from bad input; this test keeps it from reaching the
    // caller.
    if (!r.ok()) return std::nullopt;
    return value;
}

void PrintTo(const DocumentAttachment& a, std::ostream* out) {
    RecordPrinter(out, "DocumentAttachment")
        .field("id", a.id)
        .field("transactionId", a.transactionId)
        .field("recurringSeriesId", a.recurringSeriesId)
        .field("propertyCostRecordId", a.propertyCostRecordId)
        .field("originalFileName", a.originalFileName)
        .field("relativePath", a.relativePath)
        .field("fileExtension", a.fileExtension)
        .field("fileSizeBytes", a.fileSizeBytes)
        .field("sha256", a.sha256)
        .field("extractedText", a.extractedText)
        .field("createdAt", a.createdAt);
}

} // namespace ledra
