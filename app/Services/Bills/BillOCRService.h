#pragma once

#include "Services/Bills/ExtractedBillSource.h"
#include "Services/Import/ExtractionControl.h"
#include "Services/Import/PositionedFragment.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <vector>

namespace quillfen {

// Gets the text of a bill the user brings in: a PDF, a photo or scan, or a picture pasted from the
// clipboard. A bill is read as running text, one recognised piece per line, from its first few
// pages. Synchronous: run it on a worker thread (DocumentExtractionJob does).
class BillOCRService {
public:
    static constexpr int kMaxTextPages = 3;
    static constexpr int kMaxRecognisedPages = 2;
    // Embedded text shorter than this is taken for a scan and read by Tesseract OCR instead.
    static constexpr int kMinEmbeddedTextCharacters = 30;
    static constexpr QSize kPreviewSize{900, 1160};
    static constexpr QSize kRecognitionSize{1800, 2300};
    // Recognised pieces closer together than this fraction of the height are on one line.
    static constexpr double kRowTolerance = 0.015;

    // Reads the file and dispatches by extension: "pdf" in any letter case is a PDF, every other
    // file a picture. Throws the file's read error (std::runtime_error), BillOCRError,
    // TextRecognitionError and ExtractionCancelled.
    [[nodiscard]] static ExtractedBillSource extractSource(const QUrl& fileURL, const ExtractionControl& control = {});

    // A picture from the clipboard, kept as PNG named "ScannedBill-yyyyMMdd-HHmmss.png" after the
    // given local time. Throws BillOCRError::noImageData when no PNG can be made of it.
    [[nodiscard]] static ExtractedBillSource
    extractFromClipboardImage(const QImage& image, const QDateTime& now = QDateTime::currentDateTime(),
                              const ExtractionControl& control = {});

    // Recognised pieces as text: from the top down (pieces within kRowTolerance of a row's first
    // piece are one row, read left to right), each piece on a line of its own.
    [[nodiscard]] static QString textOfPieces(std::vector<PositionedFragment> pieces);

private:
    static ExtractedBillSource extractPDF(const QByteArray& data, const QString& fileName,
                                          const ExtractionControl& control);
    static ExtractedBillSource extractImage(const QByteArray& data, const QString& fileName,
                                            const ExtractionControl& control);
};

} // namespace quillfen
