/*
 * Shows the active statement's file and the bar that pages and zooms it. loadPreview() drops the
 * previous preview, opens a PDF at once or has a photo decoded in the background, and
 * showPreview() then picks the matching page of the stack. Page and zoom buttons go to the
 * workbench model, whose signals move the viewer, so the model stays the one source of the page
 * index. A generation number ties a background result to the load that asked for it.
 */
#include "Views/Import/DocumentPreviewPane.h"

#include "Services/Import/DocumentImageDecoder.h"
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/NativePDFViewer.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Taken off on both sides, so a photo gets 24 pixels less than the viewport each way. The label's
// margins and fitImage() must use the same value.
constexpr int kImageInset = 12;

// Turning auto-raise off keeps the button's frame drawn even when the mouse is not over it.
QToolButton* borderedSymbolButton(const QString& symbolName, const QString& text, const char* objectName,
                                  const QString& help) {
    QToolButton* button = workbench_style::symbolButton(symbolName, text, objectName, help);
    button->setAutoRaise(false);
    return button;
}

// The photo at the path, decoded and brought down to the preview's size; none when it does not read.
std::optional<QImage> previewImage(const QString& path) {
    QFile input(path);
    // A file that cannot be opened and one that cannot be decoded both end as no image. This runs
    // on a background task, so it must stay with QImage; QPixmap and widgets belong to the GUI
    // thread.
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QImage> image = DocumentImageDecoder::decode(input.readAll());
    // Checks both sides, as either may be the longer. A photo of 4800 by 3600 becomes 2400 by
    // 1800; one of 2000 by 1500 is left as it is.
    if (image && (image->width() > DocumentPreviewPane::kPreviewMaxSide ||
                  image->height() > DocumentPreviewPane::kPreviewMaxSide))
        image = image->scaled(DocumentPreviewPane::kPreviewMaxSide, DocumentPreviewPane::kPreviewMaxSide,
                              Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

DocumentPreviewPane::DocumentPreviewPane(PDFStatementWorkbenchModel& workbench, QWidget* parent)
    : QWidget(parent), m_workbench(workbench), m_tasks(*this) {
    using namespace workbench_style;
    setObjectName(QStringLiteral("documentPreviewPane"));
    setMinimumWidth(kMinimumWidth);
    setMaximumWidth(kMaximumWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_previewStack = new QStackedWidget;
    m_previewStack->setObjectName(QStringLiteral("previewStack"));
    m_viewer = new NativePDFViewer;
    m_imageArea = new QScrollArea;
    m_imageArea->setObjectName(QStringLiteral("imagePreview"));
    m_imageArea->setAlignment(Qt::AlignCenter);
    m_imageArea->setBackgroundRole(QPalette::Dark);
    m_imageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_imageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_imageLabel = new QLabel;
    m_imageLabel->setObjectName(QStringLiteral("previewImage"));
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->setContentsMargins(kImageInset, kImageInset, kImageInset, kImageInset);
    // The area is not set to resize its widget, so the label keeps the size fitImage() gives it
    // and is centred in the room left.
    m_imageArea->setWidget(m_imageLabel);
    // The photo is fitted to the viewport, whose size can change apart from the pane's own, so the
    // viewport's resize events are watched.
    m_imageArea->viewport()->installEventFilter(this);
    m_unavailable = new EmptyStateView;
    m_unavailable->setObjectName(QStringLiteral("previewUnavailable"));
    m_unavailable->setContent(QStringLiteral("Preview Unavailable"), QStringLiteral("doc.questionmark"));
    m_previewStack->addWidget(m_viewer);
    m_previewStack->addWidget(m_imageArea);
    m_previewStack->addWidget(m_unavailable);
    m_previewStack->setCurrentWidget(m_unavailable);
    layout->addWidget(m_previewStack, 1);
    layout->addWidget(makeDivider(this));

    auto* pageBar = new QWidget;
    pageBar->setObjectName(QStringLiteral("pageBar"));
    makeBar(*pageBar);
    auto* bar = new QHBoxLayout(pageBar);
    bar->setContentsMargins(12, 8, 12, 8);
    bar->setSpacing(10);
    m_previousButton = borderedSymbolButton(QStringLiteral("chevron.left"), QStringLiteral("<"), "previousPageButton",
                                            QStringLiteral("Previous Page"));
    m_pageLabel = smallCaption(QString(), "pageLabel");
    m_pageLabel->setFont(caption(font()));
    m_nextButton = borderedSymbolButton(QStringLiteral("chevron.right"), QStringLiteral(">"), "nextPageButton",
                                        QStringLiteral("Next Page"));
    bar->addWidget(m_previousButton);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_nextButton);
    bar->addStretch();
    m_zoomButtons = new QWidget;
    auto* zoom = new QHBoxLayout(m_zoomButtons);
    zoom->setContentsMargins(0, 0, 0, 0);
    zoom->setSpacing(4);
    QToolButton* zoomOut = borderedSymbolButton(QStringLiteral("minus.magnifyingglass"), QStringLiteral("\u2212"),
                                                "zoomOutButton", QStringLiteral("Zoom Out"));
    auto* fit = new QToolButton;
    fit->setObjectName(QStringLiteral("zoomFitButton"));
    fit->setText(QStringLiteral("Fit"));
    QToolButton* zoomIn = borderedSymbolButton(QStringLiteral("plus.magnifyingglass"), QStringLiteral("+"),
                                               "zoomInButton", QStringLiteral("Zoom In"));
    for (QToolButton* button : {zoomOut, fit, zoomIn})
        zoom->addWidget(button);
    bar->addWidget(m_zoomButtons);
    m_openButton = symbolButton(QStringLiteral("arrow.up.right.square"), QStringLiteral("Open"), "openOriginalButton",
                                QStringLiteral("Open original PDF in the default viewer"));
    bar->addWidget(m_openButton);
    layout->addWidget(pageBar);

    connect(m_previousButton, &QToolButton::clicked, &m_workbench, &PDFStatementWorkbenchModel::goToPreviousPage);
    connect(m_nextButton, &QToolButton::clicked, &m_workbench, &PDFStatementWorkbenchModel::goToNextPage);
    // The direction is -1 for out, 0 for fit and 1 for in. It takes the way through the workbench
    // and returns by zoomRequested below.
    connect(zoomOut, &QToolButton::clicked, this, [this] { m_workbench.requestZoom(-1); });
    connect(fit, &QToolButton::clicked, this, [this] { m_workbench.requestZoom(0); });
    connect(zoomIn, &QToolButton::clicked, this, [this] { m_workbench.requestZoom(1); });
    connect(m_openButton, &QToolButton::clicked, this, [this] {
        if (const std::optional<QUrl> file = m_workbench.activeFileURL())
            Q_EMIT openRequested(*file);
    });

    // The page index is bound both ways: the workbench moves the viewer, and the page the user
    // scrolls to comes back (after the scroll, never as an echo of the viewer's own jump).
    connect(m_viewer, &NativePDFViewer::pageIndexChanged, &m_workbench,
            &PDFStatementWorkbenchModel::setCurrentPageIndex);
    // When the user's scrolling caused the change, the viewer gets back the index it has just
    // reported. The page bar is refreshed in either case.
    connect(&m_workbench, &PDFStatementWorkbenchModel::currentPageIndexChanged, this, [this] {
        m_viewer->setPageIndex(m_workbench.currentPageIndex());
        refreshPageBar();
    });
    connect(&m_workbench, &PDFStatementWorkbenchModel::zoomRequested, this,
            [this] { m_viewer->requestZoom(m_workbench.zoomTrigger(), m_workbench.zoomDirection()); });
    connect(&m_workbench, &PDFStatementWorkbenchModel::activePreviewChanged, this, &DocumentPreviewPane::loadPreview);
    connect(&m_workbench, &PDFStatementWorkbenchModel::activeDocumentPageCountChanged, this,
            &DocumentPreviewPane::refreshPageBar);
    // The signals above tell only of later changes, so the statement already active is loaded
    // here.
    loadPreview();
}

// Members are destroyed before QWidget's destructor deletes the child widgets. Without this call
// the viewer would outlive m_document and still point at it.
DocumentPreviewPane::~DocumentPreviewPane() {
    // The viewer only watches the document; it lets go before the document goes.
    m_viewer->setDocument(nullptr);
}

// Starts from an empty preview each time, so no part of the previous statement stays when the new
// file fails to open. The PDF branch is finished on return; the photo branch finishes later in its
// callback.
void DocumentPreviewPane::loadPreview() {
    const quint64 generation = ++m_previewGeneration;
    // A fresh document object for every statement: the viewer keeps zoom and scroll for the same
    // object and starts fitted on the first page for another one.
    m_viewer->setDocument(nullptr);
    // Comes after the viewer has let go, since the viewer holds a plain pointer to this document.
    m_document.reset();
    m_image.reset();
    m_loadingImage = false;
    m_imageLabel->clear();
    const std::optional<QUrl> file = m_workbench.activeFileURL();
    int pageCount = 0;
    if (file && m_workbench.activeEntryIsPDF()) {
        auto document = std::make_unique<QPdfDocument>();
        // A document that loads but has no pages is treated like one that fails: m_document stays
        // empty and the pane shows "Preview Unavailable".
        if (document->load(file->toLocalFile()) == QPdfDocument::Error::None && document->pageCount() > 0) {
            m_document = std::move(document);
            pageCount = m_document->pageCount();
            // The document goes in first and the page second, since the index means a page of this
            // document.
            m_viewer->setDocument(m_document.get());
            m_viewer->setPageIndex(m_workbench.currentPageIndex());
        }
    } else if (file) {
        m_loadingImage = true;
        // The path is copied into the work, which therefore touches nothing of the pane while it
        // runs. The second function takes the result back to the pane.
        m_tasks.run<std::optional<QImage>>([path = file->toLocalFile()] { return previewImage(path); },
                                           [this, generation](BackgroundResult<std::optional<QImage>> result) {
                                               // If photo A is loading as generation 4 and the user
                                               // moves to B, the counter stands at 5 and A's result
                                               // is dropped here. It must return before
                                               // m_loadingImage is cleared, as that flag now speaks
                                               // for B.
                                               if (generation != m_previewGeneration)
                                                   return;
                                               m_loadingImage = false;
                                               // The decoded value is itself optional. Whether the
                                               // task gave no value or an empty one, m_image stays
                                               // empty and showPreview() falls through to "Preview
                                               // Unavailable".
                                               if (result.value)
                                                   m_image = std::move(*result.value);
                                               showPreview();
                                           });
    }
    // Photos and files that do not open report 0, which replaces the count of the statement shown
    // before.
    m_workbench.setActiveDocumentPageCount(pageCount);
    showPreview();
}

// A PDF comes first, then a photo. While a photo is still being decoded the empty image area
// shows, so "Preview Unavailable" does not flash up before the result is known.
void DocumentPreviewPane::showPreview() {
    if (m_document)
        m_previewStack->setCurrentWidget(m_viewer);
    else if (m_image || m_loadingImage)
        m_previewStack->setCurrentWidget(m_imageArea);
    else
        m_previewStack->setCurrentWidget(m_unavailable);
    fitImage();
    refreshPageBar();
}

// Arrows need both an open document and the workbench's consent. Without a document the label
// reads "Page 1 of 1" and the zoom buttons are hidden. The open button depends on the file alone,
// so a file that has no preview can still be opened elsewhere.
void DocumentPreviewPane::refreshPageBar() {
    const bool arrows = m_document && m_workbench.showsPageArrows();
    m_previousButton->setVisible(arrows);
    m_nextButton->setVisible(arrows);
    m_previousButton->setEnabled(m_workbench.canGoToPreviousPage());
    m_nextButton->setEnabled(m_workbench.canGoToNextPage());
    showText(m_pageLabel, m_document ? m_workbench.pageLabel() : QStringLiteral("Page 1 of 1"));
    m_zoomButtons->setVisible(m_document != nullptr);
    m_openButton->setVisible(m_workbench.activeFileURL().has_value());
}

// A viewport of 524 by 424 leaves room for 500 by 400; a photo of 2400 by 1200 is then drawn at
// 500 by 250 and the label becomes 524 by 274. A photo smaller than the room is enlarged the same
// way.
void DocumentPreviewPane::fitImage() {
    if (!m_image || m_image->isNull())
        return;
    const QSize room = m_imageArea->viewport()->size() - QSize(2 * kImageInset, 2 * kImageInset);
    // A viewport no larger than the insets leaves nothing to draw in; the next resize calls this
    // again.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    // Scaled from the kept image and not from the pixmap on show, so repeated resizing does not
    // add up losses.
    const QImage scaled = m_image->scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_imageLabel->setPixmap(QPixmap::fromImage(scaled));
    m_imageLabel->resize(scaled.size() + QSize(2 * kImageInset, 2 * kImageInset));
}

// Only looks on: the event is passed to the base class and still reaches the viewport.
bool DocumentPreviewPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_imageArea->viewport() && event->type() == QEvent::Resize)
        fitImage();
    return QWidget::eventFilter(watched, event);
}

} // namespace quillfen
