#pragma once

#include "Services/Common/BackgroundTasks.h"
#include "ViewModels/Import/ImportStatementViewModel.h"

#include "Views/Common/SheetFrame.h"
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// Brings one bank or card statement file into the review queue: the target account, a file chosen
// in the file panel or dropped on the sheet, its format, the CSV column mapping with saved
// templates, a preview of what was read, and the staging. PDF statements and photos are not read
// here: the sheet announces them with pdfStatementsChosen, and whoever presents it opens the PDF
// statement workbench above it and calls closeAfterWorkbenchStaged once the workbench has staged.
// Shows what its ImportStatementViewModel says; closes after a staging, or when the workbench staged.
class ImportStatementSheet : public SheetFrame {
    Q_OBJECT

public:
    static constexpr QSize kSize{720, 640};

    // Shows the file panel; the chosen files, none when the user cancelled.
    using FileChooser = std::function<QList<QUrl>(QWidget* parent)>;
    // The executor is for tests; by default the work goes to the thread pool.
    ImportStatementSheet(AppState& state, ledra::LedraVault& vault, std::optional<QString> preselectedAccountId,
                         QWidget* parent = nullptr, BackgroundTasks::Executor executor = {});

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    [[nodiscard]] ImportStatementViewModel& viewModel() const { return *m_viewModel; }

    // Closing while a staging writes would leave the user unsure whether it happened: the sheet
    // stays until the write is done.
    void reject() override;

public Q_SLOTS:
    // The PDF statement workbench opened for pdfStatementsChosen has staged statements, shown its
    // toast and selected the review queue: this sheet closes too, as after its own staging.
    void closeAfterWorkbenchStaged();

Q_SIGNALS:
    // PDF statements or photos were chosen or dropped, in the chosen order (none: the workbench was
    // asked for without files). The workbench opened for them starts with accountId, the account
    // selected here, else the one the sheet was opened for. While nothing is connected the sheet
    // says that the workbench is not available.
    void pdfStatementsChosen(const QStringList& paths, const std::optional<QString>& accountId);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildHeader(QVBoxLayout& layout);
    QGroupBox* buildSourceBox();
    QGroupBox* buildMappingBox();
    QGroupBox* buildPreviewBox();
    void buildFooter(QVBoxLayout& layout);
    QComboBox* addColumnPicker(QGridLayout& grid, int row, int column, const char* objectName, const QString& label,
                               ImportStatementViewModel::ColumnField field, bool optional);

    void chooseFile();
    void openWorkbench(const QList<QUrl>& fileURLs);
    void refresh();
    void refreshSource();
    void refreshFileAccounts();
    void refreshMapping();
    void refreshPreview();

    ImportStatementViewModel* m_viewModel = nullptr;
    FileChooser m_chooser;

    // Everything between the header and the footer; held still while a staging writes.
    QWidget* m_content = nullptr;
    QLabel* m_formatBadge = nullptr;
    QLabel* m_fileNameLabel = nullptr;
    QLabel* m_folderLabel = nullptr;
    QPushButton* m_workbenchButton = nullptr;
    QPushButton* m_chooseFileButton = nullptr;
    QComboBox* m_accountPicker = nullptr;
    QWidget* m_accountRow = nullptr;
    QLabel* m_accountNoticeLabel = nullptr;
    // One row per account of a multi-account file: its name and the vault account it goes to.
    QWidget* m_fileAccountsBox = nullptr;
    struct FileAccountRow {
        QString identifier;
        QComboBox* picker = nullptr;
        QLabel* notice = nullptr;
    };
    std::vector<FileAccountRow> m_fileAccountRows;
    QWidget* m_readingRow = nullptr;
    QWidget* m_encodingCell = nullptr;
    QComboBox* m_encodingPicker = nullptr;
    QWidget* m_dateOrderCell = nullptr;
    QComboBox* m_dateOrderPicker = nullptr;

    QGroupBox* m_mappingBox = nullptr;
    QWidget* m_templateRow = nullptr;
    QComboBox* m_templatePicker = nullptr;
    QCheckBox* m_headerRowCheck = nullptr;
    QCheckBox* m_invertAmountsCheck = nullptr;
    QLabel* m_allPositiveLabel = nullptr;
    QSpinBox* m_skipRowsSpin = nullptr;
    QComboBox* m_dateFormatPicker = nullptr;
    QComboBox* m_delimiterPicker = nullptr;
    QLabel* m_csvNotesLabel = nullptr;
    QCheckBox* m_separateDebitCreditCheck = nullptr;
    struct ColumnPicker {
        QComboBox* picker = nullptr;
        QWidget* cell = nullptr;
        ImportStatementViewModel::ColumnField field{};
        bool optional = false;
    };
    std::vector<ColumnPicker> m_columnPickers;
    std::vector<ImportStatementViewModel::ColumnHeader> m_shownHeaders;
    QLineEdit* m_templateNameField = nullptr;
    QPushButton* m_saveTemplateButton = nullptr;

    QWidget* m_busyRow = nullptr;
    QLabel* m_busyLabel = nullptr;
    QProgressBar* m_busyIndicator = nullptr;

    QGroupBox* m_previewBox = nullptr;
    QWidget* m_balanceRow = nullptr;
    QLabel* m_balanceValue = nullptr;
    QLabel* m_asOfLabel = nullptr;
    QWidget* m_previewRows = nullptr;
    std::vector<ImportStatementViewModel::PreviewRow> m_shownRows;
    QLabel* m_moreLabel = nullptr;
    QLabel* m_noTransactionsLabel = nullptr;
    QLabel* m_currencyNoticeLabel = nullptr;
    QLabel* m_balanceNoticeLabel = nullptr;
    QLabel* m_warningsLabel = nullptr;
    QLabel* m_errorLabel = nullptr;

    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_importButton = nullptr;
    bool m_filling = false;
};

} // namespace quillfen
