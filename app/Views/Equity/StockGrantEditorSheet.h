#pragma once

#include "Models/Equity/StockGrantSummary.h"
#include "Models/Ledger/AccountSummary.h"
#include "ViewModels/Equity/StockGrantEditorForm.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

// Adds an employer stock grant or edits one: identity, valuation and tax settings, the vesting
// schedule with a preview of its tranches, and notes. It saves itself through the stock grant
// service; a refusal stays on its red line with the form kept, a success hands its one-line
// message over and closes. The steppers show a stored duration or cliff as it is, even outside
// their usual range, and never change it unless the user steps.
class StockGrantEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    StockGrantEditorSheet(ledra::LedraVault& vault, std::vector<ledra::AccountSummary> accounts,
                          std::optional<ledra::StockGrantSummary> existing, std::function<void(const QString&)> onSaved,
                          QWidget* parent = nullptr);

    [[nodiscard]] const StockGrantEditorForm& form() const { return m_form; }
    void save();

private:
    void readFields();
    void refresh();
    void stepDuration(int direction);
    void stepCliff(int direction);

    ledra::LedraVault& m_vault;
    std::vector<ledra::AccountSummary> m_accounts;
    std::function<void(const QString&)> m_onSaved;
    StockGrantEditorForm m_form;
    bool m_refreshing = false;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_employer = nullptr;
    QComboBox* m_awardType = nullptr;
    QLineEdit* m_symbol = nullptr;
    QCheckBox* m_private = nullptr;
    QLabel* m_manualPriceLabel = nullptr;
    QLineEdit* m_manualPrice = nullptr;
    QLabel* m_strikeLabel = nullptr;
    QLineEdit* m_strike = nullptr;
    QLineEdit* m_withholding = nullptr;
    QComboBox* m_destination = nullptr;
    QCheckBox* m_filed83b = nullptr;
    DateField* m_grantDate = nullptr;
    QLineEdit* m_totalShares = nullptr;
    QComboBox* m_preset = nullptr;
    QLabel* m_duration = nullptr;
    QPushButton* m_durationDown = nullptr;
    QPushButton* m_durationUp = nullptr;
    QWidget* m_cliffRow = nullptr;
    QLabel* m_cliff = nullptr;
    QPushButton* m_cliffDown = nullptr;
    QPushButton* m_cliffUp = nullptr;
    QCheckBox* m_regenerate = nullptr;
    QLabel* m_preview = nullptr;
    QLineEdit* m_notes = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_primary = nullptr;
};

} // namespace quillfen
