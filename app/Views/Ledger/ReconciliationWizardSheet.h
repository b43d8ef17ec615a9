#pragma once

#include "Models/Ledger/AccountSummary.h"
#include "Views/Common/ConfirmationPrompt.h"

#include "Views/Common/SheetFrame.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;
class ReconciliationCandidatesModel;
class ReconciliationViewModel;

// The two-step reconciliation wizard for one account: the statement's date and amounts (with an
// estimate of the month's interest to fill in), then the ticking of open transactions against the
// live difference, ending in Postpone, Finish Reconciliation, or Finish with Adjustment after a
// confirmation. A successful end calls onFinished with its one-line confirmation and closes the
// sheet. Cancel, Escape or closing the window after Continue removes the interest and fee entries
// that Continue posted.
class ReconciliationWizardSheet : public SheetFrame {
    Q_OBJECT

public:
    using FinishedHandler = std::function<void(const QString& message)>;

    ReconciliationWizardSheet(ledra::LedraVault& vault, const ledra::AccountSummary& accountSummary,
                              FinishedHandler onFinished, QWidget* parent = nullptr);
    ~ReconciliationWizardSheet() override;

    [[nodiscard]] ReconciliationViewModel& viewModel() const { return *m_viewModel; }

    // Stays open, with the reason shown, when the posted entries cannot be removed.
    void reject() override;

private:
    QWidget* makeStatementStep();
    QWidget* makeMatchStep();
    void finishWith(bool adjustment);
    void postpone();
    void conclude(const QString& message);
    void updateStatementStep();
    void updateMatchStep();
    void updateStep();

    ReconciliationViewModel* m_viewModel = nullptr;
    ReconciliationCandidatesModel* m_candidates = nullptr;
    FinishedHandler m_onFinished;

    QLabel* m_subtitle = nullptr;
    QStackedWidget* m_steps = nullptr;
    DateField* m_statementDate = nullptr;
    QLineEdit* m_endingBalance = nullptr;
    QLineEdit* m_interestEarned = nullptr;
    QLineEdit* m_serviceCharge = nullptr;
    QWidget* m_hintRow = nullptr;
    QLabel* m_hintText = nullptr;
    QPushButton* m_fillHint = nullptr;
    QLabel* m_statementError = nullptr;
    QPushButton* m_continue = nullptr;
    QLabel* m_startingMetric = nullptr;
    QLabel* m_clearedItemsMetric = nullptr;
    QLabel* m_clearedBalanceMetric = nullptr;
    QLabel* m_statementEndingMetric = nullptr;
    QLabel* m_difference = nullptr;
    QCheckBox* m_uncheckedOnly = nullptr;
    QLabel* m_count = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_matchError = nullptr;
    QPushButton* m_finishWithAdjustment = nullptr;
    QPushButton* m_finish = nullptr;
};

} // namespace quillfen
