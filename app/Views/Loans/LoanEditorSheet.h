/*
 * Declares the sheet for one loan's terms and the widgets its methods share. A caller passes the
 * loan to edit, or none for a new one, and shows the sheet as a dialog; a successful save comes
 * back through the onSaved callback. showFields() and collect() move values between these members
 * and the view model, so each input widget is kept here.
 */
#pragma once

#include "Models/Loans/LoanScheduleSummary.h"
#include "Views/Common/ConfirmationPrompt.h"
#include "Views/Loans/LoanSheetFrame.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

class AppState;
class LoanEditorViewModel;

// Enters or edits the terms of one loan, with its account, the asset that secures it, the escrow
// parts and the payment account and categories; the header previews the monthly payment.
class LoanEditorSheet : public LoanSheetFrame {
    Q_OBJECT

public:
    LoanEditorSheet(AppState& state, ledra::LedraVault& vault, std::optional<ledra::LoanScheduleSummary> existing,
                    std::function<void(const QString& loanAccountId)> onSaved, QWidget* parent = nullptr);

    [[nodiscard]] LoanEditorViewModel& model() const { return *m_model; }

private:
    void buildForm();
    void fillPickers();
    void showFields();
    void collect();
    void refresh();
    void save();
    void removeTerms();

    // A child of the sheet, deleted with it.
    LoanEditorViewModel* m_model;
    // Called with the loan account's id after a successful save, before the sheet closes; it may
    // be empty.
    std::function<void(const QString&)> m_onSaved;
    bool m_showing = false;

    // This widget and the next four, down to m_accountRows, exist for a new loan only and stay
    // null when editing.
    QComboBox* m_mode = nullptr;
    QLineEdit* m_loanName = nullptr;
    QLineEdit* m_lender = nullptr;
    QComboBox* m_account = nullptr;
    QFormLayout* m_accountRows = nullptr;
    QComboBox* m_loanType = nullptr;
    QLineEdit* m_principal = nullptr;
    QLineEdit* m_apr = nullptr;
    QSpinBox* m_term = nullptr;
    QLabel* m_termLabel = nullptr;
    DateField* m_start = nullptr;
    QCheckBox* m_createAsset = nullptr;
    QLineEdit* m_assetName = nullptr;
    QLineEdit* m_assetValue = nullptr;
    QComboBox* m_linkedAsset = nullptr;
    QLineEdit* m_purchasePrice = nullptr;
    QFormLayout* m_assetRows = nullptr;
    // The group box around m_monthlyRows, kept because its title changes with the loan type.
    QGroupBox* m_monthlyGroup = nullptr;
    QFormLayout* m_monthlyRows = nullptr;
    QLineEdit* m_taxEscrow = nullptr;
    QLineEdit* m_insuranceEscrow = nullptr;
    QLineEdit* m_pmi = nullptr;
    QLineEdit* m_hoa = nullptr;
    QLineEdit* m_escrowBalance = nullptr;
    QLineEdit* m_legacyEscrow = nullptr;
    QLineEdit* m_extraPrincipal = nullptr;
    QFormLayout* m_fundingRows = nullptr;
    QComboBox* m_payFrom = nullptr;
    QComboBox* m_interestCategory = nullptr;
    QComboBox* m_taxCategory = nullptr;
    QComboBox* m_insuranceCategory = nullptr;
    QComboBox* m_pmiCategory = nullptr;
    QComboBox* m_hoaCategory = nullptr;
    QComboBox* m_escrowCategory = nullptr;
};

} // namespace quillfen
