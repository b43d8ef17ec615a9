#pragma once

#include "App/FeatureState.h"
#include "Models/Expenses/ExpenseDashboardSnapshot.h"
#include "Models/Expenses/ExpenseReport.h"

#include <optional>
#include <vector>

namespace quillfen {

// The expense reports' live snapshot: every report with its totals, for the expense screens and
// for the transaction editor's report picker.
class ExpenseState : public FeatureState {
    Q_OBJECT
    Q_PROPERTY(std::optional<ledra::ExpenseDashboardSnapshot> expenseSnapshot READ expenseSnapshot NOTIFY
                   expenseSnapshotChanged)
    Q_PROPERTY(std::vector<ledra::ExpenseReport> expenseReports READ expenseReports NOTIFY expenseSnapshotChanged)

public:
    using FeatureState::FeatureState;

    // None until the first delivery; screens show ExpenseDashboardSnapshot::empty() meanwhile.
    [[nodiscard]] const std::optional<ledra::ExpenseDashboardSnapshot>& expenseSnapshot() const {
        return m_snapshot;
    }
    // The report of each summary in the snapshot, in its order; empty while there is none.
    [[nodiscard]] std::vector<ledra::ExpenseReport> expenseReports() const;

Q_SIGNALS:
    void expenseSnapshotChanged();

protected:
    void observe(ledra::LedraVault& vault) override;
    void clear() override;

private:
    void setSnapshot(const std::optional<ledra::ExpenseDashboardSnapshot>& snapshot);

    std::optional<ledra::ExpenseDashboardSnapshot> m_snapshot;
};

} // namespace quillfen
