#pragma once

#include "Services/Common/ExternalOpener.h"
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "Views/Common/ConfirmationPrompt.h"

#include "Views/Common/SheetFrame.h"
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class BatchSidebarPane;
class DocumentPreviewPane;
class EmptyStateView;
class RawExtractedTextSheet;
class StatementPane;

// The PDF statement workbench: turns one statement, or dozens of monthly statements given as PDFs
// or photographed pages, into checked statements in the review queue. Header, then the extraction
// progress, the empty state or the loaded batch (sidebar for two or more statements, the document
// and the statement side by side), then the footer with staging. Draws what its
// PDFStatementWorkbenchModel says; the files are read and staged away from the main thread, and
// cancelling the extraction, the sheet or closing it stops a run under way.
class PDFStatementWorkbenchSheet : public SheetFrame {
    Q_OBJECT

public:
    static constexpr QSize kSingleMinimumSize{1040, 680};
    static constexpr QSize kSingleIdealSize{1180, 760};
    static constexpr QSize kBatchMinimumSize{1180, 680};
    static constexpr QSize kBatchIdealSize{1340, 760};

    // What the sheet reaches outside itself; members left empty get the real thing.
    struct Options {
        PDFStatementWorkbenchModel::Environment environment;
        // Answers the question before a profile is saved over another of the same name.
        ConfirmHandler confirm;
        // The open panel: the chosen files' paths, empty when cancelled.
        std::function<QStringList(QWidget* parent)> chooseFiles;
        // Opens the original file in its default application.
        std::optional<ExternalOpener> opener;
        // Runs once statements are staged, also when the sheet was closed while they were staged.
        std::function<void()> onStaged;
    };

    // Starts reading `paths` as soon as the sheet is shown; targets `preselectedAccountId` unless a
    // matching saved profile names its own account. The vault must be the state's open vault.
    PDFStatementWorkbenchSheet(AppState& state, ledra::LedraVault& vault, const QStringList& paths,
                               std::optional<QString> preselectedAccountId, QWidget* parent = nullptr,
                               Options options = {});
    ~PDFStatementWorkbenchSheet() override;

    [[nodiscard]] PDFStatementWorkbenchModel& model() const { return *m_model; }
    // The open panel, then a new batch of the chosen files; nothing changes when none is chosen.
    void choosePDFsOrImages();
    void reject() override;

Q_SIGNALS:
    // The included statements are in the review queue; sent before the sheet closes.
    void staged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildProgressView();
    QWidget* buildEmptyState();
    QWidget* buildLoadedView();
    QWidget* buildFooter();
    void refreshHeader();
    void refreshContent();
    void refreshProgress();
    void refreshFooter();
    void refreshSize();
    void followRawTextSheet();
    void openFile(const QUrl& fileURL);
    void finish();

    AppState& m_state;
    Options m_options;
    PDFStatementWorkbenchModel* m_model = nullptr;
    bool m_started = false;
    bool m_didStage = false;
    bool m_finishing = false;
    int m_sizedForEntries = -1;

    QLabel* m_statementCount = nullptr;
    QLabel* m_institution = nullptr;
    QLabel* m_last4 = nullptr;
    QLabel* m_ocrBadge = nullptr;
    QLabel* m_subtitle = nullptr;
    QPushButton* m_chooseButton = nullptr;
    QPushButton* m_rawTextButton = nullptr;

    QStackedWidget* m_content = nullptr;
    QWidget* m_progressView = nullptr;
    QProgressBar* m_spinner = nullptr;
    QLabel* m_spinnerText = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressText = nullptr;
    QLabel* m_progressFile = nullptr;
    QWidget* m_emptyState = nullptr;
    QWidget* m_loadedView = nullptr;
    BatchSidebarPane* m_sidebar = nullptr;
    QWidget* m_sidebarDivider = nullptr;
    QSplitter* m_split = nullptr;
    DocumentPreviewPane* m_documentPane = nullptr;
    StatementPane* m_statementPane = nullptr;

    QCheckBox* m_archiveToggle = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_stageButton = nullptr;
    QProgressBar* m_stagingSpinner = nullptr;
    QPointer<RawExtractedTextSheet> m_rawTextSheet;
};

} // namespace quillfen
