#pragma once

#include "Services/Import/ExtractedPDFDocument.h"
#include "Services/Import/ExtractionControl.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

namespace quillfen {

// Turns a statement document the user chose, a PDF or a photographed or scanned page, into text
// lines page by page in reading order, with the columns of a line kept apart. A PDF page with
// enough text of its own gives that text; a page without (a scan) and a photo are read by Tesseract
// OCR, several pages at once. Synchronous: run it on a worker thread (DocumentExtractionJob does).
class PDFStatementExtractor {
public:
    static constexpr int kMaxPages = 40;
    // A page whose own text has fewer characters than this is read from its picture instead.
    static constexpr int kMinOwnTextCharacters = 24;
    static constexpr int kRenderWidth = 1800;
    static constexpr int kMinRenderHeight = 1200;
    static constexpr int kRenderHeightWithoutWidth = 2322;
    // Four times as high as wide is longer than any statement page; a taller page is drawn narrower
    // instead of into an image of unbounded size.
    static constexpr int kMaxRenderHeight = 4 * kRenderWidth;

    // Reads the file and dispatches by extension: "pdf" in any letter case is a PDF, every other
    // file an image. Throws the file's read error (std::runtime_error), PDFStatementExtractorError,
    // TextRecognitionError when Tesseract OCR cannot start or read, and ExtractionCancelled.
    [[nodiscard]] static ExtractedPDFDocument extract(const QUrl& fileURL, const ExtractionControl& control = {});

    // The picture size for recognising a page of the given size in points: 1800 wide and as high as
    // the page's proportions give, at least 1200; 1800 by 2322 for a page without a width.
    [[nodiscard]] static QSize recognitionRenderSize(QSizeF pagePoints);

private:
    static ExtractedPDFDocument extractPDF(const QByteArray& data, const QUrl& fileURL, const QString& fileName,
                                           const ExtractionControl& control);
    static ExtractedPDFDocument extractImage(const QByteArray& data, const QUrl& fileURL, const QString& fileName,
                                             const ExtractionControl& control);
};

} // namespace quillfen
