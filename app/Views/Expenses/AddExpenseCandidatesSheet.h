#pragma once

#include "Models/Expenses/ExpenseCandidateTransaction.h"
#include "Models/Expenses/ExpenseReport.h"

#include "Views/Common/SheetFrame.h"
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace ledra {
class LedraVault;
}

namespace quillfen {

namespace expenses {
class AccountCurrencies;
}

// Picks withdrawals from every register and adds them to one report. Each change of the query
// searches again; what is selected stays selected across searches, also when the new list no
// longer shows it. Confirming assigns the whole selection in one write.
class AddExpenseCandidatesSheet : public SheetFrame {
    Q_OBJECT

public:
    // Receives the number of transactions really assigned.
    using OnAdded = std::function<void(int)>;

    static constexpr int kSearchLimit = 100;

    AddExpenseCandidatesSheet(ledra::LedraVault& vault, ledra::ExpenseReport report, OnAdded onAdded,
                              QWidget* parent = nullptr);
    ~AddExpenseCandidatesSheet() override;

    void setSearchQuery(const QString& query);
    void toggle(const QString& transactionId);
    void commitSelection();

    [[nodiscard]] const std::vector<ledra::ExpenseCandidateTransaction>& candidates() const { return m_candidates; }
    [[nodiscard]] const QSet<QString>& selectedIds() const { return m_selectedIds; }
    // The selection is what closing would lose; the search is not.
    [[nodiscard]] bool hasUnsavedChanges() const override { return !m_selectedIds.isEmpty(); }

private:
    void reloadCandidates();
    void rebuildList();
    void refreshSelectionTexts();
    void showError(const std::optional<QString>& message);

    ledra::LedraVault& m_vault;
    ledra::ExpenseReport m_report;
    OnAdded m_onAdded;
    std::unique_ptr<expenses::AccountCurrencies> m_currencies;
    std::vector<ledra::ExpenseCandidateTransaction> m_candidates;
    QSet<QString> m_selectedIds;
    // A failed search says so in the error line rather than claiming nothing matched.
    bool m_searchFailed = false;

    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_emptyState = nullptr;
    QWidget* m_blank = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace quillfen
