#pragma once

#include "ViewModels/Tax/TaxFormWorkbenchModel.h"

#include "Views/Common/SheetFrame.h"
#include <QStringList>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPdfView;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// Reads tax forms from PDFs and photos (Tesseract OCR for scans), shows each beside the boxes that
// were read so the user can check them, and imports the included ones.
class TaxFormWorkbenchSheet : public SheetFrame {
    Q_OBJECT

public:
    // The open panel: the chosen files' paths, empty when cancelled.
    using ChooseFiles = std::function<QStringList(QWidget* parent)>;

    TaxFormWorkbenchSheet(AppState& state, ledra::LedraVault& vault, std::int64_t defaultTaxYear,
                          TaxFormWorkbenchModel::OnImported onImported, QWidget* parent = nullptr,
                          ChooseFiles chooseFiles = {});

    [[nodiscard]] TaxFormWorkbenchModel& model() const { return *m_model; }
    void pickFiles();
    void commitImport();
    void reject() override;

private:
    void redrawItems();
    void redrawExtraction();
    void redrawPreview();
    void redrawEditor();
    void redrawFooter();

    TaxFormWorkbenchModel* m_model = nullptr;
    ChooseFiles m_chooseFiles;
    bool m_showRawText = false;

    QPushButton* m_pickButton = nullptr;
    QCheckBox* m_rawText = nullptr;
    QStackedWidget* m_content = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_reviewPage = nullptr;
    QWidget* m_emptyPage = nullptr;
    QWidget* m_progressPage = nullptr;
    QLabel* m_previewTitle = nullptr;
    QLabel* m_ocrBadge = nullptr;
    QStackedWidget* m_preview = nullptr;
    QPdfView* m_pdfView = nullptr;
    QLabel* m_imageView = nullptr;
    QLabel* m_rawTextView = nullptr;
    QListWidget* m_list = nullptr;
    QScrollArea* m_editorScroll = nullptr;
    QLabel* m_error = nullptr;
    QCheckBox* m_archive = nullptr;
    QPushButton* m_importButton = nullptr;
    bool m_syncing = false;
};

} // namespace quillfen
