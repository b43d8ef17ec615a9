#pragma once

#include "Models/Ledger/Account.h"
#include "Views/Common/ConfirmationPrompt.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AccountEditorViewModel;
class DateField;

// The sheet in which an account is created or edited, loan terms included. It shows what its
// AccountEditorViewModel says and forwards every edit to it. A successful save calls onSaved with
// the stored account and closes the sheet; a confirmed delete calls onDeleted with the account's id
// and closes it; Cancel closes it with nothing stored. The form is filled from the account each
// time the sheet is shown.
class AccountEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using SavedHandler = std::function<void(const ledra::Account&)>;
    using DeletedHandler = std::function<void(const QString& accountId)>;

    AccountEditorSheet(ledra::LedraVault& vault, std::optional<ledra::Account> existingAccount, SavedHandler onSaved,
                       QWidget* parent = nullptr);
    ~AccountEditorSheet() override;

    void setOnDeleted(DeletedHandler onDeleted) { m_onDeleted = std::move(onDeleted); }

    [[nodiscard]] AccountEditorViewModel& viewModel() const { return *m_viewModel; }
    // Escape, Cancel and closing the window: a form with changes is closed only once the user
    // agrees to discard them (asked through the confirm handler).
    void reject() override;
    [[nodiscard]] bool hasUnsavedChanges() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* makeDetailsSection();
    QGroupBox* makeBalancesSection();
    QGroupBox* makeLoanSection();
    QGroupBox* makeOptionsSection();
    void confirmAndDelete();
    void save();
    void updateFromViewModel();

    AccountEditorViewModel* m_viewModel = nullptr;
    SavedHandler m_onSaved;
    DeletedHandler m_onDeleted;

    QLabel* m_title = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_institution = nullptr;
    QLineEdit* m_last4 = nullptr;
    QFormLayout* m_detailsForm = nullptr;
    QFormLayout* m_balancesForm = nullptr;
    QFormLayout* m_loanForm = nullptr;
    QLabel* m_openingBalanceLabel = nullptr;
    QLineEdit* m_openingBalance = nullptr;
    QLabel* m_loanNote = nullptr;
    QWidget* m_balanceWarning = nullptr;
    QLabel* m_balanceWarningText = nullptr;
    DateField* m_openingDate = nullptr;
    QLabel* m_interestRateLabel = nullptr;
    QLineEdit* m_interestRate = nullptr;
    QLabel* m_investmentCashNote = nullptr;
    QLineEdit* m_creditLimit = nullptr;
    QGroupBox* m_loanSection = nullptr;
    QComboBox* m_loanType = nullptr;
    QLabel* m_loanTermLabel = nullptr;
    QToolButton* m_loanTermDown = nullptr;
    QToolButton* m_loanTermUp = nullptr;
    QLineEdit* m_loanEscrow = nullptr;
    QFormLayout* m_optionsForm = nullptr;
    QCheckBox* m_favorite = nullptr;
    QCheckBox* m_closed = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace quillfen
