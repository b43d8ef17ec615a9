#pragma once

#include "Models/Equity/VestingTranche.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillfen {

class DateField;

// Edits one vesting tranche, stored or newly proposed: its day, shares, status and note. It hands
// the edited copy to its callback, which answers with the sentence of a failed write (the sheet
// stays open with it on its red line) or none (the sheet closes). Changing the status here records
// no vest: the vest figures and deposit link stay as they were.
class VestingTrancheEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using OnSave = std::function<std::optional<QString>(const ledra::VestingTranche& tranche)>;

    VestingTrancheEditorSheet(const ledra::VestingTranche& tranche, OnSave onSave, QWidget* parent = nullptr);

    // The tranche the save would hand over; none while the share count is not above zero.
    [[nodiscard]] std::optional<ledra::VestingTranche> editedTranche() const;
    void save();

private:
    ledra::VestingTranche m_tranche;
    OnSave m_onSave;
    DateField* m_date = nullptr;
    QLineEdit* m_shares = nullptr;
    QComboBox* m_status = nullptr;
    QLineEdit* m_notes = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace quillfen
