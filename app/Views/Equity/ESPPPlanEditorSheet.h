#pragma once

#include "Models/Equity/ESPPPlan.h"
#include "Models/Ledger/AccountSummary.h"
#include "Services/Investments/QuoteRefreshOutcome.h"
#include "ViewModels/Equity/ESPPPlanEditorForm.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class DateField;

// Adds an employee stock purchase plan or edits a stored one. The form keeps what was typed until
// the save succeeds; the plan is stored through the ESPP service (which finds or creates its
// security), then a quote refresh for the new ticker starts in the background and the sheet hands
// its confirmation to the caller and closes. A refused save keeps the form and says why in red.
class ESPPPlanEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using SavedHandler = std::function<void(const QString& confirmation)>;

    ESPPPlanEditorSheet(AppState& state, ledra::LedraVault& vault, std::vector<ledra::AccountSummary> accounts,
                        std::optional<ledra::ESPPPlan> existingPlan, SavedHandler onSaved, QWidget* parent = nullptr);

    // Started after a successful save; its outcome is not shown.
    void setQuoteRefresher(QuoteRefresher refresher) { m_refresher = std::move(refresher); }

    [[nodiscard]] const ESPPPlanEditorForm& form() const { return m_form; }
    [[nodiscard]] QString errorText() const;

    void save();

private:
    void buildForm();
    void readWidgets();
    void refreshHint();
    void showError(const QString& text);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::vector<ledra::AccountSummary> m_accounts;
    SavedHandler m_onSaved;
    QuoteRefresher m_refresher;
    ESPPPlanEditorForm m_form;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_employer = nullptr;
    QLineEdit* m_symbol = nullptr;
    QComboBox* m_account = nullptr;
    QCheckBox* m_active = nullptr;
    QLineEdit* m_discount = nullptr;
    QCheckBox* m_lookback = nullptr;
    QComboBox* m_offeringPeriod = nullptr;
    DateField* m_offeringStart = nullptr;
    DateField* m_nextPurchase = nullptr;
    QLineEdit* m_offeringFMV = nullptr;
    QLineEdit* m_contribution = nullptr;
    QComboBox* m_payFrequency = nullptr;
    QLineEdit* m_accumulated = nullptr;
    QLineEdit* m_limit = nullptr;
    QLabel* m_hint = nullptr;
    QLineEdit* m_notes = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
