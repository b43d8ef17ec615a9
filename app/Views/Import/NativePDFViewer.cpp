#include "Views/Import/NativePDFViewer.h"

#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quillfen {

namespace {

// Sets the flag for the lifetime of the guard and puts back what it was, so a nested jump does
// not clear the outer one's flag.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag), m_previous(std::exchange(flag, true)) {}
    ~FlagGuard() { m_flag = m_previous; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace

NativePDFViewer::NativePDFViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("nativePDFViewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    replaceView();
}

void NativePDFViewer::replaceView() {
    // QPdfView draws pages on a worker thread and files each finished picture under its page
    // number, whatever document it came from: a picture of the previous document that arrives
    // after the switch would be shown as the new document's page. A view of its own for each
    // document leaves late pictures with the view that asked for them.
    auto* view = new QPdfView(this);
    view->setObjectName(QStringLiteral("pdfView"));
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // QPdfView paints around the pages with the Dark role: the under-page grey of a viewer.
    connect(view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &NativePDFViewer::pageOnScreenChanged);
    if (m_view) {
        layout()->replaceWidget(m_view, view);
        delete m_view;
    } else {
        layout()->addWidget(view);
    }
    m_view = view;
}

void NativePDFViewer::setDocument(QPdfDocument* document) {
    if (document == m_document && m_view->document() == document)
        return;
    m_document = document;
    {
        const FlagGuard jumping(m_isProgrammaticJump);
        // No new view for no document: that is also how the owner lets go while being destroyed.
        if (document)
            replaceView();
        m_view->setDocument(document);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        m_view->pageNavigator()->jump(0, {}, 0);
    }
    goToPageIndex();
}

QPdfDocument* NativePDFViewer::document() const { return m_document; }

void NativePDFViewer::setPageIndex(int index) {
    m_pageIndex = index;
    goToPageIndex();
}

int NativePDFViewer::pageOnScreen() const {
    if (!m_document || m_document->pageCount() == 0)
        return -1;
    return m_view->pageNavigator()->currentPage();
}

void NativePDFViewer::goToPageIndex() {
    if (!m_document || m_pageIndex < 0 || m_pageIndex >= m_document->pageCount())
        return;
    if (pageOnScreen() == m_pageIndex)
        return;
    // The view announces the page change while it moves; that announcement is ours, not the user's.
    const FlagGuard jumping(m_isProgrammaticJump);
    m_view->pageNavigator()->jump(m_pageIndex, {}, 0);
}

void NativePDFViewer::pageOnScreenChanged(int page) {
    if (m_isProgrammaticJump || !m_document || page < 0 || page >= m_document->pageCount())
        return;
    // The view reports the page from inside its own scrolling; the screen hears of it once that is
    // over, and only of the page the scrolling ended on.
    m_scrolledPage = page;
    if (m_writeBackPending)
        return;
    m_writeBackPending = true;
    QTimer::singleShot(0, this, [this] {
        m_writeBackPending = false;
        const std::optional<int> page = std::exchange(m_scrolledPage, std::nullopt);
        if (!page || *page == m_pageIndex)
            return;
        m_pageIndex = *page;
        Q_EMIT pageIndexChanged(*page);
    });
}

void NativePDFViewer::setZoomDirection(int direction) { m_zoomDirection = direction; }

void NativePDFViewer::setZoomTrigger(int trigger) {
    if (trigger == m_lastZoomTrigger)
        return;
    m_lastZoomTrigger = trigger;
    applyZoom();
}

void NativePDFViewer::requestZoom(int trigger, int direction) {
    setZoomDirection(direction);
    setZoomTrigger(trigger);
}

bool NativePDFViewer::isFitted() const { return m_view->zoomMode() != QPdfView::ZoomMode::Custom; }

double NativePDFViewer::effectiveZoom() const {
    if (!isFitted())
        return m_view->zoomFactor();
    if (!m_document || m_document->pageCount() == 0)
        return 1.0;
    const int page = std::max(0, m_view->pageNavigator()->currentPage());
    const double pointWidth = m_document->pagePointSize(std::min(page, m_document->pageCount() - 1)).width();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double pixelsPerPoint = (screen ? screen->logicalDotsPerInch() : 72.0) / 72.0;
    if (pointWidth <= 0)
        return 1.0;
    const QMargins margins = m_view->documentMargins();
    const double available = m_view->viewport()->width() - margins.left() - margins.right();
    return std::max(kMinZoom, available / (pointWidth * pixelsPerPoint));
}

void NativePDFViewer::applyZoom() {
    if (!m_document)
        return;
    QScrollBar* bar = m_view->verticalScrollBar();
    // Zooming keeps the middle of the view where it was, as far as the new size allows.
    const double total = bar->maximum() + bar->pageStep();
    const double anchor = total > 0 ? (bar->value() + bar->pageStep() / 2.0) / total : 0.0;
    const FlagGuard zooming(m_isProgrammaticJump);
    if (m_zoomDirection == 1 || m_zoomDirection == -1) {
        const double step = m_zoomDirection == 1 ? kZoomStep : 1.0 / kZoomStep;
        const double factor = std::clamp(effectiveZoom() * step, kMinZoom, kMaxZoom);
        m_view->setZoomFactor(factor);
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    } else {
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }
    const double newTotal = bar->maximum() + bar->pageStep();
    bar->setValue(static_cast<int>(anchor * newTotal - bar->pageStep() / 2.0));
}

} // namespace quillfen
