#pragma once

#include "Models/Equity/ESPPPlanSummary.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "ViewModels/Equity/ESPPPurchaseForm.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

// Records one purchase of an ESPP plan as an ESPP lot in a brokerage account, prefilled from the
// plan's projection, previewing the cash paid, the discount saved and the qualifying-disposition
// date as the user types. A refused purchase keeps the form and says why in red.
class RecordESPPPurchaseSheet : public SheetFrame {
    Q_OBJECT

public:
    using RecordedHandler = std::function<void(const QString& confirmation)>;

    RecordESPPPurchaseSheet(ledra::LedraVault& vault, const ledra::ESPPPlanSummary& planSummary,
                            std::vector<ledra::AccountSummary> accounts, RecordedHandler onRecorded,
                            const ledra::LocalDate& today, QWidget* parent = nullptr);

    [[nodiscard]] const ESPPPurchaseForm& form() const { return m_form; }
    [[nodiscard]] QString errorText() const;

    void record();

private:
    void buildForm();
    void readWidgets();
    void refreshPreview();
    void showError(const QString& text);

    ledra::LedraVault& m_vault;
    std::vector<ledra::AccountSummary> m_accounts;
    RecordedHandler m_onRecorded;
    ESPPPurchaseForm m_form;

    QComboBox* m_account = nullptr;
    DateField* m_purchaseDate = nullptr;
    QLineEdit* m_shares = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_purchaseFMV = nullptr;
    DateField* m_offeringDate = nullptr;
    QLineEdit* m_offeringFMV = nullptr;
    QCheckBox* m_advance = nullptr;
    QLineEdit* m_memo = nullptr;
    QGroupBox* m_preview = nullptr;
    QLabel* m_cashPaid = nullptr;
    QLabel* m_saved = nullptr;
    QLabel* m_qualifying = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
