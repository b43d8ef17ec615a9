#pragma once

#include "Models/Account.h"
#include "Models/RegisterEntry.h"
#include "Models/TransactionDraft.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillfen {

class AppState;
class RegisterView;

// The sheet that enters a new withdrawal, deposit or transfer, or edits a saved one. Amounts are
// typed as magnitudes; the stored sign comes from the kind and, for a transfer, its direction. The
// sheet closes only when onSave says the draft was stored; otherwise it stays open as it was.
class TransactionEditorSheet : public QDialog {
    Q_OBJECT

public:
    using SaveHandler = std::function<bool(const ledra::TransactionDraft& draft)>;

    TransactionEditorSheet(AppState& state, ledra::Account account, std::optional<ledra::RegisterEntry> existingEntry,
                           SaveHandler onSave, QWidget* parent = nullptr);

    // The register's way of opening the sheet: modeless, deleted on close, saving through the view.
    static void present(RegisterView& view, const std::optional<ledra::RegisterEntry>& entry);

    // Validates the form and hands the draft to onSave; the sheet closes when it is stored.
    void submit();
    [[nodiscard]] const std::optional<QString>& validationError() const { return m_validationError; }
    // The signed amount the form describes; none when the amount does not read.
    [[nodiscard]] std::optional<ledra::MoneyAmount> signedAmount() const;
    [[nodiscard]] ledra::TransactionDraft buildDraft(ledra::MoneyAmount amount) const;

private:
    void populate();
    void updateKind();
    void setValidationError(const QString& message);

    AppState& m_state;
    ledra::Account m_account;
    std::optional<ledra::RegisterEntry> m_existing;
    SaveHandler m_onSave;
    std::optional<QString> m_validationError;

    QComboBox* m_kind = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_payee = nullptr;
    QLineEdit* m_amount = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_transferAccount = nullptr;
    QComboBox* m_direction = nullptr;
    QLineEdit* m_memo = nullptr;
    QCheckBox* m_cleared = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace quillfen
