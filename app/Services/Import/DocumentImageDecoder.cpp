/*
 * Turns the bytes of an image file into a QImage, choosing among three decoders by content, since
 * no file name is passed in. Bytes recognised as supported HEIF go to libheif and are not retried
 * elsewhere; others go to Qt, and those Qt cannot read go to Leptonica if they start like a TIFF.
 * Each path ends in fittedToMaxSide(), so neither side of a result exceeds kMaxSide, and a failure
 * on the way gives nullopt.
 */
#include "Services/Import/DocumentImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include <leptonica/allheaders.h>
#include <libheif/heif.h>

#include <memory>

namespace quillfen {

namespace {

// Shrinks but never enlarges: an image twice kMaxSide wide and exactly kMaxSide high comes out at
// kMaxSide by half of it.
QImage fittedToMaxSide(const QImage& image) {
    const int kMax = DocumentImageDecoder::kMaxSide;
    if (image.width() <= kMax && image.height() <= kMax) return image;
    return image.scaled(kMax, kMax, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::optional<QImage> decodeWithQt(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Qt refuses images over 128 MB by default; a large phone photo is more than that before it is
    // scaled down.
    reader.setAllocationLimit(1024);
    // Asked for before reading, so a large image can be scaled as it is decoded. When the format
    // does not tell its size, the image is read whole and fitted afterwards. The limit is a
    // square, so it does not matter that a stored rotation may swap the sides later.
    const QSize size = reader.size();
    const int kMax = DocumentImageDecoder::kMaxSide;
    if (size.isValid() && (size.width() > kMax || size.height() > kMax))
        reader.setScaledSize(size.scaled(kMax, kMax, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return fittedToMaxSide(image);
}

bool looksLikeHeif(const QByteArray& bytes) {
    const int length = static_cast<int>(std::min<qsizetype>(bytes.size(), 64));
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()), length) ==
           heif_filetype_yes_supported;
}

std::optional<QImage> decodeHeif(const QByteArray& bytes) {
    // The context reads straight from `bytes`, which must stay unchanged until it is freed. Image,
    // handle and context are released in that order, the reverse of their declaration, on
    // whichever return is taken.
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                              &heif_context_free);
    if (!context) return std::nullopt;
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                   static_cast<size_t>(bytes.size()), nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return std::nullopt;
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                          &heif_image_handle_release);
    heif_image* rawImage = nullptr;
    // Decoding applies the rotation and mirroring stored with the photo.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, &heif_image_release);
    // A row may be padded beyond width * 4 bytes, so QImage needs the stride along with the
    // pixels.
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width < 1 || height < 1) return std::nullopt;
    // The QImage borrows libheif's buffer; copy() gives it its own before the buffer is released.
    return fittedToMaxSide(QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy());
}

bool looksLikeTiff(const QByteArray& bytes) {
    // Each literal contains a zero byte, which QByteArrayLiteral counts, so all four bytes are
    // compared.
    return bytes.startsWith(QByteArrayLiteral("II*\0")) || bytes.startsWith(QByteArrayLiteral("MM\0*"));
}

std::optional<QImage> decodeWithLeptonica(const QByteArray& bytes) {
    PIX* read = pixReadMem(reinterpret_cast<const l_uint8*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    if (!read) return std::nullopt;
    PIX* rgb = pixConvertTo32(read);
    pixDestroy(&read);
    if (!rgb) return std::nullopt;
    const int width = pixGetWidth(rgb);
    const int height = pixGetHeight(rgb);
    const int wordsPerLine = pixGetWpl(rgb);
    const l_uint32* data = pixGetData(rgb);
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull()) {
        for (int y = 0; y < height; ++y) {
            // The line length is in 32-bit words, one per pixel, not in bytes. A source pixel
            // 0x11223300 becomes red 0x11, green 0x22 and blue 0x33; its lowest byte is ignored
            // and qRgb makes the result opaque.
            const l_uint32* source = data + static_cast<std::ptrdiff_t>(y) * wordsPerLine;
            auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Leptonica keeps red in the highest byte of each 32-bit pixel.
            for (int x = 0; x < width; ++x)
                target[x] = qRgb((source[x] >> 24) & 0xff, (source[x] >> 16) & 0xff, (source[x] >> 8) & 0xff);
        }
    }
    // Freed before the null check, so the pixels are released even when the QImage could not be
    // allocated.
    pixDestroy(&rgb);
    if (image.isNull()) return std::nullopt;
    return fittedToMaxSide(image);
}

} // namespace

std::optional<QImage> DocumentImageDecoder::decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return std::nullopt;
    if (looksLikeHeif(bytes)) return decodeHeif(bytes);
    if (auto image = decodeWithQt(bytes)) return image;
    if (looksLikeTiff(bytes)) return decodeWithLeptonica(bytes);
    return std::nullopt;
}

} // namespace quillfen
