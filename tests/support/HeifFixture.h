/*
 * Copies a Qt picture into a libheif image, encodes it into a context and has the context written
 * out through a callback that fills the returned byte array. A failed step before the writing also
 * leaves that array empty, so callers can test for emptiness.
 */
#pragma once

// HEIC photos for the tests, encoded with libheif's HEVC encoder when the machine has one.

#include <QByteArray>
#include <QImage>

#include <libheif/heif.h>

#include <cstring>

namespace fixtures {

// The picture as HEIC bytes, or empty bytes when no HEVC encoder is available.
inline QByteArray heicOf(const QImage& picture) {
    if (!heif_have_encoder_for_format(heif_compression_HEVC)) return {};
    // Gives three bytes a pixel whatever the picture's own format, matching the interleaved 8-bit
    // plane and the row copy below.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code ==
            heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Rows are copied singly because the two strides can differ: QImage pads to four bytes, so
        // five pixels fill 15 bytes of a 16-byte line.
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + y * stride, rgb.constScanLine(y), std::size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 90);
        if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok) {
            // The lambda captures nothing, as a C function pointer requires; the array reaches it
            // as target.
            heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* target) {
                                   static_cast<QByteArray*>(target)->append(static_cast<const char*>(data),
                                                                            qsizetype(size));
                                   return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                               }};
            heif_context_write(context, &writer, &bytes);
        }
    }
    // Reached after failures too, when either pointer may still be null.
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

} // namespace fixtures
