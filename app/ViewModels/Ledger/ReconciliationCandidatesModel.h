#pragma once

#include "Models/Ledger/ReconciliationCandidate.h"

#include <QAbstractTableModel>

#include <vector>

namespace quillfen {

class ReconciliationViewModel;

// The wizard's candidate list as a table over ReconciliationViewModel::displayedCandidates(): the
// tick, date, number, payee ("Untitled" when empty), category label and signed amount of each
// transaction. A tick that leaves the rows as they are only repaints the ticks; a change of the
// rows shown (the filter) resets the model.
class ReconciliationCandidatesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { cleared, date, number, payee, category, amount, ColumnCount };
    enum Role {
        TransactionIdRole = Qt::UserRole + 1,
        // The signed amount as MoneyAmount::rawValue, for sorting.
        RawAmountRole,
    };

    explicit ReconciliationCandidatesModel(ReconciliationViewModel& viewModel, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    // The rows whose texts are the widest of the column, found without measuring every row: what
    // the table sizes its columns by, however many lines the account has open.
    [[nodiscard]] std::vector<int> widestRows(int column) const;

private:
    void refresh();

    ReconciliationViewModel& m_viewModel;
    std::vector<ledra::ReconciliationCandidate> m_rows;
};

} // namespace quillfen
