#pragma once

// Documents made on the spot for the extraction tests and benchmarks: PDFs written by QPdfWriter
// with a text layer or only a picture of text, and pictures of text such as a receipt photo.
// Needs a QGuiApplication for the fonts.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

namespace fixtures {

// A piece of text at a place: x of its left end and y of its baseline from the top.
struct PlacedText {
    double x = 0;
    double baseline = 0;
    QString text;
};

inline QFont fixtureFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

// A PDF of `pageCount` pages; drawPage paints each page in points with the origin at the top left.
inline QByteArray makePdf(int pageCount, const std::function<void(QPainter&, int page)>& drawPage,
                          QSizeF pagePoints = QSizeF(612, 792)) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(pagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins({});
        QPainter painter(&writer);
        const double scale = writer.resolution() / 72.0;
        for (int page = 0; page < pageCount; ++page) {
            if (page > 0) writer.newPage();
            painter.save();
            painter.scale(scale, scale);
            drawPage(painter, page);
            painter.restore();
        }
    }
    return bytes;
}

// A one-page PDF written by hand, the way many statement generators write text: each piece one
// string shown in one go (a Helvetica "Tj"), not glyph by glyph as QPdfWriter does.
inline QByteArray handWrittenPdf(const std::vector<PlacedText>& texts, int size = 10) {
    QByteArray content = "BT /F1 " + QByteArray::number(size) + " Tf\n";
    for (const PlacedText& t : texts) {
        QByteArray escaped = t.text.toLatin1();
        escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += "1 0 0 1 " + QByteArray::number(t.x) + ' ' + QByteArray::number(792 - t.baseline) + " Tm (" +
                   escaped + ") Tj\n";
    }
    content += "ET\n";
    const std::vector<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        ">> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(qlonglong(offset)).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(qlonglong(xref)) + "\n%%EOF\n";
    return pdf;
}

// Text pieces in points at the given size (in points, the font's pixel size on the scaled painter).
inline void drawTexts(QPainter& painter, const std::vector<PlacedText>& texts, int size = 10) {
    painter.setFont(fixtureFont(size));
    painter.setPen(Qt::black);
    for (const PlacedText& t : texts)
        painter.drawText(QPointF(t.x, t.baseline), t.text);
}

// Black text on a white picture, in pixels.
inline QImage imageOfText(QSize size, const std::vector<PlacedText>& texts, int pixelSize) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(fixtureFont(pixelSize));
    painter.setPen(Qt::black);
    for (const PlacedText& t : texts)
        painter.drawText(QPointF(t.x, t.baseline), t.text);
    return image;
}

// A page of a scanned statement: only a picture of its text, without a text layer.
inline void drawScannedPage(QPainter& painter, const std::vector<PlacedText>& texts, QSizeF pagePoints = {612, 792}) {
    // Three pixels per point gives the picture about 216 dots per inch, a usual scan.
    const QImage scan = imageOfText((pagePoints * 3).toSize(), texts, 36);
    painter.drawImage(QRectF(QPointF(0, 0), pagePoints), scan);
}

// A small receipt photo.
inline QImage receiptImage() {
    return imageOfText(QSize(900, 520),
                       {{60, 110, QStringLiteral("CORNER GROCERY")},
                        {60, 230, QStringLiteral("Milk")},
                        {620, 230, QStringLiteral("3.49")},
                        {60, 330, QStringLiteral("Bread")},
                        {620, 330, QStringLiteral("2.99")},
                        {60, 450, QStringLiteral("TOTAL")},
                        {620, 450, QStringLiteral("6.48")}},
                       44);
}

inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

} // namespace fixtures
