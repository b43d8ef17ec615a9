#pragma once

#include "Models/Expenses/ExpenseReport.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/Payee.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/TransactionDraft.h"
#include "ViewModels/Ledger/TransactionEditorForm.h"
#include "Views/Common/ConfirmationPrompt.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quillfen {

class AppState;
class AttachmentsSectionView;
class DateField;
class FieldOverlay;
class RegisterView;
class SplitEditorView;

// The sheet that enters a new withdrawal, deposit or transfer, or edits a saved one: payee
// completion from the memorised payees, one category or split lines, a tag, the reimbursable flag
// with its expense report, and an optional vendor rule. The form is a TransactionEditorForm; the
// widgets only show it and write the user's changes into it. The sheet closes only when onSave
// says the draft was stored; otherwise it stays open as it was.
class TransactionEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using SaveHandler = std::function<bool(const ledra::TransactionDraft& draft)>;

    static constexpr int kWidth = 580;
    static constexpr int kHeight = 540;
    static constexpr int kSplitHeight = 660;
    // The completion list never shows more rows than this.
    static constexpr int kSuggestionLimit = 5;

    TransactionEditorSheet(AppState& state, ledra::Account account, std::optional<ledra::RegisterEntry> existingEntry,
                           SaveHandler onSave, QWidget* parent = nullptr);

    // The register's way of opening the sheet: window-modal, deleted on close, saving through the view.
    static void present(RegisterView& view, const std::optional<ledra::RegisterEntry>& entry);

    // Validates the form and hands the draft to onSave; once it is stored, remembers the vendor's
    // category when asked to and closes the sheet.
    void submit();
    // Escape, Cancel and closing the window: a form with changes is closed only once the user
    // agrees to discard them.
    void reject() override;
    [[nodiscard]] bool hasUnsavedChanges() const override;
    [[nodiscard]] bool hasChanges() const { return m_form != m_initialForm; }
    [[nodiscard]] const std::optional<QString>& validationError() const { return m_validationError; }
    [[nodiscard]] const TransactionEditorForm& form() const { return m_form; }
    // The completion list as shown: empty while it is hidden.
    [[nodiscard]] std::vector<ledra::Payee> shownSuggestions() const;
    // The suggestion Down and Up have moved to; none until one of them is pressed.
    [[nodiscard]] std::optional<int> highlightedSuggestion() const { return m_highlighted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // On the sheet's one error line, which names what is still wrong as the form changes.
    QLabel* showDateRefusal(const QString& sentence, DateField& field) override;

private:
    QWidget* makeHeader();
    QWidget* makeForm();
    QGroupBox* makeDetails();
    QGroupBox* makeCategorization();
    QGroupBox* makeNotes();
    QWidget* makeButtonRow();
    void connectFields();

    // Shows the form in the widgets; the widgets' own signals are held back meanwhile, except the
    // payee field's, whose every change runs the completion search.
    void refresh();
    void refreshPickers();
    void refreshSuggestions();
    void highlightSuggestion(std::optional<int> row);
    void changeForm(const std::function<void(TransactionEditorForm&)>& change);
    void updatePayeeSuggestions(const QString& text);
    void applyMemorizedPayee(const ledra::Payee& payee);
    void stepDate(int days);
    void storeVendorRule();
    void setValidationError(const QString& message);
    void refreshValidationError();
    [[nodiscard]] std::optional<QString> accountName(const std::optional<QString>& accountId) const;

    AppState& m_state;
    ledra::Account m_account;
    std::optional<ledra::RegisterEntry> m_existing;
    SaveHandler m_onSave;
    TransactionEditorForm m_form;
    TransactionEditorForm m_initialForm;
    std::vector<ledra::ExpenseReport> m_expenseReports;
    std::vector<ledra::Payee> m_payeeSuggestions;
    bool m_showSuggestions = false;
    std::vector<ledra::Payee> m_renderedSuggestions;
    std::optional<int> m_highlighted;
    std::optional<QString> m_validationError;
    bool m_refreshing = false;

    QButtonGroup* m_kind = nullptr;
    DateField* m_date = nullptr;
    QLineEdit* m_number = nullptr;
    QFormLayout* m_details = nullptr;
    QComboBox* m_direction = nullptr;
    QComboBox* m_transferAccount = nullptr;
    QLineEdit* m_transferDescription = nullptr;
    QWidget* m_payeeBlock = nullptr;
    QLineEdit* m_payee = nullptr;
    FieldOverlay* m_suggestions = nullptr;
    QVBoxLayout* m_suggestionRows = nullptr;
    QLineEdit* m_amount = nullptr;
    QGroupBox* m_categorization = nullptr;
    QFormLayout* m_categorizationForm = nullptr;
    QFormLayout* m_notesForm = nullptr;
    QCheckBox* m_split = nullptr;
    SplitEditorView* m_splitEditor = nullptr;
    QComboBox* m_category = nullptr;
    QCheckBox* m_vendorRule = nullptr;
    QComboBox* m_classification = nullptr;
    QCheckBox* m_reimbursable = nullptr;
    QComboBox* m_expenseReport = nullptr;
    QLineEdit* m_memo = nullptr;
    QComboBox* m_status = nullptr;
    AttachmentsSectionView* m_attachments = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace quillfen
