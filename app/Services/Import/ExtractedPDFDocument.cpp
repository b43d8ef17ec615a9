/*
 * Renders an extracted document as text: its pages' lines as one string under numbered headings,
 * and a debugging printout that gives the size of the file's bytes and the presence of the PDF and
 * picture, not their contents.
 */
#include "Services/Import/ExtractedPDFDocument.h"

#include "Models/Records/RecordPrinter.h"

#include <QStringList>

namespace quillfen {

QString ExtractedPDFDocument::fullExtractedText() const {
    QStringList blocks;
    for (const auto& page : pages) {
        // The number comes from pageIndex, not from the position in the list: pages with indexes 0
        // and 2 are headed "Page 1" and "Page 3".
        QString block = QStringLiteral("--- Page %1 ---\n").arg(page.pageIndex + 1);
        block += QStringList(page.lines.begin(), page.lines.end()).join(u'\n');
        blocks.push_back(block);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

void PrintTo(const ExtractedPDFDocument& document, std::ostream* out) {
    ledra::RecordPrinter(out, "ExtractedPDFDocument")
        .field("fileURL", document.fileURL ? std::optional<QString>(document.fileURL->toString()) : std::nullopt)
        .field("fileName", document.fileName)
        .field("fileData", static_cast<std::int64_t>(document.fileData.size()))
        .field("pdfDocument", document.pdfDocument != nullptr)
        .field("previewImage", document.previewImage.has_value())
        .list("pages", document.pages)
        .field("usedVisionOCR", document.usedVisionOCR)
        .field("ocrPageCount", document.ocrPageCount)
        .list("warnings", document.warnings);
}

} // namespace quillfen
