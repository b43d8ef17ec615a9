/*
 * Reads the file into memory and sends it down a PDF or an image path, both of which fill the same
 * result. The PDF path first goes through the pages in order and takes their own text where there
 * is enough, then passes the remaining page indexes to the recognition pool and merges both kinds
 * back into page order. The image path is the same recognition with a single picture. A document
 * without a single line of text ends in an exception, not in an empty result.
 */
#include "Services/Import/PDFStatementExtractor.h"

#include "Services/Import/DocumentImageDecoder.h"
#include "Services/Import/ExtractionCancelled.h"
#include "Services/Import/ExtractionSupport.h"
#include "Services/Import/PDFStatementExtractorError.h"
#include "Services/Import/PageRecognitionPool.h"
#include "Services/Import/PdfPageReader.h"
#include "Services/Import/SpatialLineBuilder.h"

#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace quillfen {

using ledra::StatementDocumentPage;

ExtractedPDFDocument PDFStatementExtractor::extract(const QUrl& fileURL, const ExtractionControl& control) {
    const QByteArray data = readDocumentFile(fileURL);
    const QString fileName = documentFileName(fileURL);
    if (hasPdfExtension(fileName)) return extractPDF(data, fileURL, fileName, control);
    return extractImage(data, fileURL, fileName, control);
}

QSize PDFStatementExtractor::recognitionRenderSize(QSizeF pagePoints) {
    // Written as a negation so that a width that is not a number lands here too, along with zero
    // and negative ones.
    if (!(pagePoints.width() > 0)) return {kRenderWidth, kRenderHeightWithoutWidth};
    const double proportional = pagePoints.height() / pagePoints.width() * kRenderWidth;
    // A page of 595 by 842 points gives 842 / 595 * 1800, rounded to 2547. One of 1000 by 500
    // gives 900 and is raised to 1200. A ratio that is not finite is replaced before the clamp,
    // because a NaN would pass through it and has no valid rounding to int.
    const double height = std::clamp(std::isfinite(proportional) ? proportional : double(kMaxRenderHeight),
                                     double(kMinRenderHeight), double(kMaxRenderHeight));
    return {kRenderWidth, static_cast<int>(std::lround(height))};
}

ExtractedPDFDocument PDFStatementExtractor::extractPDF(const QByteArray& data, const QUrl& fileURL,
                                                       const QString& fileName, const ExtractionControl& control) {
    std::shared_ptr<QPdfDocument> document = PdfPageReader::open(data);
    // A document without pages also comes back null, so limit is at least 1 below.
    if (!document) throw PDFStatementExtractorError::unreadableDocument();
    const int pageCount = document->pageCount();
    const int limit = std::min(pageCount, kMaxPages);
    ProgressCounter progress(control, limit);

    // Pages with enough text of their own are read here, one after the other (Qt PDF reads one page
    // at a time anyway); the rest are drawn and recognised in parallel afterwards.
    std::vector<std::optional<StatementDocumentPage>> byIndex(static_cast<std::size_t>(limit));
    // Maps the pool's picture numbers to page indexes: with pages 1 and 4 left to recognise,
    // picture 0 is page 1 and picture 1 is page 4.
    std::vector<int> toRecognise;
    for (int index = 0; index < limit; ++index) {
        if (control.isCancelled()) throw ExtractionCancelled();
        std::vector<QString> lines = PdfPageReader::textLines(*document, index);
        // 24 characters keep the page's own text; 23 send it to recognition.
        if (characterCount(lines) >= kMinOwnTextCharacters) {
            byIndex[static_cast<std::size_t>(index)] = StatementDocumentPage{index, std::move(lines)};
            progress.pageDone();
        } else {
            // The few characters a scan carries (a stamp, a page number) are not kept.
            toRecognise.push_back(index);
        }
    }

    // The lambdas use locals by reference, which works because the call returns only after its
    // workers have ended. The pool makes its page reports one at a time and the loop above is
    // over, so the counter needs no lock.
    const auto recognised = PageRecognitionPool::recognizeAll(
        static_cast<int>(toRecognise.size()),
        [&](int k) {
            const int index = toRecognise[static_cast<std::size_t>(k)];
            return PdfPageReader::renderOnWhite(*document, index,
                                                recognitionRenderSize(document->pagePointSize(index)));
        },
        control, [&] { progress.pageDone(); });

    ExtractedPDFDocument result;
    for (std::size_t k = 0; k < toRecognise.size(); ++k) {
        std::vector<QString> lines =
            SpatialLineBuilder::lines(recognised[k], SpatialLineBuilder::kRecognisedTextTolerances);
        // A page that recognition found empty keeps its slot unset, so it is neither listed nor
        // counted as an OCR page.
        if (lines.empty()) continue;
        byIndex[static_cast<std::size_t>(toRecognise[k])] = StatementDocumentPage{toRecognise[k], std::move(lines)};
        result.usedVisionOCR = true;
        ++result.ocrPageCount;
    }
    // The slots are in page order whichever way a page was read, so recognised pages fall between
    // the others.
    for (auto& page : byIndex)
        if (page) result.pages.push_back(std::move(*page));
    if (result.pages.empty()) throw PDFStatementExtractorError::emptyDocument();

    result.fileURL = fileURL;
    result.fileName = fileName;
    result.fileData = data;
    // Moved only now, since the render lambda above reads the same pointer.
    result.pdfDocument = std::move(document);
    if (pageCount > limit) result.warnings.push_back(pageLimitWarning(limit, pageCount));
    return result;
}

ExtractedPDFDocument PDFStatementExtractor::extractImage(const QByteArray& data, const QUrl& fileURL,
                                                         const QString& fileName, const ExtractionControl& control) {
    std::optional<QImage> image = DocumentImageDecoder::decode(data);
    if (!image) throw PDFStatementExtractorError::unreadableDocument();
    ProgressCounter progress(control, 1);
    // Returning the image by value shares its pixels instead of copying them.
    const auto recognised = PageRecognitionPool::recognizeAll(
        1, [&](int) { return *image; }, control, [&] { progress.pageDone(); });
    std::vector<QString> lines =
        SpatialLineBuilder::lines(recognised.front(), SpatialLineBuilder::kRecognisedTextTolerances);
    if (lines.empty()) throw PDFStatementExtractorError::emptyDocument();

    ExtractedPDFDocument result;
    result.fileURL = fileURL;
    result.fileName = fileName;
    result.fileData = data;
    // The picture is given away only after recognition, which reads it through the lambda.
    result.previewImage = std::move(image);
    result.pages.push_back(StatementDocumentPage{0, std::move(lines)});
    result.usedVisionOCR = true;
    result.ocrPageCount = 1;
    return result;
}

} // namespace quillfen
