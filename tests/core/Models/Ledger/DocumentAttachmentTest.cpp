/*
 * Checks that attachment records survive row, JSON and table conversion, that bytes kept beside
 * them in the table leave the record unchanged, and that extensions and file sizes are normalised
 * and formatted. Both samples are built through DocumentAttachment::make, which is where an
 * extension is put into lower case. Reading a row has to apply the same rule, so a record is equal
 * however its extension was spelled.
 */
#include "Models/Ledger/DocumentAttachment.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

constexpr const char* kUnreadable = "A stored document attachment could not be read.";

// embedded_data is the one column for which make takes no argument. It can be NULL, so a record
// stored without bytes is still a valid row.
constexpr const char* kCreateTable = R"(
CREATE TABLE document_attachments (
    id TEXT NOT NULL PRIMARY KEY,
    transaction_id TEXT,
    recurring_series_id TEXT,
    original_file_name TEXT NOT NULL,
    relative_path TEXT NOT NULL,
    file_extension TEXT NOT NULL,
    file_size_bytes INTEGER NOT NULL DEFAULT 0,
    sha256 TEXT,
    extracted_text TEXT,
    created_at DATETIME NOT NULL,
    property_cost_record_id TEXT,
    embedded_data BLOB))";

const QDateTime kCreated(QDate(2024, 3, 7), QTime(14, 5, 9, 123), Qt::UTC);

// The three optional ids end in 1, 2 and 3, so a mapping that swapped two of their columns would
// change the record. The digest is 64 characters long, the length of a SHA-256 in hexadecimal, and
// the accented file name exercises text outside ASCII.
DocumentAttachment fullAttachment() {
    return DocumentAttachment::make(
        QStringLiteral("6F1C2B8E-0D4A-4C1B-9E57-2A9B3C4D5E6F"),
        QStringLiteral("A1B2C3D4-0000-4000-8000-000000000001"),
        QStringLiteral("A1B2C3D4-0000-4000-8000-000000000002"),
        QStringLiteral("A1B2C3D4-0000-4000-8000-000000000003"), QStringLiteral("Électricité mars.PDF"),
        QStringLiteral("6F1C2B8E-0D4A-4C1B-9E57-2A9B3C4D5E6F.pdf"), QStringLiteral("PDF"), 48213,
        QString(64, u'a'), QStringLiteral("Amount due $84.12"), kCreated);
}

// The three owner ids, the digest and the extracted text are absent. A size of 0 is a real value
// and not an absent one, so it still belongs to the required columns.
DocumentAttachment minimalAttachment() {
    return DocumentAttachment::make(QStringLiteral("0B6E1F2A-3C4D-4E5F-8A9B-0C1D2E3F4A5B"), std::nullopt,
                                    std::nullopt, std::nullopt, QStringLiteral("receipt"),
                                    QStringLiteral("0B6E1F2A-3C4D-4E5F-8A9B-0C1D2E3F4A5B.bin"),
                                    QStringLiteral("bin"), 0, std::nullopt, std::nullopt, kCreated);
}

// These are the six NOT NULL columns of the table above. file_size_bytes is among them although
// the table gives it a default, so a row lacking it is not excused by that default.
const std::set<std::string> kRequired{
    "id", "original_file_name", "relative_path", "file_extension", "file_size_bytes", "created_at"};

} // namespace

TEST(DocumentAttachment, RowAndJsonMapping) {
    recordchecks::expectRowMapping(fullAttachment(), minimalAttachment(), kRequired, kUnreadable);
    recordchecks::expectJsonMapping(fullAttachment(), minimalAttachment(), kRequired);
}

TEST(DocumentAttachment, EmbeddedBytesDoNotChangeTheRecordRead) {
    for (const DocumentAttachment& a : {fullAttachment(), minimalAttachment()}) {
        EXPECT_EQ(recordchecks::storedAndReadBack(a, kCreateTable), a);
        // The length is given because the data holds a NUL byte: "%PDF-1.7" is 8 bytes, and the
        // two escapes make 10. Without it QByteArray would stop at the NUL and store only the
        // first 8.
        EXPECT_EQ(recordchecks::storedAndReadBack(
                      a, kCreateTable, {{QStringLiteral("embedded_data"), QByteArray("%PDF-1.7\0\x01", 10)}}),
                  a);
    }
}

TEST(DocumentAttachment, ExtensionIsAlwaysLowerCase) {
    struct Case {
        const char* given;
        const char* stored;
        bool isPDF;
    };
    // "pdfx" begins like a PDF extension but is not one, so isPDF has to compare the whole text.
    // "bin" and "png" show that other extensions are lowered in the same way without being taken
    // for PDFs.
    for (const Case& c :
         {Case{"PDF", "pdf", true}, Case{"Pdf", "pdf", true}, Case{"pdf", "pdf", true},
          Case{"PNG", "png", false}, Case{"pdfx", "pdfx", false}, Case{"bin", "bin", false}}) {
        SCOPED_TRACE(c.given);
        DocumentAttachment a = minimalAttachment();
        // Rebuilding through make, instead of assigning fileExtension, is what sends the spelling
        // under test through the lower-casing step.
        a = DocumentAttachment::make(a.id, {}, {}, {}, a.originalFileName, a.relativePath,
                                     QString::fromLatin1(c.given), 0, {}, {}, kCreated);
        EXPECT_EQ(a.fileExtension.toStdString(), c.stored);
        EXPECT_EQ(a.isPDF(), c.isPDF);

        // A row written by hand with an upper-case extension is read into the same invariant.
        SqlRow row = a.toRow();
        // This puts the original spelling back after toRow() has written the lower-case one. For
        // "Pdf" the row then holds "Pdf", yet the record read must equal the one holding "pdf".
        row.set(QStringLiteral("file_extension"), QString::fromLatin1(c.given));
        EXPECT_EQ(DocumentAttachment::fromRow(row), a);
    }
}

TEST(DocumentAttachment, FileSizeInDecimalUnits) {
    DocumentAttachment a = minimalAttachment();
    a.fileSizeBytes = 532;
    EXPECT_EQ(a.formattedFileSize(QLocale::c()).toStdString(), "532 bytes");
    a.fileSizeBytes = 1;
    EXPECT_EQ(a.formattedFileSize(QLocale::c()).toStdString(), "1 byte");
    // In decimal units 1,234,567 / 1,000,000 is about 1.23, shown with one decimal as 1.2 MB. The
    // locale decides the decimal mark, hence "1,2 MB" in German.
    a.fileSizeBytes = 1'234'567;
    EXPECT_EQ(a.formattedFileSize(QLocale::c()).toStdString(), "1.2 MB");
    EXPECT_EQ(a.formattedFileSize(QLocale(QLocale::German)).toStdString(), "1,2 MB");
}
