#pragma once

#include "Models/Equity/StockGrantSummary.h"
#include "Models/Equity/VestingTranche.h"
#include "Models/Ledger/AccountSummary.h"
#include "ViewModels/Equity/VestingEventForm.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

// Records that one tranche vested: the vest day, the fair market value, the shares withheld for
// tax and where the net shares are deposited, with a live preview of the income, the withheld
// value and the deposit's basis. It writes the vest itself in one service call; a failure stays
// on its red line with the form kept, a success hands its one-line message over and closes.
class RecordVestingEventSheet : public SheetFrame {
    Q_OBJECT

public:
    RecordVestingEventSheet(ledra::LedraVault& vault, const ledra::StockGrantSummary& grant,
                            const ledra::VestingTranche& tranche, std::vector<ledra::AccountSummary> accounts,
                            std::function<void(const QString&)> onRecorded, QWidget* parent = nullptr);

    [[nodiscard]] const VestingEventForm& form() const { return m_form; }
    void record();

private:
    void readFields();
    void refresh();

    ledra::LedraVault& m_vault;
    std::vector<ledra::AccountSummary> m_accounts;
    std::function<void(const QString&)> m_onRecorded;
    VestingEventForm m_form;

    DateField* m_date = nullptr;
    QLineEdit* m_fmv = nullptr;
    QLineEdit* m_withheld = nullptr;
    QLabel* m_gross = nullptr;
    QLabel* m_withheldValue = nullptr;
    QLabel* m_net = nullptr;
    QCheckBox* m_deposit = nullptr;
    QComboBox* m_destination = nullptr;
    QLabel* m_destinationLabel = nullptr;
    QLineEdit* m_notes = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_record = nullptr;
};

} // namespace quillfen
