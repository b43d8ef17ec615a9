#pragma once

#include "Models/Expenses/ExpenseReport.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ledra {
class LedraVault;
}

namespace quillfen {

// Creates an expense report or changes the title, employer or client, status and notes of one.
// Nothing is written before the primary button; a status chosen here only ever adds a date (the
// submitted date for Submitted, the reimbursed date for Reimbursed), never clears one.
class ExpenseReportEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using OnSaved = std::function<void(const ledra::ExpenseReport&)>;

    ExpenseReportEditorSheet(ledra::LedraVault& vault, std::optional<ledra::ExpenseReport> existingReport,
                             OnSaved onSaved, QWidget* parent = nullptr);

    void save();

private:
    ledra::LedraVault& m_vault;
    std::optional<ledra::ExpenseReport> m_existing;
    OnSaved m_onSaved;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_employer = nullptr;
    QComboBox* m_status = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
