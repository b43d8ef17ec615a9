/*
 * Turns a bill's bytes into an ExtractedBillSource by one of two routes. A PDF first offers its
 * embedded text, and its pages are drawn and recognised when that text is too short; a picture
 * goes straight to recognition. A pasted image is first encoded as PNG and then takes the picture
 * route, so it has bytes and a name just as a file has. Both routes end recognition in
 * textOfPieces and report progress through the caller's ExtractionControl.
 */
#include "Services/Bills/BillOCRService.h"

#include "Services/Bills/BillOCRError.h"
#include "Services/Import/DocumentImageDecoder.h"
#include "Services/Import/ExtractionCancelled.h"
#include "Services/Import/ExtractionSupport.h"
#include "Services/Import/PageRecognitionPool.h"
#include "Services/Import/PdfPageReader.h"
#include "Services/Import/SpatialLineBuilder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPdfDocument>
#include <QStringList>

#include <algorithm>

namespace quillfen {

ExtractedBillSource BillOCRService::extractSource(const QUrl& fileURL, const ExtractionControl& control) {
    const QByteArray data = readDocumentFile(fileURL);
    const QString fileName = documentFileName(fileURL);
    if (hasPdfExtension(fileName)) return extractPDF(data, fileName, control);
    return extractImage(data, fileName, control);
}

ExtractedBillSource BillOCRService::extractFromClipboardImage(const QImage& image, const QDateTime& now,
                                                              const ExtractionControl& control) {
    if (image.isNull()) throw BillOCRError::noImageData();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The writer fills png through the buffer, so an array still empty after the write counts as
    // no image too.
    if (!writer.write(image) || png.isEmpty()) throw BillOCRError::noImageData();
    buffer.close();
    const QString name = QStringLiteral("ScannedBill-%1.png").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    return extractImage(png, name, control);
}

QString BillOCRService::textOfPieces(std::vector<PositionedFragment> pieces) {
    QStringList lines;
    // The rows serve only to put the pieces in order and are then flattened: "Total" and "42.00"
    // side by side on one row come out as two lines.
    for (const auto& row : SpatialLineBuilder::rows(std::move(pieces), kRowTolerance))
        for (const PositionedFragment& piece : row)
            lines.push_back(piece.text);
    return lines.join(u'\n');
}

ExtractedBillSource BillOCRService::extractPDF(const QByteArray& data, const QString& fileName,
                                               const ExtractionControl& control) {
    const std::shared_ptr<QPdfDocument> document = PdfPageReader::open(data);
    if (!document) throw BillOCRError::unreadableDocument();
    const int pageCount = document->pageCount();

    ExtractedBillSource result;
    result.originalFileName = fileName;
    result.fileData = data;
    // A first page that cannot be drawn leaves the preview unset, and the text is still read.
    if (QImage preview = PdfPageReader::renderOnWhite(*document, 0, kPreviewSize); !preview.isNull())
        result.previewImage = std::move(preview);

    // The page's lines rebuilt from its word boxes stand in for its plain text: Qt PDF's plain text
    // loses the line breaks of some PDFs altogether.
    QStringList pageTexts;
    const int textPages = std::min(pageCount, kMaxTextPages);
    for (int index = 0; index < textPages; ++index) {
        if (control.isCancelled()) throw ExtractionCancelled();
        const std::vector<QString> lines = PdfPageReader::textLines(*document, index);
        const QString text = QStringList(lines.begin(), lines.end()).join(u'\n').trimmed();
        if (!text.isEmpty()) pageTexts.push_back(text);
    }
    const QString embedded = pageTexts.join(u'\n');
    // The threshold applies to the joined text of the pages read, not to each page, so one page
    // with enough text settles the route for the whole document.
    if (characterCount({embedded}) >= kMinEmbeddedTextCharacters) {
        result.extractedText = embedded;
        if (pageCount > textPages) result.warnings.push_back(pageLimitWarning(textPages, pageCount));
        return result;
    }

    const int recognisedPages = std::min(pageCount, kMaxRecognisedPages);
    ProgressCounter progress(control, recognisedPages);
    const auto recognised = PageRecognitionPool::recognizeAll(
        recognisedPages, [&](int index) { return PdfPageReader::renderOnWhite(*document, index, kRecognitionSize); },
        control, [&] { progress.pageDone(); });
    QStringList recognisedTexts;
    // Pages that gave no text are left out, so they add no blank lines. If no page gave any, the
    // text is empty and nothing is thrown.
    for (const auto& pieces : recognised)
        if (QString text = textOfPieces(pieces); !text.isEmpty()) recognisedTexts.push_back(text);
    result.extractedText = recognisedTexts.join(u'\n');
    result.usedVisionOCR = true;
    // A five-page scan is read up to page two, and the warning is given 2 and 5, where the
    // embedded route would give 3 and 5.
    if (pageCount > recognisedPages) result.warnings.push_back(pageLimitWarning(recognisedPages, pageCount));
    return result;
}

ExtractedBillSource BillOCRService::extractImage(const QByteArray& data, const QString& fileName,
                                                 const ExtractionControl& control) {
    std::optional<QImage> image = DocumentImageDecoder::decode(data);
    if (!image) throw BillOCRError::unreadableDocument();
    ProgressCounter progress(control, 1);
    // Returning *image shares the pixels rather than copying them. The image must stay in place
    // until recognition is over, so it is moved into the result only afterwards.
    const auto recognised = PageRecognitionPool::recognizeAll(
        1, [&](int) { return *image; }, control, [&] { progress.pageDone(); });

    ExtractedBillSource result;
    result.originalFileName = fileName;
    result.fileData = data;
    result.previewImage = std::move(image);
    result.extractedText = textOfPieces(recognised.front());
    result.usedVisionOCR = true;
    return result;
}

} // namespace quillfen
