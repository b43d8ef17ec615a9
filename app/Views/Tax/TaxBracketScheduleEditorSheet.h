#pragma once

#include "ViewModels/Tax/TaxBracketScheduleEditorModel.h"

#include "Views/Common/SheetFrame.h"

#include <functional>

class QLabel;

namespace ledra {
class LedraVault;
}

namespace quillfen {

// Edits one year's and filing status's standard deduction, SALT cap and ordinary tiers, or puts
// the built-in federal table back. Its failures stay on its red line with the sheet open.
class TaxBracketScheduleEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using OnSaved = std::function<void(const QString& message)>;

    TaxBracketScheduleEditorSheet(ledra::LedraVault& vault, const ledra::TaxBracketSchedule& schedule, OnSaved onSaved,
                                  QWidget* parent = nullptr);

    [[nodiscard]] TaxBracketScheduleEditorModel& model() { return m_model; }
    void save();
    void restoreDefault();

private:
    void finish(const std::optional<QString>& message);

    ledra::LedraVault& m_vault;
    TaxBracketScheduleEditorModel m_model;
    OnSaved m_onSaved;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
