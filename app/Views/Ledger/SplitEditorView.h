#pragma once

#include "Models/Expenses/ExpenseReport.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/Classification.h"
#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Ledger/EditableSplitRow.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillfen {

// The split lines of the transaction editor: one row of pickers and fields per line, the
// Add Split Line / Assign Remainder actions and the allocated / remaining summary. The lines are
// the editor's form state; every edit is announced through rowsChanged.
class SplitEditorView : public QWidget {
    Q_OBJECT

public:
    SplitEditorView(std::vector<ledra::CategoryDisplayItem> categories,
                    std::vector<ledra::Classification> classifications,
                    std::vector<ledra::ExpenseReport> expenseReports, QString currencyCode,
                    QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<EditableSplitRow>& rows() const { return m_rows; }
    void setRows(std::vector<EditableSplitRow> rows);
    // Replaces the lines as an edit does, announcing it through rowsChanged.
    void changeRows(std::vector<EditableSplitRow> rows);
    void setTotalMagnitude(ledra::MoneyAmount total);
    // The category choices follow the transaction's kind; the lines are redrawn when they change.
    void setCategories(std::vector<ledra::CategoryDisplayItem> categories);

    // Every line by the magnitude of its amount; unreadable lines count nothing. None when the
    // sum passes the range of money.
    [[nodiscard]] static std::optional<ledra::MoneyAmount> allocated(const std::vector<EditableSplitRow>& rows);
    // The total less the allocated amount, negative when the lines exceed it.
    [[nodiscard]] static std::optional<ledra::MoneyAmount> remaining(ledra::MoneyAmount total,
                                                                     const std::vector<EditableSplitRow>& rows);
    // Appends a line prefilled with a positive remainder.
    static void addSplitLine(std::vector<EditableSplitRow>& rows, ledra::MoneyAmount total);
    // Writes a positive remainder into the first blank line, or a new one. A negative remainder
    // is left alone: every line counts by its magnitude, so adding to any line only widens the gap.
    static void assignRemainder(std::vector<EditableSplitRow>& rows, ledra::MoneyAmount total);

Q_SIGNALS:
    void rowsChanged();

private:
    void rebuild();
    void refreshSummary();
    void orderTabs();
    QWidget* makeLine(int index);

    std::vector<ledra::CategoryDisplayItem> m_categories;
    std::vector<ledra::Classification> m_classifications;
    std::vector<ledra::ExpenseReport> m_expenseReports;
    QString m_currencyCode;
    ledra::MoneyAmount m_total;
    std::vector<EditableSplitRow> m_rows;

    QVBoxLayout* m_lines = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_assignButton = nullptr;
    QLabel* m_balanced = nullptr;
    QLabel* m_allocatedLabel = nullptr;
    QLabel* m_remainingLabel = nullptr;
};

} // namespace quillfen
