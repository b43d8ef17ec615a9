#pragma once

#include "Models/Import/StatementDocumentPage.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class QPdfDocument;

namespace quillfen {

// One statement document as the extractor read it: the file's bytes and name for attaching, the
// opened PDF for display (or the decoded picture of a photo), and the text lines page by page.
struct ExtractedPDFDocument {
    // The file that was read; always present when the extractor built the value.
    std::optional<QUrl> fileURL;
    // The last path component, extension included.
    QString fileName;
    // The whole file as read, unchanged.
    QByteArray fileData;
    // The document opened from fileData; null for an image file. Shared, so copies of the value
    // show the same document; it lives as long as the last copy.
    std::shared_ptr<QPdfDocument> pdfDocument;
    // The decoded picture of an image file; none for a PDF.
    std::optional<QImage> previewImage;
    // In ascending pageIndex; pages that gave no lines are left out, so indexes may have gaps.
    std::vector<ledra::StatementDocumentPage> pages;
    // True when the lines of at least one page came from Tesseract OCR; always true for an image.
    bool usedVisionOCR = false;
    // Pages in `pages` whose lines came from Tesseract OCR; 1 for an image file.
    std::int64_t ocrPageCount = 0;
    // Sentences about what was not read, such as the pages past the page limit.
    std::vector<QString> warnings;

    // Every page as a block of "--- Page N ---" (N = pageIndex + 1), a line feed and its lines
    // joined by line feeds; blocks are separated by a blank line, with no line feed at the end.
    // Empty when there are no pages.
    [[nodiscard]] QString fullExtractedText() const;
};

void PrintTo(const ExtractedPDFDocument& document, std::ostream* out);

} // namespace quillfen
