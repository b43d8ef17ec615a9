#pragma once

#include "ViewModels/Loans/MortgageDocumentWorkbenchModel.h"

#include "Views/Common/SheetFrame.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPdfDocument;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace quillfen {

class NativePDFViewer;

// Reads a batch of monthly mortgage statements or Forms 1098 for one loan, shows each document
// beside its extracted figures for checking and correcting, and imports the batch.
class MortgageDocumentWorkbenchSheet : public SheetFrame {
    Q_OBJECT

public:
    MortgageDocumentWorkbenchSheet(AppState& state, ledra::LedraVault& vault,
                                   std::optional<QString> preselectedLoanAccountId, ledra::MortgageDocumentKind mode,
                                   MortgageDocumentWorkbenchModel::Extractor extractor = {}, QWidget* parent = nullptr);
    ~MortgageDocumentWorkbenchSheet() override;

    [[nodiscard]] MortgageDocumentWorkbenchModel& model() const { return *m_model; }

    // Closes the sheet, except while its import writes: the outcome is shown here.
    void reject() override;

private:
    void chooseFiles();
    void refresh();
    void refreshList();
    void refreshEditor();
    void refreshPreview();
    void commitEdits();
    // What the editor says of the selected document: its checks, matches, warnings and disbursements.
    [[nodiscard]] QString notesText() const;
    // The selected loan's currency, else US dollars.
    [[nodiscard]] QString currency() const;

    std::unique_ptr<MortgageDocumentWorkbenchModel> m_model;
    QComboBox* m_modePicker = nullptr;
    QComboBox* m_loanPicker = nullptr;
    QLabel* m_noLoans = nullptr;
    QPushButton* m_filesButton = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_listTitle = nullptr;
    QLabel* m_matchBadge = nullptr;
    QListWidget* m_list = nullptr;
    QStackedWidget* m_previewStack = nullptr;
    NativePDFViewer* m_viewer = nullptr;
    QLabel* m_image = nullptr;
    QPlainTextEdit* m_rawText = nullptr;
    QCheckBox* m_showRawText = nullptr;
    QWidget* m_editor = nullptr;
    QFormLayout* m_editorForm = nullptr;
    QLabel* m_editorNotes = nullptr;
    QComboBox* m_importMode = nullptr;
    QCheckBox* m_updateEscrow = nullptr;
    QCheckBox* m_archive = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_import = nullptr;
    // The editor's fields of the selected document, by the figure they edit.
    std::vector<std::pair<QString, QLineEdit*>> m_fields;
    QWidget* m_dateField = nullptr;
    bool m_refreshing = false;
};

} // namespace quillfen
