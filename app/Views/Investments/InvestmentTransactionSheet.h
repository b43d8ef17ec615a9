#pragma once

#include "Models/Equity/ESPPPlan.h"
#include "Models/Investments/OpenTaxLot.h"
#include "Services/Investments/TickerLookup.h"
#include "ViewModels/Common/ConfirmationRequest.h"
#include "ViewModels/Investments/InvestmentTradeForm.h"
#include "Views/Common/ConfirmationPrompt.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class DateField;

// Records one investment transaction in an investment account, or edits or deletes a stored one.
// The form shows only the fields of the chosen action; a new ticker is stored as a security
// first. The sheet writes through the investment service and reports a short confirmation.
class InvestmentTransactionSheet : public SheetFrame {
    Q_OBJECT

public:
    using SavedHandler = std::function<void(const QString& confirmation)>;

    InvestmentTransactionSheet(AppState& state, ledra::LedraVault& vault, std::optional<QString> defaultAccountId,
                               std::optional<ledra::InvestmentTransaction> existing,
                               std::vector<ledra::OpenTaxLot> openLots, SavedHandler onSaved,
                               QWidget* parent = nullptr);

    void setTickerLookup(TickerLookup lookup) { m_lookup = std::move(lookup); }
    // Preselects a security (a holding's "Record Buy / Sell / Dividend…").
    void preselectSecurity(const QString& securityId);

    [[nodiscard]] const InvestmentTradeForm& form() const { return m_form; }
    [[nodiscard]] QString errorText() const;

    void submit();
    void deleteTransaction();
    void lookupTicker();

private:
    void buildForm();
    void refresh();
    void readWidgets();
    void showError(const QString& text);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::vector<ledra::OpenTaxLot> m_openLots;
    SavedHandler m_onSaved;
    TickerLookup m_lookup;
    InvestmentTradeForm m_form;
    std::vector<ledra::AccountSummary> m_accounts;
    // The plans an ESPP buy may be linked to.
    std::vector<ledra::ESPPPlan> m_esppPlans;
    bool m_isLookingUp = false;
    bool m_refreshing = false;

    QComboBox* m_account = nullptr;
    QComboBox* m_action = nullptr;
    QLabel* m_hint = nullptr;
    DateField* m_date = nullptr;
    QGroupBox* m_securityBox = nullptr;
    QFormLayout* m_securityForm = nullptr;
    QComboBox* m_interestSource = nullptr;
    QTabBar* m_mode = nullptr;
    QLineEdit* m_ticker = nullptr;
    QPushButton* m_lookupButton = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_assetClass = nullptr;
    QComboBox* m_security = nullptr;
    QFormLayout* m_quantities = nullptr;
    QLineEdit* m_shares = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_commission = nullptr;
    QLineEdit* m_total = nullptr;
    QGroupBox* m_esppBox = nullptr;
    QFormLayout* m_esppForm = nullptr;
    QCheckBox* m_espp = nullptr;
    QComboBox* m_esppPlan = nullptr;
    QLineEdit* m_purchaseFMV = nullptr;
    DateField* m_offeringDate = nullptr;
    QLineEdit* m_offeringFMV = nullptr;
    QLabel* m_esppSavings = nullptr;
    QGroupBox* m_lotBox = nullptr;
    QFormLayout* m_lotForm = nullptr;
    QComboBox* m_method = nullptr;
    QComboBox* m_lot = nullptr;
    QLineEdit* m_memo = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
