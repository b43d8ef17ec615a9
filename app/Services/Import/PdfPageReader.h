#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QPdfDocument;

namespace quillfen {

// What the document extractors read of a PDF through Qt PDF: the text of a page as lines and
// pictures of pages for text recognition. Qt PDF serialises every call on one lock of its own, so
// pages may be rendered from several threads.
class PdfPageReader {
public:
    // The document in the bytes, or null when they are not a PDF Qt can open or it has no page.
    [[nodiscard]] static std::shared_ptr<QPdfDocument> open(const QByteArray& bytes);

    // The page's own text as lines. Qt PDF has no per-line pieces, so the words are split from the
    // page's text, given their boxes (points of page space) and rebuilt into lines by
    // SpatialLineBuilder with the PDF tolerances. Where no word has a usable box, the lines of the
    // plain text instead.
    [[nodiscard]] static std::vector<QString> textLines(QPdfDocument& document, int page);

    // The page drawn as large as fits in canvasSize with its proportions kept, centred on a white
    // canvas of exactly that size (Qt PDF stretches to the size asked and leaves the ground
    // transparent). A page without an area fills the canvas. Null when Qt PDF draws nothing.
    [[nodiscard]] static QImage renderOnWhite(QPdfDocument& document, int page, QSize canvasSize);
};

} // namespace quillfen
