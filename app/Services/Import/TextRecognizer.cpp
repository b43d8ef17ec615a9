#include "Services/Import/TextRecognizer.h"

#include "Services/Import/ExtractionCancelled.h"
#include "Services/Import/TextRecognitionError.h"

#include <QFile>
#include <QPainter>

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>

namespace quillfen {

namespace {

// Tesseract reads dark text on a light ground; a transparent pixel would count as black.
QImage greyOnWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_Grayscale8);
    QImage canvas(image.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, image);
    }
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

bool cancelRequested(void* flag, int /*words*/) {
    return flag && static_cast<const std::atomic<bool>*>(flag)->load();
}

// Tesseract's pixel sizes for noise and lines depend on the resolution; an image that names no
// usable one is left for Tesseract to estimate from the text.
int resolutionOf(const QImage& image) {
    const int dpi = static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254));
    return dpi >= 70 && dpi <= 2400 ? dpi : 0;
}

} // namespace

TextRecognizer::TextRecognizer(const std::optional<QString>& dataPath) : m_api(new tesseract::TessBaseAPI) {
    const QByteArray path = dataPath ? QFile::encodeName(*dataPath) : QByteArray();
    if (m_api->Init(dataPath ? path.constData() : nullptr, "eng") != 0) throw TextRecognitionError::couldNotStart();
    // Fully automatic layout analysis, as the tesseract command does; the library's own default
    // reads the page as one uniform block and runs the columns of a statement together.
    m_api->SetPageSegMode(tesseract::PSM_AUTO);
}

TextRecognizer::~TextRecognizer() {
    m_api->End();
}

std::vector<PositionedFragment> TextRecognizer::recognize(const QImage& image, const std::atomic<bool>* cancelFlag,
                                                          double pieceGap) {
    if (image.isNull() || image.width() < 1 || image.height() < 1) return {};
    const QImage grey = greyOnWhite(image);

    // Pages are read in parallel, one engine per thread; Tesseract's own OpenMP teams on top of
    // that would put several threads on every core and make each page slower, not faster. The
    // setting belongs to the calling thread only.
    omp_set_max_active_levels(0);

    m_api->SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    if (const int dpi = resolutionOf(image)) m_api->SetSourceResolution(dpi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &cancelRequested;
    monitor.cancel_this = const_cast<std::atomic<bool>*>(cancelFlag);
    const int status = m_api->Recognize(&monitor);
    if (cancelFlag && cancelFlag->load()) {
        m_api->Clear();
        throw ExtractionCancelled();
    }
    if (status != 0) {
        m_api->Clear();
        throw TextRecognitionError::couldNotRead();
    }

    const double width = grey.width();
    const double height = grey.height();
    const double gapPixels = pieceGap * width;
    std::vector<PositionedFragment> fragments;
    QString pieceText;
    int pieceLeft = 0;
    int pieceRight = 0;
    double lineMid = 0;
    auto closePiece = [&] {
        if (pieceText.isEmpty()) return;
        fragments.push_back({pieceText, pieceLeft / width, pieceRight / width, 1.0 - lineMid / height});
        pieceText.clear();
    };

    std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
    if (it && !it->Empty(tesseract::RIL_WORD)) {
        do {
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                closePiece();
                int left = 0, top = 0, right = 0, bottom = 0;
                it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
                // Every piece of a line takes the line's centre, so a slightly tilted photo still
                // gives one row per line.
                lineMid = (top + bottom) / 2.0;
            }
            const std::unique_ptr<char[]> raw(it->GetUTF8Text(tesseract::RIL_WORD));
            const QString word = QString::fromUtf8(raw.get()).trimmed();
            if (word.isEmpty()) continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom);
            if (!pieceText.isEmpty() && left - pieceRight >= gapPixels) closePiece();
            if (pieceText.isEmpty()) {
                pieceText = word;
                pieceLeft = left;
                pieceRight = right;
            } else {
                pieceText += u' ';
                pieceText += word;
                pieceRight = std::max(pieceRight, right);
            }
        } while (it->Next(tesseract::RIL_WORD));
    }
    closePiece();
    it.reset();
    m_api->Clear();
    return fragments;
}

} // namespace quillfen
