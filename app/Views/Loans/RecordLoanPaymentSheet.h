#pragma once

#include "Models/Loans/LoanScheduleSummary.h"
#include "Views/Loans/LoanSheetFrame.h"

#include <functional>

class QCheckBox;
class QFormLayout;
class QLineEdit;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

// Posts one monthly payment of a loan as a split withdrawal from its paying account, after a
// preview of the split lines and the total that leaves that account.
class RecordLoanPaymentSheet : public LoanSheetFrame {
    Q_OBJECT

public:
    RecordLoanPaymentSheet(ledra::LedraVault& vault, ledra::LoanScheduleSummary summary,
                           std::function<void()> onRecorded, QWidget* parent = nullptr);

private:
    void updatePreview();
    void post();

    ledra::LedraVault& m_vault;
    ledra::LoanScheduleSummary m_summary;
    std::function<void()> m_onRecorded;
    DateField* m_date = nullptr;
    QLineEdit* m_extra = nullptr;
    QCheckBox* m_shortage = nullptr;
    QCheckBox* m_hoa = nullptr;
    QFormLayout* m_preview = nullptr;
};

} // namespace quillfen
