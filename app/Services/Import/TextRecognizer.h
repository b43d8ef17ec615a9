#pragma once

#include "Services/Import/PositionedFragment.h"
#include "Services/Import/SpatialLineBuilder.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace quillfen {

// One Tesseract OCR engine reading English text on the device. An engine reads one image at a
// time: give every worker thread its own.
class TextRecognizer {
public:
    // Starts Tesseract with the English data in dataPath, or where Tesseract looks by itself when
    // none is given. Throws TextRecognitionError when it cannot start.
    explicit TextRecognizer(const std::optional<QString>& dataPath = std::nullopt);
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer&) = delete;
    TextRecognizer& operator=(const TextRecognizer&) = delete;

    // The text of the image as pieces in fractions of its width and height (origin at the lower
    // left, as PositionedFragment wants). The words of one text line form one piece, split where
    // the gap between two words is at least pieceGap of the width, so columns stay apart. A
    // transparent image is read as if it lay on white paper. An empty list when nothing was found.
    // Throws TextRecognitionError when Tesseract fails, ExtractionCancelled when the flag is set.
    [[nodiscard]] std::vector<PositionedFragment>
    recognize(const QImage& image, const std::atomic<bool>* cancelRequested = nullptr,
              double pieceGap = SpatialLineBuilder::kRecognisedTextTolerances.tabGap);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};

} // namespace quillfen
