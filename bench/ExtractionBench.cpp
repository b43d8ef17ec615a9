/*
 * Times statement extraction from PDFs on two paths, a text layer and scanned pictures, plus the
 * recognition of one scanned page by itself. Rows from statementRows() are painted into a PDF by
 * textPdf() or scannedPdf(), which write the file once and return the same URL from then on. The
 * benchmarks ask for that URL before their timed loops, so building the fixture is not measured.
 * ensureApplication() comes first in each, because painting text with Qt needs an application
 * object.
 */
#include "BenchApplication.h"
#include "DocumentFixtures.h"
#include "Services/Import/PDFStatementExtractor.h"
#include "Services/Import/PdfPageReader.h"
#include "Services/Import/TextRecognizer.h"

#include <QPdfDocument>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

using quillfen::ExtractionControl;
using quillfen::PDFStatementExtractor;
using quillfen::bench::ensureApplication;

namespace {

QTemporaryDir& fixtureFolder() {
    // Created on first use and kept until the process exits, when QTemporaryDir deletes it with
    // the PDFs inside.
    static QTemporaryDir folder;
    return folder;
}

// A statement page's worth of rows: date, payee, amount and running balance.
std::vector<fixtures::PlacedText> statementRows(int rows, double left, double top, double pitch, double scale) {
    // Only the column offsets are multiplied by scale; left, top and pitch are used as given. With
    // left 150 and scale 3.0 the amount starts at 150 + 370 * 3 = 1260.
    std::vector<fixtures::PlacedText> texts;
    for (int row = 0; row < rows; ++row) {
        const double y = top + row * pitch;
        // Wraps after 28 so that the day is valid: row 27 gives 28, row 28 gives 01 again.
        const QString day = QStringLiteral("%1").arg(row % 28 + 1, 2, 10, QChar(u'0'));
        texts.push_back({left, y, QStringLiteral("01/") + day});
        texts.push_back({left + 60 * scale, y, QStringLiteral("CARD PURCHASE CORNER MARKET %1").arg(row)});
        const QString cents = QStringLiteral("%1").arg(row % 100, 2, 10, QChar(u'0'));
        texts.push_back({left + 370 * scale, y, QStringLiteral("-%1.%2").arg(row + 3).arg(cents)});
        texts.push_back({left + 450 * scale, y, QStringLiteral("%1.25").arg(2400 - row * 7)});
    }
    return texts;
}

// 40 pages of 45 rows with a text layer.
const QUrl& textPdf() {
    static const QUrl url = [] {
        const QByteArray pdf = fixtures::makePdf(
            40, [](QPainter& painter, int) { fixtures::drawTexts(painter, statementRows(45, 50, 80, 15, 1.0), 9); });
        return QUrl::fromLocalFile(fixtures::writeFile(fixtureFolder().filePath("text.pdf"), pdf));
    }();
    return url;
}

// 10 scanned pages of 20 rows: pictures only, so every page goes through text recognition.
const QUrl& scannedPdf() {
    static const QUrl url = [] {
        const QByteArray pdf = fixtures::makePdf(10, [](QPainter& painter, int) {
            fixtures::drawScannedPage(painter, statementRows(20, 150, 300, 90, 3.0));
        });
        return QUrl::fromLocalFile(fixtures::writeFile(fixtureFolder().filePath("scanned.pdf"), pdf));
    }();
    return url;
}

void BM_ExtractTextPdf40Pages(benchmark::State& state) {
    ensureApplication();
    const QUrl& url = textPdf();
    for (auto _ : state) {
        const auto document = PDFStatementExtractor::extract(url);
        benchmark::DoNotOptimize(document.pages.size());
    }
}
BENCHMARK(BM_ExtractTextPdf40Pages)->Unit(benchmark::kMillisecond);

void BM_RecognizeOnePage1800Wide(benchmark::State& state) {
    ensureApplication();
    QFile file(scannedPdf().toLocalFile());
    file.open(QIODevice::ReadOnly);
    const auto document = quillfen::PdfPageReader::open(file.readAll());
    // Rendered once outside the loop, so the timing holds recognition alone.
    const QImage page = quillfen::PdfPageReader::renderOnWhite(
        *document, 0, PDFStatementExtractor::recognitionRenderSize(document->pagePointSize(0)));
    quillfen::TextRecognizer recognizer;
    for (auto _ : state) {
        const auto pieces = recognizer.recognize(page);
        benchmark::DoNotOptimize(pieces.size());
    }
}
BENCHMARK(BM_RecognizeOnePage1800Wide)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: worker threads. The target is that all threads of an 8-core machine take at most a
// quarter of the time of one.
void BM_ExtractScannedPdf10Pages(benchmark::State& state) {
    ensureApplication();
    const QUrl& url = scannedPdf();
    ExtractionControl control;
    control.maxThreads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto document = PDFStatementExtractor::extract(url, control);
        benchmark::DoNotOptimize(document.pages.size());
    }
}
// The ideal thread count is read at registration, so the second case fits the machine at hand; on
// a single-core one both cases run with one thread.
BENCHMARK(BM_ExtractScannedPdf10Pages)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(QThread::idealThreadCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
