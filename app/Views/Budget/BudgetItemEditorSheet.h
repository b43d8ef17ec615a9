#pragma once

#include "Models/Budget/Budget.h"
#include "Models/Budget/BudgetItem.h"

#include "Views/Common/SheetFrame.h"

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The sheet in which one budget target is added to a year's budget, or edited or removed: a
// category, a cadence, one amount (a monthly target or an annual total) or twelve monthly
// amounts, and rollover. Failures are one red line in the sheet, which stays open.
class BudgetItemEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    BudgetItemEditorSheet(AppState& state, ledra::LedraVault& vault, ledra::Budget budget,
                          std::optional<ledra::BudgetItem> existingItem, std::function<void()> onSaved,
                          QWidget* parent = nullptr);

    void save();
    void remove();

private:
    void updateCadence();
    [[nodiscard]] ledra::BudgetCadence cadence() const;
    void showError(const QString& message);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::Budget m_budget;
    std::optional<ledra::BudgetItem> m_existing;
    std::function<void()> m_onSaved;

    QComboBox* m_category = nullptr;
    QComboBox* m_cadence = nullptr;
    QGroupBox* m_amountSection = nullptr;
    QWidget* m_singleAmount = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLineEdit* m_amount = nullptr;
    QWidget* m_seasonalGrid = nullptr;
    std::array<QLineEdit*, 12> m_months{};
    QCheckBox* m_rollover = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
