#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QPdfDocument;
class QPdfView;

namespace quillfen {

// The live PDF view of the statement workbench: one continuous column of pages, fitted to the
// width whenever a new document arrives. The page on screen and the screen's `pageIndex` follow
// each other both ways: setPageIndex() moves the view when it shows another page, and a page the
// user scrolls to comes back through pageIndexChanged() - never the jump the viewer made itself.
class NativePDFViewer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int pageIndex READ pageIndex WRITE setPageIndex NOTIFY pageIndexChanged)

public:
    // One zoom step multiplies or divides the scale by this much.
    static constexpr double kZoomStep = 1.25;
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 16.0;

    explicit NativePDFViewer(QWidget* parent = nullptr);

    // The document is not owned and may be null. Passing the document already shown keeps the
    // user's zoom and scroll position; any other document is shown from its first page, fitted.
    void setDocument(QPdfDocument* document);
    [[nodiscard]] QPdfDocument* document() const;

    // The zero-based page the screen wants shown. An index outside the document is remembered but
    // moves nothing.
    [[nodiscard]] int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int index);
    // The page the view shows now; -1 without a document.
    [[nodiscard]] int pageOnScreen() const;

    // The screen raises `trigger` by one per zoom request and names the request in `direction`:
    // 1 zooms in one step, -1 out one step, anything else fits the width again. The viewer acts
    // once per new trigger value, so two requests that arrive together give one step.
    void setZoomDirection(int direction);
    void setZoomTrigger(int trigger);
    void requestZoom(int trigger, int direction);
    [[nodiscard]] int zoomTrigger() const { return m_lastZoomTrigger; }
    [[nodiscard]] int zoomDirection() const { return m_zoomDirection; }

    // The scale shown now, 1 being the page's own size at the screen's resolution; for a fitted
    // view, the scale the fit works out to.
    [[nodiscard]] double effectiveZoom() const;
    [[nodiscard]] bool isFitted() const;
    [[nodiscard]] QPdfView* pdfView() const { return m_view; }

Q_SIGNALS:
    // The user scrolled to another page. Sent after the scroll's own event has been handled, so a
    // screen that answers with setPageIndex() never re-enters the view while it lays out.
    void pageIndexChanged(int index);

private:
    void replaceView();
    void goToPageIndex();
    void pageOnScreenChanged(int page);
    void applyZoom();

    QPdfView* m_view = nullptr;
    QPointer<QPdfDocument> m_document;
    int m_pageIndex = 0;
    int m_zoomDirection = 0;
    int m_lastZoomTrigger = 0;
    bool m_isProgrammaticJump = false;
    std::optional<int> m_scrolledPage;
    bool m_writeBackPending = false;
};

} // namespace quillfen
