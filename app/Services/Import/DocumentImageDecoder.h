#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quillfen {

// Decodes the photo or scan of a document: whatever Qt's image plugins read (PNG, JPEG, and TIFF
// where Qt's TIFF plugin is installed), HEIC and HEIF photos through libheif, and TIFF through
// Leptonica where Qt has no TIFF plugin. The format is told by the bytes, not by the file name, and
// the orientation recorded in a photo is applied.
class DocumentImageDecoder {
public:
    // Longer sides are scaled down to this many pixels: more detail does not help text recognition,
    // and a 50-megapixel photo would otherwise take a quarter of a gigabyte per copy.
    static constexpr int kMaxSide = 6000;

    // None when the bytes are not an image of a known kind or do not decode.
    [[nodiscard]] static std::optional<QImage> decode(const QByteArray& bytes);
};

} // namespace quillfen
