#pragma once

#include "Services/Import/ExtractionControl.h"
#include "Services/Import/PositionedFragment.h"

#include <QImage>

#include <functional>
#include <vector>

namespace quillfen {

// Reads several pictures of pages with Tesseract OCR at the same time. Each worker thread starts its
// own engine and takes the next unread page until none is left; the calling thread is one of the
// workers, so a busy global thread pool can never stall it.
class PageRecognitionPool {
public:
    // The picture of page `index`, made on a worker thread, once per page. A null image is a page
    // without a picture; it gives no pieces.
    using ImageSource = std::function<QImage(int index)>;

    // The recognised pieces of pages 0 to count - 1, in page order. Uses up to control.maxThreads
    // workers (never more than there are pages) and reports each finished page to pageDone, one
    // call at a time. The first failure stops the other workers after their current page and is
    // rethrown (TextRecognitionError); a cancel request ends it with ExtractionCancelled.
    [[nodiscard]] static std::vector<std::vector<PositionedFragment>>
    recognizeAll(int count, const ImageSource& source, const ExtractionControl& control,
                 const std::function<void()>& pageDone = {});
};

} // namespace quillfen
