#pragma once

#include "ViewModels/Planners/SavingsGoalEditorModel.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

class AppState;

// The sheet in which a savings goal is created, edited or deleted. After a stored save or delete it
// runs its completion action (told whether the goal was deleted) and closes; a failure is one red line in the sheet,
// which stays open.
class SavingsGoalEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    SavingsGoalEditorSheet(AppState& state, ledra::LedraVault& vault, std::optional<ledra::SavingsGoal> existingGoal,
                           std::function<void(bool deleted)> onFinished, QWidget* parent = nullptr,
                           ledra::LocalDate today = ledra::LocalDate::today());

    void save();
    void remove();
    [[nodiscard]] const SavingsGoalEditorModel& model() const { return m_model; }

private:
    void refresh();
    void commitRate(QLineEdit* field, double& value);
    // The sentence naming the first field whose text does not read; none when all of them read.
    [[nodiscard]] std::optional<QString> problem() const;
    void showError(const QString& message);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    SavingsGoalEditorModel m_model;
    std::function<void(bool deleted)> m_onFinished;

    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_target = nullptr;
    DateField* m_date = nullptr;
    QComboBox* m_account = nullptr;
    QLabel* m_savedLabel = nullptr;
    QLineEdit* m_saved = nullptr;
    QLineEdit* m_monthly = nullptr;
    QLineEdit* m_return = nullptr;
    QPushButton* m_rateButton = nullptr;
    QLineEdit* m_inflation = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
