#pragma once

#include "Models/Expenses/ExpenseCandidateTransaction.h"
#include "Models/Expenses/ExpenseReportSummary.h"
#include "Models/Values/MoneyAmount.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

namespace expenses {
class AccountCurrencies;
}

// Links one deposit to a report with the part of it that pays the report back, so that one payout
// can be spread over several reports. The proposed part is what the report still owes, no more
// than the deposit has left after its links to other reports.
class MatchReimbursementDepositSheet : public SheetFrame {
    Q_OBJECT

public:
    using OnMatched = std::function<void(const ledra::MoneyAmount&)>;

    static constexpr int kCandidateLimit = 50;

    MatchReimbursementDepositSheet(ledra::LedraVault& vault, ledra::ExpenseReportSummary summary, OnMatched onMatched,
                                   QWidget* parent = nullptr);
    ~MatchReimbursementDepositSheet() override;

    void select(const QString& transactionId);
    void linkSelected();

    [[nodiscard]] const std::vector<ledra::ExpenseCandidateTransaction>& candidates() const { return m_candidates; }
    [[nodiscard]] const std::optional<QString>& selectedTransactionId() const { return m_selectedId; }

private:
    void selectionChanged();
    void showError(const std::optional<QString>& message);

    ledra::LedraVault& m_vault;
    ledra::ExpenseReportSummary m_summary;
    OnMatched m_onMatched;
    std::unique_ptr<expenses::AccountCurrencies> m_currencies;
    std::vector<ledra::ExpenseCandidateTransaction> m_candidates;
    std::optional<QString> m_selectedId;

    QStackedWidget* m_stack = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_amount = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_link = nullptr;
};

} // namespace quillfen
