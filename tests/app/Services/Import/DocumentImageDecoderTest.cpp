/*
 * Feeds encoded pictures to the decoder as bare bytes, with no file name or type to help it, and
 * checks the size and colours that come back. The helpers build a two-coloured picture and a TIFF
 * copy of it, while the shared fixtures supply the other formats. Input that is no picture must
 * give an empty optional, and an oversized picture must come back scaled down.
 */
#include "Services/Import/DocumentImageDecoder.h"

#include "DocumentFixtures.h"
#include "HeifFixture.h"

#include <leptonica/allheaders.h>

#include <gtest/gtest.h>

using quillfen::DocumentImageDecoder;

namespace {

// A TIFF written by Leptonica, since Qt reads and writes TIFF only with an extra plugin.
QByteArray tiffOf(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    PIX* pix = pixCreate(rgb.width(), rgb.height(), 32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            // Leptonica keeps red in the highest byte, then green, then blue, with the lowest byte
            // left at zero here: pure red becomes 0xFF000000.
            pixSetPixel(pix, x, y, (l_uint32(qRed(c)) << 24) | (l_uint32(qGreen(c)) << 16) | (l_uint32(qBlue(c)) << 8));
        }
    l_uint8* data = nullptr;
    size_t size = 0;
    pixWriteMem(&data, &size, pix, IFF_TIFF_LZW);
    // QByteArray copies the encoded bytes, so Leptonica's buffer can be freed straight after.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    lept_free(data);
    pixDestroy(&pix);
    return bytes;
}

// Left half red, right half blue: a decoder that swaps channels or sides shows up.
QImage twoColours(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

TEST(DocumentImageDecoderTest, ReadsEveryPhotoFormatByItsBytes) {
    const QImage picture = twoColours(QSize(120, 80));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"png", fixtures::encoded(picture, "PNG")},
        {"jpeg", fixtures::encoded(picture, "JPEG")},
        {"tiff", tiffOf(picture)},
        {"heic", fixtures::heicOf(picture)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.isEmpty()) continue; // no HEVC encoder on this machine to make the photo
        const std::optional<QImage> image = DocumentImageDecoder::decode(c.bytes);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), picture.size());
        // The colours meet at x = 60, so both samples lie 40 pixels from the edge, where lossy
        // compression blurs little. The loose bounds below allow for what shifts remain.
        const QColor left = image->pixelColor(20, 40);
        const QColor right = image->pixelColor(100, 40);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
    }
}

TEST(DocumentImageDecoderTest, RefusesWhatIsNoPictureAndShrinksHugeOnes) {
    EXPECT_EQ(DocumentImageDecoder::decode(QByteArray()), std::nullopt);
    EXPECT_EQ(DocumentImageDecoder::decode("Date,Payee,Amount\n"), std::nullopt);
    // The length is passed because the text holds a zero byte, where a plain C string would end.
    // The first four bytes are a TIFF signature, so a matching start alone must not count as a
    // picture.
    EXPECT_EQ(DocumentImageDecoder::decode(QByteArray("II*\0garbage", 11)), std::nullopt);

    QImage wide(DocumentImageDecoder::kMaxSide * 2, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    const auto image = DocumentImageDecoder::decode(fixtures::encoded(wide, "PNG"));
    ASSERT_TRUE(image.has_value());
    // Halving the width to the limit halves the height too, from 100 to 50.
    EXPECT_EQ(image->size(), QSize(DocumentImageDecoder::kMaxSide, 50));
}

} // namespace
