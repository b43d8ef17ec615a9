#include "Services/Import/PdfPageReader.h"

#include "Services/Import/SpatialLineBuilder.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillfen {

namespace {

struct Word {
    qsizetype start = 0;
    qsizetype length = 0;
    std::optional<QRectF> box;
};

bool isSeparator(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

std::vector<Word> splitWords(const QString& text) {
    std::vector<Word> words;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        if (i > start) words.push_back({start, i - start, {}});
    }
    return words;
}

bool followsOnSameLine(const QRectF& previous, const QRectF& next) {
    return next.left() >= previous.left() - 1.0 && next.top() < previous.bottom() && next.bottom() > previous.top();
}

// Qt PDF hands out the boxes of a page's whole text in one call, one box per run of characters
// that the PDF draws together; asking for one word's box costs a fresh parse of the page. Where the
// PDF places every glyph on its own (Qt's own PDF writer does), there is exactly one box per
// visible character and the words take their boxes from that one call. The boxes must then also
// run left to right within each word on one line; otherwise they are not trusted.
bool boxesFromCharacterRuns(const QString& text, const QList<QPolygonF>& runs, std::vector<Word>& words) {
    qsizetype visible = 0;
    for (const QChar c : text)
        if (!isSeparator(c) && !c.isLowSurrogate()) ++visible;
    if (visible != runs.size()) return false;

    qsizetype run = 0;
    for (Word& word : words) {
        std::optional<QRectF> previous;
        for (qsizetype i = word.start; i < word.start + word.length; ++i) {
            if (text[i].isLowSurrogate()) continue;
            const QRectF box = runs[run++].boundingRect();
            if (previous && !followsOnSameLine(*previous, box)) return false;
            word.box = word.box ? word.box->united(box) : box;
            previous = box;
        }
    }
    return true;
}

std::vector<QString> plainTextLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    std::vector<QString> lines;
    for (const QString& piece : text.split(u'\n')) {
        const QString line = piece.trimmed();
        if (!line.isEmpty()) lines.push_back(line);
    }
    return lines;
}

} // namespace

std::shared_ptr<QPdfDocument> PdfPageReader::open(const QByteArray& bytes) {
    auto document = std::make_shared<QPdfDocument>();
    // Qt PDF reads the file through the device as pages are needed, so the device lives as long as
    // the document: it is the document's child.
    auto* device = new QBuffer(document.get());
    device->setData(bytes);
    device->open(QIODevice::ReadOnly);
    document->load(device);
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1) return nullptr;
    return document;
}

namespace {

struct Piece {
    QString text;
    QRectF box;
};

// Whether the next box carries on the same word: on the same line and closer than any word space
// (a word space is close to half the height of capital letters, the gap between two letters of a word
// well under a third).
bool touches(const QRectF& previous, const QRectF& next) {
    const double height = std::max(previous.height(), next.height());
    const double overlap = std::min(previous.bottom(), next.bottom()) - std::max(previous.top(), next.top());
    const double gap = next.left() - previous.right();
    return overlap > 0.5 * std::min(previous.height(), next.height()) && gap > -0.5 && gap < 0.4 * height;
}

// On some pages Qt PDF puts a line break after every glyph, or every few glyphs, that the PDF draws
// one by one ("D\na\nt\ne" for "Date"). Words it parted by a line break that sit side by side on one
// line, touching, are joined again; a space or a real gap between them still parts them.
std::vector<Piece> joinedPieces(const QString& text, const std::vector<Word>& words) {
    std::vector<Piece> pieces;
    pieces.reserve(words.size());
    qsizetype previousEnd = 0;
    for (const Word& word : words) {
        if (!word.box) continue;
        const QStringView separator = QStringView(text).mid(previousEnd, word.start - previousEnd);
        previousEnd = word.start + word.length;
        const bool brokenLine = separator.contains(u'\n') || separator.contains(u'\r');
        const bool onlyLineBreaks = std::all_of(separator.begin(), separator.end(), [](QChar c) {
            return c == u'\n' || c == u'\r' || c.category() == QChar::Other_Control;
        });
        if (!pieces.empty() && brokenLine && onlyLineBreaks && touches(pieces.back().box, *word.box)) {
            pieces.back().text += text.mid(word.start, word.length);
            pieces.back().box = pieces.back().box.united(*word.box);
        } else {
            pieces.push_back({text.mid(word.start, word.length), *word.box});
        }
    }
    return pieces;
}

std::vector<PositionedFragment> wordsOf(QPdfDocument& document, int page, const QPdfSelection& all) {
    const QString text = all.text();
    std::vector<Word> words = splitWords(text);
    if (words.empty()) return {};
    if (!boxesFromCharacterRuns(text, all.bounds(), words)) {
        for (Word& word : words)
            word.box = document.getSelectionAtIndex(page, static_cast<int>(word.start), static_cast<int>(word.length))
                           .boundingRectangle();
    }

    // Qt gives boxes with the origin at the top left; pieces want larger heights higher up.
    const double pageHeight = document.pagePointSize(page).height();
    std::vector<PositionedFragment> fragments;
    fragments.reserve(words.size());
    for (const Piece& piece : joinedPieces(text, words))
        fragments.push_back({piece.text, piece.box.left(), piece.box.right(), pageHeight - piece.box.center().y()});
    return fragments;
}

} // namespace

std::vector<QString> PdfPageReader::textLines(QPdfDocument& document, int page) {
    // Asked once per page: Qt PDF 6.4 leaves a page open each time it is asked for the text of a
    // page that has none.
    const QPdfSelection all = document.getAllText(page);
    std::vector<QString> lines =
        SpatialLineBuilder::lines(wordsOf(document, page, all), SpatialLineBuilder::kPdfTextTolerances);
    if (lines.empty()) return plainTextLines(all.text());
    return lines;
}

QImage PdfPageReader::renderOnWhite(QPdfDocument& document, int page, QSize canvasSize) {
    const QSizeF pagePoints = document.pagePointSize(page);
    const bool hasArea = pagePoints.width() > 0 && pagePoints.height() > 0;
    QSize drawn = canvasSize;
    if (hasArea) {
        const QSizeF fitted = pagePoints.scaled(QSizeF(canvasSize), Qt::KeepAspectRatio);
        drawn = QSize(std::max(1, static_cast<int>(std::lround(fitted.width()))),
                      std::max(1, static_cast<int>(std::lround(fitted.height()))));
    }
    const QImage rendering = document.render(page, drawn);
    if (rendering.isNull()) return {};

    QImage canvas(canvasSize, QImage::Format_RGB32);
    if (canvas.isNull()) return {};
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage((canvasSize.width() - drawn.width()) / 2, (canvasSize.height() - drawn.height()) / 2,
                          rendering);
    }
    if (hasArea) {
        // Tell text recognition how many pixels an inch of the page became.
        const int dotsPerMeter = static_cast<int>(std::lround(drawn.width() / pagePoints.width() * 72.0 / 0.0254));
        canvas.setDotsPerMeterX(dotsPerMeter);
        canvas.setDotsPerMeterY(dotsPerMeter);
    }
    return canvas;
}

} // namespace quillfen
