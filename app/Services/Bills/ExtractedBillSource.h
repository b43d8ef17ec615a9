#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace quillfen {

// A bill as the bill import sheet gets it: the text as one string for the bill parser, the file's
// bytes and name for the attachment, and a preview.
struct ExtractedBillSource {
    // The file's last path component, or the generated name of a pasted picture.
    QString originalFileName;
    // The file's bytes unchanged; for a pasted picture, the PNG made from it.
    QByteArray fileData;
    // PDF: the first page drawn at 900 by 1160; picture: the decoded image.
    std::optional<QImage> previewImage;
    // The bill's text; may be empty.
    QString extractedText;
    // True when the text comes from Tesseract OCR: always for pictures, and for a PDF whose own
    // text was too short.
    bool usedVisionOCR = false;
    // Sentences about what was not read, such as the pages past the page limit.
    std::vector<QString> warnings;
};

void PrintTo(const ExtractedBillSource& source, std::ostream* out);

} // namespace quillfen
