#pragma once

#include "Models/Bills/RecurringSeries.h"
#include "Views/Common/ConfirmationPrompt.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

class AppState;

// The sheet in which a recurring bill, deposit or transfer is created, edited or deleted. It
// checks the amount and the account itself and leaves the other rules to the bills service; a
// failure is one red line in the sheet, which stays open with what was typed. A successful save
// calls onSaved with the stored series and closes the sheet.
class RecurringSeriesEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using SavedHandler = std::function<void(const ledra::RecurringSeries&)>;

    RecurringSeriesEditorSheet(AppState& state, ledra::LedraVault& vault,
                               std::optional<ledra::RecurringSeries> existingSeries, SavedHandler onSaved,
                               QWidget* parent = nullptr);


    void save();
    void deleteSeries();

    [[nodiscard]] static bool showsIntervalStepper(ledra::RecurrenceFrequency frequency);

private:
    void populate();
    void updateVisibility();
    void updateStepperLabels();
    void fillDestinations();
    [[nodiscard]] ledra::TransactionKind kind() const;
    void showError(const QString& message);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::optional<ledra::RecurringSeries> m_existing;
    SavedHandler m_onSaved;
    std::optional<QString> m_transferAccountId;

    QButtonGroup* m_kind = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_payee = nullptr;
    QComboBox* m_account = nullptr;
    QLabel* m_transferLabel = nullptr;
    QComboBox* m_transfer = nullptr;
    QLabel* m_categoryLabel = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_memo = nullptr;
    QComboBox* m_frequency = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QSpinBox* m_interval = nullptr;
    DateField* m_nextDue = nullptr;
    QComboBox* m_weekend = nullptr;
    QCheckBox* m_hasEndDate = nullptr;
    QLabel* m_endDateLabel = nullptr;
    DateField* m_endDate = nullptr;
    QCheckBox* m_autoEnter = nullptr;
    QLabel* m_daysAheadLabel = nullptr;
    QSpinBox* m_daysAhead = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
