#pragma once

#include "Services/Common/BackgroundTasks.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPdfDocument;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace quillfen {

class EmptyStateView;
class NativePDFViewer;
class PDFStatementWorkbenchModel;

// The workbench's document pane for the active statement: its PDF in the live viewer with page
// arrows and zoom, or its photo scaled to fit, or "Preview Unavailable" when the file does not
// open; below it the page bar with the open button. The pane opens the active file itself when
// the workbench says the active statement changed, and reports the PDF's page count back. A photo
// is decoded away from the GUI thread, so a large one never holds the window still.
class DocumentPreviewPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 340;
    static constexpr int kMaximumWidth = 620;
    // A decoded photo is kept at most this long on its longer side: enough for the widest pane on a
    // high-density screen, and small enough to scale again on every resize.
    static constexpr int kPreviewMaxSide = 2400;

    explicit DocumentPreviewPane(PDFStatementWorkbenchModel& workbench, QWidget* parent = nullptr);
    ~DocumentPreviewPane() override;

    [[nodiscard]] NativePDFViewer* viewer() const { return m_viewer; }
    [[nodiscard]] QPdfDocument* document() const { return m_document.get(); }
    [[nodiscard]] bool showsImage() const { return m_image.has_value(); }
    // A photo is being decoded for the preview.
    [[nodiscard]] bool isLoadingImage() const { return m_loadingImage; }

Q_SIGNALS:
    // The open button: hand the file to its default application.
    void openRequested(const QUrl& fileURL);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadPreview();
    void showPreview();
    void refreshPageBar();
    void fitImage();

    PDFStatementWorkbenchModel& m_workbench;
    std::unique_ptr<QPdfDocument> m_document;
    std::optional<QImage> m_image;
    QStackedWidget* m_previewStack = nullptr;
    NativePDFViewer* m_viewer = nullptr;
    QScrollArea* m_imageArea = nullptr;
    QLabel* m_imageLabel = nullptr;
    EmptyStateView* m_unavailable = nullptr;
    QToolButton* m_previousButton = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_nextButton = nullptr;
    QWidget* m_zoomButtons = nullptr;
    QToolButton* m_openButton = nullptr;
    bool m_loadingImage = false;
    // Raised by every preview load; a photo decoded for an earlier one is dropped.
    quint64 m_previewGeneration = 0;
    // Last, so a decode under way ends before anything it reports to goes.
    BackgroundTasks m_tasks;
};

} // namespace quillfen
