/*
 * Shows a real viewer window over PDFs generated into a temporary folder and checks how page
 * index, scroll position and zoom act on one another. The fixture loads a four-page and a two-page
 * document and puts the first on show. The tests then push the viewer through setPageIndex, the
 * scroll bar, requestZoom or setDocument, and read back pageOnScreen, effectiveZoom and the
 * pageIndexChanged signal. Scroll reports arrive later through the event loop, so events have to
 * be processed before a count or a position means anything.
 */
#include "Views/Import/NativePDFViewer.h"

#include "DocumentFixtures.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quillfen;

namespace {

class NativePDFViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_viewer.resize(420, 520);
        m_viewer.show();
        m_document = openPdf(QStringLiteral("four.pdf"), 4);
        m_other = openPdf(QStringLiteral("two.pdf"), 2);
        m_viewer.setDocument(m_document.get());
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QPdfDocument> openPdf(const QString& name, int pages) {
        const QString path = fixtures::writeFile(
            m_dir.filePath(name), fixtures::makePdf(pages, [](QPainter& p, int page) {
                fixtures::drawTexts(p, {{72, 100, QStringLiteral("Statement page %1").arg(page + 1)}}, 18);
            }));
        auto document = std::make_unique<QPdfDocument>();
        document->load(path);
        EXPECT_EQ(document->status(), QPdfDocument::Status::Ready);
        return document;
    }

    // Scrolls as a user would, so the top of the given page sits at the top of the view.
    void scrollToPage(int page) {
        QScrollBar* bar = m_viewer.pdfView()->verticalScrollBar();
        const QMargins margins = m_viewer.pdfView()->documentMargins();
        // The scroll range leaves out the part already in view, so adding one page step gives the
        // height of the whole content.
        const double total = bar->maximum() + bar->pageStep();
        const int pages = m_viewer.document()->pageCount();
        // With n pages there are n - 1 gaps, so one more spacing makes n equal strides. With
        // margins of 6 and 6, a spacing of 4 and four pages 500 high, the total is 2024 and the
        // stride (2024 - 12 + 4) / 4 = 504.
        const double stride = (total - margins.top() - margins.bottom() + m_viewer.pdfView()->pageSpacing()) / pages;
        // The cast drops the fraction, so one pixel more keeps the position from ending in the gap
        // above the page. The bar clamps a value past its maximum.
        bar->setValue(static_cast<int>(margins.top() + page * stride) + 1);
    }

    QTemporaryDir m_dir;
    // The documents outlive the viewer that shows them.
    std::unique_ptr<QPdfDocument> m_document;
    std::unique_ptr<QPdfDocument> m_other;
    NativePDFViewer m_viewer;
};

TEST_F(NativePDFViewerTest, FollowsThePageIndexAndReportsScrolledPagesWithoutEcho) {
    // The screen binds its page both ways, as the workbench does.
    int bound = 0;
    QSignalSpy reported(&m_viewer, &NativePDFViewer::pageIndexChanged);
    // As the context object of the connection, it cuts the lambda off when it is destroyed, before
    // the captured bound goes away.
    QObject binding; // the viewer outlives this body
    QObject::connect(&m_viewer, &NativePDFViewer::pageIndexChanged, &binding, [&](int index) {
        bound = index;
        m_viewer.setPageIndex(index);
    });
    EXPECT_EQ(m_viewer.pdfView()->pageMode(), QPdfView::PageMode::MultiPage);
    EXPECT_EQ(m_viewer.pageOnScreen(), 0);

    // A jump asked for by the screen moves the view and is not reported back.
    m_viewer.setPageIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_viewer.pageOnScreen(), 2);
    EXPECT_EQ(reported.count(), 0);

    // The user scrolls: the page comes back once, and answering it moves nothing.
    scrollToPage(3);
    EXPECT_EQ(reported.count(), 0) << "the write-back waits until the scroll is over";
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.count() == 1; }, 5000));
    EXPECT_EQ(bound, 3);
    EXPECT_EQ(m_viewer.pageIndex(), 3);
    EXPECT_EQ(m_viewer.pageOnScreen(), 3);
    scrollToPage(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.count() == 2; }, 5000));
    EXPECT_EQ(bound, 1);
    // Gives an echo of the answered index the chance to arrive; without this pass the count could
    // not show one.
    QCoreApplication::processEvents();
    EXPECT_EQ(reported.count(), 2);

    // An index past the last page leaves the view where it is.
    m_viewer.setPageIndex(9);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_viewer.pageOnScreen(), 1);
    EXPECT_EQ(reported.count(), 2);
}

TEST_F(NativePDFViewerTest, ZoomStepsOncePerTriggerAndFitsAgain) {
    ASSERT_TRUE(m_viewer.isFitted());
    const double fit = m_viewer.effectiveZoom();
    ASSERT_GT(fit, 0.1);
    struct Step {
        const char* name;
        int trigger;
        int direction;
        bool fitted;
        double zoom; // in fit units
    };
    const double s = NativePDFViewer::kZoomStep;
    // The steps build on one another: zoom and last trigger carry over from row to row, so their
    // order matters. Repeating trigger 2 leaves the zoom at s * s, and trigger 4 starts from the
    // fit of trigger 3, hence 1 / s.
    const Step steps[] = {
        {"zoom in", 1, 1, false, s},
        {"zoom in again", 2, 1, false, s * s},
        {"the same trigger again does nothing", 2, 1, false, s * s},
        {"fit", 3, 0, true, 1},
        {"zoom out from the fit", 4, -1, false, 1 / s},
        {"any other direction fits", 5, 7, true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_viewer.requestZoom(step.trigger, step.direction);
        EXPECT_EQ(m_viewer.isFitted(), step.fitted);
        EXPECT_NEAR(m_viewer.effectiveZoom() / fit, step.zoom, 0.02);
    }
}

TEST_F(NativePDFViewerTest, ANewDocumentStartsFittedOnItsFirstPageTheSameOneKeepsItsView) {
    m_viewer.setPageIndex(3);
    m_viewer.requestZoom(1, 1);
    QCoreApplication::processEvents();
    const int scrolled = m_viewer.pdfView()->verticalScrollBar()->value();

    m_viewer.setDocument(m_document.get());
    EXPECT_FALSE(m_viewer.isFitted());
    EXPECT_EQ(m_viewer.pdfView()->verticalScrollBar()->value(), scrolled);

    // Created after the jump to page 3, so it counts reports from the change of document alone.
    QSignalSpy reported(&m_viewer, &NativePDFViewer::pageIndexChanged);
    m_viewer.setPageIndex(0);
    m_viewer.setDocument(m_other.get());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_viewer.isFitted());
    EXPECT_EQ(m_viewer.pageOnScreen(), 0);
    EXPECT_EQ(m_viewer.pdfView()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(reported.count(), 0);

    m_viewer.setDocument(nullptr);
    EXPECT_EQ(m_viewer.pageOnScreen(), -1);
    // With no document there is nothing to check but that the call returns.
    m_viewer.setPageIndex(1);
}

} // namespace
